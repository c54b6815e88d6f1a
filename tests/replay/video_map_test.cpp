// The circuit of the video view on runs driven at Monza and Mugello and loaded from the browser: drawn to
// one scale across and up and whole inside its plot area on a laptop and on a monitor, its speed caption
// whole near every edge of the map, and its position mark, caption and engine speed on the graph cursor's
// sample as soon as the view opens and wherever the cursor goes then.
#include <gtest/gtest.h>

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "circuit/circuit_panel.h"
#include "circuit/track_captions.h"
#include "core/run_files.h"
#include "graph/cursor_follow.h"
#include "laps/loaded_run_fixture.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/media.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "replay/driven_run.h"
#include "replay/video_replay.h"
#include "support/screenshot.h"
#include "support/video_clip.h"
#include "ui/panels/circuit_mapping.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {
namespace {

using graph::graphState;
using platform::detail::GraphWidget;

constexpr int kRate = 10;
constexpr int kRoad = 0xA2A2A2;  // the track's dots

class VideoMap : public LoadedRunTest {
  protected:
    void SetUp() override {
        LoadedRunTest::SetUp();
        if (!platform::mediaBackendProblem().empty()) GTEST_SKIP() << platform::mediaBackendProblem();
    }
    void TearDown() override {
        platform::testing::setScreenArea(0, 0);
        LoadedRunTest::TearDown();
    }

    // The run driven on the circuit of `file` (a fixture), with its clip of w x h, loaded from the browser on
    // a screen of the size given; lap 2 of the lap list (the first timed lap) shown.
    void loadRun(const std::string& file, int screenWidth, int screenHeight, int w = 848, int h = 480) {
        platform::testing::setScreenArea(screenWidth, screenHeight);
        core::resetSystemSettings();
        const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/" + file));
        ASSERT_GT(line.length, 4000);
        const std::string tdf = storeRun(2014, "TRACK", "07-OCT", "DRIVER1", 1, drivenRun(line, kRate, 0.0));
        ASSERT_NO_FATAL_FAILURE(storeCircuit("TRACK", line));
        if (!testsupport::makeClip(platform::hostPath(core::companionPath(tdf, "avi")),
                                   {.seconds = 5, .width = w, .height = h}))
            GTEST_SKIP() << "ffmpeg cannot write a clip here";
        startProgram();
        core::settings.uiFlags = 1;  // English, metric
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
        for (int guard = 0; guard < 10 && graphState.curLap != 2; ++guard)
            user.click(graphPanel(), graphState.curLap > 2 ? PANEL_LAPMIN : PANEL_LAPPLUS);
        ASSERT_EQ(graphState.curLap, 2);
    }
    // The view opened with its button and laid out for its clip by its own timer.
    void openView() {
        user.click(graphPanel(), PANEL_VIDEO);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kVideoView);
        ASSERT_TRUE(waitUntil([] { return replay::video.videoState == 0; }));
    }

    static GraphWidget& slip() {
        return *static_cast<GraphWidget*>(platform::testing::controlWidget(graphPanel(), PANEL_SLIP));
    }
    static std::string text(int control) {
        std::string s;
        platform::getCtrlVal(graphPanel(), control, s);
        return s;
    }
    // The sample the X readout beside the graph stands on (" Time" in s).
    static int readoutSample() {
        std::string s;
        platform::getTableCellVal(graphPanel(), PANEL_TLABELS_2, {1, 1}, s);
        return static_cast<int>(std::lround(std::stod(s.substr(s.find('=') + 1)) * kRate));
    }
    // The value of sample column `column` at offset k of the shown lap, as the run holds it.
    static double sampleValue(int k, int column) {
        return core::run1.sample(core::run1.lapBound[graphState.curLap - 1] + k, column);
    }
    // The map point nearest lap sample k: as far along the circuit as the sample along the lap.
    static int pointOfSample(int k) {
        const auto& g = graphState;
        const int n = circuit::storedPointCount();
        return static_cast<int>(
            std::lround(g.chanVal[0][k] / g.chanVal[0][graph::lapLength(g.curLap) - 1] * (n - 1)));
    }
    // The first lap sample whose map point is point p or past it.
    static int sampleAtPoint(int p) {
        const int len = graph::lapLength(graphState.curLap);
        for (int k = 0; k < len; ++k)
            if (pointOfSample(k) >= p) return k;
        return len - 1;
    }
    // The cursor put on lap sample k as the user does: a click with the real mouse near it on the lap graph,
    // then the arrow keys.
    void putCursorOn(int k) {
        user.clickGraph(graphPanel(), PANEL_GRAPH, graphState.lapX[k], 50.0);
        user.pressArrows(graphPanel(), PANEL_GRAPH, k - readoutSample());
        ASSERT_EQ(readoutSample(), k);
    }
    // The position mark: where it stands and its caption.
    static const platform::detail::Annotation& mark() {
        return slip().model().annotations().at(
            static_cast<std::size_t>(circuit::mapState.videoSpeedAnnotation - 1));
    }

    // The mark, its caption and the engine speed under the video read lap sample k of the stored run.
    void expectOnSample(int k) {
        SCOPED_TRACE("sample " + std::to_string(k));
        const int p = pointOfSample(k);
        const auto& m = circuit::mapState;
        EXPECT_LT(std::hypot(mark().x - m.mapX[p], mark().y - m.mapY[p]), 20.0)
            << "the mark at " << mark().x << ", " << mark().y << " for point " << p;
        EXPECT_EQ(mark().caption, platform::format("%.1f kph", sampleValue(k, 2)));
        EXPECT_EQ(std::stoi(text(PANEL_RPM)), std::lround(sampleValue(k, 1)));
    }
};

// Metres per pixel of an axis, from its first and last ticks.
double metresPerPixel(const std::vector<GraphWidget::Tick>& ticks, double& pixels) {
    pixels = std::abs(ticks.back().pixel - ticks.front().pixel);
    return std::abs(ticks.back().value - ticks.front().value) / pixels;
}

struct MapCase {
    const char* file;
    int screenWidth, screenHeight;
    int clipWidth, clipHeight;  // a clip narrower than the area first laid out widens the map when sized
};

class VideoMapSizes : public VideoMap, public ::testing::WithParamInterface<MapCase> {};

// One scale across and up, read from the axes' ticks and from the drawn track's pixels, and every point of
// the track inside the plot area.
TEST_P(VideoMapSizes, TheCircuitKeepsItsProportionsWholeInsideThePlotArea) {
    const MapCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(loadRun(c.file, c.screenWidth, c.screenHeight, c.clipWidth, c.clipHeight));
    ASSERT_NO_FATAL_FAILURE(openView());
    GraphWidget& map = slip();
    const auto t = map.transform();
    double spanX = 0, spanY = 0;
    const double across = metresPerPixel(map.ticks(platform::Axis::X), spanX);
    const double up = metresPerPixel(map.ticks(platform::Axis::LeftY), spanY);
    ASSERT_GT(spanX, 100);
    ASSERT_GT(spanY, 100);
    EXPECT_NEAR(across / up, 1.0, 1 / spanX + 1 / spanY) << across << " m a pixel across, " << up << " up";

    const auto& m = circuit::mapState;
    const int n = circuit::storedPointCount();
    const auto [xLo, xHi] = std::minmax_element(m.mapX.begin(), m.mapX.begin() + n);
    const auto [yLo, yHi] = std::minmax_element(m.mapY.begin(), m.mapY.begin() + n);
    const QRectF area(t.left, t.top, t.width - 1, t.height - 1);
    for (double x : {*xLo, *xHi})
        for (double y : {*yLo, *yHi})
            EXPECT_TRUE(area.contains(t.px(x), t.py(y))) << "the track's corner " << x << ", " << y;
    // The road's dots (8 m across) as painted: the track's extents at the axes' scale, to a pixel or two.
    // Read with the captions hidden: their text, smoothed at its edges, can take the road's grey.
    const int captions = static_cast<int>(map.model().annotations().size());
    for (int id = 1; id <= captions; ++id)
        platform::setAnnotationAttr(graphPanel(), PANEL_SLIP, id, platform::AnnotationAttr::Visible, 0);
    const platform::Rect road =
        testsupport::paintedBounds(graphPanel(), PANEL_SLIP, kRoad, {t.left, t.top, t.width, t.height});
    for (int id = 1; id <= captions; ++id)
        platform::setAnnotationAttr(graphPanel(), PANEL_SLIP, id, platform::AnnotationAttr::Visible, 1);
    EXPECT_NEAR(road.width, (*xHi - *xLo + 8) / across, 2.5);
    EXPECT_NEAR(road.height, (*yHi - *yLo + 8) / up, 2.5);
    testsupport::saveScreenshot(graphPanel(), std::string("video_map_") + c.file + "_" +
                                                  std::to_string(c.screenWidth) + "x" +
                                                  std::to_string(c.screenHeight));
}

INSTANTIATE_TEST_SUITE_P(MonzaAndMugello, VideoMapSizes,
                         ::testing::Values(MapCase{"monza.geojson", 1366, 768, 848, 480},
                                           MapCase{"monza.geojson", 1920, 1080, 848, 480},
                                           MapCase{"mugello.geojson", 1366, 768, 320, 240},
                                           MapCase{"mugello.geojson", 1920, 1080, 320, 240}));

// The cursor put by the user where the mark stands at the map's top, bottom, left and right: its speed
// caption whole inside the map each time, as the screen shows it, and clear of the other captions.
TEST_F(VideoMap, TheSpeedCaptionStaysWholeNearEveryEdgeOfTheMap) {
    ASSERT_NO_FATAL_FAILURE(loadRun("monza.geojson", 1366, 768));
    ASSERT_NO_FATAL_FAILURE(openView());
    const auto& m = circuit::mapState;
    const int n = circuit::storedPointCount();
    const auto first = m.mapX.begin(), last = m.mapX.begin() + n;
    const auto firstY = m.mapY.begin(), lastY = m.mapY.begin() + n;
    struct Edge {
        const char* name;
        int point;
    };
    const Edge edges[] = {{"top", int(std::max_element(firstY, lastY) - firstY)},
                          {"bottom", int(std::min_element(firstY, lastY) - firstY)},
                          {"left", int(std::min_element(first, last) - first)},
                          {"right", int(std::max_element(first, last) - first)}};
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        const int k = sampleAtPoint(e.point);
        ASSERT_NO_FATAL_FAILURE(putCursorOn(k));
        EXPECT_LT(std::hypot(mark().x - m.mapX[e.point], mark().y - m.mapY[e.point]), 20.0)
            << "the mark at the edge";
        trackgeometry::expectCaptionsWhole(slip());
        const std::vector<QRectF> boxes = slip().captionBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << "captions " << i << " and " << j;
        testsupport::saveScreenshot(graphPanel(), std::string("video_map_caption_") + e.name);
    }
}

// Where the cursor was put before the view opened: by a click on the lap graph, or by a click on the map of
// Circuit Mapping, then closed or left open (the view then draws the map that Circuit Mapping shows).
enum class CursorBy { GraphClick, CircuitMappingClosed, CircuitMappingOpen };

class VideoMapOpening : public VideoMap, public ::testing::WithParamInterface<CursorBy> {};

// The mark, its caption and the engine speed read the cursor's sample as soon as the view opens, and follow
// it when the user moves it; a lap change puts them on the new lap's first sample.
TEST_P(VideoMapOpening, TheMarkAndTheEngineSpeedReadTheCursorsSample) {
    ASSERT_NO_FATAL_FAILURE(loadRun("monza.geojson", 1366, 768));
    const int gp = graphPanel();
    const int len = graph::lapLength(graphState.curLap);
    if (GetParam() == CursorBy::GraphClick) {
        user.clickGraph(gp, PANEL_GRAPH, graphState.lapX[len * 3 / 5], 50.0);
    } else {
        user.click(gp, PANEL_CIRCUIT);
        const int cp = circuit::panelState.circuitPanel;
        ASSERT_GT(cp, 0);
        const int p = circuit::storedPointCount() * 2 / 5;
        user.clickGraph(cp, PANEL_8_GRAPH_CRC, circuit::mapState.mapX[p], circuit::mapState.mapY[p]);
        if (GetParam() == CursorBy::CircuitMappingClosed) {
            user.click(cp, PANEL_8_EXIT_C_1);
            ASSERT_FALSE(platform::panelExists(cp));
        }
    }
    const int k = readoutSample();
    ASSERT_GT(k, len / 5) << "the cursor well into the lap";
    ASSERT_NO_FATAL_FAILURE(openView());
    expectOnSample(k);
    EXPECT_EQ(text(PANEL_MRPM), "0");
    ASSERT_NO_FATAL_FAILURE(putCursorOn(len / 2));
    expectOnSample(len / 2);

    user.click(gp, PANEL_LAPPLUS);
    ASSERT_EQ(graphState.curLap, 3);
    ASSERT_TRUE(waitUntil([] { return replay::video.videoState == 0; }));
    expectOnSample(0);
}

INSTANTIATE_TEST_SUITE_P(GraphAndCircuitMapping, VideoMapOpening,
                         ::testing::Values(CursorBy::GraphClick, CursorBy::CircuitMappingClosed,
                                           CursorBy::CircuitMappingOpen));

}  // namespace
}  // namespace browsertest
