// Releasing the video view's map cursor scrubs a real clip: the player seeks to the sample's video time
// and stays paused and silent; times the clip cannot show leave no picture, and the out lap the player where
// it was. The
// view's circuit keeps its shape in any graph and draws its finish and split lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/analysis_state.h"
#include "app/registration.h"
#include "circuit/circuit_map.h"
#include "circuit/map_compute.h"
#include "circuit/track_view.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/run_summary.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/media.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "support/app_fixture.h"
#include "support/video_clip.h"
#include "ui/panels/graph_panel.h"

namespace {

using namespace circuit;

constexpr int kRate = 10;        // samples a second
constexpr double kFrame = 0.04;  // the clip's 25 frames a second

class VideoScrub : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        graph::resetGraphState();
        mapState = CircuitMapState{};
        core::settings = core::SystemSettings{};
        core::allocateRun(core::run1);
        panel = graph::loadGraphPanel();
        auto& g = graph::graphState;
        g.graphPanel = panel;
        analysis::viewState.analysisMode = analysis::kVideoView;
        g.videoFile = 0;
        // Three laps of 100 samples; the lap shown is lap 2 (the first after the out lap).
        core::run1.baseRate = kRate;
        core::run1.lapCount = 3;
        core::run1.lapBound[0] = 0;
        core::run1.lapBound[1] = 100;
        core::run1.lapBound[2] = 200;
        core::run1.lapBound[3] = 300;
        core::runSummary.texts.runCameraDelay = 0;
        g.curLap = 2;
        g.lapSamples = 100;
        for (int i = 0; i < 100; ++i) {
            g.lapDist[i] = g.chanVal[0][i] = 10.0 * i;
            g.lapX[i] = i / double(kRate);
            g.chanVal[2][i] = 100.0;
        }
        g.tracePlot[1] = platform::plotXY(panel, ui::PANEL_GRAPH, g.lapX.data(), g.chanVal[2].data(), 100,
                                          platform::PlotStyle::ThinLine, platform::LineStyle::Solid, 0xFF0000);
        // A straight circuit of 101 points 10 m apart, 1000 m long.
        mapState.circuitMap[0][0] = 101;
        mapState.circuitMap[1][0] = mapState.circuitLength = 1000;
        for (int i = 0; i < 101; ++i) mapState.mapX[i] = 10.0 * i;
        mapState.mapTrackPlot = platform::plotXY(panel, ui::PANEL_SLIP, mapState.mapX.data(), mapState.mapY.data(),
                                                 101, platform::PlotStyle::ThinLine, platform::LineStyle::Solid,
                                                 platform::TRANSPARENT);
        mapState.videoSpeedAnnotation = platform::addGraphAnnotation(panel, ui::PANEL_SLIP, 0, 0, "", -30, -30);
    }
    void TearDown() override {
        analysis::viewState = analysis::ViewState{};
        AppTest::TearDown();
    }
    void release(int point) {
        platform::setGraphCursorIndex(panel, ui::PANEL_SLIP, 1, mapState.mapTrackPlot, point);
        platform::testing::fireCtrlEvent(panel, ui::PANEL_SLIP, platform::EVENT_COMMIT);
    }
    bool openClip(double seconds) {
        const std::string logical = "c:\\video\\lap.avi";
        platform::makeFolders("c:\\video");
        if (!testsupport::makeClip(platform::hostPath(logical), seconds, 25)) return false;
        std::string problem;
        const int status = platform::openMedia(panel, ui::PANEL_WMP, logical, problem);
        EXPECT_GE(status, 0) << problem;
        return status >= 0;
    }
    double position() const { return platform::mediaPosition(panel, ui::PANEL_WMP); }
    int panel = 0;
};

TEST_F(VideoScrub, AReleaseSeeksTheClipWithinAFrameAndLeavesItPausedAndMuted) {
    if (!platform::mediaBackendProblem().empty()) GTEST_SKIP() << platform::mediaBackendProblem();
    ASSERT_TRUE(openClip(30));
    auto& g = graph::graphState;
    replay::video.videoState = 1;
    release(41);  // 40 % of the circuit: sample 40 of lap 2, 4 s after the out lap
    EXPECT_EQ(g.cursorIndex, 40);
    EXPECT_EQ(replay::video.videoState, 0);
    EXPECT_NEAR(g.videoExpectedPos, 4.0, 1e-9);
    EXPECT_NEAR(position(), 4.0, kFrame);
    EXPECT_FALSE(platform::mediaPlaying(panel, ui::PANEL_WMP));
    EXPECT_TRUE(platform::mediaMuted(panel, ui::PANEL_WMP));
    std::string peak;
    platform::getCtrlVal(panel, ui::PANEL_MRPM, peak);
    EXPECT_EQ(peak, "0");

    // Less than a tenth of a second on: not sought again. The lap's last sample, 9.9 s, within 0.15 s of
    // its end: the picture of its time all the same.
    g.videoLastSeek = 4.05;
    release(41);
    EXPECT_NEAR(position(), 4.0, kFrame);
    release(100);
    EXPECT_EQ(g.cursorIndex, 99);
    EXPECT_NEAR(position(), 9.9, kFrame);
}

TEST_F(VideoScrub, TimesOutsideTheClipShowNoPictureAndTheOutLapIsNotSought) {
    if (!platform::mediaBackendProblem().empty()) GTEST_SKIP() << platform::mediaBackendProblem();
    ASSERT_TRUE(openClip(3));
    auto& g = graph::graphState;
    const auto pictureShown = [&] {
        int shown = 0;
        platform::getCtrlAttr(panel, ui::PANEL_WMP, platform::CtrlAttr::Visible, shown);
        return shown == 1;
    };
    release(21);  // 2 s: the clip's picture
    EXPECT_NEAR(position(), 2.0, kFrame);
    EXPECT_TRUE(pictureShown());
    release(41);  // 4 s: past the clip's end, no picture
    EXPECT_NEAR(position(), 2.0, kFrame);
    EXPECT_FALSE(pictureShown());
    std::string state;
    platform::getCtrlVal(panel, ui::PANEL_PMSG, state);
    EXPECT_EQ(state, "NESSUN VIDEO QUI");
    int width = 0, textWidth = 0, textHeight = 0;
    platform::getCtrlAttr(panel, ui::PANEL_PMSG, platform::CtrlAttr::Width, width);
    platform::getTextDisplaySize(panel, ui::PANEL_PMSG, state, textWidth, textHeight);
    EXPECT_LE(textWidth, width) << "the text whole";
    core::runSummary.texts.runCameraDelay = 20;  // before the camera started
    release(11);
    EXPECT_LT(g.videoExpectedPos, 0);
    EXPECT_NEAR(position(), 2.0, kFrame);
    EXPECT_FALSE(pictureShown());
    core::runSummary.texts.runCameraDelay = 0;
    g.curLap = 1;  // the out lap: the replay is not even stopped
    replay::video.videoState = 1;
    release(11);
    EXPECT_EQ(replay::video.videoState, 1);
}

// The circuit drawn beside the video: its range widened along the longer side of the graph's plot area so
// that the map keeps its proportions, the finish line and the split lines of a timed lap, and no line at all
// while a compare waits for its second lap.
TEST_F(VideoScrub, TheCircuitKeepsItsShapeAndDrawsItsLinesUnlessACompareWaits) {
    auto& g = graph::graphState;
    mapState.circuitLoaded = 1;
    mapState.circuitMap[0] = {101, 1000, 0, 0, 0};  // extents: x 0..1000, y 0
    for (int i = 0; i < 101; ++i) mapState.circuitMap[i + 2] = {10.0 * i, 0, 0, 0, 0};
    // Splits at 30 and 60 % of the lap; the lap (990 m) is shorter than the circuit, so they fall at
    // 30 / 0.99 and 60 / 0.99 % of the track: points 31 and 61.
    g.splitFraction = {30, 60, 0};

    auto& map =
        *static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, ui::PANEL_SLIP));
    const std::pair<int, int> sizes[] = {{600, 300}, {300, 900}, {450, 450}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        platform::setCtrlAttr(panel, ui::PANEL_SLIP, platform::CtrlAttr::Width, w);
        platform::setCtrlAttr(panel, ui::PANEL_SLIP, platform::CtrlAttr::Height, h);
        plotCircuitWithSectors();
        const auto t = map.transform();
        EXPECT_NEAR(t.xScale() / t.yScale(), 1.0, 1.0 / std::min(t.width, t.height))
            << t.xScale() << " pixels a metre across, " << t.yScale() << " up";
        // The whole track inside, with its margin of 10 m (to the rounding of the widening).
        constexpr double kRounding = 1e-9;
        EXPECT_LE(t.xmin, -10 + kRounding);
        EXPECT_GE(t.xmax, 1010 - kRounding);
        EXPECT_LE(t.ymin, -10 + kRounding);
        EXPECT_GE(t.ymax, 10 - kRounding);
    }

    struct Stage {
        int compareStage;
        int lap;
        bool finish, splits;
    } stages[] = {{0, 2, true, true}, {2, 2, true, true}, {1, 2, false, false}, {0, 3, true, false}};
    for (const Stage& st : stages) {
        SCOPED_TRACE("stage " + std::to_string(st.compareStage) + ", lap " + std::to_string(st.lap));
        core::compare.compareStage = st.compareStage;
        g.curLap = st.lap;
        plotCircuitWithSectors();
        EXPECT_EQ(mapState.sectorPoint, (std::array<int, 3>{31, 61, 0}));
        EXPECT_EQ(mapState.trackMarkerPlots[0] > 0, st.finish);
        EXPECT_EQ(mapState.trackMarkerPlots[1] > 0, st.splits);
        EXPECT_EQ(mapState.trackMarkerPlots[2] > 0, st.splits);
        EXPECT_EQ(mapState.trackMarkerPlots[3], 0);
    }
    core::compare = core::CompareState{};
}

}  // namespace
