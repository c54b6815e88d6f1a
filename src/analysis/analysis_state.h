// Which analysis view shares the graph panel with the lap graph, and what the views keep between their
// openings.
#pragma once

#include <array>

#include "platform/resource.h"

namespace analysis {

enum ViewMode {
    kNoView = 0,
    kHistogramView = 1,
    kCircuitView = 2,
    kSlipView = 3,
    kTorqueView = 4,
    kVideoView = 5,
    kGpsView = 6,
};

using platform::Rect;

struct ViewState {
    int analysisMode = kNoView;  // the open view, a ViewMode
    // Width, height, left and top of the lap graph, read when a view or the value tables are placed
    // beside it.
    std::array<int, 4> graphGeometry = {};
    int mapTwoChannels = 0;             // the circuit window's second lane is on
    std::array<int, 2> videoSize = {};  // the video area's width and height; 0 x 0 while closed
    Rect videoEntryRect = {};           // the lap graph's whole rectangle as the video view found it
};

extern ViewState viewState;

}  // namespace analysis
