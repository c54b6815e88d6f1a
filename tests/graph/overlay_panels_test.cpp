// Opening, closing, placing and reloading the steering and tyre-pressure overlays over the graph panel.
#include <gtest/gtest.h>

#include <QPushButton>

#include "graph/graph_registration.h"
#include "graph/lap_display.h"
#include "graph/lap_plot.h"
#include "laps/single_run_view.h"
#include "overlay_fixture.h"

namespace graphtest {
namespace {

using graph::graphState;

constexpr int kSteer = 4, kPressure = 8;

// What tells the two overlays apart in these tests.
struct Overlay {
    const char* name;
    int openButton, resourceId, exitButton;
    int graph::GraphState::*shown;
    int graph::GraphState::*handle;
    const char* helpEnglish;
    const char* helpItalian;
};
const Overlay kOverlays[] = {
    {"steering", ui::PANEL_GETVISIO, ui::VISIO, ui::VISIO_EXITV, &graph::GraphState::visioShown,
     &graph::GraphState::visioPanel, "Help\\UK\\STEER.jpg", "Help\\ITA\\STEER.jpg"},
    {"tyre pressures", ui::PANEL_GETTPMS, ui::VTPMS, ui::VTPMS_EXITVTPMS, &graph::GraphState::vtpmsShown,
     &graph::GraphState::vtpmsPanel, "Help\\UK\\TPMS.jpg", "Help\\ITA\\TPMS.jpg"},
};

class OverlayPanels : public OverlayTest {
  protected:
    void SetUp() override {
        OverlayTest::SetUp();
        makeLap(500);
        showTrace(kSteer, "Steer");
        showTrace(kPressure, "Tpfl ");
        graph::plotLapTraces(0);
    }
    void open(const Overlay& o) { user.click(panel, o.openButton); }
    static int handle(const Overlay& o) { return graphState.*o.handle; }
    // The run shown again as a lap change shows it.
    void changeLap() {
        platform::setCtrlVal(panel, ui::PANEL_LAP, "Out/1");
        graph::showLap(0);
    }
};

TEST_F(OverlayPanels, ButtonsOpenCloseAndShowHelp) {
    for (const Overlay& o : kOverlays) {
        SCOPED_TRACE(o.name);
        EXPECT_TRUE(visible(panel, o.openButton));
        user.rightClick(panel, o.openButton);
        EXPECT_EQ(core::app.helpImagePath, std::string("c:\\MORVEX\\QUORVIST\\") + o.helpEnglish);
        core::settings.uiFlags = 0;
        user.rightClick(panel, o.openButton);
        EXPECT_EQ(core::app.helpImagePath, std::string("c:\\MORVEX\\QUORVIST\\") + o.helpItalian);
        core::settings.uiFlags = 1;
        platform::discardPanel(core::app.helpPanel);
        EXPECT_EQ(graphState.*o.shown, 0);
        EXPECT_EQ(liveCopies(o.resourceId), 0);

        open(o);
        ASSERT_TRUE(platform::panelExists(handle(o)));
        EXPECT_EQ(graphState.*o.shown, 1);
        EXPECT_FALSE(visible(panel, o.openButton));
        graph::updateChannelTable(0, 0, 0);
        EXPECT_FALSE(visible(panel, o.openButton));
        EXPECT_TRUE(platform::panelExists(handle(o)));

        const int before = platform::panelExists(core::app.helpPanel) ? core::app.helpPanel : 0;
        user.rightClick(handle(o), o.exitButton);  // does nothing
        EXPECT_TRUE(platform::panelExists(handle(o)));
        EXPECT_EQ(platform::panelExists(core::app.helpPanel) ? core::app.helpPanel : 0, before);
        user.click(handle(o), o.exitButton);
        EXPECT_EQ(liveCopies(o.resourceId), 0);
        EXPECT_EQ(graphState.*o.shown, 0);
        EXPECT_TRUE(visible(panel, o.openButton));
    }
    // With no matching row the buttons open nothing.
    channels::channelState.rowEnable[kSteer] = 0;
    channels::channelState.rowEnable[kPressure] = 0;
    graph::updateChannelTable(0, 0, 0);
    for (const Overlay& o : kOverlays) {
        EXPECT_FALSE(visible(panel, o.openButton)) << o.name;
        platform::testing::fireCtrlEvent(panel, o.openButton, platform::EVENT_COMMIT);
        EXPECT_EQ(graphState.*o.shown, 0) << o.name;
        EXPECT_EQ(liveCopies(o.resourceId), 0) << o.name;
    }
}

// The keyboard presses a button the way a click does: both overlays open and close from it.
TEST_F(OverlayPanels, TheKeyboardReachesTheButtons) {
    const auto press = [](int p, int control) {
        static_cast<QPushButton*>(platform::testing::controlWidget(p, control))->click();
    };
    for (const Overlay& o : kOverlays) {
        SCOPED_TRACE(o.name);
        press(panel, o.openButton);
        ASSERT_TRUE(platform::panelExists(handle(o)));
        press(handle(o), o.exitButton);
        EXPECT_EQ(liveCopies(o.resourceId), 0);
        EXPECT_EQ(graphState.*o.shown, 0);
    }
}

// Texts and pictures without a caption still tell a screen reader what they show.
TEST_F(OverlayPanels, UncaptionedReadoutsHaveAccessibleNames) {
    for (const Overlay& o : kOverlays) {
        open(o);
        ASSERT_TRUE(platform::panelExists(handle(o)));
    }
    const auto name = [](int p, int control) {
        return static_cast<QWidget*>(platform::testing::controlWidget(p, control))
            ->accessibleName()
            .toStdString();
    };
    EXPECT_EQ(name(vtpmsPanel(), ui::pressureText(0, 0, false)), "Front left pressure");
    EXPECT_EQ(name(vtpmsPanel(), ui::pressureText(3, 2, true)), "Rear right lowest pressure, compared lap");
    EXPECT_EQ(name(vtpmsPanel(), ui::VTPMS_KART), "Kart");
    EXPECT_EQ(name(visioPanel(), ui::VISIO_STEER_2), "Steering, compared lap");
}

// On a graph panel as large as the screen an overlay first opens centred near the screen's bottom; the
// tyre pressures take that place again while they have none.
TEST_F(OverlayPanels, FirstPlaceOnAFullScreenGraphPanel) {
    core::app.screenWidth = 1920;
    core::app.screenHeight = 1080;
    platform::setPanelAttr(panel, PanelAttr::Width, 1920);
    platform::setPanelAttr(panel, PanelAttr::Height, 1080);
    struct Case {
        int overlayActive;
        int visioLeft, visioWidth, vtpmsLeft, vtpmsWidth, vtpmsExit;
    };
    for (const Case c : {Case{0, 827, 266, 785, 350, 287}, Case{1, 694, 533, 610, 700, 650}}) {
        SCOPED_TRACE(c.overlayActive);
        graphState.visioLeft = graphState.visioTop = graphState.vtpmsLeft = graphState.vtpmsTop = 0;
        core::compare.overlayActive = c.overlayActive;
        for (const Overlay& o : kOverlays) open(o);
        const PanelRect visio = rect(visioPanel()), vtpms = rect(vtpmsPanel());
        EXPECT_EQ(visio.left, c.visioLeft);
        EXPECT_EQ(visio.top, 730);
        EXPECT_EQ(visio.width, c.visioWidth);
        EXPECT_EQ(vtpms.left, c.vtpmsLeft);
        EXPECT_EQ(vtpms.top, 780);
        EXPECT_EQ(vtpms.width, c.vtpmsWidth);
        EXPECT_EQ(attr(vtpmsPanel(), ui::VTPMS_EXITVTPMS, CtrlAttr::Left), c.vtpmsExit);
        EXPECT_EQ(graphState.vtpmsLeft, c.vtpmsLeft);
        EXPECT_EQ(graphState.vtpmsTop, 780);
        EXPECT_EQ(visible(vtpmsPanel(), ui::VTPMS_KART_2), c.overlayActive == 1);
        EXPECT_EQ(visible(visioPanel(), ui::VISIO_STEER_2), c.overlayActive == 1);
        for (const Overlay& o : kOverlays) user.click(handle(o), o.exitButton);
    }
    // Dragged to the top left corner, the tyre pressures go back to their first place at the next refill.
    core::compare.overlayActive = 0;
    open(kOverlays[1]);
    platform::setPanelAttr(vtpmsPanel(), PanelAttr::Left, 0);
    platform::setPanelAttr(vtpmsPanel(), PanelAttr::Top, 0);
    platform::testing::firePanelEvent(vtpmsPanel(), platform::EVENT_PANEL_MOVED);
    graph::updateChannelTable(0, 0, 0);
    EXPECT_EQ(rect(vtpmsPanel()).left, 785);
    EXPECT_EQ(rect(vtpmsPanel()).top, 780);
}

// A graph panel smaller than the screen: the first place is moved in until the overlay shows whole; a
// move by the user is kept across closing and opening again.
TEST_F(OverlayPanels, FirstPlaceShowsWholeAndAMoveIsRemembered) {
    core::app.screenWidth = 1920;
    core::app.screenHeight = 1080;
    const PanelRect area = rect(panel);
    int top = 60;
    for (const Overlay& o : kOverlays) {
        SCOPED_TRACE(o.name);
        open(o);
        const PanelRect r = rect(handle(o));
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.left + r.width, area.width);
        EXPECT_LE(r.top + r.height + 20, area.height);

        platform::setPanelAttr(handle(o), PanelAttr::Left, 40);
        platform::setPanelAttr(handle(o), PanelAttr::Top, top);
        platform::testing::firePanelEvent(handle(o), platform::EVENT_PANEL_MOVED);
        graph::updateChannelTable(0, 0, 0);
        user.click(handle(o), o.exitButton);
        open(o);
        EXPECT_EQ(rect(handle(o)).left, 40);
        EXPECT_EQ(rect(handle(o)).top, top);
        top += 300;
    }
    compareAt(2);
    graph::updateChannelTable(2, 0, 0);  // two laps: wider, at the same place
    for (const Overlay& o : kOverlays) {
        EXPECT_EQ(rect(handle(o)).left, 40) << o.name;
        EXPECT_EQ(rect(handle(o)).width, o.resourceId == ui::VISIO ? 533 : 700) << o.name;
    }
    testsupport::saveScreenshot(panel, "graph_panel_overlays_two_laps");
}

TEST_F(OverlayPanels, AKeptReferenceLapLeavesTheOverlaysAlone) {
    for (const Overlay& o : kOverlays) open(o);
    graphState.theoYaw = 12.5;
    graphState.vtpmsReload = 1;
    compareAt(1);
    graph::updateChannelTable(1, 0, 0);
    EXPECT_EQ(rect(visioPanel()).width, ui::kVisioWidth);
    EXPECT_EQ(rect(vtpmsPanel()).width, ui::kVtpmsWidth);
    EXPECT_FALSE(visible(visioPanel(), ui::VISIO_STEER_2));
    EXPECT_DOUBLE_EQ(number(visioPanel(), ui::VISIO_TYW), 0.0);
    EXPECT_EQ(graphState.vtpmsReload, 1);
}

// Lap changes, configurations applied and compares left reload or reshow an open overlay: never a second
// copy, and the exit button still closes the only one.
TEST_F(OverlayPanels, ReloadsNeverStackCopies) {
    for (const Overlay& o : kOverlays) open(o);
    const auto oneOfEach = [&] {
        for (const Overlay& o : kOverlays) {
            EXPECT_EQ(liveCopies(o.resourceId), 1) << o.name;
            EXPECT_TRUE(platform::panelExists(handle(o))) << o.name;
        }
    };
    changeLap();
    changeLap();
    oneOfEach();
    graph::resetChannelTableFlags();  // a configuration applied
    graph::plotLapTraces(0);
    oneOfEach();
    EXPECT_EQ(graphState.visioReload, 0);
    EXPECT_EQ(graphState.vtpmsReload, 0);
    compareAt(2);
    laps::restoreSingleRunView();  // back to one lap from a compare
    oneOfEach();
    EXPECT_EQ(rect(visioPanel()).width, ui::kVisioWidth);
    for (const Overlay& o : kOverlays) {
        user.click(handle(o), o.exitButton);
        EXPECT_EQ(liveCopies(o.resourceId), 0) << o.name;
    }
}

TEST_F(OverlayPanels, ALapChangeKeepsAClosedOverlayClosedAndForgetsOneWithoutItsRow) {
    open(kOverlays[0]);
    user.click(visioPanel(), ui::VISIO_EXITV);
    open(kOverlays[1]);
    changeLap();
    EXPECT_EQ(graphState.visioShown, 0);
    EXPECT_EQ(liveCopies(ui::VISIO), 0);
    EXPECT_TRUE(visible(panel, ui::PANEL_GETVISIO));
    EXPECT_EQ(graphState.vtpmsShown, 1);
    EXPECT_EQ(liveCopies(ui::VTPMS), 1);

    // A configuration without the pressure row: the overlay goes and is not shown again.
    channels::channelState.chnCfgTable[channels::cfgIndex(
        channels::kBlockEnable, channels::findChannelType("Tpfl ", 2, channels::kChannelTypes - 1))] = 0;
    changeLap();
    EXPECT_EQ(graphState.vtpmsShown, 0);
    EXPECT_EQ(liveCopies(ui::VTPMS), 0);
    EXPECT_FALSE(visible(panel, ui::PANEL_GETTPMS));
}

}  // namespace
}  // namespace graphtest
