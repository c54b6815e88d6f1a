// Lap navigation on a run loaded the way the user loads it: the data browser's double click.
#include <gtest/gtest.h>

#include "channels/channel_state.h"
#include "circuit/map_loading.h"
#include "core/browser_fixture.h"
#include "loaded_run_fixture.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/lap_state.h"
#include "laps/laps_registration.h"
#include "support/screenshot.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {
namespace {

class LapsOnALoadedRun : public LoadedRunTest {
  protected:
    // Returns the text of a graph-panel control, such as the "2/4" lap label.
    static std::string graphText(int control) {
        std::string value;
        platform::getCtrlVal(graphPanel(), control, value);
        return value;
    }
    static std::string lapTime() {
        // The three time controls are joined in this order to give one "m:ss:mmm" string, such as
        // "0:03:900".
        return graphText(PANEL_LAPTIME3) + graphText(PANEL_LAPTIME1) + graphText(PANEL_LAPTIME2);
    }
};

TEST_F(LapsOnALoadedRun, ButtonsAndListStepThroughTheRun) {
    // Two timed laps of 3.9 s and 3.7 s; the run opens on the best, lap 2.
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1);
    openBrowser();
    chooseCell(1, 1);
    user.doubleClick(panel(), DATA_DRIVERS);
    ASSERT_TRUE(panelShown(graphPanel()));
    ASSERT_EQ(graphText(PANEL_LAP), "2/4");

    // Positions run Out, 1, 2, In, so label "2/4" is position 3. One step back shows lap 1. Two
    // steps forward pass lap 2 and reach In, which is curLap 4.
    user.click(graphPanel(), PANEL_LAPMIN);
    EXPECT_EQ(graphText(PANEL_LAP), "1/4");
    EXPECT_EQ(lapTime(), "0:03:900");
    user.click(graphPanel(), PANEL_LAPPLUS);
    user.click(graphPanel(), PANEL_LAPPLUS);
    EXPECT_EQ(graphText(PANEL_LAP), "In/4");
    EXPECT_EQ(lapTime(), "0:01:300");
    EXPECT_EQ(graph::graphState.curLap, 4);

    // Opening the list selects the shown lap at curLap − 1 = 3.
    user.click(graphPanel(), PANEL_TEXTMSG_6);
    int index = -1;
    platform::getCtrlIndex(graphPanel(), PANEL_LAPLIST, index);
    EXPECT_EQ(index, 3) << "the shown lap is the list's current entry";
    testsupport::saveScreenshot(graphPanel(), "laps_loaded_run_list");
    platform::setCtrlIndex(graphPanel(), PANEL_LAPLIST, 0);
    // Double-clicking entry 0 loads the out lap and hides the list again.
    user.doubleClick(graphPanel(), PANEL_LAPLIST);
    EXPECT_EQ(graphText(PANEL_LAP), "Out/4");
    EXPECT_EQ(lapTime(), "0:01:900");
    int shown = 1;
    platform::getCtrlAttr(graphPanel(), PANEL_LAPLIST, platform::CtrlAttr::Visible, shown);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(popups.noneShown());
}

}  // namespace
}  // namespace browsertest
