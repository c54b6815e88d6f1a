// The video view on real clips made by ffmpeg: entering lays the graph and circuit beside the video,
// the timer opens and sizes it, the paused video follows the cursor and stops at the lap's end, the
// play and stop buttons, the engine-speed peak, and the clips it cannot play.
#include <gtest/gtest.h>

#include <QRectF>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/view_frame.h"
#include "app/registration.h"
#include "circuit/circuit_map.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/run_summary.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "laps/lap_label.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/media.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "support/app_fixture.h"
#include "support/real_display.h"
#include "support/screenshot.h"
#include "support/video_clip.h"
#include "ui/panels/graph_panel.h"

namespace {

using platform::CtrlAttr;
using platform::Rect;
using replay::video;

constexpr double kFrame = 0.04;  // 25 frames a second

// Runs the event loop until `done` holds, calling `step` (a tick of the view's timer, as its own would
// come) before each look. The player answers when the machine lets it: only one that never answers
// fails, after a patience no loaded machine reaches.
constexpr double kPatienceSeconds = 90.0;
bool waitUntil(const std::function<bool()>& done, const std::function<void()>& step = {}) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
    for (;;) {
        if (step) step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > give_up) return false;
        platform::testing::processEvents(0.02);
    }
}

// The layout beside the video, from the graph as each previous view leaves it.
TEST(VideoLayout, TheGraphAndCircuitShareTheRestOfTheWholeGraphArea) {
    struct Case {
        int previous;
        Rect current;
        int slipLeft;
    };
    // Each previous view's graph, all from one whole area of 1700 x 828 at (0, 40).
    const Case cases[] = {{analysis::kNoView, {0, 40, 1700, 828}, 0},
                          {analysis::kHistogramView, {0, 40, 850, 828}, 0},
                          {analysis::kCircuitView, {0, 40, 850, 828}, 0},
                          {analysis::kSlipView, {0, 40, 1700, 414}, 0},
                          {analysis::kTorqueView, {0, 40, 1700, 414}, 0},
                          {analysis::kGpsView, {850, 40, 850, 828}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        const Rect full = analysis::fullGraphRect(c.previous, c.current, 848, c.slipLeft, {});
        const auto [vw, vh] = replay::fitPicture(848, 480, full.width);
        const replay::VideoLayout l = replay::videoLayout(full, vw, vh);
        EXPECT_EQ(l.graph.left, 848);
        EXPECT_EQ(l.graph.top, 40);
        EXPECT_EQ(l.graph.width, 852);
        EXPECT_EQ(l.graph.height, 414);
        EXPECT_EQ(l.slip.top, 454);
        EXPECT_EQ(l.slip.width, 852);
        EXPECT_EQ(l.circuitArea, (std::array<int, 2>{852, 414}));
        EXPECT_EQ(l.playerCommHeight, 348);
    }
    // A picture wider than half the area is narrowed to it, its proportions kept.
    EXPECT_EQ(replay::fitPicture(848, 480, 960), (std::array<int, 2>{480, 272}));
    EXPECT_EQ(replay::fitPicture(320, 240, 960), (std::array<int, 2>{320, 240}));
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool inside(const Rect& r, const Rect& area) {
    return r.left >= area.left && r.top >= area.top && r.left + r.width <= area.left + area.width &&
           r.top + r.height <= area.top + area.height;
}

// Under the video every control stays in the video's column, clear of the others; the g-g diagram keeps
// its specified size where the column leaves room beside it for the buttons.
TEST(VideoLayout, ButtonsDiagramAndReadoutsShareTheColumnUnderTheVideo) {
    const replay::UnderVideoSizes wide = {{204, 62}, {136, 42}, {80, 28}, {120, 20}};   // 848 wide video
    const replay::UnderVideoSizes narrow = {{112, 34}, {72, 22}, {80, 28}, {120, 20}};  // 480 wide
    const replay::UnderVideoSizes small = {{72, 22}, {48, 16}, {80, 28}, {120, 20}};    // 320 wide
    struct Case {
        const char* what;
        Rect column;
        replay::UnderVideoSizes sizes;
        bool gg;
        int diagram;  // side of the g-g diagram, 0: not checked
    };
    const Case cases[] = {
        {"848 x 480 beside a graph of 1700 x 828", {0, 520, 848, 348}, wide, true, 328},
        {"480 x 272 on the lap graph", {0, 312, 480, 408}, narrow, true, 0},
        {"480 x 384 on the lap graph", {0, 424, 480, 296}, narrow, true, 0},
        {"320 x 240 on the lap graph", {0, 280, 320, 440}, small, true, 0},
        {"just room for the diagram", {0, 600, 480, 120}, narrow, true, 0},
        {"320 x 720: no diagram", {0, 760, 320, 108}, small, false, 0},
        {"a button's height left", {0, 680, 480, 40}, narrow, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const replay::UnderVideo u = replay::underVideoLayout(c.column, c.sizes);
        EXPECT_EQ(u.gg, c.gg);
        std::vector<Rect> shown = {u.play, u.stop, u.message};
        if (u.gg) shown.insert(shown.end(), {u.axy, u.rpm, u.peak});
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(inside(shown[i], c.column)) << "control " << i;
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(shown[i], shown[j])) << "controls " << i << " and " << j;
        }
        EXPECT_EQ(u.message.width, 120);
        if (u.gg) {
            EXPECT_EQ(u.axy.width, u.axy.height);
            EXPECT_GE(u.axy.width, 100);
            EXPECT_LT(u.peak.top, u.rpm.top);  // the last peak over the engine speed
        }
        if (c.diagram > 0) {
            EXPECT_EQ(u.axy.width, c.diagram);
        }
    }
    // A column shorter than a button: the buttons at its foot, over the picture's lower edge, never
    // below the column.
    const replay::UnderVideo low = replay::underVideoLayout({0, 700, 480, 20}, narrow);
    EXPECT_EQ(low.play.top + low.play.height, 720);
    EXPECT_FALSE(low.gg);
}

class VideoView : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        graph::resetGraphState();
        circuit::mapState = circuit::CircuitMapState{};
        core::settings = core::SystemSettings{};
        core::settings.uiFlags = 1;  // English
        core::allocateRun(core::run1);
        video = replay::VideoState{};
        panel = graph::loadGraphPanel();
        auto& g = graph::graphState;
        g.graphPanel = panel;
        g.videoFile = 0;
        // Out lap, then laps of 100 samples at 10 a second.
        core::run1.baseRate = 10;
        core::run1.lapCount = 4;
        for (int k = 0; k <= 4; ++k) core::run1.lapBound[k] = 100 * k;
        core::runSummary.texts.runCameraDelay = 0;
        g.curLap = 2;
        g.lapSamples = 100;
        g.lapPlotted = 1;
        for (int i = 0; i < 100; ++i) {
            g.lapX[i] = i / 10.0;
            g.chanVal[1][i] = 5000 + 50 * i;
            g.chanVal[2][i] = 100.0;
        }
        plotTrace();
        platform::makeFolders("c:\\video");
    }
    void TearDown() override {
        analysis::viewState = analysis::ViewState{};
        AppTest::TearDown();
    }
    // The lap's trace, which the cursor moves along (the view's entry empties the graph).
    void plotTrace() {
        auto& g = graph::graphState;
        g.tracePlot[1] = platform::plotXY(panel, ui::PANEL_GRAPH, g.lapX.data(), g.chanVal[2].data(), 100,
                                          platform::PlotStyle::ThinLine, platform::LineStyle::Solid, 0xFF0000);
    }
    bool hasBackend() const { return platform::mediaBackendProblem().empty(); }
    // A clip of the run at c:\video\run.avi (or .mp4).
    bool makeRunClip(testsupport::ClipSpec spec, const char* ext = ".avi") {
        core::selection.videoPath = std::string("c:\\video\\run") + ext;
        return testsupport::makeClip(platform::hostPath(core::selection.videoPath), spec);
    }
    void setGraphRect(Rect r) {
        platform::setCtrlAttr(panel, ui::PANEL_GRAPH, CtrlAttr::Left, r.left);
        platform::setCtrlAttr(panel, ui::PANEL_GRAPH, CtrlAttr::Top, r.top);
        platform::setCtrlAttr(panel, ui::PANEL_GRAPH, CtrlAttr::Width, r.width);
        platform::setCtrlAttr(panel, ui::PANEL_GRAPH, CtrlAttr::Height, r.height);
    }
    Rect rect(int control) const {
        return {attr(control, CtrlAttr::Left), attr(control, CtrlAttr::Top), attr(control, CtrlAttr::Width),
                attr(control, CtrlAttr::Height)};
    }
    int attr(int control, CtrlAttr a) const {
        int v = 0;
        platform::getCtrlAttr(panel, control, a, v);
        return v;
    }
    std::string text(int control) const {
        std::string s;
        platform::getCtrlVal(panel, control, s);
        return s;
    }
    void enter() { platform::testing::fireCtrlEvent(panel, ui::PANEL_VIDEO, platform::EVENT_LEFT_CLICK); }
    int tick() { return platform::testing::tickTimer(panel, ui::PANEL_VIDEOTIMER); }
    // Ticks as the view's timer does until the view is sized (state 0), or until it stops opening.
    bool tickUntilSized() {
        waitUntil([] { return video.videoState != -1; }, [this] { tick(); });
        return video.videoState == 0;
    }
    double position() const { return platform::mediaPosition(panel, ui::PANEL_WMP); }
    int panel = 0;
};

TEST_F(VideoView, EnteringOpensSizesAndStopsAtTheLapStart) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    ASSERT_TRUE(makeRunClip({.seconds = 30, .width = 848, .height = 480}));
    setGraphRect({0, 40, 1700, 828});
    enter();
    EXPECT_EQ(analysis::viewState.analysisMode, analysis::kVideoView);
    EXPECT_EQ(video.videoState, -1);
    EXPECT_EQ(text(ui::PANEL_PMSG), "PLAYING");
    EXPECT_TRUE(platform::testing::timerEnabled(panel, ui::PANEL_VIDEOTIMER));
    // the graph has the frame of an open view
    int border = 0, edge = 0;
    platform::getGraphAttr(panel, ui::PANEL_GRAPH, platform::GraphAttr::BorderVisible, border);
    platform::getGraphAttr(panel, ui::PANEL_GRAPH, platform::GraphAttr::EdgeStyle, edge);
    EXPECT_EQ(border, 1);
    EXPECT_EQ(edge, 1);  // sunken
    // play does nothing while the view opens
    platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
    EXPECT_EQ(video.videoState, -1);
    ASSERT_TRUE(tickUntilSized());
    EXPECT_EQ(text(ui::PANEL_PMSG), "STOPPED");
    EXPECT_FALSE(platform::testing::timerEnabled(panel, ui::PANEL_VIDEOTIMER));
    EXPECT_NEAR(graph::graphState.videoDuration, 30.0, 0.1);
    EXPECT_EQ(analysis::viewState.videoSize, (std::array<int, 2>{848, 480}));
    EXPECT_EQ(attr(ui::PANEL_GRAPH, CtrlAttr::Left), 848);
    EXPECT_EQ(attr(ui::PANEL_GRAPH, CtrlAttr::Width), 852);
    EXPECT_EQ(attr(ui::PANEL_AXY, CtrlAttr::Width), 328);
    EXPECT_EQ(attr(ui::PANEL_RPM, CtrlAttr::TextPointSize), 39);
    EXPECT_EQ(attr(ui::PANEL_MRPM, CtrlAttr::TextPointSize), 26);
    // The engine speed of the cursor's sample from the start; no peak until a playing step shows one.
    const auto& g = graph::graphState;
    EXPECT_EQ(text(ui::PANEL_RPM), platform::formatFixed(g.chanVal[1][g.cursorIndex], 6, 0));
    EXPECT_EQ(text(ui::PANEL_MRPM), "0");
    EXPECT_TRUE(attr(ui::PANEL_AXY, CtrlAttr::Visible));
    EXPECT_TRUE(attr(ui::PANEL_WMP, CtrlAttr::Visible));
    for (int h : video.ggFramePlots) EXPECT_GT(h, 0);
    // the circles are round, though the plot area inside the diagram's square is not
    const Rect outer = testsupport::paintedBounds(panel, ui::PANEL_AXY, 0xFF0000);
    EXPECT_GT(outer.width, 100);
    EXPECT_NEAR(outer.width, outer.height, 1);

    // play, then pause; stop goes back to the lap start
    platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
    EXPECT_EQ(video.videoState, 1);
    EXPECT_EQ(text(ui::PANEL_PMSG), "PLAYING");
    EXPECT_FALSE(platform::mediaMuted(panel, ui::PANEL_WMP));
    tick();
    EXPECT_EQ(video.videoReplayIndex, 1);
    platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
    EXPECT_EQ(video.videoState, 0);
    EXPECT_EQ(text(ui::PANEL_PMSG), "PAUSED");
    EXPECT_FALSE(platform::testing::timerEnabled(panel, ui::PANEL_VIDEOTIMER));
    platform::testing::fireCtrlEvent(panel, ui::PANEL_STOP, platform::EVENT_COMMIT);
    EXPECT_EQ(text(ui::PANEL_PMSG), "STOPPED");
    EXPECT_EQ(video.videoReplayIndex, 0);
    EXPECT_NEAR(position(), 0.0, kFrame);

    // leaving the view closes the player and stops its timer
    analysis::closeAnalysisWindow(0);
    EXPECT_EQ(video.videoState, -1);
    EXPECT_EQ(platform::mediaDuration(panel, ui::PANEL_WMP), 0.0);
    EXPECT_EQ(attr(ui::PANEL_GRAPH, CtrlAttr::Width), 1700);
}

// On a laptop and on a monitor, as the panel loads for the screen: everything of the view inside the panel,
// paused and playing.
TEST_F(VideoView, TheViewFitsThePanelOnEveryScreen) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    ASSERT_TRUE(makeRunClip({.seconds = 10, .width = 848, .height = 480}));
    const int fixturePanel = panel;
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
        const std::string screen = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(screen);
        platform::testing::setScreenArea(w, h);
        panel = graph::loadGraphPanel();
        graph::graphState.graphPanel = panel;
        plotTrace();
        enter();
        ASSERT_TRUE(tickUntilSized());
        int pw = 0, ph = 0;
        platform::getPanelAttr(panel, platform::PanelAttr::Width, pw);
        platform::getPanelAttr(panel, platform::PanelAttr::Height, ph);
        const std::vector<int> view = {ui::PANEL_WMP, ui::PANEL_PLAYERCOMM, ui::PANEL_AXY, ui::PANEL_RPM,
                                       ui::PANEL_MRPM, ui::PANEL_PLAY, ui::PANEL_STOP, ui::PANEL_PMSG,
                                       ui::PANEL_GRAPH, ui::PANEL_SLIP, ui::PANEL_VIDEOCIRCMSG};
        // The run has no circuit: its message alone, no empty grid.
        EXPECT_FALSE(attr(ui::PANEL_SLIP, CtrlAttr::Visible));
        EXPECT_TRUE(attr(ui::PANEL_VIDEOCIRCMSG, CtrlAttr::Visible));
        for (int c : view) {
            SCOPED_TRACE(c);
            if (!attr(c, CtrlAttr::Visible)) continue;
            EXPECT_GE(attr(c, CtrlAttr::Left), 0);
            EXPECT_LE(attr(c, CtrlAttr::Left) + attr(c, CtrlAttr::Width), pw);
            EXPECT_LE(attr(c, CtrlAttr::Top) + attr(c, CtrlAttr::Height), ph);
        }
        // Under the video nothing leaves its column; no control lies over another, the graph, the
        // circuit or the file names under them.
        const Rect column = rect(ui::PANEL_PLAYERCOMM);
        const std::vector<int> under = {ui::PANEL_AXY, ui::PANEL_RPM, ui::PANEL_MRPM, ui::PANEL_PLAY,
                                        ui::PANEL_STOP, ui::PANEL_PMSG};
        for (int c : under) {
            EXPECT_TRUE(attr(c, CtrlAttr::Visible)) << c;
            EXPECT_TRUE(inside(rect(c), column)) << c;
        }
        std::vector<int> others = {ui::PANEL_WMP,      ui::PANEL_GRAPH,      ui::PANEL_SLIP,
                                   ui::PANEL_DATAFILE, ui::PANEL_DATAF,      ui::PANEL_CONFIGFILE,
                                   ui::PANEL_CONFIGF,  ui::PANEL_VIDEOCIRCMSG};
        for (std::size_t i = 0; i < under.size(); ++i) {
            for (std::size_t j = i + 1; j < under.size(); ++j)
                EXPECT_FALSE(overlap(rect(under[i]), rect(under[j]))) << under[i] << " and " << under[j];
            for (int o : others) EXPECT_FALSE(overlap(rect(under[i]), rect(o))) << under[i] << " and " << o;
        }
        // the engine speed has room for its six figures in its font
        int tw = 0, th = 0;
        platform::getTextDisplaySize(panel, ui::PANEL_RPM, "000000", tw, th);
        EXPECT_GE(attr(ui::PANEL_RPM, CtrlAttr::Width), tw);
        EXPECT_GE(attr(ui::PANEL_RPM, CtrlAttr::Height), th);
        platform::testing::processEvents(0.3);
        testsupport::saveScreenshot(panel, "video_view_paused_" + screen);
        platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
        for (int n = 0; n < 10; ++n) {
            tick();
            platform::testing::processEvents(0.1);
        }
        testsupport::saveScreenshot(panel, "video_view_playing_" + screen);
        analysis::closeAnalysisWindow(0);
        platform::discardPanel(panel);
    }
    panel = graph::graphState.graphPanel = fixturePanel;
    platform::testing::setScreenArea(0, 0);
}

// Just after the view opens, paused, the picture at the lap start shows in a real window with no action of
// the user: the graphics stack draws it, so the test runs itself again on an X server and reads the screen.
TEST_F(VideoView, ThePausedPictureShowsAsSoonAsTheViewIsLaidOut) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    if (!testsupport::goOnRealDisplay(1366, 768)) return;
    ASSERT_TRUE(makeRunClip({.seconds = 10, .width = 848, .height = 480}));
    platform::displayPanel(panel);
    enter();
    ASSERT_TRUE(tickUntilSized());
    const auto shown = [&] {
        return platform::mediaFrameTime(panel, ui::PANEL_WMP) >= 0.0 &&
               testsupport::litShare(panel, ui::PANEL_WMP) > 0.5;
    };
    waitUntil(shown);
    // And it stays. The video window clears the picture once, when its first drawing takes a graphics
    // context, and the player sends it again: on a loaded machine that may come late, so it is waited for.
    platform::testing::processEvents(0.5);
    waitUntil(shown);
    EXPECT_TRUE(shown()) << "lit " << testsupport::litShare(panel, ui::PANEL_WMP) << ", frame at "
                         << platform::mediaFrameTime(panel, ui::PANEL_WMP);
    EXPECT_FALSE(platform::mediaPlaying(panel, ui::PANEL_WMP));
    EXPECT_NEAR(platform::mediaFrameTime(panel, ui::PANEL_WMP), position(), kFrame);
}

TEST_F(VideoView, OnTheLapGraphAWidePictureIsNarrowedAndTallOnesAreRefused) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    int panelWidth = 0;
    platform::getPanelAttr(panel, platform::PanelAttr::Width, panelWidth);
    {
        ASSERT_TRUE(makeRunClip({.seconds = 5, .width = 848, .height = 480}));
        setGraphRect({0, 40, 960, 680});
        enter();
        ASSERT_TRUE(tickUntilSized());
        EXPECT_EQ(analysis::viewState.videoSize, (std::array<int, 2>{480, 272}));
        EXPECT_EQ(attr(ui::PANEL_WMP, CtrlAttr::Width), 480);
        EXPECT_EQ(attr(ui::PANEL_GRAPH, CtrlAttr::Width), 480);
        // the value tables end at the panel's edge
        EXPECT_LE(attr(ui::PANEL_TLABELS, CtrlAttr::Left) + attr(ui::PANEL_TLABELS, CtrlAttr::Width), panelWidth);
        analysis::closeAnalysisWindow(0);
    }
    {
        // 2 gh - 120 < vh <= 2 gh: laid out without the g-g area
        ASSERT_TRUE(makeRunClip({.seconds = 5, .width = 320, .height = 720}));
        setGraphRect({0, 40, 1700, 828});
        enter();
        ASSERT_TRUE(tickUntilSized());
        EXPECT_EQ(analysis::viewState.videoSize, (std::array<int, 2>{320, 720}));
        EXPECT_FALSE(attr(ui::PANEL_AXY, CtrlAttr::Visible));
        analysis::closeAnalysisWindow(0);
    }
    {
        ASSERT_TRUE(makeRunClip({.seconds = 5, .width = 320, .height = 720}));
        setGraphRect({0, 40, 960, 680});
        popups.expectMessage("Image format out of limit");
        enter();
        ASSERT_TRUE(tickUntilSized());
        EXPECT_EQ(attr(ui::PANEL_WMP, CtrlAttr::Width), 680);
        EXPECT_TRUE(attr(ui::PANEL_GRAPH, CtrlAttr::Visible));
    }
}

TEST_F(VideoView, VideoTimesOfSamples) {
    core::run1.baseRate = 100;
    core::runSummary.texts.runCameraDelay = 0.4;
    core::run1.lapBound[1] = 1000;
    core::run1.lapBound[2] = 1500;
    double t = 0;
    ASSERT_TRUE(replay::sampleTime(2, 250, t));
    EXPECT_NEAR(t, 2.1, 1e-9);
    ASSERT_TRUE(replay::lapStartTime(1, t));
    EXPECT_NEAR(t, -0.4, 1e-9);
    core::runSummary.texts.runCameraDelay = 0;
    core::run1.lapBound[4] = 1000 + 30000;
    ASSERT_TRUE(replay::sampleTime(5, 100, t));
    EXPECT_NEAR(t, 301.0, 1e-9);
    // a run with no rate has no video time: nothing is sought or stopped
    core::run1.baseRate = 0;
    EXPECT_FALSE(replay::sampleTime(2, 10, t));
    analysis::viewState.analysisMode = analysis::kVideoView;
    graph::graphState.cursorIndex = 50;
    graph::graphState.videoLapEnd = 7.0;
    video.videoState = 1;
    replay::followVideo();
    EXPECT_EQ(video.videoState, 1);
    EXPECT_EQ(graph::graphState.cursorIndex, 50);
    EXPECT_EQ(graph::graphState.videoLapEnd, 7.0);
}

TEST_F(VideoView, APausedVideoFollowsTheCursorAndStopsAtTheLapEnd) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    ASSERT_TRUE(makeRunClip({.seconds = 30}));
    enter();
    ASSERT_TRUE(tickUntilSized());
    auto& g = graph::graphState;
    auto follow = [&](int index) {
        g.cursorIndex = index;
        replay::followVideo();
    };
    follow(40);
    EXPECT_NEAR(g.videoExpectedPos, 4.0, 1e-9);
    EXPECT_NEAR(position(), 4.0, kFrame);
    EXPECT_FALSE(platform::mediaPlaying(panel, ui::PANEL_WMP));
    // the paused player shows the frame within one frame of the position
    waitUntil([&] { return std::abs(platform::mediaFrameTime(panel, ui::PANEL_WMP) - 4.0) <= kFrame; });
    EXPECT_NEAR(platform::mediaFrameTime(panel, ui::PANEL_WMP), 4.0, kFrame);
    follow(40);  // 0.05 s from the last seek: not sought again
    g.videoLastSeek = 3.95;
    platform::setMediaPosition(panel, ui::PANEL_WMP, 1.0);
    follow(40);
    EXPECT_NEAR(position(), 1.0, kFrame);
    follow(98);  // exactly 0.15 s before the lap's end at 10 s: still sought
    EXPECT_NEAR(position(), 9.8, kFrame);
    EXPECT_EQ(video.videoState, 0);
    video.videoState = 1;
    platform::setCtrlAttr(panel, ui::PANEL_VIDEOTIMER, CtrlAttr::Enabled, 1);
    follow(99);  // past it: stopped, the next play from the lap start; the readouts stay on the cursor
    EXPECT_EQ(video.videoState, 0);
    EXPECT_EQ(g.cursorIndex, 99);
    EXPECT_EQ(video.videoReplayIndex, 0);
    EXPECT_NEAR(g.videoExpectedPos, 0.0, 1e-9);
    EXPECT_NEAR(video.videoPlayerPos, 0.0, 1e-9);
    EXPECT_EQ(text(ui::PANEL_PMSG), "STOPPED");
    EXPECT_FALSE(platform::testing::timerEnabled(panel, ui::PANEL_VIDEOTIMER));
    // an offset past the lap only updates the lap end; the out lap does nothing
    g.curLap = 3;
    follow(150);
    EXPECT_NEAR(g.videoLapEnd, 20.0, 1e-9);
    EXPECT_NEAR(g.videoExpectedPos, 0.0, 1e-9);
    g.curLap = 1;
    video.videoState = 1;
    follow(99);
    EXPECT_EQ(video.videoState, 1);
}

// STOP and a lap change put the graph cursor on the lap's first sample; all that reads the cursor follows
// it there: the cursor's line, the sample the value table reads, the g-g dot and the engine speed.
TEST_F(VideoView, StopAndALapChangeShowTheReadoutsOfTheLapsFirstSample) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    ASSERT_TRUE(makeRunClip({.seconds = 30}));
    auto& g = graph::graphState;
    enter();
    ASSERT_TRUE(tickUntilSized());
    for (int i = 0; i < 100; ++i) {
        g.lapX[i] = i / 10.0;
        g.chanVal[1][i] = 5000 + 50 * i;
        g.chanVal[12][i] = 0.01 * i;   // Ax
        g.chanVal[13][i] = -0.02 * i;  // Ay
    }
    plotTrace();
    const auto model = [&](int control) -> platform::detail::GraphModel& {
        return static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, control))->model();
    };
    // Whether the g-g dot stands at (x, y).
    const auto ggDotAt = [&](double x, double y) {
        const auto* dot = model(ui::PANEL_AXY).findPlot(video.ggDotPlot);
        return dot && std::abs((dot->xs()[0] + dot->xs()[1]) / 2 - x) < 1e-9 &&
               std::abs((dot->ys()[0] + dot->ys()[1]) / 2 - y) < 1e-9;
    };
    const auto cursorLineX = [&] {
        const auto* line = model(ui::PANEL_GRAPH).findPlot(g.cursorLinePlot);
        return line ? line->xs()[0] : NAN;
    };
    // Played a few samples in, then paused.
    platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
    for (int n = 0; n < 5; ++n) tick();
    platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
    ASSERT_EQ(g.cursorIndex, 4);
    ASSERT_EQ(g.readoutIndex, 4);  // the sample the value table reads
    ASSERT_TRUE(ggDotAt(-0.08, 0.04));

    platform::testing::fireCtrlEvent(panel, ui::PANEL_STOP, platform::EVENT_COMMIT);
    EXPECT_EQ(g.cursorIndex, 0);
    EXPECT_DOUBLE_EQ(cursorLineX(), 0.0);
    EXPECT_EQ(g.readoutIndex, 0);
    EXPECT_TRUE(ggDotAt(0.0, 0.0));
    EXPECT_EQ(text(ui::PANEL_RPM), platform::formatFixed(5000, 6, 0));

    // Again a few samples in; then the next lap, from the lap button.
    platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
    for (int n = 0; n < 5; ++n) tick();
    platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
    ASSERT_EQ(text(ui::PANEL_RPM), platform::formatFixed(5200, 6, 0));
    platform::setCtrlVal(panel, ui::PANEL_LAP, laps::writeLapLabel(2, 4));
    platform::testing::fireCtrlEvent(panel, ui::PANEL_LAPPLUS, platform::EVENT_COMMIT);
    ASSERT_EQ(g.curLap, 3);
    EXPECT_EQ(g.cursorIndex, 0);
    EXPECT_EQ(text(ui::PANEL_RPM), platform::formatFixed(g.chanVal[1][0], 6, 0));
    EXPECT_TRUE(ggDotAt(g.chanVal[13][0], g.chanVal[12][0]));
    EXPECT_DOUBLE_EQ(cursorLineX(), 0.0);
}

// The circuit beside the video: without one, the message alone where it would be (no empty grid, no
// stray speed), gone with the view; with one, its split captions clear of each other inside it.
TEST_F(VideoView, WithoutACircuitTheMessageAloneAndWithOneItsCaptionsApart) {
    graph::graphState.videoFile = -1;  // the circuit is drawn with or without a picture
    setGraphRect({0, 40, 1700, 828});
    core::settings.uiFlags = 0;
    enter();
    EXPECT_FALSE(attr(ui::PANEL_SLIP, CtrlAttr::Visible));
    EXPECT_TRUE(attr(ui::PANEL_VIDEOCIRCMSG, CtrlAttr::Visible));
    EXPECT_EQ(text(ui::PANEL_VIDEOCIRCMSG), "CIRCUITO NON DISPONIBILE");
    EXPECT_TRUE(inside(rect(ui::PANEL_VIDEOCIRCMSG), rect(ui::PANEL_SLIP)));
    analysis::closeAnalysisWindow(0);
    EXPECT_FALSE(attr(ui::PANEL_VIDEOCIRCMSG, CtrlAttr::Visible));

    // A ring of 60 points, 50 m round, with two split zones one point apart: the captions closing the
    // first and opening the second fall on neighbouring points.
    auto& m = circuit::mapState;
    constexpr int n = 60;
    m.circuitMap[0] = {double(n), 50.0, -50.0, 50.0, -50.0};
    m.circuitLength = m.circuitMap[1][0] = 2 * M_PI * 50;
    for (int i = 0; i < n; ++i)
        m.circuitMap[i + 2] = {50 * std::cos(2 * M_PI * i / (n - 1)), 50 * std::sin(2 * M_PI * i / (n - 1)), 0.0,
                               0.0, 0.0};
    for (int i : {10, 11, 13}) m.circuitMap[i + 2][2] = 1;
    m.circuitLoaded = 1;
    enter();
    EXPECT_TRUE(attr(ui::PANEL_SLIP, CtrlAttr::Visible));
    EXPECT_FALSE(attr(ui::PANEL_VIDEOCIRCMSG, CtrlAttr::Visible));
    const auto& slip = *static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, ui::PANEL_SLIP));
    const std::vector<QRectF> boxes = slip.captionBoxes();
    ASSERT_GE(boxes.size(), 4u);  // three split captions and the speed
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(QRectF(slip.rect()).contains(boxes[i])) << "caption " << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << "captions " << i << " and " << j;
    }
    testsupport::saveScreenshot(panel, "video_view_circuit_captions");
}

TEST_F(VideoView, TheEnginePeakShowsAtEachFall) {
    analysis::viewState.analysisMode = analysis::kVideoView;
    struct Step {
        double rpm;
        const char* shown;
        int armed;
    };
    const Step steps[] = {{9000, "0", 1},     {12000, "0", 1}, {10500, "0", 1}, {10400, " 12000", 0},
                          {10900, " 12000", 0}, {10901, " 12000", 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.rpm);
        replay::trackRpmPeak(s.rpm);
        EXPECT_EQ(text(ui::PANEL_MRPM), s.shown);
        EXPECT_EQ(video.rpmPeakArmed, s.armed);
    }
}

TEST_F(VideoView, PlayingAdvancesBySampleCountAndALapChangeReopens) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    core::run1.baseRate = 25;
    for (int k = 1; k <= 4; ++k) core::run1.lapBound[k] = 100 + 250 * (k - 1);
    ASSERT_TRUE(makeRunClip({.seconds = 30}));
    enter();
    ASSERT_TRUE(tickUntilSized());
    for (int i = 0; i < 100; ++i) graph::graphState.lapX[i] = i / 25.0;
    plotTrace();
    platform::testing::fireCtrlEvent(panel, ui::PANEL_PLAY, platform::EVENT_COMMIT);
    tick();
    tick();
    EXPECT_EQ(video.videoReplayIndex, 4);  // 2 samples a tick at 25 a second
    EXPECT_EQ(graph::graphState.cursorIndex, 2);
    // a drifted video is pulled back once both positions are a second into the lap
    platform::mediaPause(panel, ui::PANEL_WMP);
    platform::setMediaPosition(panel, ui::PANEL_WMP, 5.0);
    video.videoReplayIndex = 50;  // 2 s
    tick();
    EXPECT_NEAR(position(), 2.0, 0.2);
    // the lap changes: the video opens again for the sizing step
    graph::graphState.curLap = 3;
    replay::showLapVideo();
    EXPECT_EQ(video.videoState, -1);
    EXPECT_EQ(video.videoReplayIndex, 0);
    EXPECT_TRUE(platform::testing::timerEnabled(panel, ui::PANEL_VIDEOTIMER));
    ASSERT_TRUE(tickUntilSized());
}

// A lap that starts where the clip ends, or after it. When no frame got through before the view's first
// seek, the view is still laid out, from the clip's last frame; it then shows the clip's last frame for a
// lap starting at its end, and no picture for one starting after it.
TEST_F(VideoView, ALapStartingAtOrPastTheClipsEndIsStillSized) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    ASSERT_TRUE(makeRunClip({.seconds = 2, .width = 320, .height = 240}));
    setGraphRect({0, 40, 1700, 828});
    struct Case {
        const char* what;
        int lap2Samples;  // lap 3 starts this many samples (10 a second) into the clip
        bool picture;
    };
    const Case cases[] = {{"at the end", 20, true}, {"past the end", 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::run1.lapBound[2] = core::run1.lapBound[1] + c.lap2Samples;
        graph::graphState.curLap = 3;
        platform::testing::holdVideoFrames(true);
        enter();
        waitUntil([] { return graph::graphState.videoDuration != 0.0; }, [this] { tick(); });
        ASSERT_GT(graph::graphState.videoDuration, 0.0);
        platform::testing::processEvents(0.5);  // the player runs off the clip's end
        EXPECT_EQ(video.videoState, -1);
        platform::testing::holdVideoFrames(false);
        ASSERT_TRUE(tickUntilSized());
        EXPECT_EQ(analysis::viewState.videoSize, (std::array<int, 2>{320, 240}));
        EXPECT_EQ(text(ui::PANEL_PMSG), c.picture ? "STOPPED" : "NO VIDEO HERE");
        EXPECT_FALSE(platform::testing::timerEnabled(panel, ui::PANEL_VIDEOTIMER));
        EXPECT_TRUE(attr(ui::PANEL_GRAPH, CtrlAttr::Visible));
        EXPECT_EQ(attr(ui::PANEL_WMP, CtrlAttr::Visible), c.picture ? 1 : 0);
        if (c.picture) {
            waitUntil([&] { return platform::mediaFrameTime(panel, ui::PANEL_WMP) >= 1.8; });
            EXPECT_GE(platform::mediaFrameTime(panel, ui::PANEL_WMP), 1.8) << "the clip's last frame";
        }
        analysis::closeAnalysisWindow(0);
    }
}

TEST_F(VideoView, AnMp4StatesItsDurationAndPictureSize) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    if (!makeRunClip({.seconds = 4, .width = 320, .height = 240, .h264 = true}, ".mp4"))
        GTEST_SKIP() << "ffmpeg cannot write H.264 here";
    std::string problem;
    ASSERT_GE(platform::openMedia(panel, ui::PANEL_WMP, core::selection.videoPath, problem), 0)
        << problem << " (gstreamer1.0-libav)";
    EXPECT_NEAR(platform::mediaDuration(panel, ui::PANEL_WMP), 4.0, 0.1);
    platform::mediaPlay(panel, ui::PANEL_WMP);
    platform::mediaPause(panel, ui::PANEL_WMP);
    int w = 0, h = 0;
    waitUntil([&] { return w != 0; }, [&] { platform::mediaPictureSize(panel, ui::PANEL_WMP, w, h); });
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
}

TEST_F(VideoView, ClipsThatCannotPlayAreReportedAndTheViewStaysUsable) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
    };
    const Case cases[] = {
        {"missing", [] {}, "VIDEO FILE CANNOT BE OPENED"},
        {"text named .avi",
         [] { std::ofstream(platform::hostPath(core::selection.videoPath)) << "not a video\n"; },
         "VIDEO FORMAT NOT SUPPORTED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::selection.videoPath = std::string("c:\\video\\") + (c.what[0] == 'm' ? "none.avi" : "text.avi");
        c.make();
        popups.expectMessage(c.message);
        enter();
        waitUntil([&] { return popups.allUsed(); }, [this] { tick(); });
        EXPECT_TRUE(popups.allUsed());
        EXPECT_NE(popups.lastText().find(core::selection.videoPath), std::string::npos);
        EXPECT_EQ(text(ui::PANEL_PMSG), "STOPPED");
        EXPECT_FALSE(platform::testing::timerEnabled(panel, ui::PANEL_VIDEOTIMER));
        analysis::closeAnalysisWindow(0);
    }
}

// A player that refuses the clip once, as one may while the player before it goes away, is replaced by a
// new one before anything is said; the clip then plays with no message.
TEST_F(VideoView, AClipRefusedOnceIsOpenedAgainBeforeItIsReported) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    core::selection.videoPath = "c:\\video\\run.avi";
    std::ofstream(platform::hostPath(core::selection.videoPath)) << "not a video\n";
    enter();
    // The view's timer held until the player has refused the file; the file meanwhile becomes a clip.
    platform::setCtrlAttr(panel, ui::PANEL_VIDEOTIMER, CtrlAttr::Enabled, 0);
    ASSERT_TRUE(
        waitUntil([&] { return platform::mediaFault(panel, ui::PANEL_WMP) != platform::MediaFault::None; }));
    ASSERT_TRUE(makeRunClip({.seconds = 5}));
    platform::setCtrlAttr(panel, ui::PANEL_VIDEOTIMER, CtrlAttr::Enabled, 1);
    ASSERT_TRUE(tickUntilSized());
    EXPECT_TRUE(popups.noneShown()) << popups.lastText();
    EXPECT_NEAR(graph::graphState.videoDuration, 5.0, 0.1);
    EXPECT_EQ(text(ui::PANEL_PMSG), "STOPPED");
}

TEST_F(VideoView, ALateLoadIsWaitedForAndAnEndlessOneGivenUpAfterTenSeconds) {
    if (!hasBackend()) GTEST_SKIP() << platform::mediaBackendProblem();
    ASSERT_TRUE(makeRunClip({.seconds = 5}));
    platform::testing::useVirtualClock(true);
    platform::testing::holdMediaLoading(true);
    enter();
    for (int n = 0; n < 20; ++n) {
        tick();
        platform::testing::processEvents(0.02);
        platform::delaySeconds(0.1);  // virtual: 2 s pass
    }
    EXPECT_EQ(video.videoState, -1);
    EXPECT_TRUE(platform::mediaMuted(panel, ui::PANEL_WMP));
    platform::testing::holdMediaLoading(false);
    ASSERT_TRUE(tickUntilSized());

    analysis::closeAnalysisWindow(0);
    platform::testing::holdMediaLoading(true);
    enter();
    platform::delaySeconds(9.9);
    tick();
    EXPECT_EQ(video.videoState, -1);
    popups.expectMessage("VIDEO FORMAT NOT SUPPORTED");
    platform::delaySeconds(0.2);
    tick();
    EXPECT_TRUE(popups.allUsed());
    EXPECT_FALSE(platform::testing::timerEnabled(panel, ui::PANEL_VIDEOTIMER));
}

}  // namespace
