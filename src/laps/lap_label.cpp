/*
 * Turns lap positions into label words and back: position 1 or below is Out, the last position is
 * In, and any other position p is lap p - 1.
 */
#include "laps/lap_label.h"

#include <algorithm>

#include "core/run.h"

namespace laps {

namespace {

constexpr std::string_view kComparePrefix = "Lap ";
constexpr int kNumberCeiling = 1000000;  // far beyond any lap count; keeps the sum in range

}  // namespace

std::string lapLabelWord(int position, int count) {
    if (position <= 1) return "Out";
    if (position == count) return "In";
    return std::to_string(position - 1);
}

std::string run1LapLabelWord(int position) {
    const core::Run& run = core::run1;
    // When the run's last entry was cut, its last position shows as a numbered lap instead of In.
    if (position == run.lapCount && run.lastEntryCut && position > 1) return std::to_string(position - 1);
    return lapLabelWord(position, run.lapCount);
}

std::string writeLapLabel(int position, int count) {
    return lapLabelWord(position, count) + "/" + std::to_string(count);
}

int readLapLabel(std::string_view label, int count, LabelRules rules) {
    if (label.starts_with(kComparePrefix)) label.remove_prefix(kComparePrefix.size());
    if (rules.inIsLast && label.starts_with("In")) return count;
    if (rules.ouIsFirst && label.starts_with("Ou")) return 1;
    // After any spaces, the digits are read and capped at kNumberCeiling; a label with no digits
    // reads 0 and so gives position 1, and "3/7" gives 4.
    std::size_t i = 0;
    while (i < label.size() && label[i] == ' ') ++i;
    int number = 0;
    for (; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i)
        number = std::min(kNumberCeiling, number * 10 + (label[i] - '0'));
    return number + 1;
}

}  // namespace laps
