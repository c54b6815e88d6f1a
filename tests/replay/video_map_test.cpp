// The circuit of the video view on runs driven at Monza and Mugello and loaded from the browser: drawn to
// one scale across and up and whole inside its plot area on a laptop and on a monitor, its speed caption
// whole near every edge of the map and clear of the sector captions all round the lap, and its position
// mark, caption and engine speed on the graph cursor's sample as soon as the view opens and wherever the
// cursor goes then. The GPS track view, which shares the map's graph, shows none of the captions of the
// views opened before it, and those views show theirs again when they open after it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis_state.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_clicks.h"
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

constexpr int kRoad = 0xA2A2A2;  // the track's dots

class VideoMap : public DrivenRunTest {
  protected:
    bool withGps_ = false;

    void SetUp() override {
        DrivenRunTest::SetUp();
        if (!platform::mediaBackendProblem().empty()) GTEST_SKIP() << platform::mediaBackendProblem();
    }

    // The run driven on the circuit of `file` (a fixture), with its clip of w x h, loaded from the browser on
    // a screen of the size given; lap 2 of the lap list (the first timed lap) shown. With `withGps_` the
    // run comes from a logger with GPS and has its fixes.
    void loadRun(const std::string& file, int screenWidth, int screenHeight, int w = 848, int h = 480) {
        std::string tdf;
        ASSERT_NO_FATAL_FAILURE(
            storeDrivenRun(file, screenWidth, screenHeight, 0.0, tdf, withGps_ ? addGpsFixes : nullptr));
        if (!testsupport::makeClip(platform::hostPath(core::companionPath(tdf, "avi")),
                                   {.seconds = 5, .width = w, .height = h}))
            GTEST_SKIP() << "ffmpeg cannot write a clip here";
        ASSERT_NO_FATAL_FAILURE(openLap2());
    }
    // The fixes a logger with GPS records along the driven lap at 10 Hz, for each timed lap: the line's
    // points in degrees about a latitude of 45.6, with the lap's speed and the heading of the line.
    static void addGpsFixes(testsupport::RunOptions& run, const trackgeometry::CentreLine& line) {
        const trackgeometry::DrivenLap lap = trackgeometry::driveLap(line, kRate, 250);
        constexpr double kLatitude = 45.6, kLongitude = 9.3, kMetresPerDegree = 111320;
        const double across = kMetresPerDegree * std::cos(kLatitude * M_PI / 180);
        run.firmware = 150;
        for (int field = 1; field <= 4; ++field)
            for (std::size_t k = 0; k < lap.distance.size(); ++k) {
                double x = 0, y = 0, ax = 0, ay = 0;
                trackgeometry::pointAt(line, lap.distance[k], x, y);
                trackgeometry::pointAt(line, lap.distance[k] + 1, ax, ay);
                const double heading = std::fmod(std::atan2(ax - x, ay - y) * 180 / M_PI + 360, 360);
                run.gpsFixes.insert(run.gpsFixes.end(),
                                    {double(field), kLatitude + y / kMetresPerDegree, kLongitude + x / across,
                                     lap.speed[k], heading, 0.0});
            }
    }
    // Sectors marked by the user in Circuit Mapping where their captions crowd: at the map's four outermost
    // points, a sharp corner and three marks close together.
    void markCrowdedSectors() {
        const auto& m = circuit::mapState;
        const int n = circuit::storedPointCount();
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) x[i] = m.circuitMap[i + 2][0], y[i] = m.circuitMap[i + 2][1];
        const std::vector<int> marks = trackgeometry::crowdedMarks(x.data(), y.data(), n);
        ASSERT_EQ(marks.size(), 8u);
        ASSERT_NO_FATAL_FAILURE(circuittest::markSectors(graphPanel(), popups, marks));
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
    // The first lap sample whose map point is point p or past it.
    static int sampleAtPoint(int p) {
        const int len = graph::lapLength(graphState.curLap);
        for (int k = 0; k < len; ++k)
            if (pointOfSample(k) >= p) return k;
        return len - 1;
    }
    // The captions of the map as its graph holds them: text and point.
    static std::vector<std::tuple<std::string, double, double>> captions() {
        std::vector<std::tuple<std::string, double, double>> out;
        for (const auto& a : slip().model().annotations()) out.emplace_back(a.caption, a.x, a.y);
        return out;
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

// What the map shows of its markers (the finish and sector lines across the track), in its pixels.
std::vector<QPolygonF> markerShapes(const GraphWidget& map) {
    const auto t = map.transform();
    std::vector<QPolygonF> out;
    for (const auto& p : map.model().plots()) {
        if (p.kind != platform::detail::PlotKind::Polygon) continue;
        QPolygonF shape;
        for (int i = 0; i < p.count(); ++i) shape << QPointF(t.px(p.xs()[i]), t.py(p.ys()[i]));
        out.push_back(shape);
    }
    return out;
}

// The box covers one of the boxes or one of the markers.
bool coversAny(const QRectF& box, const std::vector<QRectF>& boxes, const std::vector<QPolygonF>& markers) {
    for (const QRectF& other : boxes)
        if (box.intersects(other)) return true;
    for (const QPolygonF& m : markers)
        if (QPolygonF(box).intersects(m)) return true;
    return false;
}

// The map has room for a caption of `size` beside the point `at` where some place of that size lies whole
// inside the plot area, its side towards the point 6 to 70 pixels from it, and covers none of the boxes and
// none of the markers. Looked for on a grid of two pixels.
bool roomFor(QSizeF size, QPointF at, const QRectF& area, const std::vector<QRectF>& boxes,
             const std::vector<QPolygonF>& markers) {
    constexpr double kNear = 6, kFar = 70;
    for (double left = at.x() - kFar - size.width(); left <= at.x() + kFar; left += 2)
        for (double top = at.y() - kFar - size.height(); top <= at.y() + kFar; top += 2) {
            const QRectF box(QPointF(left, top), size);
            const double dx = std::max({box.left() - at.x(), at.x() - box.right(), 0.0});
            const double dy = std::max({box.top() - at.y(), at.y() - box.bottom(), 0.0});
            const double gap = std::hypot(dx, dy);
            if (gap >= kNear && gap <= kFar && area.contains(box) && !coversAny(box, boxes, markers))
                return true;
        }
    return false;
}

class VideoMapLap : public VideoMap, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The cursor stepped with the arrow key over every sample of the first timed lap at Monza, its sectors marked
// where their captions crowd: at each step the speed caption lies whole inside the map and covers no sector
// caption and no finish or sector line, wherever the map has room for it (roomFor); Monza has room all round.
TEST_P(VideoMapLap, TheSpeedCaptionKeepsClearOfTheSectorCaptionsAllRoundTheLap) {
    const auto [w, h] = GetParam();
    ASSERT_NO_FATAL_FAILURE(loadRun("monza.geojson", w, h));
    ASSERT_NO_FATAL_FAILURE(markCrowdedSectors());
    ASSERT_NO_FATAL_FAILURE(openView());
    GraphWidget& map = slip();
    const auto t = map.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    const std::vector<QPolygonF> markers = markerShapes(map);
    ASSERT_FALSE(markers.empty()) << "the finish line";
    const int len = graph::lapLength(graphState.curLap);
    ASSERT_NO_FATAL_FAILURE(putCursorOn(0));
    int roomless = 0, faults = 0;
    for (int k = 0; k < len; ++k) {
        if (k > 0) user.pressArrows(graphPanel(), PANEL_GRAPH, 1);
        ASSERT_EQ(readoutSample(), k);
        ASSERT_EQ(circuit::mapState.videoSpeedAnnotation, static_cast<int>(map.model().annotations().size()))
            << "the speed caption comes after the sector captions";
        std::vector<QRectF> boxes = map.captionBoxes();
        ASSERT_EQ(boxes.size(), map.model().annotations().size());
        const QRectF box = boxes.back();
        boxes.pop_back();
        if (area.contains(box) && !coversAny(box, boxes, markers)) continue;
        if (!roomFor(box.size(), QPointF(t.px(mark().x), t.py(mark().y)), area, boxes, markers)) {
            ++roomless;
            continue;
        }
        if (++faults <= 5)
            ADD_FAILURE() << "at " << k / double(kRate) << " s \"" << mark().caption << "\" at " << box.left()
                          << "," << box.top() << " " << box.width() << "x" << box.height()
                          << " covers a caption or a marker"
                          << (area.contains(box) ? "" : ", or lies partly outside the map");
    }
    EXPECT_EQ(faults, 0) << "samples of " << len << " where the caption covers what it could keep clear of";
    EXPECT_EQ(roomless, 0) << "Monza leaves room everywhere";
    testsupport::saveScreenshot(graphPanel(), "video_map_lap_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(LaptopAndMonitor, VideoMapLap,
                         ::testing::Values(std::pair{1366, 768}, std::pair{1920, 1080}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

enum class Before { NoView, Slip, Video };
struct GpsCase {
    Before before;
    const char* mode;  // the answer at the plot mode prompt
};

std::string describe(const GpsCase& c) {
    const char* const views[] = {"NoView", "SlipView", "VideoView"};
    return std::string(views[static_cast<int>(c.before)]) + "Mode" + c.mode;
}
void PrintTo(const GpsCase& c, std::ostream* out) { *out << describe(c); }
std::string gpsCaseName(const ::testing::TestParamInfo<GpsCase>& info) { return describe(info.param); }

class GpsAfterMap : public VideoMap, public ::testing::WithParamInterface<GpsCase> {};

// The GPS track view opened with its button after the slip view, after the video view (its cursor at 59.9 s)
// and with no view open before, its plot mode answered at the prompt: the graph shows the track alone, no
// caption in its list, none placed and none on the screen. The view opened before, opened again, shows its
// captions again on their own points, the video's speed caption on the cursor's sample.
TEST_P(GpsAfterMap, TheGpsTrackShowsNoCaptionOfTheViewBefore) {
    const GpsCase c = GetParam();
    withGps_ = true;
    ASSERT_NO_FATAL_FAILURE(loadRun("monza.geojson", 1366, 768));
    ASSERT_NO_FATAL_FAILURE(markCrowdedSectors());
    const int gp = graphPanel();
    if (c.before == Before::Slip) {
        user.click(gp, PANEL_BRKSLIP);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
    } else if (c.before == Before::Video) {
        ASSERT_NO_FATAL_FAILURE(putCursorOn(599));
        ASSERT_NO_FATAL_FAILURE(openView());
        expectOnSample(599);
    }
    const auto before = captions();
    if (c.before != Before::NoView) {
        ASSERT_EQ(slip().captionBoxes().size(), before.size());
    }

    popups.expectPrompt(c.mode, "Enter Plot Mode");
    user.click(gp, PANEL_GPSCFG);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kGpsView);
    ASSERT_TRUE(popups.allUsed());
    GraphWidget& map = slip();
    ASSERT_GE(map.model().plots().size(), 10u) << "the track drawn";
    EXPECT_TRUE(map.model().annotations().empty());
    EXPECT_TRUE(map.captionBoxes().empty());
    // On the screen: outside the track's own pixels, the plot area shows only its background, its grid and
    // the map's cursor lines.
    const auto t = map.transform();
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const auto& p : map.model().plots())
        for (int i = 0; i < p.count(); ++i) {
            x0 = std::min(x0, t.px(p.xs()[i])), x1 = std::max(x1, t.px(p.xs()[i]));
            y0 = std::min(y0, t.py(p.ys()[i])), y1 = std::max(y1, t.py(p.ys()[i]));
        }
    const QRectF track = QRectF(QPointF(x0, y0), QPointF(x1, y1)).adjusted(-4, -4, 4, 4);
    int background = 0, grid = 0, cursor = 0;
    platform::getGraphAttr(gp, PANEL_SLIP, platform::GraphAttr::PlotBgColour, background);
    platform::getGraphAttr(gp, PANEL_SLIP, platform::GraphAttr::GridColour, grid);
    platform::getCursorAttr(gp, PANEL_SLIP, 1, platform::CursorAttr::Colour, cursor);
    const QImage image = map.grab().toImage();
    int strays = 0;
    for (int y = t.top; y < t.top + t.height; ++y)
        for (int x = t.left; x < t.left + t.width; ++x) {
            if (track.contains(x, y)) continue;
            const int colour = static_cast<int>(image.pixel(x, y) & 0xFFFFFF);
            strays += colour != background && colour != grid && colour != cursor;
        }
    EXPECT_EQ(strays, 0) << "pixels of something other than the track";
    testsupport::saveScreenshot(gp, "gps_track_after_" + describe(c));

    if (c.before == Before::Slip) {
        user.click(gp, PANEL_BRKSLIP);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
    } else if (c.before == Before::Video) {
        ASSERT_NO_FATAL_FAILURE(openView());
        expectOnSample(599);
    } else {
        return;
    }
    EXPECT_EQ(captions(), before);
    EXPECT_EQ(slip().captionBoxes().size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(EveryViewAndMode, GpsAfterMap,
                         ::testing::Values(GpsCase{Before::NoView, "0"}, GpsCase{Before::NoView, "1"},
                                           GpsCase{Before::NoView, "2"}, GpsCase{Before::Slip, "0"},
                                           GpsCase{Before::Slip, "1"}, GpsCase{Before::Slip, "2"},
                                           GpsCase{Before::Video, "0"}, GpsCase{Before::Video, "1"},
                                           GpsCase{Before::Video, "2"}),
                         gpsCaseName);

}  // namespace
}  // namespace browsertest
