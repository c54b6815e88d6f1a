// The lap label beside the lap buttons ("Out/12", "3/12", "In/12"): the one place that writes it and
// reads it back. The label is what the lap buttons start from, so every writer keeps these forms.
#pragma once

#include <string>
#include <string_view>

namespace laps {

// Which reading rules a reader applies: a label starting "In" reads as the last position, one starting
// "Ou" as the first. A reader without a rule falls back on the leading number, which the other word
// reads as 0 (position 1).
struct LabelRules {
    bool inIsLast = true;
    bool ouIsFirst = true;
};

constexpr LabelRules kRun1LabelRules = {true, true};     // run 1's buttons and the lap display
constexpr LabelRules kRun2BackRules = {true, false};     // run 2's back button
constexpr LabelRules kRun2ForwardRules = {false, true};  // run 2's forward button: the in lap reads as 1

// The word before the slash: "Out" for positions 0 and 1, "In" for the count, otherwise the lap number
// (position - 1).
std::string lapLabelWord(int position, int count);
// The same for run 1's shown lap: its last entry is "In" unless the run was cut short there, where it
// carries its lap number (which reads back as the same position).
std::string run1LapLabelWord(int position);
// The word, "/" and the count: "Out/12", "3/12", "In/12".
std::string writeLapLabel(int position, int count);

// The lap list position a label names. A leading "Lap " (the same-run compare's reference label) is
// passed over. Any text reads without fault: a text with no rule and no number reads as 1; a number
// beyond the count reads as it stands (number + 1), so callers clamp before they index a lap.
int readLapLabel(std::string_view label, int count, LabelRules rules = kRun1LabelRules);

}  // namespace laps
