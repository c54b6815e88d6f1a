/*
 * Tests of the GPS lap track view: taking one lap's fixes out of the run's GPS records, building
 * its track in the three plot modes, reading the plot mode reply, placing the track beside the
 * graph, and drawing, saving and printing it on the graph panel. The helpers extract and build
 * pass the shared analysis::lapFixes arrays and circuit::gpsLapTrack to the functions under test,
 * so a test extracts a lap before it builds from it. GpsFixes clears the run's GPS state after
 * each test, GpsView also opens a run with the map panel loaded, and GpsViewOnALoadedRun stores a
 * run with fixes and opens it through the data browser at a given screen size and colour scheme.
 * Plot mode prompts are scripted through popups and must come in the order the test expects them.
 */
#include "analysis/gps_track_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include <QRect>
#include <QWidget>

#include "analysis/analysis_fixture.h"
#include "analysis/views_on_a_loaded_run.h"
#include "core/run.h"
#include "graph/palettes.h"
#include "platform/printing.h"
#include "support/drives.h"
#include "support/pdf.h"
#include "support/screenshot.h"

namespace analysistest {
namespace {

using circuit::gpsLapTrack;

// Fills the shared lapFixes arrays with the records of one lap and returns how many it took; lap n
// reads the records added with lap field n - 1, so field 1 is lap 2, and run1.gpsCount bounds how
// far it reads.
int extract(int lap) {
    auto& f = analysis::lapFixes;
    return analysis::extractLapGpsFixes(lap, f.lapFixLong.data(), f.lapFixLat.data(), f.lapFixSpeed.data(),
                                        f.lapFixHeading.data(), core::run1.gpsCount);
}

// Builds the track of the first n extracted fixes into gpsLapTrack's X and Y arrays, reading
// heading and speed, in plot mode `mode`.
void build(int n, int mode) {
    auto& f = analysis::lapFixes;
    analysis::buildTrack(f.lapFixHeading.data(), f.lapFixSpeed.data(), gpsLapTrack.gpsLapTrackX.data(),
                         gpsLapTrack.gpsLapTrackY.data(), n, mode, 1);
}

class GpsFixes : public AnalysisTest {
  protected:
    // The GPS state is cleared before the base teardown so that no later test starts with a .gps
    // file or count; a gpsFile of -1 means no file, as the check after the count change shows.
    void TearDown() override {
        graph::graphState.gpsFile = -1;
        core::run1.gpsCount = 0;
        AnalysisTest::TearDown();
    }
};

TEST_F(GpsFixes, TheFirstRunOfALapsRecordsWithinTheCount) {
    GpsRecords r;
    // Lap field 0 holds three records, then field 1 twelve, field 2 four, and field 1 five more
    // further on.
    r.add(0, 3);
    r.add(1, 12, 46.0);
    r.add(2, 4);
    r.add(1, 5, 47.0);  // the lap again, later: not taken
    r.install();
    EXPECT_EQ(extract(2), 12);
    EXPECT_DOUBLE_EQ(analysis::lapFixes.lapFixLat[0], 46.0);
    // Lap 4 reads lap field 3, which holds no record.
    EXPECT_EQ(extract(4), 0);
    // The count is in values of six per record: 18 for field 0's three records plus 30 for five of
    // field 1 gives 48, and one more value stops part way through the sixth record, so five are
    // taken.
    core::run1.gpsCount = 6 * 3 + 6 * 5 + 1;  // the lap's sixth record and on lie past the count
    EXPECT_EQ(extract(2), 5);
    graph::graphState.gpsFile = -1;
    EXPECT_EQ(extract(2), 0) << "no .gps file";

    GpsRecords many;
    // More records than the arrays hold for a lap, to show extraction stops at kMaxLapFixes.
    many.add(1, circuit::kMaxLapFixes + 50);
    many.install();
    EXPECT_EQ(extract(2), circuit::kMaxLapFixes) << "a longer lap is cut, not overrun";
}

TEST_F(GpsFixes, TracksStartRightCloseByAFractionAndMeasureTheirSteps) {
    GpsRecords r;
    r.add(1, 11);
    r.install();
    ASSERT_EQ(extract(2), 11);
    const auto& x = gpsLapTrack.gpsLapTrackX;
    const auto& y = gpsLapTrack.gpsLapTrackY;

    // Mode 0 keeps the fixes in degrees and measures no length; the first point stays where it
    // was.
    build(11, 0);
    EXPECT_DOUBLE_EQ(gpsLapTrack.gpsLapTrackLength, 0.0);
    EXPECT_DOUBLE_EQ(x[0], 9.0);
    // Before the closure the last point is at 9.002: one eleventh of the gap is left.
    EXPECT_NEAR(x[10], 9.002 + 10 * (9.0 - 9.002) / 11, 1e-12);
    EXPECT_NEAR(y[10], 45.001 + 10 * (45.0 - 45.001) / 11, 1e-12);

    // Mode 1 turns heading and speed into steps from the origin, so ten steps of eleven fixes make
    // the length.
    build(11, 1);  // due east at 36 km/h: 100 cm a step
    EXPECT_DOUBLE_EQ(x[0], 0.0);
    EXPECT_DOUBLE_EQ(y[0], 0.0);
    EXPECT_NEAR(gpsLapTrack.gpsLapTrackLength, 10 * 36 * analysis::kStepPerKmh, 1e-9);
    // Ten steps east, less ten elevenths of the gap back to the origin taken off by the closure.
    EXPECT_NEAR(x[10], 1000 * 0.999999993 - 10 * 1000 * 0.999999993 / 11, 1e-3);

    // Mode 2 also measures steps but places them in degrees, starting at the first fix's
    // longitude.
    build(11, 2);
    EXPECT_NEAR(gpsLapTrack.gpsLapTrackLength, 10 * 36 * analysis::kStepPerKmh, 1e-9);
    EXPECT_DOUBLE_EQ(x[0], 9.0);
    EXPECT_GT(x[5], 9.0) << "eastwards over the sphere";

    // A marker value that a build over fewer than eleven fixes must leave untouched.
    gpsLapTrack.gpsLapTrackX[3] = 123.0;
    build(10, 1);
    EXPECT_DOUBLE_EQ(gpsLapTrack.gpsLapTrackLength, 0.0);
    EXPECT_DOUBLE_EQ(gpsLapTrack.gpsLapTrackX[3], 123.0) << "ten fixes build nothing";
}

TEST(GpsPlotMode, OnlyZeroOneOrTwoAreTaken) {
    // Only 0, 1 and 2 are kept, a leading space allowed; anything else, the empty reply included,
    // gives mode 0.
    const std::pair<const char*, int> replies[] = {{"0", 0}, {"1", 1}, {"2", 2}, {" 2", 2}, {"5", 0},
                                                   {"-1", 0}, {"a", 0}, {"", 0}};
    for (auto [reply, mode] : replies) EXPECT_EQ(analysis::plotModeFromReply(reply), mode) << reply;
}

TEST(GpsLayout, EveryPreviousViewGivesTheLeftHalfToTheTrack) {
    // With the area starting at x 10 and 1000 wide, the track takes 500 and the graph starts at 10
    // + 500 = 510.
    const auto first = analysis::gpsLayout(0, {10, 40, 1000, 600}, 0, 0);
    EXPECT_EQ(first.slip.width, 500);
    EXPECT_EQ(first.graph.left, 510);
    const auto fromSlip = analysis::gpsLayout(3, {10, 40, 1000, 300}, 0, 0);
    EXPECT_EQ(fromSlip.slip.height, 600);
    EXPECT_EQ(fromSlip.graph.width, 500);
}

class GpsView : public GpsFixes {
  protected:
    void SetUp() override {
        GpsFixes::SetUp();
        openRun(5, 2);
        circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
    }
    // The track's line segments on the slip graph: n fixes draw n - 1 segments, so eleven give
    // ten.
    static std::size_t segments() { return plotsOf(PANEL_SLIP, PlotKind::XY).size(); }
};

TEST_F(GpsView, DrawsTheChosenTrackCentredAndOffersToSaveIt) {
    GpsRecords r;
    r.add(0, 20);
    r.add(1, 11);
    r.install();
    popups.expectPrompt("1", "Enter Plot Mode");
    user.click(panel(), PANEL_GPSCFG);
    EXPECT_EQ(analysis::viewState.analysisMode, analysis::kGpsView);
    EXPECT_EQ(segments(), 10u);
    EXPECT_TRUE(visible(PANEL_SAVEGPSCIRC));
    platform::ScaleMode m;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    platform::getAxisScalingMode(panel(), PANEL_SLIP, platform::Axis::X, m, xmin, xmax);
    platform::getAxisScalingMode(panel(), PANEL_SLIP, platform::Axis::LeftY, m, ymin, ymax);
    // Both axes get the same range so that the track keeps its shape.
    EXPECT_NEAR(xmax - xmin, ymax - ymin, 1e-9) << "equal ranges";
    const auto& x = gpsLapTrack.gpsLapTrackX;
    const double lo = *std::min_element(x.begin(), x.begin() + 11), hi = *std::max_element(x.begin(), x.begin() + 11);
    EXPECT_NEAR((xmin + xmax) / 2, (lo + hi) / 2, 1e-9) << "centred on the track, not on its start";
    // The range is the track's extent plus a tenth.
    EXPECT_NEAR(xmax - xmin, 1.1 * (hi - lo), 1e-6);
    testsupport::saveScreenshot(panel(), "analysis_gps_track");

    // The lap's records grown to ten: nothing drawn, nothing to save.
    GpsRecords ten;
    ten.add(1, 10);
    ten.install();
    popups.cancelPrompt();
    analysis::plotGpsTrack(2);
    EXPECT_EQ(segments(), 0u);
    EXPECT_FALSE(visible(PANEL_SAVEGPSCIRC));
}

TEST_F(GpsView, ModeOneStartsAtTheOriginAndTheLargerExtentSetsBothRanges) {
    GpsRecords r;
    r.add(1, 21, 45.0, 9.0, 36.0, 30.0);  // north-north-east: the track is taller than it is wide
    r.install();
    popups.expectPrompt("1", "Enter Plot Mode");
    user.click(panel(), PANEL_GPSCFG);
    const auto lines = plotsOf(PANEL_SLIP, PlotKind::XY);
    ASSERT_EQ(lines.size(), 20u);
    // Mode 1 starts the first segment at the origin.
    EXPECT_EQ(lines[0]->xs()[0], 0.0);
    EXPECT_EQ(lines[0]->ys()[0], 0.0);

    const auto& t = gpsLapTrack;
    const auto [xlo, xhi] = std::minmax_element(t.gpsLapTrackX.begin(), t.gpsLapTrackX.begin() + 21);
    const auto [ylo, yhi] = std::minmax_element(t.gpsLapTrackY.begin(), t.gpsLapTrackY.begin() + 21);
    ASSERT_GT(*yhi - *ylo, *xhi - *xlo);
    // The taller extent, times 1.1, sets the range of both axes.
    const double span = 1.1 * (*yhi - *ylo);
    const std::pair<platform::Axis, double> centres[] = {{platform::Axis::X, (*xlo + *xhi) / 2},
                                                         {platform::Axis::LeftY, (*ylo + *yhi) / 2}};
    for (auto [axis, centre] : centres) {
        platform::ScaleMode m;
        double lo = 0, hi = 0;
        platform::getAxisScalingMode(panel(), PANEL_SLIP, axis, m, lo, hi);
        EXPECT_NEAR(hi - lo, span, 1e-6);
        EXPECT_NEAR((lo + hi) / 2, centre, 1e-9);
        // A track starting at the origin but centred on its middle puts the centre away from zero.
        EXPECT_GT(std::fabs(centre), 1.0) << "centred on the track's middle, not on its start";
    }
}

// Recorded positions in degrees, at both screen sizes: every axis label lies whole inside the graph and
// SAVE, under the track, covers none of them.
TEST_F(GpsView, DegreeLabelsAndSaveStandClearOfEachOther) {
    for (const auto& [w, h] : {std::pair{1366, 768}, {1920, 1080}}) {
        SCOPED_TRACE(w);
        openOnScreen(w, h);
        GpsRecords r;
        r.add(1, 21, -33.90011, 18.40007, 36.0, 30.0);  // a few hundred metres, to the metre
        r.install();
        // Mode 0 labels the axes in degrees, the longest tick texts.
        popups.expectPrompt("0", "Enter Plot Mode");
        user.click(panel(), PANEL_GPSCFG);
        ASSERT_TRUE(visible(PANEL_SAVEGPSCIRC));
        auto& g = graphWidget(PANEL_SLIP);
        const QRect save =
            static_cast<QWidget*>(platform::testing::controlWidget(panel(), PANEL_SAVEGPSCIRC))->geometry();
        // SAVE's rectangle moved into the graph's own coordinates, where the tick boxes lie.
        const QRect saveInGraph = save.translated(-g.geometry().topLeft());
        for (platform::Axis axis : {platform::Axis::X, platform::Axis::LeftY}) {
            const auto ticks = g.ticks(axis);
            ASSERT_GE(ticks.size(), 2u);
            for (const auto& tick : ticks) {
                EXPECT_TRUE(g.rect().contains(tick.box)) << tick.label.toStdString() << " cut off";
                EXPECT_FALSE(saveInGraph.intersects(tick.box)) << "SAVE covers " << tick.label.toStdString();
            }
        }
        testsupport::saveScreenshot(panel(), "analysis_gps_degrees_" + std::to_string(w) + "x" + std::to_string(h));
    }
    platform::testing::setScreenArea(0, 0);
}

TEST_F(GpsView, ADamagedFixDrawsNothingAndTheOutLapAsksNothing) {
    GpsRecords r;
    r.add(1, 15);
    // The second value of the fifth record made not a number: one damaged fix is enough to draw
    // nothing.
    r.values[6 * 4 + 1] = std::numeric_limits<double>::quiet_NaN();
    r.install();
    popups.expectPrompt("0");
    user.click(panel(), PANEL_GPSCFG);
    EXPECT_EQ(segments(), 0u);
    EXPECT_FALSE(visible(PANEL_SAVEGPSCIRC));
    EXPECT_EQ(gpsLapTrack.gpsLapTrackCount, 0);

    // Lap 1, the out lap, is redrawn with no plot mode prompt scripted, so any prompt would be
    // left unanswered.
    graph::graphState.curLap = 1;
    analysis::redrawAnalysisView(analysis::kGpsView);  // no prompt expected
    EXPECT_TRUE(popups.allUsed());
}

// A screen and a colour scheme.
struct Screen {
    // outdoorColours is copied into core::settings before the run is opened.
    int width, height, outdoorColours;
};

// A run stored with fixes for each of its laps, opened from the data browser on the screen given.
class GpsViewOnALoadedRun : public browsertest::ViewsOnALoadedRun, public ::testing::WithParamInterface<Screen> {
  protected:
    void openRunWithFixes() {
        testsupport::RunOptions o;
        o.firmware = 150;  // a logger with GPS
        // Four laps of fifteen fixes each, every fix six values starting with its lap field and
        // moving north and east a little each step.
        for (int lapField = 0; lapField < 4; ++lapField)
            for (int i = 0; i < 15; ++i)
                o.gpsFixes.insert(o.gpsFixes.end(), {double(lapField), 45.0 + i * 1e-4, 9.0 + i * 2e-4, 36.0, 90.0, 0.0});
        storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1, o);
        writeRingMap("TRACKA", 600.0);
        platform::testing::setScreenArea(GetParam().width, GetParam().height);
        core::settings.outdoorColours = GetParam().outdoorColours;
        openRun();
    }
    static int gp() { return graphPanel(); }
    // Which of the graph panel's controls are shown.
    static std::map<int, int> shownControls() {
        // Every control id from PANEL_GRAPH to PANEL_VIDEOCIRCMSG is read, so the map compares the
        // same range of controls after each opening.
        std::map<int, int> shown;
        for (int control = PANEL_GRAPH; control <= PANEL_VIDEOCIRCMSG; ++control)
            platform::getCtrlAttr(gp(), control, CtrlAttr::Visible, shown[control]);
        return shown;
    }
    // Counts the XY plots on the slip graph: fifteen fixes of a lap give fourteen.
    static std::ptrdiff_t trackSegments() {
        const auto& plots =
            static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(gp(), PANEL_SLIP))->model().plots();
        return std::count_if(plots.begin(), plots.end(), [](const Plot& p) { return p.kind == PlotKind::XY; });
    }
    static int slipColour(platform::GraphAttr attr) {
        // Stays -1 if the attribute is not read.
        int colour = -1;
        platform::getGraphAttr(gp(), PANEL_SLIP, attr, colour);
        return colour;
    }
};

// Data Folder and a double click on the same run: the mode is asked over the program's window, and the
// view comes back as its button opens it. Print Graph, which a lap change offers again, prints the track
// on the page's light background with dark axis texts, and the screen's colours come back.
TEST_P(GpsViewOnALoadedRun, LoadedAgainItAsksOverItsWindowAndComesBackAsItsButtonOpensIt) {
    openRunWithFixes();
    popups.expectPrompt("0", "Enter Plot Mode");
    user.click(gp(), PANEL_GPSCFG);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kGpsView);
    const std::map<int, int> openedByButton = shownControls();
    ASSERT_EQ(openedByButton.at(PANEL_PRINTGRAPH), 0);
    // The screen colours, to be compared after printing has switched to paper colours.
    const int screenBg = slipColour(platform::GraphAttr::PlotBgColour);
    const int screenLabels = slipColour(platform::GraphAttr::AxisLabelColour);

    user.click(gp(), PANEL_CHDIR);
    bool windowShown = false;
    // Records whether the graph panel is already shown at the moment the prompt is answered.
    popups.expectPrompt("0", "Enter Plot Mode").beforeAnswer([&] { windowShown = panelShown(gp()); });
    chooseCell(1, 1);
    user.doubleClick(panel(), DATA_DRIVERS);
    EXPECT_TRUE(popups.allUsed());
    EXPECT_TRUE(windowShown) << "the prompt stands over the graph panel";
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kGpsView);
    const std::map<int, int> reloaded = shownControls();
    // Every control shows or hides as when the button opened the view.
    for (const auto& [control, shown] : openedByButton)
        EXPECT_EQ(reloaded.at(control), shown) << "control " << control;
    EXPECT_EQ(trackSegments(), 14) << "the lap's track";
    testsupport::saveScreenshot(gp(), "analysis_gps_reloaded_" + std::to_string(GetParam().width));

    // The lap change redraws the track, which asks for the plot mode again.
    popups.expectPrompt("0", "Enter Plot Mode");
    user.click(gp(), PANEL_LAPMIN);
    ASSERT_TRUE(popups.allUsed());
    ASSERT_EQ(shownControls().at(PANEL_PRINTGRAPH), 1) << "the lap's replot offers the print";
    int paperBg = -1, paperLabels = -1;
    // Reads the slip graph's colours while the page prints, since they are set back once printing
    // ends.
    platform::testing::observePrints([&](int) {
        paperBg = slipColour(platform::GraphAttr::PlotBgColour);
        paperLabels = slipColour(platform::GraphAttr::AxisLabelColour);
    });
    const std::string pdf = testsupport::scratchPath("gps_view_reloaded.pdf");
    std::remove(pdf.c_str());
    popups.expectPrint(pdf);
    user.click(gp(), PANEL_PRINTGRAPH);
    // Clears the observer so that no later print calls it.
    platform::testing::observePrints({});
    constexpr int kLight = platform::makeColor(224, 224, 224);
    EXPECT_EQ(paperBg, kLight);
    EXPECT_GE(graph::contrastRatio(paperLabels, paperBg), graph::kPaperContrast) << std::hex << paperLabels;
    const auto page = testsupport::pdfPicture(pdf, 150);
    for (const auto& [fx, fy] : {std::pair{0.3, 0.15}, {0.9, 0.8}})
        EXPECT_EQ(testsupport::printedColour(page, gp(), PANEL_SLIP, fx, fy), kLight) << fx << "," << fy;
    EXPECT_EQ(testsupport::printedColour(page, gp(), PANEL_GRAPH, 0.37, 0.57), kLight) << "as the lap graph";
    // After printing, the screen's background and label colours are back.
    EXPECT_EQ(slipColour(platform::GraphAttr::PlotBgColour), screenBg);
    EXPECT_EQ(slipColour(platform::GraphAttr::AxisLabelColour), screenLabels);
}

// The dark scheme at the smaller screen, the outdoor scheme at the larger one.
INSTANTIATE_TEST_SUITE_P(DarkAndOutdoor, GpsViewOnALoadedRun, ::testing::Values(Screen{1366, 768, 0}, Screen{1920, 1080, 1}));

}  // namespace
}  // namespace analysistest
