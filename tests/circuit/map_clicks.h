// The user's hand on the Circuit Mapping map: the map cursor released at a point, then a double click
// there (a sector mark, or with the right button a move of the finish line).
#pragma once

#include "circuit/circuit_map.h"
#include "platform/graph.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/user.h"
#include "ui/panels/circuit_mapping.h"

namespace circuittest {

inline void markAt(int panel, int point, bool right = false) {
    platform::setGraphCursorIndex(panel, ui::PANEL_8_GRAPH_CRC, 1, circuit::mapState.mapTrackPlot, point);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_8_GRAPH_CRC, platform::EVENT_COMMIT);
    testsupport::User user;
    if (right)
        user.rightDoubleClick(panel, ui::PANEL_8_GRAPH_CRC);
    else
        user.doubleClick(panel, ui::PANEL_8_GRAPH_CRC);
}

}  // namespace circuittest
