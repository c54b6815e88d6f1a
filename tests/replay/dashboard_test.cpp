// Opening the dashboard: the gauge lists, the steering layout, the compare readouts, the track with its
// finish and split lines, the square scaling, the slider's range, and a run without a circuit.
#include <gtest/gtest.h>

#include <QLineF>
#include <QRectF>
#include <cmath>
#include <vector>

#include "circuit/track_captions.h"
#include "circuit/track_geometry.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "laps/lap_display.h"
#include "platform/testing.h"
#include "replay_fixture.h"
#include "support/screenshot.h"

namespace replaytest {
namespace {

// With no logger channels named, gauge 1's list is empty and its gauge reads 0. Once slots 4 and 6
// are named, both lists offer them in slot order. Gauge 1 then takes slot 4 and uses that trace's
// scale (-20 to 150) as its range.
TEST_F(ReplayTest, ListsOfferThePresentLoggerChannelsInSlotOrder) {
    lap(50);
    open();
    EXPECT_TRUE(items(ui::PANEL_20_G1).empty());
    EXPECT_DOUBLE_EQ(number(ui::PANEL_20_GA1), 0.0);
    // The dashboard is closed so that the next open builds its lists again from the new channel
    // names.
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

// With steering channel 0 no wheel shows, even in an overlay. With channel 2 the first wheel
// shows, and the second wheel and its LED show only in an overlay, which also moves the first
// wheel to the paired left position.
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
        // The compare is cleared so the next case starts without an overlay.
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
    // 50.5 % of 100 points lands on point 50, which split 1 already holds, so split 2 moves on to
    // point 51.
    EXPECT_EQ(sp[2], 51);  // one point records one split
    // The three polygons are the finish line and the two set splits; split 0, at 0, draws nothing.
    EXPECT_EQ(polygons(), 3);
    platform::ScaleMode mode;
    double lo = 0, hi = 0;
    platform::getAxisScalingMode(panel, ui::PANEL_20_CIRC, platform::Axis::LeftY, mode, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 2 - 49.5 - 10);
    EXPECT_DOUBLE_EQ(hi, 2 + 49.5 + 10);
    // The first car dot starts at (0, 0), where the lap's first distance sample of 0 m puts it.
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

// Here x runs from 6 to 10 and y from 0 to 30. X is centred on 8, widened to y's half-span of 15,
// plus 10, giving -17 to 33. With every extent zero only the ±10 margin is left.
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

// uiFlags 1 gives the English message and 0 the Italian one; without a circuit the live map is
// never shown.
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

// The slider's maximum is the longer lap's last offset: 40 and 40 samples give 39, 30 and 45 give
// 44.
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

// Exit destroys the dashboard, shows the graph panel again and clears the running and map flags. A
// fresh open must then start on the first press, with the timer on and START reading 1.
TEST_F(ReplayTest, ExitGivesTheGraphPanelBackAndStopsTheReplay) {
    lap(100);
    open();
    start();
    tick(3);
    user.click(panel, ui::PANEL_20_EXIT2);
    EXPECT_FALSE(platform::panelExists(panel));
    int shown = 0;
    platform::getPanelAttr(graphPanel, platform::PanelAttr::Visible, shown);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(liveReplay.liveRunning, 0);
    EXPECT_EQ(liveReplay.liveMapShown, 0);
    // Opened again, the first press starts.
    open();
    start();
    EXPECT_TRUE(timerOn());
    EXPECT_EQ(number(ui::PANEL_20_START), 1);
}

// The cars and the finish bar they wait on stand out from the circuit (its background, road and kerbs)
// in both colour schemes, and in a compare the two cars from each other.
TEST_F(ReplayTest, CarsAndTheFinishBarStandOutOnTheCircuitInBothSchemes) {
    // A colour difference weighted for the eye (red-mean): 0 for one colour, about 765 black to white.
    const auto apart = [](int a, int b) {
        // Splits each 0xRRGGBB colour into its channels.
        const int r1 = (a >> 16) & 0xFF, g1 = (a >> 8) & 0xFF, b1 = a & 0xFF;
        const int r2 = (b >> 16) & 0xFF, g2 = (b >> 8) & 0xFF, b2 = b & 0xFF;
        const double rm = (r1 + r2) / 2.0, dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
        // Weights are 2 + mean/256 for red, 4 for green and 2 + (255 - mean)/256 for blue. Black
        // against white has a mean of 127.5 and a difference of 255 in each channel. The weights
        // then sum to 9, so sqrt(9 · 255²) = 765.
        return std::sqrt((2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db);
    };
    constexpr double kApart = 150;
    struct Case {
        int outdoor, tone;
        bool compare;
    };
    // Covers both outdoor settings, each alone and in a compare; the tone flag is tried only with
    // a compare.
    for (const Case c : {Case{0, 0, false}, {0, 0, true}, {0, 1, true}, {1, 0, false}, {1, 0, true}, {1, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << "outdoor " << c.outdoor << ", tone " << c.tone << ", compare "
                                          << c.compare);
        core::settings.outdoorColours = c.outdoor;
        core::settings.toneFlag = c.tone;
        lap(100);
        if (c.compare) compareLaps(100, 100);
        circuitRing(60);
        open();
        std::vector<int> circuit;
        // The plot background becomes the first colour every car is measured against, written
        // straight into the new vector entry.
        platform::getGraphAttr(panel, ui::PANEL_20_CIRC, platform::GraphAttr::PlotBgColour, circuit.emplace_back());
        int bars = 0;
        for (const auto& p : circ().model().plots()) {
            if (p.kind == platform::detail::PlotKind::Polygon) {
                circuit.push_back(p.fillColour);
                ++bars;
            }
            // Dots marked kGoneDot are left out; every other dot colour and each polygon fill join
            // the circuit colours.
            if (p.kind == platform::detail::PlotKind::Dots)
                for (std::size_t i = 0; i < p.dots.size(); ++i)
                    if (p.dots[i].colour != platform::detail::kGoneDot) circuit.push_back(p.dots[i].colour);
        }
        // A ring with no splits should give exactly one polygon.
        ASSERT_EQ(bars, 1);  // the finish bar
        const auto& notes = circ().model().annotations();
        // Dot numbers are 1-based indices into the annotations, hence the minus one.
        std::vector<int> cars = {notes.at(std::size_t(liveReplay.carDot1 - 1)).glyphColour};
        if (c.compare) cars.push_back(notes.at(std::size_t(liveReplay.carDot2 - 1)).glyphColour);
        for (int car : cars)
            for (int colour : circuit) EXPECT_GE(apart(car, colour), kApart) << std::hex << car << " on " << colour;
        if (c.compare) {
            EXPECT_EQ(cars[0], 0xFF0000);  // lap 1 red, lap 2 in the compare colour, as everywhere else
            EXPECT_EQ(cars[1], core::compareColour());
            EXPECT_GE(apart(cars[0], cars[1]), kApart);
        }
        testsupport::saveScreenshot(panel, "replay_cars_" + std::to_string(c.outdoor) + std::to_string(c.tone) +
                                               (c.compare ? "_compare" : "_lap"));
        user.click(panel, ui::PANEL_20_EXIT2);
        core::compare = {};
    }
    // Puts the default colour scheme back for later tests.
    core::settings.outdoorColours = 0;
    core::settings.toneFlag = 0;
}

bool overlap(const QRectF& a, const QRectF& b) { return a.intersects(b); }

// On a laptop and on a monitor: every control inside the dashboard, the lap caption holding the run's
// whole file name, the split captions of the circuit clear of each other inside it, and without a
// circuit the message alone in its place.
TEST_F(ReplayTest, TheDashboardReadsWholeOnEveryScreen) {
    // A long data file path makes the lap caption wide, testing that it still fits its control.
    core::selection.dataFilePath =
        "c:\\MORVEX\\QUORVIST\\data\\2026\\MUGELLO\\13-12-2026\\ROSSIVALENTINO\\MUGELLO_ROSSIVALENTINO_031.tdf";
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}})
        for (const bool withCircuit : {true, false}) {
            const std::string what = std::to_string(w) + "x" + std::to_string(h) + (withCircuit ? "" : "_no_circuit");
            SCOPED_TRACE(what);
            platform::testing::setScreenArea(w, h);
            lap(100);
            // Cleared on every pass; only the circuit case then sets up a ring, so the other case
            // opens without a circuit.
            circuit::mapState.circuitLoaded = 0;
            if (withCircuit) {
                circuitRing(60);
                // Two split zones one point apart: the captions closing the first and opening the second
                // fall on neighbouring points.
                for (int i : {10, 11, 13}) circuit::mapState.circuitMap[i + 2][2] = 1;
            }
            open();
            int pw = 0, ph = 0;
            platform::getPanelAttr(panel, platform::PanelAttr::Width, pw);
            platform::getPanelAttr(panel, platform::PanelAttr::Height, ph);
            const auto rect = [&](int c) {
                return QRectF(attr(c, CtrlAttr::Left), attr(c, CtrlAttr::Top), attr(c, CtrlAttr::Width),
                              attr(c, CtrlAttr::Height));
            };
            // Every visible control with an ID from START to PLAY must lie wholly inside the
            // panel.
            for (int c = ui::PANEL_20_START; c <= ui::PANEL_20_PLAY; ++c) {
                if (!visible(c)) continue;
                EXPECT_TRUE(QRectF(0, 0, pw, ph).contains(rect(c))) << "control " << c;
            }
            int tw = 0, th = 0;
            // The lap caption's drawn width must fit its control, and the caption must stay clear
            // of the exit button.
            platform::getTextDisplaySize(panel, ui::PANEL_20_LAP, text(ui::PANEL_20_LAP), tw, th);
            EXPECT_LE(tw, attr(ui::PANEL_20_LAP, CtrlAttr::Width)) << text(ui::PANEL_20_LAP);
            EXPECT_FALSE(overlap(rect(ui::PANEL_20_LAP), rect(ui::PANEL_20_EXIT2)));
            EXPECT_EQ(visible(ui::PANEL_20_CIRC), withCircuit);
            EXPECT_EQ(visible(ui::PANEL_20_MESSAGE), !withCircuit);
            if (withCircuit) {
                const auto& widget = circ();
                const auto t = widget.transform();
                std::vector<QPointF> anchors;
                // Anchors are the pixel positions of the captions starting with 'S'.
                for (const auto& a : widget.model().annotations())
                    if (!a.caption.empty() && a.caption[0] == 'S') anchors.emplace_back(t.px(a.x), t.py(a.y));
                const std::vector<QRectF> boxes = widget.captionBoxes();
                ASSERT_GE(boxes.size(), 3u);
                // Two captions would cover each other where their points put them.
                bool crowded = false;
                for (std::size_t i = 0; i < anchors.size(); ++i)
                    for (std::size_t j = i + 1; j < anchors.size(); ++j)
                        crowded = crowded || QLineF(anchors[i], anchors[j]).length() < boxes[0].height();
                EXPECT_TRUE(crowded);
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    EXPECT_TRUE(QRectF(widget.rect()).contains(boxes[i])) << "caption " << i;
                    for (std::size_t j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(overlap(boxes[i], boxes[j])) << "captions " << i << " and " << j;
                }
            } else {
                // Where the circuit would be, and nothing else there.
                EXPECT_TRUE(rect(ui::PANEL_20_CIRC).contains(rect(ui::PANEL_20_MESSAGE)));
                for (int c = ui::PANEL_20_START; c <= ui::PANEL_20_PLAY; ++c) {
                    if (c == ui::PANEL_20_MESSAGE || c == ui::PANEL_20_CIRC || !visible(c)) continue;
                    EXPECT_FALSE(overlap(rect(c), rect(ui::PANEL_20_MESSAGE))) << "control " << c;
                }
            }
            testsupport::saveScreenshot(panel, "replay_dashboard_" + what);
            user.click(panel, ui::PANEL_20_EXIT2);
        }
    // Clears the screen size override so later tests get the default.
    platform::testing::setScreenArea(0, 0);
}

// On a real circuit the sector captions stand beside the track, which shows all round them, at either
// screen size.
TEST_F(ReplayTest, SectorCaptionsLeaveTheTrackInSight) {
    // The centre line is stored as 2000 points, and the circuit is marked loaded by hand.
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    constexpr int kPoints = 2000;
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        platform::testing::setScreenArea(w, h);
        lap(100);
        auto& m = circuit::mapState;
        m.circuitMap = {};
        trackgeometry::storeCentreLine(m.circuitMap, line, kPoints, 0, 0, 600, 1300);
        m.circuitLength = line.length;
        m.circuitLoaded = 1;
        open();
        ASSERT_GE(circ().captionBoxes().size(), 3u);
        // The track points under the captions are checked for road grey or kerb colours; at least
        // 90 % must show, so the captions leave the track in sight.
        const auto around = trackgeometry::trackUnderCaptions(circ(), m.mapX.data(), m.mapY.data(), kPoints);
        ASSERT_GE(around.size(), 3u);
        // The road's grey, its kerbs white beside plain stretches and red beside the sector.
        const int seen = testsupport::paintedAround(panel, ui::PANEL_20_CIRC, {0xA2A2A2, 0xFFFFFF, 0xFF0000}, around);
        EXPECT_GE(seen, 0.9 * around.size()) << seen << " of " << around.size();
        testsupport::saveScreenshot(panel, "replay_sector_captions_" + size);
        user.click(panel, ui::PANEL_20_EXIT2);
    }
    platform::testing::setScreenArea(0, 0);
}

// With uiFlags 0 the tooltips are Italian. copyLabelToLivePanel writes the lap caption while the
// dashboard is open, and after exit the same call must do nothing harmful.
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
