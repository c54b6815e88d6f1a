// The three texts of a lap time on the graph panel: minutes, ":" and two-digit seconds, ":" and
// three-digit milliseconds ("1", ":05", ":007").
#pragma once

#include <array>
#include <string>

#include "core/run.h"
#include "ui/panels/graph_panel.h"

namespace laps {

using LapTimeTexts = std::array<std::string, 3>;

LapTimeTexts lapTimeTexts(const core::LapTime& time);

// The entry a lap list position reads in a run's lap table: the position clamped to 1..lapCount
// (1 for a run without laps), so a stale or overlong position never reads past the table.
int lapTableEntry(const core::Run& run, int position);

// The graph panel's three lap-time controls of the shown lap and of the compared lap.
inline constexpr int kMainLapTimes[3] = {ui::PANEL_LAPTIME3, ui::PANEL_LAPTIME1, ui::PANEL_LAPTIME2};
inline constexpr int kCompareLapTimes[3] = {ui::PANEL_LAPTIME1C, ui::PANEL_LAPTIME2C, ui::PANEL_LAPTIME3C};

// The lap time last formatted, shown in those three controls on the given background.
void showLapTimes(const int (&controls)[3], int background);

}  // namespace laps
