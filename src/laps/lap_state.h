// State of the lap buttons, the lap lists and the lap display: the marks set in run 1's lap list, which
// list is shown, the lap label and time texts last written, and the cursor delta tool's reference, reading
// and plots (ended by every lap change).
#pragma once

#include <array>
#include <string>

#include "laps/lap_time_text.h"

namespace laps {

constexpr int kMaxSplits = 50;

struct LapNavState {
    int lapMarkState = 0;  // laps marked by right clicks in run 1's list: 0 none, 1 reference, 2 both
    int markedLap1 = 0;    // list positions (index + 1) of the reference and the compared lap
    int markedLap2 = 0;
    int lapListShown = 0;
    int lapList2Shown = 0;
    std::string lapLabelText;  // the label last composed ("3/12")
    std::string lapCountText;  // its count; the same-run compare composes its label with what is left here
    LapTimeTexts lapTimeText;  // minutes, seconds and milliseconds last formatted
    std::array<double, kMaxSplits> bestSplit = {};
    int splitLapPanel = 0;
    int splitLapMenuBar = 0;  // its menu bar
};

using DeltaValues = std::array<double, 17>;  // one value per trace 0..16

// The cursor delta tool: a reference taken at the cursor by the DELTA button, the last reading at the
// cursor and their differences, for the shown lap and, under an overlay, for the compared lap. X values
// are in s on the time base and in m on the distance base; trace values in their physical units.
struct DeltaToolState {
    int deltaActive = 0;
    double deltaRefCursorX = 0.0;  // cursor X at the reference: the line, and the band's far end
    double deltaRefRaw = 0.0;      // the comparison's difference trace at the compared lap's readout
    double deltaRefX = 0.0;        // the shown lap's X at the reference
    double deltaRefXCmp = 0.0;     // the compared lap's X at the reference
    DeltaValues deltaRefVal = {}, deltaRefValCmp = {};
    double deltaCurX = 0.0;  // X at the cursor: the compared lap's under an overlay
    DeltaValues deltaCurVal = {}, deltaCurValCmp = {};
    DeltaValues deltaDiff = {}, deltaDiffCmp = {};  // reading minus reference
    int deltaBandPlot = 0;                          // handles on the lap graph
    int deltaLinePlot = 0;
};

extern LapNavState nav;
extern DeltaToolState delta;

}  // namespace laps
