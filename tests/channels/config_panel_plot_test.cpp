// Apply on a lap drawn by the real graph: the rows switched off on the panel leave the graph, the others
// are drawn again in their new bands.
#include "channels/config_loading.h"
#include "channels/config_panel.h"
#include "graph/lap_fixture.h"
#include "graph/lap_plot.h"
#include "platform/files.h"
#include "ui/panels/channel_config.h"

namespace graphtest {
namespace {

using ui::ConfigColumn;

class ConfigPanelOnAPlottedLap : public LapTest {};

TEST_F(ConfigPanelOnAPlottedLap, ApplyRedrawsTheLapWithTheRowsOfThePanel) {
    makeLap(500);
    showTrace(1, "Rpm  ");
    showTrace(2, "Speed");
    fillColumn(1, [](int j) { return 5000.0 + j; });
    platform::makeFolders("c:\\MORVEX\\QUORVIST");  // where Last.lst is written
    const int graphPanel = openGraphPanel();
    graph::plotLapTraces(0);
    ASSERT_NE(graph::graphState.tracePlot[1], 0);
    ASSERT_NE(graph::graphState.tracePlot[2], 0);

    user.click(graphPanel, ui::PANEL_CFG);
    const int panel = channels::configPanel.chnCfgPanel;
    ASSERT_GT(panel, 0);
    user.setChecked(panel, ui::configRowControl(ConfigColumn::Shown, 3), false);
    user.enterNumber(panel, ui::configRowControl(ConfigColumn::BandMin, 2), 50);
    user.enterNumber(panel, ui::configRowControl(ConfigColumn::BandMax, 2), 100);
    user.commit(panel, ui::PANEL_3_APPLY);

    EXPECT_EQ(graph::graphState.tracePlot[2], 0) << "Speed switched off";
    EXPECT_NE(graph::graphState.tracePlot[1], 0);
    EXPECT_EQ(channels::channelState.stripBand[1].minPct, 50);
    // The rpm trace now lies in the top half of the common scale.
    double lowest = 1e9;
    for (int j = 0; j < samples; ++j) lowest = std::min(lowest, graph::graphState.plotY[1][j]);
    EXPECT_GE(lowest, 50.0);
}

TEST_F(ConfigPanelOnAPlottedLap, FirstUseThenApplyLeavesEveryTraceWhereItWas) {
    makeLap(500);
    showTrace(1, "Rpm  ");
    showTrace(2, "Speed");
    fillColumn(1, [](int j) { return 5000.0 + j; });
    core::run1.chanPresent[2] = core::run1.chanPresent[3] = 1;
    platform::makeFolders("c:\\MORVEX\\QUORVIST");
    const int graphPanel = openGraphPanel();
    channels::loadLastChannelConfig();  // no Last.lst: the defaults
    graph::plotLapTraces(0);
    const auto before = graph::graphState.plotY;

    user.click(graphPanel, ui::PANEL_CFG);
    const int panel = channels::configPanel.chnCfgPanel;
    ASSERT_GT(panel, 0);
    for (int row : {2, 3}) {
        int top = 0;
        platform::getCtrlVal(panel, ui::configRowControl(ConfigColumn::BandMax, row), top);
        EXPECT_EQ(top, 100) << "row " << row << " shows the full-height band the graph draws";
    }
    user.commit(panel, ui::PANEL_3_APPLY);

    for (int k : {1, 2}) {
        ASSERT_NE(graph::graphState.tracePlot[k], 0) << k;
        for (int j = 0; j < samples; j += 50)
            EXPECT_DOUBLE_EQ(graph::graphState.plotY[k][j], before[k][j]) << "trace " << k << " sample " << j;
    }
}

}  // namespace
}  // namespace graphtest
