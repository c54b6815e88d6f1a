// The three texts of a lap time on the graph panel: minutes, ":" and two-digit seconds, ":" and
// three-digit milliseconds ("1", ":05", ":007").
#pragma once

#include <array>
#include <string>

#include "core/run.h"

namespace laps {

using LapTimeTexts = std::array<std::string, 3>;

LapTimeTexts lapTimeTexts(const core::LapTime& time);

// The entry a lap list position reads in a run's lap table: the position clamped to 1..lapCount
// (1 for a run without laps), so a stale or overlong position never reads past the table.
int lapTableEntry(const core::Run& run, int position);

}  // namespace laps
