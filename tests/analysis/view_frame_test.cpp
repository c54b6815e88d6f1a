/*
 * Checks the frame shared by the analysis views. It covers how the histogram/XY layout is rebuilt
 * from whatever view was open, how views open beside a halved lap graph and close back, and the
 * floating circuit map. It also covers when the hxy settings line is written (Plot, leaving for
 * the main menu, the settings window) and the settings window's confirm and message flow. Each
 * fixture test starts from a five-lap run with the circuit map panel loaded and a circuit name
 * set.
 */
#include "analysis/view_frame.h"

#include <filesystem>

#include "analysis_fixture.h"
#include "circuit/circuit_map.h"
#include "core/app_state.h"
#include "graph/graph_opening.h"
#include "replay/video_replay.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/hxy_settings.h"

namespace platform {
// Lets EXPECT_EQ compare rectangles field by field.
inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
// Makes gtest print a failing rectangle as left,top,width,height instead of raw bytes.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.left << "," << r.top << "," << r.width << "," << r.height;
}
}  // namespace platform

namespace analysistest {
namespace {

using analysis::Rect;
using analysis::viewSettings;

// Each earlier mode leaves the lap graph in a different shape: halved, half-height, shifted right
// by the video width, or moved right. The layout must undo that and always produce the same
// first-opening rectangles. The twin form splits the right half into two 250-wide columns,
// starting at 510 and 510 + 250 = 760.
TEST(HistoXyLayout, EveryPreviousViewGivesTheRectanglesOfAFirstOpening) {
    const Rect full{10, 40, 1000, 600};
    // The video width: mode 5 shifts the graph right by it and narrows it by the same amount.
    constexpr int v = 300;
    struct From {
        int mode;
        Rect graph;  // the lap graph as that view left it
    };
    const From froms[] = {
        {0, full},
        {2, {10, 40, 500, 600}},
        {3, {10, 40, 1000, 300}},
        {4, {10, 40, 1000, 300}},
        {5, {10 + v, 40, 1000 - v, 300}},
        {6, {510, 40, 500, 600}},
    };
    for (const From& f : froms) {
        SCOPED_TRACE(f.mode);
        const auto plain = analysis::histoXyLayout(f.mode, f.graph, v, 10, {}, false);
        EXPECT_EQ(plain.graph, (Rect{10, 40, 500, 600}));
        EXPECT_EQ(plain.hst, (Rect{510, 40, 500, 300}));
        EXPECT_EQ(plain.gxy, (Rect{510, 340, 500, 300}));
        const auto twin = analysis::histoXyLayout(f.mode, f.graph, v, 10, {}, true);
        EXPECT_EQ(twin.graph, (Rect{10, 40, 500, 600}));
        EXPECT_EQ(twin.hst, (Rect{510, 40, 250, 300}));
        EXPECT_EQ(twin.hst2, (Rect{760, 40, 250, 300}));
        EXPECT_EQ(twin.gxy, (Rect{510, 340, 250, 300}));
        EXPECT_EQ(twin.gxy2, (Rect{760, 340, 250, 300}));
    }
    // A lap graph narrower than the video: the rectangle the video view stored on entry.
    const Rect narrow{10, 40, 200, 600};
    // When the graph is narrower than the video, the full rectangle cannot be rebuilt by adding
    // the width back, so the rectangle stored on entry is returned unchanged.
    EXPECT_EQ(analysis::fullGraphRect(5, {10 + 848, 40, 848 - 200, 300}, 848, 0, narrow), narrow);
    // From mode 6 the graph at left 510 returns to left 10 with its width doubled to 1000.
    EXPECT_EQ(analysis::fullGraphRect(6, {510, 40, 500, 600}, 0, 10, {}), full);
}

class ViewFrame : public AnalysisTest {
  protected:
    // The run and the map panel must exist before any view button is pressed. Screen height 768
    // and the circuit name feed the floating map's placement and title.
    void SetUp() override {
        AnalysisTest::SetUp();
        openRun(5, 2);
        core::app.screenHeight = 768;
        circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
        core::selection.circuitMapName = "Varano.map";
    }
    int graphPlots() { return static_cast<int>(model(PANEL_GRAPH).plots().size()); }
    // The map counts as shown only when its panel's Visible attribute reads 1.
    static bool mapShown() {
        int shown = 0;
        platform::getPanelAttr(circuit::mapState.cmapPanel, platform::PanelAttr::Visible, shown);
        return shown == 1;
    }
};

// An odd width of 1001 halves to 500 by integer division. On close it is doubled back to 1000, not
// restored to 1001.
TEST_F(ViewFrame, OpensBesideTheHalvedGraphAndClosesBackToItsWidth) {
    setRect(PANEL_GRAPH, {10, 40, 1001, 600});
    user.click(panel(), PANEL_Histo);
    EXPECT_EQ(analysis::viewState.analysisMode, 1);
    EXPECT_EQ(rectOf(PANEL_GRAPH), (Rect{10, 40, 500, 600}));
    EXPECT_TRUE(visible(PANEL_HST));
    EXPECT_TRUE(visible(PANEL_GXY));
    EXPECT_FALSE(visible(PANEL_HST2));
    EXPECT_FALSE(visible(PANEL_Histo)) << "the open view's button is hidden";
    EXPECT_FALSE(visible(PANEL_CRCW)) << "no circuit loaded";
    EXPECT_FALSE(mapShown()) << "no circuit, no floating map";
    testsupport::saveScreenshot(panel(), "analysis_histogram_xy");

    // A full close gives the doubled half back and deletes the lap graph's plots.
    ASSERT_GT(graphPlots(), 0);
    // Argument 0 is the full close: plots on the lap graph are deleted and the mode returns to 0.
    analysis::closeAnalysisWindow(0);
    EXPECT_EQ(rectOf(PANEL_GRAPH), (Rect{10, 40, 1000, 600}));
    EXPECT_EQ(graphPlots(), 0);
    EXPECT_EQ(analysis::viewState.analysisMode, 0);
    EXPECT_TRUE(visible(PANEL_Histo));

    // With the run's circuit loaded the floating map comes, first at its default place, titled after the
    // circuit, and then where the user moved it.
    circuit::mapState.circuitLoaded = 1;
    user.click(panel(), PANEL_Histo);
    EXPECT_TRUE(mapShown());
    // First showing uses the default place (left 5, the fixed top, 302 by 223), recorded in
    // cmapGeometry.
    EXPECT_EQ(circuit::mapState.cmapGeometry, (std::array<int, 4>{5, ui::kCircuitMapTop, 302, 223}));
    std::string title;
    platform::getPanelAttr(circuit::mapState.cmapPanel, platform::PanelAttr::Title, title);
    // The title is the circuit file name without its extension.
    EXPECT_EQ(title, "Varano");
    analysis::closeAnalysisWindow(0);
    // Moving the closed map's panel and reopening keeps the new place rather than resetting to the
    // default geometry.
    platform::setPanelAttr(circuit::mapState.cmapPanel, platform::PanelAttr::Left, 40);
    platform::setPanelAttr(circuit::mapState.cmapPanel, platform::PanelAttr::Top, 50);
    user.click(panel(), PANEL_Histo);
    int left = 0;
    platform::getPanelAttr(circuit::mapState.cmapPanel, platform::PanelAttr::Left, left);
    EXPECT_EQ(left, 40);
}

// With a comparison running (stage 2, overlay on), committing Plot leaves the view without
// deleting the lap graph's plots and without ending the comparison. The other views' controls stay
// hidden.
TEST_F(ViewFrame, PartialCloseKeepsTheComparisonTraces) {
    setRect(PANEL_GRAPH, {10, 40, 1000, 600});
    user.click(panel(), PANEL_Histo);
    core::compare.compareStage = 2;
    core::compare.overlayActive = 1;
    const int before = graphPlots();
    ASSERT_GT(before, 0);
    user.commit(panel(), PANEL_PLOT);
    EXPECT_EQ(analysis::viewState.analysisMode, 0);
    EXPECT_EQ(rectOf(PANEL_GRAPH).width, 1000);
    EXPECT_EQ(graphPlots(), before);
    EXPECT_EQ(core::compare.compareStage, 2) << "the comparison goes on";
    for (int control : {PANEL_PWR, PANEL_BRKSLIP, PANEL_VIDEO, PANEL_GPSCFG}) EXPECT_FALSE(visible(control));
}

// The slip view leaves the graph at half height; Plot restores 600. The written line keeps brake
// -9 and accel2 31, and fills the untouched levels with -20, 12 and 0.
TEST_F(ViewFrame, PlotSavesTheThresholdsAndTheCircuitRingsAsTheyStand) {
    viewSettings.brakeThreshold = -9.0;
    viewSettings.accelThreshold2 = 31.0;
    analysis::viewState.analysisMode = 3;  // the slip view, as its button leaves the panel
    setRect(PANEL_GRAPH, {10, 40, 1000, 300});
    user.commit(panel(), PANEL_PLOT);
    EXPECT_EQ(analysis::viewState.analysisMode, 0);
    EXPECT_EQ(rectOf(PANEL_GRAPH).height, 600);
    EXPECT_NE(hxyFile().find(" -9.0 -20.0 12.0 31.0 0.0"), std::string::npos) << hxyFile();

    // The circuit window's rings are read back and its second lane closed.
    for (int control : {PANEL_CHNC, PANEL_CHNC_2}) {
        // Both ring lists need entries so that the indices chosen below map to names.
        platform::insertListItem(panel(), control, -1, "Rpm  ", "Rpm  ");
        platform::insertListItem(panel(), control, -1, "EGT  ", "EGT  ");
    }
    // Index 1 on the second ring is "EGT  ". The first ring stays at 0, "Rpm  ".
    platform::setCtrlIndex(panel(), PANEL_CHNC_2, 1);
    analysis::viewState.mapTwoChannels = 1;
    analysis::viewState.analysisMode = 2;
    setRect(PANEL_GRAPH, {10, 40, 500, 600});
    // From mode 2 with two channels, Plot reads both ring selections into circuitWinChannel, turns
    // the second lane off, and writes both names into the line.
    user.commit(panel(), PANEL_PLOT);
    EXPECT_EQ(viewSettings.circuitWinChannel, (std::array<std::string, 2>{"Rpm  ", "EGT  "}));
    EXPECT_EQ(analysis::viewState.mapTwoChannels, 0);
    EXPECT_NE(hxyFile().find("Rpm   EGT  "), std::string::npos);
}

// Changes made only in memory while a view is open must reach the file when the user goes back to
// the main menu, and parseHxyLine must read them back.
TEST_F(ViewFrame, LeavingForTheMainMenuSavesTheOpenViewsSettings) {
    setRect(PANEL_GRAPH, {10, 40, 1000, 600});
    user.click(panel(), PANEL_Histo);
    ASSERT_EQ(analysis::viewState.analysisMode, 1);
    viewSettings.histDivisions = 17;
    viewSettings.brakeThreshold = -7.0;
    const std::string before = hxyFile();
    user.click(panel(), PANEL_EXITDATA);
    EXPECT_EQ(analysis::viewState.analysisMode, 0);
    EXPECT_TRUE(platform::panelExists(core::app.mainPanel)) << "back at the main menu";
    const std::string saved = hxyFile();
    ASSERT_NE(saved, before);
    analysis::ViewSettings read;
    analysis::parseHxyLine(saved.c_str(), read);
    EXPECT_EQ(read.histDivisions, 17) << saved;
    EXPECT_EQ(read.brakeThreshold, -7.0) << saved;
}

// The video view leaves the graph shifted by the 300-wide video and the timer running. Switching
// to the histogram must restore the halved graph, stop the timer, zero the stored video size and
// set the replay state to -1.
TEST_F(ViewFrame, LeavingTheVideoViewStopsItsTimer) {
    setRect(PANEL_GRAPH, {10 + 300, 40, 700, 300});
    analysis::viewState.videoSize = {300, 200};
    analysis::viewState.analysisMode = 5;
    platform::setCtrlAttr(panel(), PANEL_VIDEOTIMER, CtrlAttr::Enabled, 1);
    user.click(panel(), PANEL_Histo);
    EXPECT_EQ(rectOf(PANEL_GRAPH), (Rect{10, 40, 500, 600}));
    EXPECT_FALSE(platform::testing::timerEnabled(panel(), PANEL_VIDEOTIMER));
    EXPECT_EQ(analysis::viewState.videoSize, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(replay::video.videoState, -1);
}

// The settings window handle; 0 once the window is closed.
int panel10() { return analysis::settingsPanel.hxyPanel; }

// Each popups.expect* queues the answer for the next confirm or message in order, and allUsed
// checks that every queued one was consumed. That is why each step sets its expectations before
// the click or commit that raises them.
TEST_F(ViewFrame, SettingsWindow) {
    // No file: Yes opens the window with 10 bins; a changed bin count saved creates the file.
    popups.expectConfirm(1, "CANNOT FIND CONFIG FILE");
    user.click(panel(), PANEL_XY);
    ASSERT_GT(panel10(), 0);
    int div = 0;
    platform::getCtrlVal(panel10(), PANEL_10_DIV, div);
    EXPECT_EQ(div, 10);
    user.click(panel(), PANEL_XY);  // a second press brings the open window forward
    EXPECT_TRUE(popups.allUsed());
    user.enterNumber(panel10(), PANEL_10_DIV, 20);
    popups.expectConfirm(1, "SAVE NEW SETTING");
    user.commit(panel10(), PANEL_10_EXITHISTO);
    EXPECT_EQ(panel10(), 0);
    EXPECT_EQ(viewSettings.histDivisions, 20);
    EXPECT_NE(hxyFile().find(" 20 "), std::string::npos);

    // Opening and closing without a change asks nothing.
    user.click(panel(), PANEL_XY);
    EXPECT_GT(panel10(), 0);
    const auto shownBefore = popups.shown().size();
    user.commit(panel10(), PANEL_10_EXITHISTO);
    EXPECT_EQ(popups.shown().size(), shownBefore);

    // min/max are typed in with manual limits on; savedMin/savedMax are what the settings then
    // hold; message marks that an error message must appear.
    struct Limits {
        double min, max;
        double savedMin, savedMax;
        bool message;
    };
    // Swapped limits (50, 10) are stored as 10, 50. Equal nonzero limits get a max two above: 20
    // becomes 22, and -20 becomes -18. Both zero is refused with a message and left at 0, 0.
    const Limits cases[] = {
        {50, 10, 10, 50, false},
        {20, 20, 20, 22, false},
        {-20, -20, -20, -18, false},
        {0, 0, 0, 0, true},
    };
    for (const Limits& c : cases) {
        SCOPED_TRACE(c.min);
        user.click(panel(), PANEL_XY);
        user.setChecked(panel10(), PANEL_10_AM, true);
        user.enterNumber(panel10(), PANEL_10_MINH, c.min);
        user.enterNumber(panel10(), PANEL_10_MAXH, c.max);
        popups.expectConfirm(1, "SAVE NEW SETTING");
        if (c.message) popups.expectMessage("Invalid MAX and MIN values");
        user.commit(panel10(), PANEL_10_EXITHISTO);
        EXPECT_TRUE(popups.allUsed());
        EXPECT_EQ(viewSettings.histMin, c.savedMin);
        EXPECT_EQ(viewSettings.histMax, c.savedMax);
        EXPECT_EQ(viewSettings.histManual, 1);
    }

    // A stored channel this run lacks: the first entry chosen, the stored name on the label.
    viewSettings.histChannelName = "Oil  ";
    viewSettings.histManual = 0;
    analysis::saveViewSettings();
    user.click(panel(), PANEL_XY);
    std::string label;
    platform::getCtrlAttr(panel10(), PANEL_10_LST, CtrlAttr::LabelText, label);
    EXPECT_EQ(label, "Oil  ");
    int index = -1;
    platform::getCtrlIndex(panel10(), PANEL_10_LST, index);
    EXPECT_EQ(index, 0);
    testsupport::saveScreenshot(panel10(), "analysis_settings_window");
    user.enterNumber(panel10(), PANEL_10_DIV, 12);
    popups.expectConfirm(1, "SAVE NEW SETTING");
    user.commit(panel10(), PANEL_10_EXITHISTO);
    // Saving with that window replaces the missing name by the run's first channel, which the list
    // showed at index 0.
    EXPECT_EQ(viewSettings.histChannelName, core::run1.chanName[0]);

    // A confirmed save that cannot be written says so.
    platform::testing::refuseWriting(analysis::hxyPath());
    user.click(panel(), PANEL_XY);
    user.enterNumber(panel10(), PANEL_10_DIV, 14);
    popups.expectConfirm(1, "SAVE NEW SETTING");
    popups.expectMessage("CANNOT WRITE");
    user.commit(panel10(), PANEL_10_EXITHISTO);
    platform::testing::clearFileRefusals();

    // No file and No: the message, and no window.
    platform::deleteFile(analysis::hxyPath());
    popups.expectConfirm(0, "CANNOT FIND CONFIG FILE");
    popups.expectMessage("Hxy file not available");
    user.click(panel(), PANEL_XY);
    EXPECT_EQ(panel10(), 0);
}

// A data folder as the offload leaves it has no Chncfg: the first confirmed save makes it.
TEST_F(ViewFrame, TheFirstSaveOfTheSettingsMakesTheirFolder) {
    // Removes the folder itself, not just the file. The save must create the directory and still
    // write the full 100-byte image.
    std::filesystem::remove_all(platform::hostPath(core::dataFolderPath("Chncfg")));
    popups.expectConfirm(1, "CANNOT FIND CONFIG FILE");
    user.click(panel(), PANEL_XY);
    ASSERT_GT(panel10(), 0);
    user.enterNumber(panel10(), PANEL_10_DIV, 16);
    popups.expectConfirm(1, "SAVE NEW SETTING");
    user.commit(panel10(), PANEL_10_EXITHISTO);
    EXPECT_TRUE(popups.allUsed()) << "no message that the file cannot be written";
    EXPECT_EQ(hxyFile().size(), 100u);
    EXPECT_NE(hxyFile().find(" 16 "), std::string::npos);
}

}  // namespace
}  // namespace analysistest
