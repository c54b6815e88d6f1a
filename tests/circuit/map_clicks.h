// The user's hand on the Circuit Mapping map: the map cursor released at a point, then a double click
// there (a sector mark, or with the right button a move of the finish line).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/popups.h"
#include "support/user.h"
#include "track_captions.h"
#include "track_geometry.h"
#include "ui/panels/circuit_mapping.h"
#include "ui/panels/graph_panel.h"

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

// The line in `points` points written as the circuit file `path` and read as the loaded circuit, started a
// quarter of the lap further on at each try until `choose` (x, y and the count of the loaded points) finds
// the points it wants on it. Returns them: empty when no start gave them.
template <class Choose>
std::vector<int> loadCircuitFor(const trackgeometry::CentreLine& line, int points, const std::string& path,
                                Choose choose) {
    auto& m = circuit::mapState;
    for (int quarter = 0; quarter < 4; ++quarter) {
        std::ofstream(platform::hostPath(path), std::ios::binary)
            << trackgeometry::mapFileText(line, points, line.length * quarter / 4);
        if (circuit::readCircuitFile(path) != 0) return {};
        std::vector<double> x(points), y(points);
        for (int i = 0; i < points; ++i) x[i] = m.circuitMap[i + 2][0], y[i] = m.circuitMap[i + 2][1];
        std::vector<int> chosen = choose(x.data(), y.data(), points);
        if (!chosen.empty()) return chosen;
    }
    return {};
}

// Sectors marked by the user on the run's circuit: Circuit Mapping opened with the graph panel's circuit
// button, sector marking started, a double click at each point in turn, and Exit saving them.
inline void markSectors(int graphPanel, testsupport::PopupScript& popups, const std::vector<int>& points) {
    testsupport::User user;
    user.click(graphPanel, ui::PANEL_CIRCUIT);
    const int panel = circuit::panelState.circuitPanel;
    ASSERT_GT(panel, 0);
    user.click(panel, ui::PANEL_8_SDEF);
    for (int point : points) markAt(panel, point);
    popups.expectConfirm(1, core::tr("SAVE SPLIT ?", "VUOI SALVARE I SETTORI ?"))
        .expectMessage(core::tr("SPLIT SAVED", "SETTORI SALVATI"));
    user.click(panel, ui::PANEL_8_EXIT_C_1);
    ASSERT_FALSE(platform::panelExists(panel));
}

}  // namespace circuittest
