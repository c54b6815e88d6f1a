// Opening the dashboard: the gauge lists, the steering layout, the compare readouts, the track with its
// finish and split lines, the square scaling, the slider's range, and a run without a circuit.
#include <gtest/gtest.h>

#include "laps/lap_display.h"
#include "replay_fixture.h"
#include "support/screenshot.h"

namespace replaytest {
namespace {

TEST_F(ReplayTest, ListsOfferThePresentLoggerChannelsInSlotOrder) {
    lap(50);
    open();
    EXPECT_TRUE(items(ui::PANEL_20_G1).empty());
    EXPECT_DOUBLE_EQ(number(ui::PANEL_20_GA1), 0.0);
    user.click(panel, ui::PANEL_20_EXIT2);

    channel(4, "Ped1 ");
    channel(6, "Ttfr ");
    graph::graphState.traceScaleMax[4] = 150;
    graph::graphState.traceScaleMin[4] = -20;
    open();
    EXPECT_EQ(items(ui::PANEL_20_G1), (std::vector<std::string>{"Ped1 ", "Ttfr "}));
    EXPECT_EQ(items(ui::PANEL_20_G2), items(ui::PANEL_20_G1));
    EXPECT_EQ(liveReplay.gauge1Channel, 4);
    EXPECT_EQ(text(ui::PANEL_20_GM1), "Ped1 ");
    EXPECT_DOUBLE_EQ(attrD(ui::PANEL_20_GA1, CtrlAttr::MaxValue), 150);
    EXPECT_DOUBLE_EQ(attrD(ui::PANEL_20_GA1, CtrlAttr::MinValue), -20);
    EXPECT_EQ(text(ui::PANEL_20_LAP).substr(0, 6), "LAP 1 ");
}

TEST_F(ReplayTest, SteeringWheelsFollowTheSteeringChannelAndTheOverlay) {
    struct Case {
        int steer, overlay;
        bool wheel1, wheel2;
        int left;
    };
    for (const Case c : {Case{0, 0, false, false, ui::kSteerLeftAlone},
                         {0, 1, false, false, ui::kSteerLeftAlone},
                         {2, 0, true, false, ui::kSteerLeftAlone},
                         {2, 1, true, true, ui::kSteerLeftPaired}}) {
        lap(20);
        if (c.overlay) compareLaps(20, 20);
        graph::graphState.steerChannel = c.steer;
        open();
        EXPECT_EQ(visible(ui::PANEL_20_STEER), c.wheel1);
        EXPECT_EQ(visible(ui::PANEL_20_STEER_2), c.wheel2);
        EXPECT_EQ(visible(ui::PANEL_20_LEDSTEER_2), c.wheel2);
        if (c.wheel1) {
            EXPECT_EQ(attr(ui::PANEL_20_STEER, CtrlAttr::Left), c.left);
        }
        if (c.wheel2) {
            EXPECT_EQ(attr(ui::PANEL_20_LEDSTEER_2, CtrlAttr::OnColour), core::compareColour());
        }
        EXPECT_EQ(visible(ui::PANEL_20_ST), c.overlay == 1);
        user.click(panel, ui::PANEL_20_EXIT2);
        core::compare = {};
    }
}

TEST_F(ReplayTest, TrackWithFinishAndSplitLinesAndTheSquareRange) {
    lap(100);
    makeLap(100, 36.0, 30);                                             // a timed lap after the out lap
    for (int i = 0; i < 100; ++i) graph::graphState.chanVal[0][i] = i;  // 99 m
    circuitLine(100);
    // Wider than tall: y widened to x's span.
    circuit::mapState.circuitMap[0] = {100, 99, 0, 4, 0};
    // Split 0 never set, split 1 at 50 %, split 2 at 50.5 % on the same point.
    graph::graphState.splitFraction = {0.0, 50.0, 50.5};
    core::run1.lapCount = 3;
    open();
    EXPECT_EQ(liveReplay.liveMapShown, 1);
    const auto& sp = circuit::mapState.sectorPoint;
    EXPECT_EQ(sp[0], 0);
    EXPECT_EQ(sp[1], 50);
    EXPECT_EQ(sp[2], 51);  // one point records one split
    EXPECT_EQ(polygons(), 3);
    platform::ScaleMode mode;
    double lo = 0, hi = 0;
    platform::getAxisScalingMode(panel, ui::PANEL_20_CIRC, platform::Axis::LeftY, mode, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 2 - 49.5 - 10);
    EXPECT_DOUBLE_EQ(hi, 2 + 49.5 + 10);
    EXPECT_EQ(dot(liveReplay.carDot1), (std::pair<double, double>{0.0, 0.0}));
    user.click(panel, ui::PANEL_20_EXIT2);

    // Compare stage 1: no finish or split line; the in lap: the finish line only.
    core::compare.compareStage = 1;
    open();
    EXPECT_EQ(polygons(), 0);
    EXPECT_FALSE(visible(ui::PANEL_20_ST));
    user.click(panel, ui::PANEL_20_EXIT2);
    core::compare.compareStage = 0;
    core::run1.lapCount = 2;
    open();
    EXPECT_EQ(polygons(), 1);
}

TEST_F(ReplayTest, TallCircuitWidensXAndZeroExtentsKeepTheMargin) {
    lap(20);
    circuitLine(5);
    circuit::mapState.circuitMap[0] = {5, 10, 6, 30, 0};
    open();
    platform::ScaleMode mode;
    double lo = 0, hi = 0;
    platform::getAxisScalingMode(panel, ui::PANEL_20_CIRC, platform::Axis::X, mode, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 8 - 15 - 10);
    EXPECT_DOUBLE_EQ(hi, 8 + 15 + 10);
    user.click(panel, ui::PANEL_20_EXIT2);
    circuit::mapState.circuitMap[0] = {5, 0, 0, 0, 0};
    open();
    platform::getAxisScalingMode(panel, ui::PANEL_20_CIRC, platform::Axis::LeftY, mode, lo, hi);
    EXPECT_DOUBLE_EQ(lo, -10);
    EXPECT_DOUBLE_EQ(hi, 10);
}

TEST_F(ReplayTest, NoCircuitShowsTheMessageInTheChosenLanguage) {
    lap(20);
    for (int flags : {1, 0}) {
        core::settings.uiFlags = flags;
        open();
        EXPECT_TRUE(visible(ui::PANEL_20_MESSAGE));
        EXPECT_EQ(text(ui::PANEL_20_MESSAGE), flags ? "CIRCUIT NOT AVAILABLE" : "CIRCUITO NON DISPONIBILE");
        EXPECT_EQ(liveReplay.liveMapShown, 0);
        user.click(panel, ui::PANEL_20_EXIT2);
    }
}

TEST_F(ReplayTest, SliderRunsToTheLongerLapsLastOffset) {
    lap(40);
    compareLaps(40, 40);
    open();
    EXPECT_DOUBLE_EQ(attrD(ui::PANEL_20_PLAY, CtrlAttr::MaxValue), 39);
    user.click(panel, ui::PANEL_20_EXIT2);
    compareLaps(30, 45, true);
    open();
    EXPECT_DOUBLE_EQ(attrD(ui::PANEL_20_PLAY, CtrlAttr::MaxValue), 44);
    EXPECT_EQ(text(ui::PANEL_20_LAP2), "LAP 1");
}

TEST_F(ReplayTest, ExitGivesTheGraphPanelBackAndKeepsTheRunningFlag) {
    lap(100);
    open();
    start();
    tick(3);
    user.click(panel, ui::PANEL_20_EXIT2);
    EXPECT_FALSE(platform::panelExists(panel));
    int shown = 0;
    platform::getPanelAttr(graphPanel, platform::PanelAttr::Visible, shown);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(liveReplay.liveRunning, 1);
    EXPECT_EQ(liveReplay.liveMapShown, 0);
    // Opened again, the first press stops and the second starts.
    open();
    start();
    EXPECT_FALSE(timerOn());
    start();
    EXPECT_TRUE(timerOn());
}

TEST_F(ReplayTest, TooltipsInBothLanguagesAndTheLapLabelCopy) {
    lap(20);
    core::settings.uiFlags = 0;
    open();
    std::string tip;
    platform::getCtrlAttr(panel, ui::PANEL_20_PLUS, CtrlAttr::TooltipText, tip);
    EXPECT_EQ(tip, "Aumenta Velocita' Riproduzione");
    platform::getCtrlAttr(panel, ui::PANEL_20_PLAY, CtrlAttr::TooltipText, tip);
    EXPECT_EQ(tip, "Posizionamento Manuale");
    laps::copyLabelToLivePanel("3/12");
    EXPECT_EQ(text(ui::PANEL_20_LAP), "3/12");
    user.click(panel, ui::PANEL_20_EXIT2);
    laps::copyLabelToLivePanel("4/12");  // the closed dashboard takes nothing, and nothing breaks
}

}  // namespace
}  // namespace replaytest
