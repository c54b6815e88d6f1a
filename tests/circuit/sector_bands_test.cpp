// The circuit's sectors shaded along the lap graph: which bands, where, in which shade, their numbers and
// the lines at every sector start and end.
#include "circuit/sector_bands.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "circuit/map_clicks.h"
#include "graph/lap_fixture.h"
#include "laps/loaded_run_fixture.h"
#include "replay/driven_run.h"
#include "support/screenshot.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"

namespace {

using platform::detail::Plot;
using platform::detail::PlotKind;

constexpr int kUnmarkedDark = platform::makeColor(32, 32, 32);
constexpr int kMarkedDark = platform::makeColor(81, 81, 81);
constexpr int kUnmarkedLight = platform::makeColor(167, 167, 167);
constexpr int kMarkedLight = platform::makeColor(134, 134, 134);

struct Band {
    double left, right;
    int fill;
};

class SectorBands : public graphtest::LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        panel = openGraphPanel();
        platform::setAxisScalingMode(panel, ui::PANEL_GRAPH, platform::Axis::LeftY, platform::ScaleMode::Manual,
                                     -7, 120);
    }
    // A straight circuit of 11 points 10 m apart and 100 m long; points listed in `marked` carry `mark`.
    static void setCircuit(const std::vector<std::pair<int, int>>& marks) {
        auto& m = circuit::mapState;  // the plots of the last call stay where the next call finds them
        for (auto& record : m.circuitMap) record = {};
        m.circuitMap[0][0] = 11;
        m.circuitMap[1][0] = 100;
        for (int i = 0; i < 11; ++i) {
            m.mapX[i] = m.circuitMap[i + 2][0] = 10.0 * i;
            m.mapY[i] = m.circuitMap[i + 2][1] = 0;
        }
        for (auto [point, mark] : marks) m.circuitMap[point + 1][2] = mark;
        m.circuitLength = 100;
        m.circuitLoaded = 1;
    }
    // A lap of `metres` + 1 samples one metre apart; X in tenths of a second or in metres.
    static void setLap(int metres, bool distanceBase) {
        auto& g = graph::graphState;
        g.xAxisDistance = distanceBase ? 1 : 0;
        g.lapSamples = metres + 1;
        for (int k = 0; k <= metres; ++k) {
            g.lapDist[k] = k;
            g.lapX[k] = distanceBase ? k : 0.1 * k;
        }
    }
    std::vector<const Plot*> plotsOf(PlotKind kind) const {
        const auto& model =
            static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, ui::PANEL_GRAPH))
                ->model();
        std::vector<const Plot*> out;
        for (const Plot& p : model.plots())
            if (p.kind == kind) out.push_back(&p);
        return out;
    }
    std::vector<Band> bands() const {
        std::vector<Band> out;
        for (const Plot* p : plotsOf(PlotKind::Rectangle)) {
            EXPECT_DOUBLE_EQ(p->bounds.ymin, -7.0);
            EXPECT_DOUBLE_EQ(p->bounds.ymax, -0.2);
            out.push_back({p->bounds.xmin, p->bounds.xmax, p->fillColour});
        }
        return out;
    }
    std::vector<double> lineXs() const {
        std::vector<double> out;
        for (const Plot* p : plotsOf(PlotKind::Line)) {
            EXPECT_DOUBLE_EQ(p->bounds.xmin, p->bounds.xmax);
            EXPECT_DOUBLE_EQ(p->bounds.ymin, 0);
            EXPECT_DOUBLE_EQ(p->bounds.ymax, 120);
            out.push_back(p->bounds.xmin);
        }
        return out;
    }
    static void expectBands(const std::vector<Band>& got, const std::vector<Band>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_NEAR(got[k].left, want[k].left, 1e-9) << "band " << k + 1;
            EXPECT_NEAR(got[k].right, want[k].right, 1e-9) << "band " << k + 1;
            EXPECT_EQ(got[k].fill, want[k].fill) << "band " << k + 1;
        }
    }

    int panel = 0;
};

// Sector 1 on points 2-3, sector 2 on points 6-7: boundaries at 30, 50, 70 and 90 % of the lap.
const std::vector<std::pair<int, int>> kTwoSectors = {{2, 1}, {3, 1}, {6, 2}, {7, 2}};

TEST_F(SectorBands, TwoSectorsGiveFiveNumberedBandsAndFourLinesOnBothBases) {
    for (bool distanceBase : {false, true}) {
        SCOPED_TRACE(distanceBase ? "distance base" : "time base");
        setCircuit(kTwoSectors);
        setLap(100, distanceBase);
        circuit::plotSectorBands();
        const double u = distanceBase ? 1.0 : 0.1;  // X of one metre
        const int U = kUnmarkedDark, M = kMarkedDark;
        expectBands(bands(), {{0, 30 * u, U}, {30 * u, 50 * u, M}, {50 * u, 70 * u, U}, {70 * u, 90 * u, M},
                              {90 * u, 100 * u, U}});
        const std::vector<double> lines = lineXs();
        ASSERT_EQ(lines.size(), 4u);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[k], (30 + 20 * k) * u, 1e-9);
        const auto texts = plotsOf(PlotKind::Text);
        ASSERT_EQ(texts.size(), 5u);
        const double mids[] = {15, 40, 60, 80, 95};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(texts[k]->text, std::to_string(k + 1));
            EXPECT_NEAR(texts[k]->bounds.xmin, mids[k] * u - 0.15, 1e-9);
            EXPECT_DOUBLE_EQ(texts[k]->bounds.ymin, -3.6);
            EXPECT_EQ(texts[k]->colour, platform::makeColor(255, 102, 0));
            EXPECT_EQ(texts[k]->fillColour, k % 2 ? M : U);
        }
        // A second plot replaces the first one's bands, numbers and lines.
        circuit::plotSectorBands();
        EXPECT_EQ(bands().size(), 5u);
        EXPECT_EQ(lineXs().size(), 4u);
        EXPECT_EQ(plotsOf(PlotKind::Text).size(), 5u);
    }
}

TEST_F(SectorBands, FewerBandsWhereTheLapOrTheCircuitGivesThem) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> marks;
        int metres;
        std::vector<Band> bands;
        std::vector<double> lines;
        int numbers;
    } cases[] = {
        {"no sector: one plain band, no number, no line", {}, 100, {{0, 10, kUnmarkedDark}}, {}, 0},
        {"lap ending inside a sector: marked last band, no line at the end",
         {{8, 1}, {9, 1}, {10, 1}},
         100,
         {{0, 9, kUnmarkedDark}, {9, 10, kMarkedDark}},
         {9},
         2},
        {"a lap of 80 % or less of the circuit: nothing", kTwoSectors, 80, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bands of a full lap first, so that the case shows what it leaves of them.
        setCircuit(kTwoSectors);
        setLap(100, false);
        circuit::plotSectorBands();
        setCircuit(c.marks);
        setLap(c.metres, false);
        circuit::plotSectorBands();
        expectBands(bands(), c.bands);
        const auto lines = lineXs();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t k = 0; k < lines.size(); ++k) EXPECT_NEAR(lines[k], c.lines[k], 1e-9);
        EXPECT_EQ(plotsOf(PlotKind::Text).size(), static_cast<size_t>(c.numbers));
    }
}

TEST_F(SectorBands, ACircuitWithoutLengthOrALapWithoutDistanceDrawsNothing) {
    for (int variant = 0; variant < 2; ++variant) {
        setCircuit(kTwoSectors);
        setLap(100, false);
        if (variant == 0) circuit::mapState.circuitLength = 0;
        if (variant == 1)
            for (int k = 0; k <= 100; ++k) graph::graphState.lapDist[k] = 0;
        circuit::plotSectorBands();
        EXPECT_TRUE(plotsOf(PlotKind::Rectangle).empty()) << variant;
        EXPECT_TRUE(plotsOf(PlotKind::Text).empty()) << variant;
    }
}

TEST_F(SectorBands, NumbersDropInTheViewsThatShareTheStripAndTheLightSchemeColoursThem) {
    struct Case {
        int mode, outdoor, print;
        double y;
        int text, unmarked, marked;
    } cases[] = {
        {0, 0, 0, -3.6, platform::makeColor(255, 102, 0), kUnmarkedDark, kMarkedDark},
        {3, 0, 0, -6.3, platform::makeColor(255, 102, 0), kUnmarkedDark, kMarkedDark},
        {4, 0, 0, -6.3, platform::makeColor(255, 102, 0), kUnmarkedDark, kMarkedDark},
        {5, 0, 0, -6.3, platform::makeColor(255, 102, 0), kUnmarkedDark, kMarkedDark},
        {6, 0, 0, -3.6, platform::makeColor(255, 102, 0), kUnmarkedDark, kMarkedDark},
        {0, 1, 0, -3.6, 0x000000, kUnmarkedLight, kMarkedLight},
        {0, 0, 1, -3.6, 0x000000, kUnmarkedLight, kMarkedLight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " outdoor " << c.outdoor << " print " << c.print);
        analysis::viewState.analysisMode = c.mode;
        core::settings.outdoorColours = c.outdoor;
        graph::graphState.printColours = c.print;
        setCircuit(kTwoSectors);
        setLap(100, false);
        circuit::plotSectorBands();
        const auto texts = plotsOf(PlotKind::Text);
        ASSERT_EQ(texts.size(), 5u);
        for (const Plot* t : texts) {
            EXPECT_DOUBLE_EQ(t->bounds.ymin, c.y);
            EXPECT_EQ(t->colour, c.text);
        }
        const auto shown = bands();
        EXPECT_EQ(shown[0].fill, c.unmarked);
        EXPECT_EQ(shown[1].fill, c.marked);
        // The lines keep the dark grey in print; only the outdoor scheme darkens them.
        for (const Plot* l : plotsOf(PlotKind::Line))
            EXPECT_EQ(l->colour, c.outdoor ? platform::makeColor(40, 40, 40) : platform::makeColor(80, 80, 80));
    }
}

TEST_F(SectorBands, APolylineLongerThanTheCircuitPutsLaterBoundariesAtTheLapEnd) {
    // 100 m of polyline for a 60 m circuit: sector 2's boundaries stand beyond 100 % and fall on the
    // first sample at 99.9 % of the lap.
    setCircuit(kTwoSectors);
    circuit::mapState.circuitLength = 60;
    circuit::mapState.circuitMap[1][0] = 60;
    setLap(100, true);
    circuit::plotSectorBands();
    const auto lines = lineXs();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[0], 50, 1e-9);   // 30 / 60
    EXPECT_NEAR(lines[1], 84, 1e-9);   // 50 / 60 = 83.3 %
    EXPECT_NEAR(lines[2], 100, 1e-9);  // capped
    EXPECT_NEAR(lines[3], 100, 1e-9);
}

// The lap's splits marked on the floating map: each on the first point whose share of the circuit reaches
// it, one split per point, and markers only for a timed lap.
TEST_F(SectorBands, SplitMarkersTakeOnePointEachAndReachTheFullCircuitOnlyOnAFullPolyline) {
    auto& m = circuit::mapState;
    m.cmapPanel = platform::loadPanel(panel, ui::CMAP);
    auto mapPoints = [&] {
        const auto& model = static_cast<platform::detail::GraphWidget*>(
                                platform::testing::controlWidget(m.cmapPanel, ui::CMAP_GCIRC))->model();
        std::vector<const Plot*> out;
        for (const Plot& p : model.plots())
            if (p.kind == PlotKind::Point) out.push_back(&p);
        return out;
    };
    struct Case {
        const char* name;
        std::array<double, 3> fractions;
        double length;  // of the circuit; the polyline is 100 m
        std::array<int, 3> points;
    } cases[] = {
        {"no splits", {0, 0, 0}, 100, {0, 0, 0}},
        {"three apart", {15, 50, 72}, 100, {2, 5, 8}},
        {"two on one point: the second takes the next", {50, 50, 0}, 100, {5, 6, 0}},
        {"three on one point", {41, 42, 43}, 100, {5, 6, 7}},
        {"at 100 % on the last point", {100, 0, 0}, 100, {10, 0, 0}},
        {"above 100 %", {0, 120, 0}, 100, {0, 0, 0}},
        {"a polyline short of the circuit never reaches 100 %", {25, 100, 0}, 200, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCircuit({});
        m.circuitLength = c.length;
        graph::graphState.splitFraction = {c.fractions[0], c.fractions[1], c.fractions[2]};
        circuit::markSplitPoints(1);
        EXPECT_EQ(m.sectorPoint, c.points);
        const auto markers = mapPoints();
        std::vector<double> markerXs, wantXs;
        for (const Plot* p : markers) {
            markerXs.push_back(p->bounds.xmin);
            EXPECT_EQ(p->colour, platform::makeColor(255, 0, 255));
        }
        for (int point : c.points)
            if (point > 0) wantXs.push_back(10.0 * point);
        EXPECT_EQ(markerXs, wantXs);  // the last call's markers replaced
    }
    // The out and in laps: the points are found, the old markers go and none is drawn.
    setCircuit({});
    graph::graphState.splitFraction = {30, 60, 0};
    circuit::markSplitPoints(1);
    ASSERT_EQ(mapPoints().size(), 2u);
    circuit::markSplitPoints(0);
    EXPECT_EQ(m.sectorPoint, (std::array<int, 3>{3, 6, 0}));
    EXPECT_TRUE(mapPoints().empty());
    EXPECT_EQ(m.splitMarkerPlots, (std::array<int, 3>{}));
}

// ---- Band numbers on a run driven on a real circuit, as the screen shows them ----

class BandNumbersOnARun : public browsertest::LoadedRunTest {
  protected:
    // The stored run opened from the browser with its circuit: the lap graph of its first timed lap.
    void openTheRun() {
        openBrowser();
        chooseCell(1, 1);
        user.doubleClick(panel(), ui::DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
    }
    static platform::detail::GraphWidget& lapGraph() {
        return *static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(graphPanel(), ui::PANEL_GRAPH));
    }
    // A pixel of a text of colour `text` smoothed over `fill`: a mix of the two, at least a quarter of it
    // the text's (a line of another colour over the band is not).
    static bool textPixel(QRgb pixel, int text, int fill) {
        const double t[] = {double((text >> 16) & 255), double((text >> 8) & 255), double(text & 255)};
        const double f[] = {double((fill >> 16) & 255), double((fill >> 8) & 255), double(fill & 255)};
        const double p[] = {double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel))};
        double along = 0, span = 0;
        for (int i = 0; i < 3; ++i) along += (p[i] - f[i]) * (t[i] - f[i]), span += (t[i] - f[i]) * (t[i] - f[i]);
        const double share = along / span;
        double off = 0;
        for (int i = 0; i < 3; ++i) off += std::pow(p[i] - f[i] - share * (t[i] - f[i]), 2);
        return share >= 0.25 && share <= 1.1 && std::sqrt(off) < 30;
    }
    // Each band of the strip under the traces either shows its whole number, inside the band and the plot
    // area, or none of it; a band whole on the screen and more than twice as wide as its number shows it.
    // The bands and numbers are read from the graph's plots, where they are shown from the screen.
    static void expectNumbersWholeOrNone(int wantBands) {
        auto& g = lapGraph();
        const platform::detail::Transform t = g.transform();
        const QImage image = g.grab().toImage();
        const QRectF area(t.left, t.top, t.width, t.height);
        std::vector<const Plot*> bands;
        for (const Plot& p : g.model().plots())
            if (p.kind == PlotKind::Rectangle && p.bounds.ymin == -7.0) bands.push_back(&p);
        ASSERT_EQ(static_cast<int>(bands.size()), wantBands);
        const std::vector<platform::detail::GraphWidget::ShownText> texts = g.shownTexts();
        const QFontMetricsF metrics(g.font());
        const int top = std::max(0, int(std::ceil(t.py(-0.2))) + 1);
        const int bottom = std::min(t.top + t.height - 1, int(std::floor(t.py(-7.0))) - 1);
        ASSERT_GT(bottom - top, 8) << "the strip's rows";
        int shown = 0;
        for (std::size_t k = 0; k < bands.size(); ++k) {
            const std::string number = std::to_string(k + 1);
            SCOPED_TRACE("band " + number);
            const auto text = std::find_if(texts.begin(), texts.end(), [&](const auto& s) {
                const Plot* p = g.model().findPlot(s.handle);
                return s.text == number && p != nullptr && p->ys()[0] < 0;
            });
            ASSERT_NE(text, texts.end());
            const Plot* label = g.model().findPlot(text->handle);
            const double left = t.px(bands[k]->bounds.xmin), right = t.px(bands[k]->bounds.xmax);
            // The pixels of the number's colour inside the band, its frame left out, and in the number's box.
            QRect ink;
            const QRectF& box = text->box;
            const int from = std::max(int(std::floor(left)) + 1, t.left);
            const int to = std::min(int(std::floor(right)) - 1, t.left + t.width - 1);
            const int rowFrom = box.isNull() ? top : std::max(std::min(top, int(box.top())), t.top);
            const int rowTo = box.isNull() ? bottom : std::min(std::max(bottom, int(box.bottom())), t.top + t.height - 1);
            for (int y = rowFrom; y <= rowTo; ++y)
                for (int x = from; x <= to; ++x) {
                    if (textPixel(image.pixel(x, y), label->colour, label->fillColour)) ink |= QRect(x, y, 1, 1);
                }
            if (box.isNull()) {
                EXPECT_TRUE(ink.isEmpty()) << "a piece of a number " << ink.left() << ".." << ink.right()
                                           << " in the band " << left << ".." << right;
                const double advance = metrics.horizontalAdvance(QString::fromStdString(number));
                EXPECT_FALSE(left >= area.left() && right <= area.right() && right - left > 2 * advance + 6)
                    << "no number in a band " << right - left << " px wide, for one of " << advance;
                continue;
            }
            ++shown;
            EXPECT_TRUE(box.left() >= area.left() && box.right() <= area.right())
                << "box " << box.left() << ".." << box.right();
            EXPECT_GT(box.left(), left) << "starts left of its band, which ends at " << right;
            EXPECT_LT(box.right(), right) << "runs past its band, which starts at " << left;
            // All of the number's ink, as wide and as high as the number's own.
            const QRectF whole = metrics.tightBoundingRect(QString::fromStdString(number));
            EXPECT_GE(ink.width(), whole.width() - 2) << "ink " << ink.left() << ".." << ink.right() << " of "
                                                      << box.left() << ".." << box.right();
            EXPECT_GE(ink.height(), whole.height() - 1) << "ink rows " << ink.top() << ".." << ink.bottom();
            EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << "ink outside the number's box";
        }
        EXPECT_GT(shown, 0);
    }
    // The points of the loaded circuit where the user marks `count` sector ends (8 or 18): where captions
    // crowd (the map's four outermost points, a sharp corner, three marks close together) and, for 18,
    // pairs of marks from 10 to 90 points (30 to 260 m) apart in the five longest runs between those.
    static std::vector<int> marksFor(int count) {
        const auto& m = circuit::mapState;
        const int n = circuit::storedPointCount();
        std::vector<int> marks = trackgeometry::crowdedMarks(m.mapX.data(), m.mapY.data(), n);
        if (marks.size() != 8u || count == 8) return marks;
        for (int spread : {10, 25, 40, 60, 90}) {
            std::size_t longest = 1;
            for (std::size_t k = 2; k < marks.size(); ++k)
                if (marks[k] - marks[k - 1] > marks[longest] - marks[longest - 1]) longest = k;
            const int middle = (marks[longest] + marks[longest - 1]) / 2;
            marks.push_back(middle - spread / 2);
            marks.push_back(middle + spread - spread / 2);
            std::sort(marks.begin(), marks.end());
        }
        return marks;
    }
};

// With 8 and 18 sector ends marked by the user in Circuit Mapping, at both screen sizes: on the lap graph,
// zoomed in, in the circuit view with its narrower graph and in the slip view with its shorter one, every
// band's number is whole inside its band or absent, never a piece of one that reads as another number.
TEST_F(BandNumbersOnARun, EachBandShowsItsWholeNumberOrNone) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    ASSERT_GT(line.length, 5000);
    storeRun(2014, "MONZA", "07-OCT", "DRIVER1", 1, browsertest::drivenRun(line, 10, 0));
    struct View {
        const char* name;
        const char* shot;
        int button, mode, zooms;
    } views[] = {
        {"lap graph", "", 0, analysis::kNoView, 2},
        {"circuit view", "circuit_view_", ui::PANEL_CRCW, analysis::kCircuitView, 1},
        {"slip view, its numbers low in a short strip", "slip_view_", ui::PANEL_BRKSLIP, analysis::kSlipView, 1},
    };
    for (int count : {8, 18}) {
        browsertest::storeCircuit("MONZA", line);
        for (const auto& [w, h] : {std::pair{1366, 768}, {1920, 1080}}) {
            const std::string name = std::to_string(count) + "_marks_" + std::to_string(w) + "x" + std::to_string(h);
            SCOPED_TRACE(name);
            platform::testing::setScreenArea(w, h);
            ASSERT_NO_FATAL_FAILURE(openTheRun());
            const int gp = graphPanel();
            if (w == 1366) {
                const std::vector<int> marks = marksFor(count);
                ASSERT_EQ(static_cast<int>(marks.size()), count);
                ASSERT_NO_FATAL_FAILURE(circuittest::markSectors(gp, popups, marks));
            }
            for (const View& view : views) {
                SCOPED_TRACE(view.name);
                if (view.button != 0) {
                    user.click(gp, ui::PANEL_RESTORE);
                    user.click(gp, view.button);
                    ASSERT_EQ(analysis::viewState.analysisMode, view.mode);
                }
                expectNumbersWholeOrNone(count + 1);
                testsupport::saveScreenshot(gp, "band_numbers_" + std::string(view.shot) + name);
                // Zoomed in about a cursor put in the middle of the lap, where the narrowest bands lie.
                double lapEnd = 0, unused = 0;
                platform::ScaleMode mode{};
                platform::getAxisScalingMode(gp, ui::PANEL_GRAPH, platform::Axis::X, mode, unused, lapEnd);
                user.clickGraph(gp, ui::PANEL_GRAPH, lapEnd / 2, 50);
                for (int zoom = 1; zoom <= view.zooms; ++zoom) {
                    SCOPED_TRACE("zoomed in " + std::to_string(zoom));
                    user.click(gp, ui::PANEL_ZOOMIN);
                    expectNumbersWholeOrNone(count + 1);
                }
            }
            user.click(gp, ui::PANEL_EXITDATA);
        }
    }
    platform::testing::setScreenArea(0, 0);
}

}  // namespace
