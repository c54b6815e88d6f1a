#include "platform/graph.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graph_model.h"
#include "platform/graph_raster.h"
#include "platform/graph_widget.h"
#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/caption_layout.h"

using namespace platform;

namespace {

constexpr int kPanelId = 9400;
constexpr int kFree = 1;  // a graph with two free cursors
constexpr int kMap = 2;   // a graph with two snap cursors
constexpr int kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

struct Event {
    int control, event, data1;
    bool operator==(const Event&) const = default;
};
std::vector<Event> events;

class Graph : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        registerCallback("graphTestEvent", [](int, int control, int event, void*, int d1, int) {
            events.push_back({control, event, d1});
            return 0;
        });
        addPanelDef({kPanelId,
                     "graphs",
                     900,
                     400,
                     {{.id = kFree,
                       .kind = Kind::Graph,
                       .rect = {0, 0, 400, 300},
                       .callback = "graphTestEvent",
                       .cursors = 2},
                      {.id = kMap,
                       .kind = Kind::Graph,
                       .rect = {450, 0, 400, 300},
                       .callback = "graphTestEvent",
                       .cursors = 2,
                       .snapCursors = true}}});
        panel = loadPanel(0, kPanelId);
        ASSERT_GT(panel, 0);
        displayPanel(panel);
        events.clear();
    }

    detail::GraphWidget& widget(int control) {
        return *static_cast<detail::GraphWidget*>(platform::testing::controlWidget(panel, control));
    }
    int line(int control, std::vector<double> x, std::vector<double> y, int colour = kRed) {
        return plotXY(panel, control, x.data(), y.data(), static_cast<int>(x.size()), PlotStyle::ThinLine,
                      LineStyle::Solid, colour);
    }
    std::vector<std::string> labels(int control, Axis axis) {
        std::vector<std::string> out;
        for (const auto& tick : widget(control).ticks(axis)) out.push_back(tick.label.toStdString());
        return out;
    }
    QImage render(int control) {
        QImage image(widget(control).size(), QImage::Format_RGB32);
        QPainter painter(&image);
        widget(control).paint(painter);
        return image;
    }
    void setRange(int control, Axis axis, double min, double max) {
        ASSERT_EQ(setAxisScalingMode(panel, control, axis, ScaleMode::Manual, min, max), STATUS_OK);
    }

    // The map graph over 0..100 both ways on black, without a grid.
    void blackMap() {
        setRange(kMap, Axis::X, 0, 100);
        setRange(kMap, Axis::LeftY, 0, 100);
        setGraphAttr(panel, kMap, GraphAttr::PlotBgColour, 0x000000);
        setGraphAttr(panel, kMap, GraphAttr::GridColour, TRANSPARENT);
    }
    // The colour painted at a data point of the map graph.
    int at(double x, double y) {
        const detail::Transform t = widget(kMap).transform();
        const QImage image = render(kMap);
        return static_cast<int>(image.pixel(std::lround(t.px(x)), std::lround(t.py(y))) & 0xFFFFFF);
    }

    int panel = 0;
};

TEST_F(Graph, HandlesAreUniqueAndStaleOnesAreHarmless) {
    const double xs[] = {0, 1, 2}, ys[] = {0, 1, 0};
    std::vector<int> handles = {
        line(kFree, {0, 1}, {0, 1}),
        plotLine(panel, kFree, 0, 0, 1, 1, kRed),
        plotPolygon(panel, kFree, xs, ys, 3, kRed, TRANSPARENT),
        plotRectangle(panel, kFree, 2, 0, 1, 1, kRed, kBlue),  // x2 < x1 is fine
        plotOval(panel, kFree, 0, 0, 1, 1, kRed, TRANSPARENT),
        plotPoint(panel, kFree, 0.5, 0.5, kBlue),
        plotText(panel, kFree, 0.5, 0.5, "S1", kRed, TRANSPARENT),
        line(kMap, {0, 1}, {0, 1}),
    };
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_GT(handles[i], 0);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]);
    }
    auto plotCount = [&](int control) { return widget(control).model().plots().size(); };

    EXPECT_EQ(deleteGraphPlot(panel, kFree, handles[1]), STATUS_OK);
    EXPECT_LT(deleteGraphPlot(panel, kFree, handles[1]), 0);  // already gone
    EXPECT_LT(deleteGraphPlot(panel, kFree, handles[7]), 0);  // lives on the other graph
    EXPECT_LT(deleteGraphPlot(panel, kFree, 0), 0);
    EXPECT_EQ(plotCount(kFree), 6u);
    EXPECT_EQ(plotCount(kMap), 1u);

    EXPECT_EQ(deleteGraphPlot(panel, kFree, -1), STATUS_OK);
    EXPECT_EQ(plotCount(kFree), 0u);
    EXPECT_EQ(plotCount(kMap), 1u);  // other graphs keep theirs

    // After a delete-all, new plots get new handles, so deleting a kept old handle cannot hit them.
    const int fresh = line(kFree, {0, 1}, {0, 1});
    for (int h : handles) EXPECT_GT(fresh, h);
    for (int h : handles) deleteGraphPlot(panel, kFree, h);
    EXPECT_EQ(plotCount(kFree), 1u);
}

TEST_F(Graph, BadPlotsAndStaleControlsAreRefused) {
    const double xs[] = {0, 1, 2}, ys[] = {0, 1, 0};
    struct Case {
        const char* what;
        int handle;
    };
    for (auto c :
         {Case{"no points", plotXY(panel, kFree, xs, ys, 0, PlotStyle::ThinLine, LineStyle::Solid, kRed)},
          Case{"null data",
               plotXY(panel, kFree, nullptr, ys, 3, PlotStyle::ThinLine, LineStyle::Solid, kRed)},
          Case{"bad colour", plotXY(panel, kFree, xs, ys, 3, PlotStyle::ThinLine, LineStyle::Solid, -5)},
          Case{"two-point polygon", plotPolygon(panel, kFree, xs, ys, 2, kRed, kRed)},
          Case{"stale panel", plotLine(panel + 1000, kFree, 0, 0, 1, 1, kRed)},
          Case{"unknown control", plotLine(panel, 77, 0, 0, 1, 1, kRed)}}) {
        EXPECT_EQ(c.handle, 0) << c.what;
    }
    EXPECT_TRUE(widget(kFree).model().plots().empty());
    double x = 0, y = 0;
    EXPECT_LT(getGraphCursor(panel + 1000, kFree, 1, x, y), 0);
    EXPECT_LT(getGraphCursor(panel, kFree, 3, x, y), 0);  // the graph has two cursors
    EXPECT_LT(deleteGraphPlot(panel + 1000, kFree, -1), 0);
}

TEST_F(Graph, ManualRangesReadBackBitForBit) {
    struct Case {
        double min, max;
    };
    for (auto c : {Case{-7, 105}, Case{0.1, 0.7}, Case{1.0 / 3.0, 2.0 / 3.0}, Case{-1e-300, 5e-324},
                   Case{123.456789012345678, 123.456789012345679 + 1e-9}}) {
        for (Axis axis : {Axis::X, Axis::LeftY, Axis::RightY}) {
            setRange(kFree, axis, c.min, c.max);
            ScaleMode mode = ScaleMode::Auto;
            double min = 0, max = 0;
            ASSERT_EQ(getAxisScalingMode(panel, kFree, axis, mode, min, max), STATUS_OK);
            EXPECT_EQ(mode, ScaleMode::Manual);
            EXPECT_EQ(std::memcmp(&min, &c.min, sizeof min), 0) << c.min;
            EXPECT_EQ(std::memcmp(&max, &c.max, sizeof max), 0) << c.max;
        }
    }
    // An empty or reversed range is refused and the last one stays.
    EXPECT_LT(setAxisScalingMode(panel, kFree, Axis::X, ScaleMode::Manual, 5, 5), 0);
    EXPECT_LT(setAxisScalingMode(panel, kFree, Axis::X, ScaleMode::Manual, 6, 5), 0);
    EXPECT_LT(setAxisScalingMode(panel, kFree, Axis::X, ScaleMode::Manual, NAN, 5), 0);
    ScaleMode mode;
    double min = 0, max = 0;
    getAxisScalingMode(panel, kFree, Axis::X, mode, min, max);
    EXPECT_EQ(min, 123.456789012345678);
}

TEST_F(Graph, TickLabelsShowDisplayUnits) {
    setRange(kFree, Axis::X, 0, 100);  // stored in km/h, shown in mph
    setAxisAttr(panel, kFree, Axis::X, AxisAttr::Divisions, 4);
    setAxisAttr(panel, kFree, Axis::X, AxisAttr::Gain, 0.621371);
    setRange(kFree, Axis::LeftY, -7, 105);
    setAxisAttr(panel, kFree, Axis::LeftY, AxisAttr::Divisions, 2);
    setAxisAttr(panel, kFree, Axis::LeftY, AxisAttr::Gain, 1.8);
    setAxisAttr(panel, kFree, Axis::LeftY, AxisAttr::Offset, 32);
    // Ticks fall on round values of the units shown, not on the divisions of the stored range.
    EXPECT_EQ(labels(kFree, Axis::X), (std::vector<std::string>{"0", "20", "40", "60"}));
    EXPECT_EQ(labels(kFree, Axis::LeftY), (std::vector<std::string>{"100", "200"}));
    EXPECT_LT(setAxisAttr(panel, kFree, Axis::X, AxisAttr::Divisions, 0), 0);
    // The data and the range stay in stored units.
    ScaleMode mode;
    double min = 0, max = 0;
    getAxisScalingMode(panel, kFree, Axis::X, mode, min, max);
    EXPECT_EQ(std::pair(min, max), std::pair(0.0, 100.0));
}

// Autoscaled and zoomed ranges get ticks on round steps (1, 2 or 5 x 10^k) with only the decimals the
// step needs, spaced so that no two labels touch on a small graph.
TEST_F(Graph, TicksFallOnRoundStepsAndTheirLabelsStandApart) {
    setCtrlAttr(panel, kFree, CtrlAttr::Width, 300);
    setCtrlAttr(panel, kFree, CtrlAttr::Height, 300);
    struct Case {
        Axis axis;
        double min, max;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {Axis::X, 0, 128, {"0", "20", "40", "60", "80", "100", "120"}},                     // a lap in s
        {Axis::X, 0, 5788, {"0", "2000", "4000"}},                                          // a lap in m
        {Axis::X, 13.494, 27.0, {"14", "16", "18", "20", "22", "24", "26"}},                // zoomed, s
        {Axis::LeftY, -783.86, 668.2, {"-600", "-400", "-200", "0", "200", "400", "600"}},  // a map in m
        {Axis::LeftY,
         13.494,
         27.0,
         {"14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"}},
        {Axis::LeftY,
         0.0012,
         0.0093,
         {"0.002", "0.003", "0.004", "0.005", "0.006", "0.007", "0.008", "0.009"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        setAxisAttr(panel, kFree, c.axis, AxisAttr::Divisions, 10);
        setRange(kFree, c.axis, c.min, c.max);
        EXPECT_EQ(labels(kFree, c.axis), c.expected);
        const auto ticks = widget(kFree).ticks(c.axis);
        for (std::size_t i = 1; i < ticks.size(); ++i)
            EXPECT_FALSE(ticks[i - 1].box.adjusted(-1, -1, 1, 1).intersects(ticks[i].box))
                << ticks[i - 1].label.toStdString() << " touches " << ticks[i].label.toStdString();
    }
}

// Labels wider than the usual few digits (a latitude to the metre, a long negative value) get the room
// they need: every label of every axis lies whole inside the control, and the plot area gives way.
TEST_F(Graph, EveryTickLabelLiesWholeInsideTheControl) {
    struct Case {
        Axis axis;
        double min, max;
        bool leftAxis = true;
    };
    const Case cases[] = {
        {Axis::LeftY, 45.00011, 45.00109},    // degrees, five decimals
        {Axis::LeftY, -122.0011, -122.0001},  // negative, four decimals
        {Axis::RightY, -33.90019, -33.90001},
        {Axis::X, 1234567.5, 1234568.5},  // the last X label centred on the right edge
        {Axis::X, -9.5, 0.5, false},      // and the first on the left one, with no Y axis beside it
    };
    setAxisAttr(panel, kFree, Axis::RightY, AxisAttr::Visible, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        setAxisAttr(panel, kFree, Axis::LeftY, AxisAttr::Visible, c.leftAxis ? 1 : 0);
        setRange(kFree, c.axis, c.min, c.max);
        auto& g = widget(kFree);
        const auto ticks = g.ticks(c.axis);
        ASSERT_GE(ticks.size(), 2u);
        const QRect whole = g.rect();
        const detail::Transform t = g.transform();
        const QRect area(t.left, t.top, t.width, t.height);
        for (const auto& tick : ticks) {
            EXPECT_TRUE(whole.contains(tick.box)) << tick.label.toStdString() << " cut off";
            if (c.axis != Axis::X) {
                EXPECT_FALSE(area.intersects(tick.box)) << tick.label.toStdString();
            }
        }
        setRange(kFree, c.axis, 0, 10);
    }
}

TEST_F(Graph, AutoscaleIsTightToEveryPlot) {
    const double lapStart = 0.013, lapEnd = 81.377;
    line(kFree, {lapStart, 40.5, lapEnd}, {3.25, 99.125, 7.5});
    const int hidden = line(kFree, {10, 20}, {-6.875, 0}, TRANSPARENT);  // hidden traces count too
    const int box = plotRectangle(panel, kFree, 90.5, 1, 85, 2, kRed, TRANSPARENT);

    auto range = [&](Axis axis) {
        ScaleMode mode = ScaleMode::Manual;
        double min = 0, max = 0;
        EXPECT_EQ(getAxisScalingMode(panel, kFree, axis, mode, min, max), STATUS_OK);
        EXPECT_EQ(mode, ScaleMode::Auto);
        return std::pair{min, max};
    };
    EXPECT_EQ(range(Axis::X), std::pair(lapStart, 90.5));
    EXPECT_EQ(range(Axis::LeftY), std::pair(-6.875, 99.125));
    deleteGraphPlot(panel, kFree, box);
    deleteGraphPlot(panel, kFree, hidden);
    EXPECT_EQ(range(Axis::X), std::pair(lapStart, lapEnd));  // "restore" shows exactly the lap
    EXPECT_EQ(range(Axis::LeftY), std::pair(3.25, 99.125));

    // Back from a zoom: the manual range goes, the data range returns.
    setRange(kFree, Axis::X, 10, 20);
    ASSERT_EQ(setAxisScalingMode(panel, kFree, Axis::X, ScaleMode::Auto, 0, 0), STATUS_OK);
    EXPECT_EQ(range(Axis::X), std::pair(lapStart, lapEnd));
}

TEST(GraphReduction, AOneSampleSpikeSurvivesEveryZoom) {
    constexpr int n = 35000, spike = 21733;
    std::vector<double> xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        xs[i] = i * 0.01;
        ys[i] = std::sin(i * 0.001) * 10.0;
    }
    ys[spike] = 95.0;
    ys[spike + 1000] = -40.0;  // a one-sample dip too
    struct Zoom {
        double xmin, xmax;
        int width;
    };
    ASSERT_TRUE(detail::orderedAndFinite(xs.data(), ys.data(), n));
    for (auto [z, ordered] : {std::pair{Zoom{0, 349.99, 1600}, false},
                              {Zoom{0, 349.99, 1600}, true},
                              {Zoom{0, 349.99, 97}, false},
                              {Zoom{0, 349.99, 97}, true},
                              {Zoom{200, 230, 1600}, false},
                              {Zoom{200, 230, 1600}, true},
                              {Zoom{217.3, 217.4, 800}, false},
                              {Zoom{217.3, 217.4, 800}, true},
                              {Zoom{100, 300, 3}, false},
                              {Zoom{100, 300, 3}, true}}) {
        detail::Transform t{z.xmin, z.xmax, -50, 100, 0, 0, z.width, 400};
        std::vector<detail::PixelPoint> out;
        detail::reducePolyline(xs.data(), ys.data(), n, t, out, ordered);
        double top = 1e9, bottom = -1e9;
        for (auto p : out) {
            if (p.x < 0 || p.x > z.width - 1) continue;
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        SCOPED_TRACE(::testing::Message()
                     << z.xmin << ".." << z.xmax << " on " << z.width << (ordered ? " ordered" : ""));
        EXPECT_EQ(top, t.py(95.0));
        if (xs[spike + 1000] <= z.xmax && xs[spike + 1000] >= z.xmin) {
            EXPECT_EQ(bottom, t.py(-40.0));
        }
        EXPECT_LE(out.size(),
                  4u * (static_cast<std::size_t>(z.width) + 2));  // first, min, max, last per column
    }
}

TEST(GraphReduction, OrderedTracesReduceAsAnyOther) {
    // Thirty-two points per column, a stretch beyond each end, and many equal values: the first
    // lowest and first highest point must be the same ones either way.
    constexpr int width = 200;
    std::vector<double> xs, ys;
    unsigned noise = 1;
    for (double x = -10.484375; x < width + 10; x += 0.03125) {
        noise = noise * 1103515245u + 12345u;
        xs.push_back(x);
        ys.push_back(static_cast<double>((noise >> 16) % 3));
    }
    const detail::Transform t{0, width - 1, -1, 5, 0, 0, width, 100};
    auto visible = [&](bool ordered) {
        std::vector<detail::PixelPoint> out;
        detail::reducePolyline(xs.data(), ys.data(), xs.size(), t, out, ordered);
        std::vector<std::pair<double, double>> inside;
        for (auto p : out)
            if (p.x >= 0 && p.x <= width - 1) inside.emplace_back(p.x, p.y);
        return inside;
    };
    const auto generic = visible(false);
    EXPECT_GT(generic.size(), 3u * width);
    EXPECT_EQ(visible(true), generic);
}

TEST(GraphReduction, OnlyOrderedFiniteTracesTakeTheFastPath) {
    const double nan = NAN, inf = INFINITY;
    struct Case {
        std::vector<double> x, y;
        bool ordered;
    };
    for (const auto& c :
         {Case{{0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, true},
          Case{{0, 1, 1, 3, 3}, {5, 4, 3, 2, 1}, true},  // repeated X is still ordered
          Case{{0, 2, 1, 3, 4}, {0, 0, 0, 0, 0}, false},
          Case{{0, 1, 2, 3, 2}, {0, 0, 0, 0, 0}, false},  // a step back at the very end
          Case{{1, 0}, {0, 0}, false}, Case{{nan, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, false},
          Case{{0, 1, 2, 3, 4}, {0, 0, 0, 0, nan}, false}, Case{{0, 1, 2, 3, inf}, {0, 0, 0, 0, 0}, false},
          Case{{0, 1, 2, 3}, {0, -inf, 0, 0}, false}}) {
        EXPECT_EQ(detail::orderedAndFinite(c.x.data(), c.y.data(), c.x.size()), c.ordered)
            << ::testing::PrintToString(c.x) << " " << ::testing::PrintToString(c.y);
    }
}

TEST_F(Graph, NonFiniteValuesStayOutOfTheScale) {
    line(kFree, {0, NAN, 5, INFINITY, 2}, {1, 2, NAN, 3, -INFINITY});
    ScaleMode mode;
    double min = 0, max = 0;
    getAxisScalingMode(panel, kFree, Axis::X, mode, min, max);
    EXPECT_EQ(std::pair(min, max), std::pair(0.0, 5.0));
    getAxisScalingMode(panel, kFree, Axis::LeftY, mode, min, max);
    EXPECT_EQ(std::pair(min, max), std::pair(1.0, 3.0));
    render(kFree);  // draws what it can, and survives the rest

    // Shapes far off a zoomed range, or with no place at all, are no trouble either.
    setRange(kMap, Axis::X, 0, 1);
    setRange(kMap, Axis::LeftY, 0, 1);
    plotLine(panel, kMap, 0.5, 0.5, 1e300, -1e300, kRed);
    plotLine(panel, kMap, 0.5, 0.5, NAN, 0, kRed);
    plotOval(panel, kMap, 1e12, 1e12, 1e12 + 1, 1e12 + 1, kRed, kRed);
    plotPoint(panel, kMap, -1e200, 0.5, kRed);
    line(kMap, {-1e300, 0.5, 1e300}, {0.5, 0.5, 0.5});
    setGraphCursor(panel, kMap, 1, 1e250, -1e250);
    addGraphAnnotation(panel, kMap, -1e250, 1e250, "far", 5, 5);
    const QImage image = render(kMap);
    const detail::Transform t = widget(kMap).transform();
    EXPECT_EQ(image.pixel(std::lround(t.px(0.25)), std::lround(t.py(0.5))) & 0xFFFFFF, uint(kRed));
}

TEST_F(Graph, CursorGoesOntoAPointByIndexOnlyOnALivePlot) {
    const int trace = line(kFree, {0, 1, 2, 3}, {5, 6, 7, 8});
    ASSERT_EQ(setGraphCursorIndex(panel, kFree, 1, trace, 2), STATUS_OK);
    double x = 0, y = 0;
    int plot = 0, index = 0;
    getGraphCursor(panel, kFree, 1, x, y);
    getGraphCursorIndex(panel, kFree, 1, plot, index);
    EXPECT_EQ(std::pair(x, y), std::pair(2.0, 7.0));
    EXPECT_EQ(std::pair(plot, index), std::pair(trace, 2));

    deleteGraphPlot(panel, kFree, -1);
    const int other = line(kFree, {0, 1}, {0, 1});
    struct Case {
        int plot, index;
    };
    for (auto c : {Case{trace, 1}, Case{other, 2}, Case{other, -1}, Case{0, 0}}) {
        EXPECT_LT(setGraphCursorIndex(panel, kFree, 1, c.plot, c.index), 0) << c.plot << " " << c.index;
        getGraphCursor(panel, kFree, 1, x, y);
        EXPECT_EQ(std::pair(x, y), std::pair(2.0, 7.0));  // unchanged
    }
}

TEST_F(Graph, TracesKeepTheirPointsWhenTheCallerReusesItsBuffers) {
    std::vector<double> x(200), y(200, 1.0);
    for (int i = 0; i < 200; ++i) x[i] = i * 0.5;
    const int a = line(kFree, x, y);
    const int b = line(kFree, x, y);  // the same X values
    for (double& v : x) v += 1000;    // the caller's buffer, refilled for the next lap
    const int c = line(kFree, x, y);
    x.assign(200, -5.0);
    deleteGraphPlot(panel, kFree, a);
    double cx = 0, cy = 0;
    for (auto [plot, expected] : {std::pair{b, 50.0}, std::pair{c, 1050.0}}) {
        ASSERT_EQ(setGraphCursorIndex(panel, kFree, 1, plot, 100), STATUS_OK);
        getGraphCursor(panel, kFree, 1, cx, cy);
        EXPECT_EQ(cx, expected);
    }
    // The next replot reuses the old traces' storage and shows only the new values.
    deleteGraphPlot(panel, kFree, -1);
    std::vector<double> y2(150, 7.0), x2(150);
    for (int i = 0; i < 150; ++i) x2[i] = i;
    const int d = line(kFree, x2, y2);
    const int e = line(kFree, x2, std::vector<double>(150, 8.0));
    for (auto [plot, expected] : {std::pair{d, 7.0}, std::pair{e, 8.0}}) {
        ASSERT_EQ(setGraphCursorIndex(panel, kFree, 1, plot, 149), STATUS_OK);
        ASSERT_LT(setGraphCursorIndex(panel, kFree, 1, plot, 150), 0);
        getGraphCursor(panel, kFree, 1, cx, cy);
        EXPECT_EQ(std::pair(cx, cy), std::pair(149.0, expected));
    }
}

TEST_F(Graph, SnapCursorsFollowTheLatestTraceEvenWhenTransparent) {
    setRange(kMap, Axis::X, -10, 110);
    setRange(kMap, Axis::LeftY, -10, 110);
    std::vector<double> xs, ys;
    for (int i = 0; i <= 100; ++i) {
        xs.push_back(50 + 50 * std::cos(i * 0.0628));
        ys.push_back(50 + 50 * std::sin(i * 0.0628));
    }
    const int track = line(kMap, xs, ys, TRANSPARENT);
    plotPoint(panel, kMap, 0, 0, kBlue);  // later single-point plots do not take the snap
    plotOval(panel, kMap, 1, 1, 2, 2, kRed, kRed);

    ASSERT_EQ(setGraphCursor(panel, kMap, 1, xs[37] + 0.4, ys[37] - 0.3), STATUS_OK);
    double x = 0, y = 0;
    int plot = 0, index = 0;
    getGraphCursor(panel, kMap, 1, x, y);
    getGraphCursorIndex(panel, kMap, 1, plot, index);
    EXPECT_EQ(std::pair(x, y), std::pair(xs[37], ys[37]));
    EXPECT_EQ(std::pair(plot, index), std::pair(track, 37));

    // A newer trace takes over; once deleted, the track is the snap plot again.
    const int segment = line(kMap, {0, 100}, {100, 100});
    setGraphCursor(panel, kMap, 1, 90, 90);
    getGraphCursorIndex(panel, kMap, 1, plot, index);
    EXPECT_EQ(std::pair(plot, index), std::pair(segment, 1));
    deleteGraphPlot(panel, kMap, segment);
    setGraphCursor(panel, kMap, 1, xs[80], ys[80]);
    getGraphCursorIndex(panel, kMap, 1, plot, index);
    EXPECT_EQ(std::pair(plot, index), std::pair(track, 80));

    // A free cursor goes exactly where it is put.
    setGraphCursor(panel, kFree, 1, 12.345, -6.5);
    getGraphCursor(panel, kFree, 1, x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(12.345, -6.5));
    EXPECT_TRUE(events.empty());  // nothing set from code raises an event
}

TEST_F(Graph, AnnotationsAreNumberedByPosition) {
    auto captions = [&] {
        std::vector<std::string> out;
        for (const auto& a : widget(kMap).model().annotations()) out.push_back(a.caption);
        return out;
    };
    EXPECT_EQ(addGraphAnnotation(panel, kMap, 1, 1, "Split n. 1", -30, -30), 1);
    EXPECT_EQ(addGraphAnnotation(panel, kMap, 2, 2, "Split n. 2", -30, -30), 2);
    EXPECT_EQ(addGraphAnnotation(panel, kMap, 3, 3, "Split n. 3", -30, -30), 3);
    EXPECT_EQ(deleteGraphAnnotation(panel, kMap, 2), STATUS_OK);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Split n. 1", "Split n. 3"}));
    EXPECT_EQ(setAnnotationCaption(panel, kMap, 2, "Split n. 2"), STATUS_OK);  // the old third is now 2
    EXPECT_EQ(captions(), (std::vector<std::string>{"Split n. 1", "Split n. 2"}));
    EXPECT_EQ(addGraphAnnotation(panel, kMap, 4, 4, "Split n. 3", 0, 0), 3);

    for (int bad : {0, 4, -2}) {
        EXPECT_LT(deleteGraphAnnotation(panel, kMap, bad), 0);
        EXPECT_LT(setAnnotationPosition(panel, kMap, bad, 0, 0), 0);
    }
    int count = 0;
    getAnnotationCount(panel, kMap, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(deleteGraphAnnotation(panel, kMap, -1), STATUS_OK);
    getAnnotationCount(panel, kMap, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(addGraphAnnotation(panel, kMap, 0, 0, "", 0, 0), 1);  // numbering restarts
    EXPECT_EQ(deleteGraphPlot(panel, kMap, -1), STATUS_OK);         // plots' delete-all leaves it
    getAnnotationCount(panel, kMap, count);
    EXPECT_EQ(count, 1);
}

// Coordinates no pixel can hold: far beyond a zoomed range, or on a range whose scale overflows or
// vanishes. Each paints without a conversion out of range, and what has a place is drawn in it.
TEST_F(Graph, CoordinatesWithNoPixelPaintSafely) {
    struct Case {
        const char* what;
        double xmin, xmax;  // xmin == xmax: autoscaled
        std::vector<double> x;
    };
    const Case cases[] = {
        {"a trace running far right of the range", 0, 100, {0, 50, 1e107}},
        {"a trace from far left", 0, 100, {-1e107, 50, 100}},
        {"a range too narrow for its scale", 0, 1e-320, {0, 1e-320, 1}},
        {"a range too wide for its scale", 0, 0, {-1e308, 0, 1e308}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deleteGraphPlot(panel, kFree, -1);
        if (c.xmin < c.xmax)
            setRange(kFree, Axis::X, c.xmin, c.xmax);
        else
            ASSERT_EQ(setAxisScalingMode(panel, kFree, Axis::X, ScaleMode::Auto, 0, 0), STATUS_OK);
        setRange(kFree, Axis::LeftY, 0, 100);
        line(kFree, c.x, std::vector<double>(c.x.size(), 50.0));
        plotOval(panel, kFree, c.x[0], 49, c.x[0] + 1e-321, 51, kBlue, kBlue);
        plotPoint(panel, kFree, c.x.back(), 50, kGreen);
        setGraphCursor(panel, kFree, 1, c.x[0], 20);
        addGraphAnnotation(panel, kFree, c.x.back(), 50, "end", 5, 5);
        const detail::Transform t = widget(kFree).transform();
        for (double x : c.x) EXPECT_TRUE(std::isfinite(t.px(x))) << x;
        const QImage image = render(kFree);
        if (c.xmax == 100) {  // the line crosses the whole range at its height
            EXPECT_EQ(image.pixel(std::lround(t.px(75)), std::lround(t.py(50))) & 0xFFFFFF, uint(kRed));
        }
    }
}

TEST_F(Graph, PaintsTraceCursorAndAnnotation) {
    setRange(kFree, Axis::X, 0, 100);
    setRange(kFree, Axis::LeftY, 0, 100);
    setGraphAttr(panel, kFree, GraphAttr::PlotBgColour, 0x000000);
    setGraphAttr(panel, kFree, GraphAttr::GridColour, TRANSPARENT);
    const int trace = line(kFree, {0, 100}, {50, 50}, kRed);
    line(kFree, {0, 100}, {80, 80}, TRANSPARENT);
    setGraphCursor(panel, kFree, 1, 25, 75);
    setCursorAttr(panel, kFree, 1, CursorAttr::Colour, kGreen);
    setCursorAttr(panel, kFree, 2, CursorAttr::Colour, TRANSPARENT);
    plotOval(panel, kFree, 39, 69, 41, 71, kBlue, kBlue);              // a map dot
    plotOval(panel, kFree, 10, 10, 50, 40, kGreen, TRANSPARENT);       // a ring
    plotRectangle(panel, kFree, 95, 95, 85, 85, TRANSPARENT, kGreen);  // corners in any order
    addGraphAnnotation(panel, kFree, 75, 25, "", 0, 0);
    setAnnotationAttr(panel, kFree, 1, AnnotationAttr::GlyphStyle, 1);
    setAnnotationAttr(panel, kFree, 1, AnnotationAttr::GlyphColour, kBlue);

    auto& g = widget(kFree);
    const detail::Transform t = g.transform();
    auto render = [&] { return this->render(kFree); };
    auto at = [&](const QImage& image, double x, double y) {
        return static_cast<int>(image.pixel(std::lround(t.px(x)), std::lround(t.py(y))) & 0xFFFFFF);
    };
    QImage image = render();
    EXPECT_EQ(at(image, 60, 50), kRed);      // the trace
    EXPECT_EQ(at(image, 60, 80), 0x000000);  // the transparent trace is not drawn
    EXPECT_EQ(at(image, 25, 10), kGreen);    // the cursor's vertical line
    EXPECT_EQ(at(image, 90, 75), kGreen);    // and its horizontal one
    EXPECT_EQ(at(image, 75, 25), kBlue);     // the annotation's glyph
    EXPECT_EQ(at(image, 40, 30), 0x000000);  // plain plot area
    EXPECT_EQ(at(image, 40, 70), kBlue);
    EXPECT_EQ(at(image, 30, 25), 0x000000);     // inside the ring
    auto onOutline = [&](double x, double y) {  // a pen edge may land a pixel either side
        for (int dx = -1; dx <= 1; ++dx)
            if ((image.pixel(std::lround(t.px(x)) + dx, std::lround(t.py(y))) & 0xFFFFFF) == kGreen)
                return true;
        return false;
    };
    EXPECT_TRUE(onOutline(10, 25));
    EXPECT_EQ(at(image, 88, 92), kGreen);

    // Moving the cursor leaves the trace where it was and clears its old place.
    setGraphCursor(panel, kFree, 1, 60, 90);
    image = render();
    EXPECT_EQ(at(image, 25, 10), 0x000000);
    EXPECT_EQ(at(image, 60, 10), kGreen);
    EXPECT_EQ(at(image, 40, 50), kRed);
    // A plot added on top shows without any other change.
    const int builds = g.layerBuilds();
    const int segment = plotLine(panel, kFree, 0, 30, 100, 30, kBlue);
    image = render();
    EXPECT_EQ(at(image, 40, 30), kBlue);
    EXPECT_EQ(at(image, 40, 50), kRed);
    // Neither that nor cursor and annotation moves rebuilt the plotted layer; deleting a plot does.
    setGraphCursor(panel, kFree, 1, 70, 20);
    setAnnotationPosition(panel, kFree, 1, 10, 90);
    image = render();
    EXPECT_EQ(g.layerBuilds(), builds);
    // Plots drawn over the layer since it was built come off again without a rebuild; an older
    // one takes a rebuild.
    const int mark = line(kFree, {0, 100}, {40, 40}, kGreen);
    image = render();
    EXPECT_EQ(at(image, 20, 40), kGreen);
    deleteGraphPlot(panel, kFree, segment);
    image = render();
    EXPECT_EQ(at(image, 40, 30), 0x000000);
    EXPECT_EQ(at(image, 20, 40), kGreen);
    deleteGraphPlot(panel, kFree, mark);
    image = render();
    EXPECT_EQ(at(image, 20, 40), 0x000000);
    EXPECT_EQ(at(image, 40, 50), kRed);
    EXPECT_EQ(g.layerBuilds(), builds);
    deleteGraphPlot(panel, kFree, trace);
    image = render();
    EXPECT_EQ(g.layerBuilds(), builds + 1);
    EXPECT_EQ(at(image, 40, 50), 0x000000);
}

// A dashed trace of many points along level and upright runs looks exactly like the same runs given
// by their corners alone.
TEST_F(Graph, DashedTracesDrawTheSameWhateverTheirPointCount) {
    setRange(kFree, Axis::X, 0, 100);
    setRange(kFree, Axis::LeftY, 0, 100);
    auto dashed = [&](const std::vector<double>& x, const std::vector<double>& y) {
        deleteGraphPlot(panel, kFree, -1);
        plotXY(panel, kFree, x.data(), y.data(), static_cast<int>(x.size()), PlotStyle::ThinLine,
               LineStyle::Dashed, kGreen);
        return render(kFree);
    };
    std::vector<double> x, level;
    for (int i = 0; i <= 1000; ++i) {
        x.push_back(i / 10.0);
        level.push_back(50);
    }
    EXPECT_EQ(dashed(x, level), dashed({0, 100}, {50, 50}));
    // Corners stay where the runs turn.
    EXPECT_EQ(dashed({0, 10, 20, 30, 30, 30, 40, 50, 60, 70}, {20, 20, 20, 20, 50, 80, 80, 80, 50, 50}),
              dashed({0, 30, 30, 50, 60, 70}, {20, 20, 80, 80, 50, 50}));
}

// Texts that would run past the plot area's right edge are drawn smaller, whole; texts starting at the
// same x (a legend) share that size, and a text elsewhere that fits keeps the graph's.
TEST_F(Graph, TextsTooLongForTheAreaShrinkByColumn) {
    blackMap();
    const int kWhite = 0xFFFFFF;
    plotText(panel, kMap, 60, 80, "HH", kWhite, TRANSPARENT);
    plotText(panel, kMap, 60, 50, std::string(20, 'H'), kWhite, TRANSPARENT);
    plotText(panel, kMap, 5, 20, "HH", kWhite, TRANSPARENT);
    const QImage image = render(kMap);
    const detail::Transform t = widget(kMap).transform();
    struct Extent {
        int rows = 0, right = -1;
    };
    // The rows and the last column with text in them, in a band around a text's height.
    auto extent = [&](double x, double y) {
        Extent e;
        const int centre = int(std::lround(t.py(y)));
        for (int row = centre - 15; row <= centre + 15; ++row) {
            bool any = false;
            for (int col = int(std::lround(t.px(x))); col < t.left + t.width; ++col)
                if ((image.pixel(col, row) & 0xFFFFFF) != 0) any = true, e.right = std::max(e.right, col);
            e.rows += any;
        }
        return e;
    };
    const Extent shortOne = extent(60, 80), longOne = extent(60, 50), alone = extent(5, 20);
    EXPECT_LT(longOne.right, t.left + t.width - 1) << "ends inside the area";
    EXPECT_GT(longOne.right, t.px(90)) << "drawn whole, not shortened";
    EXPECT_EQ(shortOne.rows, longOne.rows) << "one size in a column";
    EXPECT_LT(longOne.rows, alone.rows) << "smaller than a text that fits";
}

TEST_F(Graph, PaintsHistogramBarsAndScatter) {
    setRange(kFree, Axis::X, 0, 100);
    setRange(kFree, Axis::LeftY, 0, 100);
    const double barX[] = {30, 60}, barY[] = {20, 40};
    plotXY(panel, kFree, barX, barY, 2, PlotStyle::HorizontalBars, LineStyle::Solid, kBlue);
    const double dotX[] = {20, 80, 80.01}, dotY[] = {80, 70, 70};
    plotXY(panel, kFree, dotX, dotY, 3, PlotStyle::Asterisks, LineStyle::Solid, kGreen);
    const detail::Transform t = widget(kFree).transform();
    const QImage image = render(kFree);
    auto at = [&](double x, double y) {
        return static_cast<int>(image.pixel(std::lround(t.px(x)), std::lround(t.py(y))) & 0xFFFFFF);
    };
    EXPECT_EQ(at(15, 20), kBlue);  // a bar from x = 0
    EXPECT_EQ(at(50, 40), kBlue);
    EXPECT_NE(at(45, 20), kBlue);  // the first bar ends at its x
    EXPECT_NE(at(45, 30), kBlue);  // bars stay apart
    EXPECT_EQ(at(80, 70), kGreen);
    EXPECT_EQ(at(20, 80), kGreen);
    EXPECT_NE(at(50, 75), kGreen);  // scatter points are not joined
}

TEST_F(Graph, UserDragsTheMainCursor) {
    setRange(kFree, Axis::X, 0, 100);
    setRange(kFree, Axis::LeftY, 0, 100);
    auto& g = widget(kFree);
    const detail::Transform t = g.transform();
    auto pixel = [&](double x, double y) { return QPoint(std::lround(t.px(x)), std::lround(t.py(y))); };
    double x = 0, y = 0;

    // Cursor 1 hidden: cursor 2 is the main one; it lands where the user clicks, free in X and Y.
    setCursorAttr(panel, kFree, 1, CursorAttr::Colour, TRANSPARENT);
    setGraphCursor(panel, kFree, 1, 50, 50);
    setGraphCursor(panel, kFree, 2, 10, 10);
    QTest::mousePress(&g, Qt::LeftButton, {}, pixel(30, 70));
    QTest::mouseMove(&g, pixel(40, 60));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, pixel(40, 60));
    EXPECT_EQ(events,
              (std::vector<Event>{
                  {kFree, EVENT_VAL_CHANGED, 2}, {kFree, EVENT_VAL_CHANGED, 2}, {kFree, EVENT_COMMIT, 2}}));
    getGraphCursor(panel, kFree, 2, x, y);
    EXPECT_NEAR(x, 40, 0.5);
    EXPECT_NEAR(y, 60, 0.5);
    getGraphCursor(panel, kFree, 1, x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(50.0, 50.0));  // the hidden cursor keeps its place

    // A disabled cursor is not moved either; with none left, a click does nothing.
    events.clear();
    setCursorAttr(panel, kFree, 2, CursorAttr::Enabled, 0);
    QTest::mouseClick(&g, Qt::LeftButton, {}, pixel(80, 20));
    EXPECT_TRUE(events.empty());
    setCursorAttr(panel, kFree, 2, CursorAttr::Enabled, 1);
    setCtrlAttr(panel, kFree, CtrlAttr::Dimmed, 1);  // a dimmed graph takes no clicks
    QTest::mouseClick(&g, Qt::LeftButton, {}, pixel(80, 20));
    EXPECT_TRUE(events.empty());
    getGraphCursor(panel, kFree, 2, x, y);
    EXPECT_NEAR(x, 40, 0.5);
    setCtrlAttr(panel, kFree, CtrlAttr::Dimmed, 0);
    setCursorAttr(panel, kFree, 2, CursorAttr::Enabled, 0);
    QTest::mouseDClick(&g, Qt::RightButton, {}, pixel(80, 20));
    QTest::mouseDClick(&g, Qt::LeftButton, {}, pixel(80, 20));
    EXPECT_NE(std::find(events.begin(), events.end(), Event{kFree, EVENT_RIGHT_DOUBLE_CLICK, 0}),
              events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), Event{kFree, EVENT_LEFT_DOUBLE_CLICK, 0}),
              events.end());
    EXPECT_EQ(g.contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST_F(Graph, UserDropsAMapCursorOnTheTrack) {
    setRange(kMap, Axis::X, 0, 100);
    setRange(kMap, Axis::LeftY, 0, 100);
    const int track = line(kMap, {10, 50, 90}, {10, 90, 10}, TRANSPARENT);
    auto& g = widget(kMap);
    const detail::Transform t = g.transform();
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(std::lround(t.px(55)), std::lround(t.py(80))));
    EXPECT_EQ(events, (std::vector<Event>{{kMap, EVENT_VAL_CHANGED, 1}, {kMap, EVENT_COMMIT, 1}}));
    int plot = 0, index = 0;
    getGraphCursorIndex(panel, kMap, 1, plot, index);
    EXPECT_EQ(std::pair(plot, index), std::pair(track, 1));
}

}  // namespace

// Solid ovals are kept as compact records in batches; each must still behave as a plot of its own.
TEST_F(Graph, DotsKeepTheirHandlesOrderAndSnap) {
    blackMap();
    auto& g = widget(kMap);
    const int track = line(kMap, {10, 90}, {10, 10}, TRANSPARENT);
    std::vector<int> dots;
    for (int i = 0; i < 5; ++i) dots.push_back(plotOval(panel, kMap, 18 + 10 * i, 48, 22 + 10 * i, 52, kBlue, kBlue));
    EXPECT_EQ(g.model().plots().size(), 2u);  // the track and one batch
    EXPECT_EQ(g.model().dotCount(), 5);
    EXPECT_EQ(at(40, 50), kBlue);
    // The cursor snaps to the track, never to a dot.
    setGraphCursor(panel, kMap, 1, 31, 49);
    int plot = 0, index = 0;
    getGraphCursorIndex(panel, kMap, 1, plot, index);
    EXPECT_EQ(plot, track);

    // A line added after the dots is painted over them; a dot after the line comes after it again.
    line(kMap, {0, 100}, {50, 50}, kRed);
    EXPECT_EQ(at(40, 50), kRed);
    const int over = plotOval(panel, kMap, 38, 48, 42, 52, kGreen, kGreen);
    EXPECT_EQ(at(40, 50), kGreen);
    EXPECT_EQ(g.model().plots().size(), 4u);

    // One dot deleted: only that one goes, its handle is stale afterwards, its colour can no longer be set.
    ASSERT_EQ(deleteGraphPlot(panel, kMap, over), STATUS_OK);
    EXPECT_LT(deleteGraphPlot(panel, kMap, over), 0);
    EXPECT_EQ(at(40, 50), kRed);
    EXPECT_EQ(deleteGraphPlot(panel, kMap, dots[0]), STATUS_OK);
    EXPECT_EQ(at(20, 51), 0x000000);
    EXPECT_EQ(at(30, 51), kBlue);
    EXPECT_EQ(setPlotColour(panel, kMap, dots[1], kGreen), STATUS_OK);
    EXPECT_EQ(at(30, 51), kGreen);
    EXPECT_LT(setPlotColour(panel, kMap, dots[0], kGreen), 0);
    EXPECT_EQ(g.model().dotCount(), 4);

    // The auto range follows the dots still there.
    setAxisScalingMode(panel, kMap, Axis::X, ScaleMode::Auto, 0, 0);
    for (int h : {dots[2], dots[3], dots[4]}) deleteGraphPlot(panel, kMap, h);
    double lo = 0, hi = 0;
    ScaleMode mode{};
    getAxisScalingMode(panel, kMap, Axis::X, mode, lo, hi);
    EXPECT_EQ(std::pair(lo, hi), std::pair(0.0, 100.0));  // the red line's span
    setRange(kMap, Axis::X, 0, 100);

    // All at once: dots and plots together.
    ASSERT_EQ(deleteGraphPlot(panel, kMap, -1), STATUS_OK);
    EXPECT_EQ(g.model().dotCount(), 0);
    EXPECT_TRUE(g.model().plots().empty());
    EXPECT_LT(deleteGraphPlot(panel, kMap, dots[1]), 0);
    EXPECT_EQ(at(30, 51), 0x000000);
}

// A map's dots span many storage blocks and are drawn again and again: handles, colours and deletions
// must reach the right dot in any block, and a redraw after deleting all must show none of the old ones.
TEST_F(Graph, ThousandsOfDotsKeepTheirHandlesAcrossRedraws) {
    blackMap();
    auto& g = widget(kMap);
    // 5000 tiny dots along y = 10, then three large ones far apart: the last lands in the third block.
    std::vector<int> handles;
    for (int i = 0; i < 5000; ++i) handles.push_back(plotOval(panel, kMap, i / 50.0, 9.9, i / 50.0 + 0.01, 10.1, kBlue, kBlue));
    const int second = plotOval(panel, kMap, 46, 46, 54, 54, kBlue, kBlue);
    const int third = plotOval(panel, kMap, 16, 76, 24, 84, kBlue, kBlue);
    EXPECT_EQ(g.model().dotCount(), 5002);
    EXPECT_EQ(setPlotColour(panel, kMap, second, kGreen), STATUS_OK);
    EXPECT_EQ(deleteGraphPlot(panel, kMap, handles[3000]), STATUS_OK);
    EXPECT_LT(setPlotColour(panel, kMap, handles[3000], kRed), 0);
    EXPECT_EQ(at(50, 50), kGreen);
    EXPECT_EQ(at(20, 80), kBlue);
    EXPECT_EQ(g.model().dotCount(), 5001);

    ASSERT_EQ(deleteGraphPlot(panel, kMap, -1), STATUS_OK);
    const int again = plotOval(panel, kMap, 76, 46, 84, 54, kRed, kRed);
    EXPECT_EQ(g.model().dotCount(), 1);
    EXPECT_LT(setPlotColour(panel, kMap, third, kGreen), 0);
    EXPECT_EQ(at(50, 50), 0x000000);
    EXPECT_EQ(at(20, 80), 0x000000);
    EXPECT_EQ(at(80, 50), kRed);
    EXPECT_EQ(deleteGraphPlot(panel, kMap, again), STATUS_OK);
    EXPECT_EQ(at(80, 50), 0x000000);
}

// Upright lines and framed boxes are written into the layer without the painter: on every pixel, clipped
// or not, at any fraction of a pixel, they must look as the painter's thin pen and fill draw them.
TEST_F(Graph, UprightLinesAndFramedBoxesCoverThePaintersPixels) {
    blackMap();
    struct Shape {
        bool box;
        double x1, y1, x2, y2;
    };
    const Shape shapes[] = {
        {false, 40.3, 5.2, 40.3, 95.7},    {false, 12.5, 99.0, 12.5, 50.5},  {false, 77.77, -20, 77.77, 120},
        {true, 10.2, 20.6, 60.9, 25.1},    {true, 33.5, 10.5, 34.5, 80.5},   {true, -10, -5, 20.4, 12.3},
        {true, 90.1, 88.8, 130, 140},      {true, 5.06, 50.5, 95.94, 57.45},
    };
    auto& g = widget(kMap);
    for (int n : {1, 2}) setCursorAttr(panel, kMap, n, CursorAttr::Colour, TRANSPARENT);
    for (const Shape& s : shapes) {
        deleteGraphPlot(panel, kMap, -1);
        const QImage empty = render(kMap);
        const int h = s.box ? plotRectangle(panel, kMap, s.x1, s.y1, s.x2, s.y2, kRed, kGreen)
                            : plotLine(panel, kMap, s.x1, s.y1, s.x2, s.y2, kBlue);
        ASSERT_GT(h, 0);
        const detail::Transform t = g.transform();
        QImage expected = empty;
        {
            QPainter p(&expected);
            p.setClipRect(t.left, t.top, t.width, t.height);
            const QPointF a(t.px(s.x1), t.py(s.y1)), b(t.px(s.x2), t.py(s.y2));
            p.setPen(QPen(QColor(s.box ? kRed : kBlue), 0));
            p.setBrush(QColor(kGreen));
            if (s.box)
                p.drawRect(QRectF(a, b).normalized());
            else
                p.drawLine(a, b);
        }
        const QImage got = render(kMap);
        EXPECT_TRUE(got == expected) << (s.box ? "box " : "line ") << s.x1 << " " << s.y1;
    }
}

// A road of dots handed over in one call is the same as the dots added one by one: in order, each with
// its own handle, the one with a colour no graph takes left out.
TEST_F(Graph, SolidOvalsInOneCallAreTheOvalsOneByOne) {
    blackMap();
    auto& g = widget(kMap);
    const SolidOval ovals[] = {{18, 48, 22, 52, kBlue}, {28, 48, 32, 52, -5}, {38, 48, 42, 52, kGreen},
                               {39, 49, 41, 51, TRANSPARENT}};
    const int last = plotSolidOvals(panel, kMap, ovals, 4);
    ASSERT_GT(last, 0);
    EXPECT_EQ(g.model().dotCount(), 3);
    EXPECT_EQ(g.model().plots().size(), 1u);  // one batch
    EXPECT_EQ(at(20, 50), kBlue);
    EXPECT_EQ(at(30, 50), 0x000000);
    EXPECT_EQ(at(40, 50), kGreen);  // the transparent one on top shows nothing
    EXPECT_EQ(deleteGraphPlot(panel, kMap, last), STATUS_OK);
    EXPECT_EQ(deleteGraphPlot(panel, kMap, last - 1), STATUS_OK);
    EXPECT_EQ(at(40, 50), 0x000000);
    EXPECT_EQ(plotSolidOvals(panel, kMap, ovals + 1, 1), 0);
    EXPECT_EQ(plotSolidOvals(panel + 1000, kMap, ovals, 4), 0);
}

// A marker is as wide on the screen over a range of a few metres as over one of kilometres: framed in its
// frame colour, filled in its own, centred on its point. A size or colour it cannot take is refused.
TEST_F(Graph, MarkersKeepTheirPixelSizeOverAnyRange) {
    blackMap();
    for (double span : {100.0, 6000.0, 1e-3}) {
        SCOPED_TRACE(span);
        deleteGraphPlot(panel, kMap, -1);
        setRange(kMap, Axis::X, 0, span);
        setRange(kMap, Axis::LeftY, 0, span);
        ASSERT_GT(plotMarker(panel, kMap, span / 2, span / 2, 10, 0x000000, kBlue), 0);
        const detail::Transform t = widget(kMap).transform();
        const QImage image = render(kMap);
        const int cx = static_cast<int>(std::lround(t.px(span / 2))), cy = static_cast<int>(std::lround(t.py(span / 2)));
        int left = cx, right = cx, top = cy, bottom = cy;  // the fill's extent through the centre
        auto blue = [&](int x, int y) { return static_cast<int>(image.pixel(x, y) & 0xFFFFFF) == kBlue; };
        while (blue(left - 1, cy)) --left;
        while (blue(right + 1, cy)) ++right;
        while (blue(cx, top - 1)) --top;
        while (blue(cx, bottom + 1)) ++bottom;
        EXPECT_GE(right - left + 1, 8);
        EXPECT_LE(right - left + 1, 10);
        EXPECT_GE(bottom - top + 1, 8);
        EXPECT_LE(bottom - top + 1, 10);
        EXPECT_NEAR((left + right) / 2.0, cx, 1.0);
        EXPECT_NEAR((top + bottom) / 2.0, cy, 1.0);
        EXPECT_EQ(static_cast<int>(image.pixel(left - 1, cy) & 0xFFFFFF), 0x000000) << "its frame";
        EXPECT_EQ(static_cast<int>(image.pixel(left - 3, cy) & 0xFFFFFF), 0x000000) << "the plot area";
    }
    blackMap();
    setGraphAttr(panel, kMap, GraphAttr::PlotBgColour, 0xFFFFFF);
    plotMarker(panel, kMap, 50, 50, 12, kRed, kGreen);
    EXPECT_EQ(at(50, 50), kGreen);
    EXPECT_EQ(at(40, 50), 0xFFFFFF);
    for (auto [pixels, frame] : {std::pair{0, kRed}, {-4, kRed}, {5000, kRed}, {10, -5}})
        EXPECT_EQ(plotMarker(panel, kMap, 50, 50, pixels, frame, kGreen), 0) << pixels << " " << frame;
}

// Captions that keep clear of the plots: where their offsets put them when that place is free; else whole
// inside the plot area, off the markers and off the track (a fat line that turns under one of them, a
// marker at the turn), apart from each other and tied to their points by lines that cross no marker.
TEST_F(Graph, CaptionsThatKeepClearLeaveTheMarkersAndTheTrackInSight) {
    blackMap();
    const std::vector<double> x = {5, 50, 50, 95}, y = {50, 50, 95, 95};
    plotXY(panel, kMap, x.data(), y.data(), 4, PlotStyle::FatLine, LineStyle::Solid, kRed);
    plotMarker(panel, kMap, 50, 50, 10, 0x000000, kBlue);
    struct Caption {
        double x, y;
        const char* text;
        int xOffset, yOffset;
    } captions[] = {
        {50, 50, "S1", 0, -3},           // on the marker at the turn
        {50, 52, "S2", 3, 0},            // just past it, where the track runs up
        {99, 95, "Split n. 3", 10, 10},  // at the right edge, asking to go further right
        {5, 50, "S4", -30, -30},         // at the left edge, asking for the left
        {20, 20, "S5", 10, 10},          // in the open: its own place is free
    };
    auto& g = widget(kMap);
    for (const Caption& c : captions) {
        const int id = addGraphAnnotation(panel, kMap, c.x, c.y, c.text, c.xOffset, c.yOffset);
        setAnnotationAttr(panel, kMap, id, AnnotationAttr::CaptionColour, 0xFFFFFF);
        setAnnotationAttr(panel, kMap, id, AnnotationAttr::LeaderColour, 0xFFFFFF);
    }
    const std::vector<QRectF> asked = g.captionBoxes();
    for (int id = 1; id <= 5; ++id) setAnnotationAttr(panel, kMap, id, AnnotationAttr::KeepClear, 1);
    const std::vector<QRectF> boxes = g.captionBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    const detail::Transform t = g.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(captions[i].text);
        EXPECT_TRUE(area.contains(boxes[i]));
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << captions[j].text;
    }
    EXPECT_EQ(boxes[4], asked[4]) << "a free place is kept";
    EXPECT_NE(boxes[2], asked[2]);

    // Every pixel of the marker shows as it does with no caption, and no caption lies on the track.
    auto count = [&](const QImage& image, int colour, QRect within) {
        int n = 0;
        within = within.intersected(image.rect());
        for (int py = within.top(); py <= within.bottom(); ++py)
            for (int px = within.left(); px <= within.right(); ++px)
                n += static_cast<int>(image.pixel(px, py) & 0xFFFFFF) == colour;
        return n;
    };
    const QImage shown = render(kMap);
    for (int id = 1; id <= 5; ++id) setAnnotationAttr(panel, kMap, id, AnnotationAttr::Visible, 0);
    const QImage bare = render(kMap);
    EXPECT_EQ(count(shown, kBlue, shown.rect()), count(bare, kBlue, bare.rect()));
    EXPECT_GT(count(bare, kBlue, bare.rect()), 50);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(count(bare, kRed, boxes[i].toAlignedRect()), 0) << captions[i].text;
        int light = 0;  // the text's pixels, softened at their edges
        const QRect box = boxes[i].toAlignedRect();
        for (int py = box.top(); py <= box.bottom(); ++py)
            for (int px = box.left(); px <= box.right(); ++px) light += qGray(shown.pixel(px, py)) > 128;
        EXPECT_GT(light, 10) << captions[i].text << " is painted";
    }

    // Crowded marks: captions of short stretches a few pixels apart, between dots along the track and about
    // the turn, all asking to stand above their points. Each still stands off the dots and the others and
    // names its own mark, its line through no other caption nor across another line.
    deleteGraphAnnotation(panel, kMap, -1);
    for (auto [dx, dy] : {std::pair{30.0, 50.0}, {42.0, 50.0}, {50.0, 64.0}})
        plotMarker(panel, kMap, dx, dy, 10, 0x000000, kGreen);
    const Caption crowded[] = {{36, 50, "S1", 0, -3},
                               {39, 50, "S2", 0, -3},
                               {46, 50, "S3", 0, -3},
                               {50, 56, "S4", 0, -3},
                               {50, 72, "S5", 0, -3}};
    for (const Caption& c : crowded) {
        const int id = addGraphAnnotation(panel, kMap, c.x, c.y, c.text, c.xOffset, c.yOffset);
        setAnnotationAttr(panel, kMap, id, AnnotationAttr::KeepClear, 1);
    }
    ASSERT_EQ(g.captionBoxes().size(), 5u);
    testsupport::expectCaptionsNameTheirMarks(g);
}

// The markers change while the track and the captions stay (a lap step's event dots): a caption keeps its
// place while that place still keeps every rule, even where its first place has come free again, and only
// a caption that a new marker covers moves, off it, every caption still naming its own mark.
TEST_F(Graph, CaptionsThatKeepClearStayPutWhileOnlyTheMarkersChange) {
    blackMap();
    const std::vector<double> x = {5, 95}, y = {50, 50};
    plotXY(panel, kMap, x.data(), y.data(), 2, PlotStyle::FatLine, LineStyle::Solid, kRed);
    for (const auto& [at, text] : {std::pair{20.0, "S1"}, {60.0, "S2"}, {80.0, "S3"}}) {
        const int id = addGraphAnnotation(panel, kMap, at, 50, text, 0, -3);
        setAnnotationAttr(panel, kMap, id, AnnotationAttr::KeepClear, 1);
    }
    auto& g = widget(kMap);
    const detail::Transform t = g.transform();
    // A dot put where a caption stands.
    const auto dotOver = [&](const QRectF& box) {
        return plotMarker(panel, kMap, t.dataX(box.center().x()), t.dataY(box.center().y()), 10, 0x000000,
                          kGreen);
    };
    const std::vector<QRectF> first = g.captionBoxes();
    ASSERT_EQ(first.size(), 3u);

    const int dot = dotOver(first[0]);
    const std::vector<QRectF> second = g.captionBoxes();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_NE(second[0], first[0]) << "S1 stays under the dot";
    EXPECT_EQ(second[1], first[1]);
    EXPECT_EQ(second[2], first[2]);
    testsupport::expectCaptionsNameTheirMarks(g);

    ASSERT_EQ(deleteGraphPlot(panel, kMap, dot), STATUS_OK);
    dotOver(second[1]);
    const std::vector<QRectF> third = g.captionBoxes();
    ASSERT_EQ(third.size(), 3u);
    EXPECT_EQ(third[0], second[0]) << "S1 moved back although its place keeps every rule";
    EXPECT_NE(third[1], second[1]) << "S2 stays under the dot";
    EXPECT_EQ(third[2], second[2]);
    testsupport::expectCaptionsNameTheirMarks(g);
}

// A caption that keeps inside the plot area stays at its offsets where it fits and goes to the mirrored side
// near an edge: up and left of the point in the open, below it near the top, right of it near the left edge.
TEST_F(Graph, CaptionsThatKeepInsideStayWholeNearEveryEdge) {
    blackMap();
    auto& g = widget(kMap);
    const int id = addGraphAnnotation(panel, kMap, 50, 50, "255.0 kph", -30, -30);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::KeepInside, 1);
    const detail::Transform t = g.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    struct Case {
        double x, y;
        bool left, above;  // where the caption lies from its point
    } cases[] = {{50, 50, true, true}, {50, 99, true, false}, {1, 50, false, true}, {1, 99, false, false},
                 {99, 1, true, true}, {50, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        setAnnotationPosition(panel, kMap, id, c.x, c.y);
        const std::vector<QRectF> boxes = g.captionBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(area.contains(boxes[0]));
        const QPointF at(t.px(c.x), t.py(c.y));
        EXPECT_EQ(boxes[0].right() <= at.x(), c.left);
        EXPECT_EQ(boxes[0].bottom() <= at.y(), c.above);
    }
    // Near the top, with another caption where the mirrored side would put it: the side that fits and is
    // clear of it, below and right.
    setAnnotationPosition(panel, kMap, id, 50, 99);
    const QRectF below = g.captionBoxes()[0];
    deleteGraphAnnotation(panel, kMap, id);
    const QPointF at(t.px(50), t.py(99));
    addGraphAnnotation(panel, kMap, t.dataX(below.center().x()), t.dataY(below.center().y()), "S1", 0, 0);
    const int moved = addGraphAnnotation(panel, kMap, 50, 99, "255.0 kph", -30, -30);
    setAnnotationAttr(panel, kMap, moved, AnnotationAttr::KeepInside, 1);
    const std::vector<QRectF> boxes = g.captionBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(area.contains(boxes[1]));
    EXPECT_FALSE(boxes[1].intersects(boxes[0]));
    EXPECT_GE(boxes[1].left(), at.x());
    EXPECT_GE(boxes[1].top(), at.y());
}

// Where its offsets and all three mirrored sides cover a caption placed before it, and a marker stands
// beside its point, the caption goes to the nearest place around the point that lies whole inside and covers
// neither, its line through no caption.
TEST_F(Graph, ACaptionThatKeepsInsideFindsTheNearestClearPlace) {
    blackMap();
    auto& g = widget(kMap);
    const detail::Transform t = g.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    const QPointF at(t.px(50), t.py(50));
    const int id = addGraphAnnotation(panel, kMap, 50, 50, "255.0 kph", -30, -30);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::KeepInside, 1);
    const QRectF alone = g.captionBoxes().at(0);
    deleteGraphAnnotation(panel, kMap, id);
    // Captions of the same size on the four sides, and a marker just right of the point.
    const double w = alone.width(), h = alone.height();
    std::vector<QRectF> sides;
    for (double left : {at.x() - 30 - w, at.x() + 30})
        for (double top : {at.y() - 30 - h, at.y() + 30}) {
            sides.emplace_back(left, top, w, h);
            addGraphAnnotation(panel, kMap, t.dataX(sides.back().center().x()),
                               t.dataY(sides.back().center().y()), "255.0 kph", 0, 0);
        }
    plotMarker(panel, kMap, t.dataX(at.x() + 12), 50, 10, 0x000000, kBlue);
    const int moved = addGraphAnnotation(panel, kMap, 50, 50, "255.0 kph", -30, -30);
    setAnnotationAttr(panel, kMap, moved, AnnotationAttr::KeepInside, 1);
    const std::vector<QRectF> boxes = g.captionBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    for (int k = 0; k < 4; ++k) ASSERT_EQ(boxes[k], sides[k]) << "the captions placed before stay";
    const QRectF box = boxes[4];
    EXPECT_TRUE(area.contains(box));
    for (const QRectF& side : sides) EXPECT_FALSE(box.intersects(side));
    QRectF marker(0, 0, 11, 11);
    marker.moveCenter(QPointF(at.x() + 12, at.y()));
    EXPECT_FALSE(box.intersects(marker));
    EXPECT_FALSE(box.contains(at)) << "the point's glyph stays in sight";
    const QLineF leader = g.captionLeaders().at(4);
    ASSERT_FALSE(leader.isNull());
    for (const QRectF& side : sides)
        for (double f = 0; f <= 1; f += 0.01)
            EXPECT_FALSE(side.contains(leader.pointAt(f))) << "its line through a caption";
    // Nearer its point than the four sides are.
    const QPointF nearest(std::clamp(at.x(), box.left(), box.right()),
                          std::clamp(at.y(), box.top(), box.bottom()));
    EXPECT_LT(QLineF(at, nearest).length(), 30 * std::sqrt(2.0));
}

// A caption that keeps whole stays at its offsets where it fits; near an edge it moves inward the least,
// keeping its place along that edge, so it stays on its side of the point; pushed onto its point it moves
// off it the least; and a second caption keeps off the first and off the point, still on its own side.
TEST_F(Graph, CaptionsThatKeepWholeMoveInwardTheLeastOnTheirSide) {
    blackMap();
    auto& g = widget(kMap);
    const detail::Transform t = g.transform();
    const QRectF area(t.left, t.top, t.width, t.height);
    const int id = addGraphAnnotation(panel, kMap, 50, 50, "Speed= 255", -30, -30);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::CaptionFontSize, 14);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::GlyphStyle, 1);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::KeepWhole, 1);
    const double w = g.captionBoxes().at(0).width(), h = g.captionBoxes().at(0).height();
    enum class Edge { None, Left, Right, Top };
    struct Case {
        double x, y;
        int xOffset, yOffset;
        Edge edge;  // the edge it is pushed to
    } cases[] = {{50, 50, -30, -30, Edge::None}, {50, 50, 30, 30, Edge::None},  {1, 50, -30, -30, Edge::Left},
                 {99, 50, 30, -30, Edge::Right}, {50, 99, -30, -30, Edge::Top}, {50, 99, 30, -30, Edge::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.x << ", " << c.y << " offsets " << c.xOffset << ", " << c.yOffset);
        setAnnotationPosition(panel, kMap, id, c.x, c.y);
        setAnnotationAttr(panel, kMap, id, AnnotationAttr::XOffset, c.xOffset);
        setAnnotationAttr(panel, kMap, id, AnnotationAttr::YOffset, c.yOffset);
        const QPointF at(t.px(c.x), t.py(c.y));
        QRectF expected(c.xOffset < 0 ? at.x() - 30 - w : at.x() + 30,
                        c.yOffset < 0 ? at.y() - 30 - h : at.y() + 30, w, h);
        if (c.edge == Edge::Left) expected.moveLeft(area.left());
        if (c.edge == Edge::Right) expected.moveRight(area.right());
        if (c.edge == Edge::Top) expected.moveTop(area.top());
        const std::vector<QRectF> boxes = g.captionBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], expected);
        EXPECT_TRUE(area.contains(boxes[0]));
    }

    // In the top left corner the box pushed inside would cover its point: it goes just right of it or just
    // below it, whichever is the smaller move from the corner, whole inside.
    setAnnotationPosition(panel, kMap, id, 1, 99);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::XOffset, -30);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::YOffset, -30);
    const QPointF corner(t.px(1), t.py(99));
    const QRectF box = g.captionBoxes().at(0);
    EXPECT_TRUE(area.contains(box));
    EXPECT_FALSE(box.intersects(QRectF(corner - QPointF(4, 4), QSizeF(8, 8)))) << "over its point";
    const QRectF below(area.left(), corner.y() + 4, w, h), beside(corner.x() + 4, area.top(), w, h);
    const double byBelow = below.top() - area.top(), byBeside = beside.left() - area.left();
    if (byBelow != byBeside) {
        EXPECT_EQ(box, byBelow < byBeside ? below : beside);
    } else {
        EXPECT_TRUE(box == below || box == beside) << box.left() << ", " << box.top();
    }

    // Two captions of one point by the left edge, on either side of it across: the first kept off the point,
    // the second off the first and the point, right of its point, each whole inside.
    setAnnotationPosition(panel, kMap, id, 1, 50);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::XOffset, -30);
    setAnnotationAttr(panel, kMap, id, AnnotationAttr::YOffset, 0);
    const int second = addGraphAnnotation(panel, kMap, 1, 50, "Rpm  = 11500", 30, 0);
    setAnnotationAttr(panel, kMap, second, AnnotationAttr::CaptionFontSize, 14);
    setAnnotationAttr(panel, kMap, second, AnnotationAttr::KeepWhole, 1);
    const QPointF at(t.px(1), t.py(50));
    const QRectF glyph(at - QPointF(4, 4), QSizeF(8, 8));
    const std::vector<QRectF> boxes = g.captionBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const QRectF& b : boxes) {
        EXPECT_TRUE(area.contains(b));
        EXPECT_FALSE(b.intersects(glyph));
    }
    EXPECT_FALSE(boxes[0].intersects(boxes[1]));
    EXPECT_GE(boxes[1].left(), at.x() + 30);
}

// A caption whose point lies outside the graph's shown ranges is not drawn, whether it keeps clear of the
// plots or keeps inside the area: neither pushed into a corner nor tied by a line to a point off the area,
// nor its glyph. One whose point lies on an edge of the ranges is.
TEST_F(Graph, CaptionsOfPointsOutsideTheRangesAreNotDrawn) {
    blackMap();
    auto& g = widget(kMap);
    constexpr int kCaption = 0x00FFFF;
    struct Case {
        double x, y;
        bool shown;
    } cases[] = {{-5, 50, false}, {50, 130, false}, {105, -2, false}, {-1e9, -1e9, false},
                 {0, 50, true},   {100, 100, true}, {0, 0, true},     {50, 50, true}};
    const auto painted = [&] {
        const QImage image = render(kMap);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int c = static_cast<int>(image.pixel(x, y) & 0xFFFFFF);
                n += c == kCaption || c == kGreen;
            }
        return n;
    };
    for (AnnotationAttr keep : {AnnotationAttr::KeepClear, AnnotationAttr::KeepInside})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (keep == AnnotationAttr::KeepClear ? "keep clear " : "keep inside ") << c.x
                         << ", " << c.y);
            deleteGraphAnnotation(panel, kMap, -1);
            const int id = addGraphAnnotation(panel, kMap, c.x, c.y, "S1", -30, -30);
            setAnnotationAttr(panel, kMap, id, AnnotationAttr::CaptionColour, kCaption);
            setAnnotationAttr(panel, kMap, id, AnnotationAttr::LeaderColour, kCaption);
            setAnnotationAttr(panel, kMap, id, AnnotationAttr::GlyphStyle, 1);
            setAnnotationAttr(panel, kMap, id, AnnotationAttr::GlyphColour, kGreen);
            setAnnotationAttr(panel, kMap, id, keep, 1);
            EXPECT_EQ(g.captionBoxes().size(), c.shown ? 1u : 0u);
            EXPECT_EQ(g.captionLeaders().size(), c.shown ? 1u : 0u);
            if (c.shown)
                EXPECT_GT(painted(), 10);
            else
                EXPECT_EQ(painted(), 0);
        }
}

// Small dots are copied from rows worked out once per size: each must cover exactly the pixels the direct
// fill gives for its centre on the nearest quarter pixel, at any scale, and never write outside the clip.
TEST(EllipseStamps, CoverTheSamePixelsAsTheDirectFill) {
    struct Case {
        double cx, cy, w, h, scale;
    };
    const Case cases[] = {
        {20.0, 20.0, 6.0, 6.0, 1.0},      // on a pixel corner
        {20.25, 19.75, 4.5, 4.5, 1.0},    // quarter positions
        {20.4, 20.1, 13.1, 13.1, 1.0},    // off the quarter grid: the nearest point on it
        {31.6, 8.3, 9.0, 3.0, 1.0},       // wider than high
        {15.3, 12.8, 0.4, 0.4, 1.0},      // under a pixel: still one pixel
        {10.1, 10.6, 5.0, 5.0, 2.0},      // a screen of two device pixels per pixel
        {1.2, 38.9, 12.0, 12.0, 1.0},     // cut by the clip's left and bottom edges
        {-1.1, -0.6, 8.0, 8.0, 1.0},      // centre left of and above the image
    };
    const QRect clip(0, 0, 40, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cx << ", " << c.cy << " size " << c.w << " x " << c.h << " scale " << c.scale);
        QImage stamped(static_cast<int>(48 * c.scale), static_cast<int>(48 * c.scale), QImage::Format_RGB32);
        stamped.fill(0);
        QImage direct = stamped;
        detail::EllipseStamps stamps;
        detail::PixelPen pen(stamped, clip, c.scale, 0xFFFFFF, 1);
        for (int twice = 0; twice < 2; ++twice)  // made, then taken from the cache
            stamps.fill(pen, c.cx - c.w / 2, c.cy - c.h / 2, c.w, c.h);
        const double qx = std::round(c.cx * c.scale * 4) / (4 * c.scale);
        const double qy = std::round(c.cy * c.scale * 4) / (4 * c.scale);
        detail::PixelPen(direct, clip, c.scale, 0xFFFFFF, 1).fillEllipse(qx - c.w / 2, qy - c.h / 2, c.w, c.h);
        EXPECT_EQ(stamped, direct);
        const int inside = static_cast<int>(40 * c.scale);
        int outside = 0;
        for (int y = 0; y < stamped.height(); ++y)
            for (int x = 0; x < stamped.width(); ++x) outside += (x >= inside || y >= inside) && stamped.pixel(x, y) != 0xFF000000u;
        EXPECT_EQ(outside, 0);
    }
}

// A graph's look-up is remembered between plots; once its panel is discarded the handle must be dead.
TEST_F(Graph, AGraphOfADiscardedPanelTakesNoMorePlots) {
    EXPECT_GT(plotOval(panel, kMap, 0, 0, 1, 1, kBlue, kBlue), 0);
    ASSERT_EQ(discardPanel(panel), STATUS_OK);
    EXPECT_EQ(plotOval(panel, kMap, 0, 0, 1, 1, kBlue, kBlue), 0);
    EXPECT_EQ(deleteGraphPlot(panel, kMap, -1), ERR_INVALID_HANDLE);
    panel = loadPanel(0, kPanelId);
    EXPECT_GT(plotOval(panel, kMap, 0, 0, 1, 1, kBlue, kBlue), 0);
}

// A text given a room (a label that names a stretch of the X axis) shows whole inside the room and the plot
// area at the graph's current ranges, in its own font, or not at all: never cut by the area's edge, never
// narrowed to fit, never spilling into the next stretch. Up and down it moves into its room where it can.
TEST_F(Graph, ATextGivenARoomShowsWholeInsideItOrNotAtAll) {
    blackMap();
    const int kWhite = 0xFFFFFF;
    struct Label {
        const char* text;
        double x, y, room1, room2, low, high;
    };
    const Label labels[] = {
        {"123", 10, 80, 5, 40, 70, 90},    // wide room
        {"456", 45, 60, 44, 49, 50, 70},   // a room of 17 pixels for a text of some 20
        {"789", 95, 40, 100, 90, 30, 50},  // room given in either order; the text runs past the area's right edge
        {"12", 60, 20, 55, 75, 10, 30},    // fits until the range moves
        {"8", 20, 41, 15, 25, 40, 60},     // its lower half below the room: it rises into it
        {"9", 30, 5, 25, 35, 4, 6},        // a room lower than the text
    };
    std::vector<int> handles;
    for (const Label& l : labels) {
        handles.push_back(plotText(panel, kMap, l.x, l.y, l.text, kWhite, TRANSPARENT));
        ASSERT_EQ(setTextPlotRoom(panel, kMap, handles.back(), l.room1, l.high, l.room2, l.low), STATUS_OK);
    }
    // The rows and columns of the text's pixels in and around its room, inside the area.
    auto ink = [&](const Label& l) {
        const QImage image = render(kMap);
        const detail::Transform t = widget(kMap).transform();
        QRect out;
        const int from = std::max(t.left, int(t.px(std::min(l.room1, l.room2))) - 12);
        const int to = std::min(t.left + t.width - 1, int(t.px(std::max(l.room1, l.room2))) + 12);
        for (int row = int(t.py(l.high)) - 12; row <= int(t.py(l.low)) + 12; ++row)
            for (int col = from; col <= to; ++col)
                if (image.rect().contains(col, row) && (image.pixel(col, row) & 0xFFFFFF) == kWhite)
                    out |= QRect(col, row, 1, 1);
        return out;
    };
    auto boxOf = [&](int handle) {
        for (const auto& s : widget(kMap).shownTexts())
            if (s.handle == handle) return s.box;
        return QRectF();
    };
    struct Case {
        double xmin, xmax;
        std::array<bool, 6> shown;
    } cases[] = {
        {0, 100, {true, false, false, true, true, false}},
        {30, 60, {false, true, false, false, false, false}},  // zoomed in: "456" has room, "12" starts at the edge
        {61, 100, {false, false, true, false, false, false}},  // "789" ends inside the area, "12" starts left of it
        {0, 100, {true, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "X " << c.xmin << ".." << c.xmax);
        setRange(kMap, Axis::X, c.xmin, c.xmax);
        const detail::Transform t = widget(kMap).transform();
        for (std::size_t k = 0; k < handles.size(); ++k) {
            const Label& l = labels[k];
            SCOPED_TRACE(l.text);
            const QRectF box = boxOf(handles[k]);
            const QRect pixels = ink(l);
            EXPECT_EQ(!box.isNull(), c.shown[k]);
            EXPECT_EQ(!pixels.isEmpty(), c.shown[k]);
            if (box.isNull()) continue;
            EXPECT_GE(box.left(), std::max<double>(t.px(std::min(l.room1, l.room2)), t.left));
            EXPECT_LE(box.right(), std::min<double>(t.px(std::max(l.room1, l.room2)), t.left + t.width));
            EXPECT_EQ(box.width(), QFontMetrics(widget(kMap).font()).horizontalAdvance(l.text)) << "its own font";
            EXPECT_GT(pixels.top(), t.py(l.high)) << "ink from row " << pixels.top();
            EXPECT_LT(pixels.bottom(), t.py(l.low)) << "ink to row " << pixels.bottom();
        }
    }
    const int segment = line(kMap, {0, 10}, {0, 10});
    EXPECT_EQ(setTextPlotRoom(panel, kMap, segment, 0, 0, 10, 10), ERR_WRONG_KIND);
    EXPECT_EQ(setTextPlotRoom(panel, kMap, 999999, 0, 0, 10, 10), ERR_INVALID_HANDLE);
    EXPECT_EQ(setTextPlotRoom(panel, kMap, handles[0], 0, 0, NAN, 10), ERR_OUT_OF_RANGE);
}
