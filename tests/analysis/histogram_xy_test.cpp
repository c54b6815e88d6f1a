/*
 * Checks the histogram and XY views, first through their pure helpers (bin counting, channel
 * search by name, unit conversion, the sample span an XY plot draws, readout text) and then
 * through the panels they draw. The HistogramXyView fixture opens lap 2 of run 1 and fills Speed
 * and EGT with known values in both the run's samples and graphState.chanVal. plotHistograms,
 * plotXyGraphs and moveViewCursors read those values together with the shared viewSettings,
 * graphState and core objects. Each step therefore sets what it needs before it calls the plot
 * routine again.
 */
#include <cmath>

#include "analysis/display_units.h"
#include "analysis/histogram.h"
#include "analysis/xy_plot.h"
#include "analysis/xy_readouts.h"
#include "analysis_fixture.h"
#include "graph/channel_table.h"
#include "graph/conversions.h"

namespace analysistest {
namespace {

using analysis::viewSettings;
using platform::Axis;

TEST(HistogramBins, CountsEveryBinOfTheWorkedExampleAndGuardsWhatCannotBeDrawn) {
    // min 0, max 90, 10 bins: width 10, centres 0..90, values from -5 to 95 counted.
    const double values[] = {-6.0, -5.0, 0.0, 4.9, 12.0, 50.0, 89.0, 95.0, 96.0, 40.0};
    // The width is the span over one fewer than the bins, 90 / (10 - 1) = 10. Each bin reaches
    // half a width either side of its centre. Percentages are taken over all n = 10 values, so the
    // two uncounted ones still lower every bar: 3 of 10 gives 30.
    const analysis::HistogramBins b = analysis::computeHistogram(values, 10, 0.0, 90.0, 10);
    ASSERT_TRUE(b.drawable);
    EXPECT_EQ(b.width, 10.0);
    EXPECT_EQ(b.centre[0], 0.0);
    EXPECT_EQ(b.centre[9], 90.0);
    EXPECT_EQ(b.percent[0], 30.0);  // -5, 0 and 4.9
    EXPECT_EQ(b.percent[1], 10.0);
    EXPECT_EQ(b.percent[9], 20.0);  // 89 and 95; 96 and -6 are not counted
    EXPECT_EQ(b.largest, 30.0);

    // Each row requests `divisions` and expects the bin count actually used and whether anything
    // is drawable. Zero falls back to 10, more than 30 is cut to 30, and fewer than 2 is raised to
    // 2.
    struct Case {
        int divisions;
        double min, max;
        int n;
        int drawnDivisions;
        bool drawable;
    };
    const Case cases[] = {
        {0, 0.0, 90.0, 10, 10, true},   // never set
        {31, 0.0, 90.0, 10, 30, true},  // beyond the 30 bins
        {1, 0.0, 90.0, 10, 2, true},     {-4, 0.0, 90.0, 10, 2, true},
        {10, 0.0, 0.0, 10, 10, false},    // 0/0 limits: no span to count in
        {10, 20.0, 10.0, 10, 10, false},  // inverted
        {10, 0.0, 90.0, 0, 10, false},    // a lap without samples
    };
    for (const Case& c : cases) {
        const analysis::HistogramBins h = analysis::computeHistogram(values, c.n, c.min, c.max, c.divisions);
        EXPECT_EQ(h.divisions, c.drawnDivisions) << c.divisions;
        EXPECT_EQ(h.drawable, c.drawable) << c.divisions << " " << c.min << " " << c.max << " " << c.n;
    }
}

TEST(ChannelSearch, SkipsAbsentRowsAndIgnoresCase) {
    std::array<std::string, 17> names;
    names.fill("     ");
    names[1] = "Rpm  ";
    names[2] = "Speed";
    names[4] = "EGT  ";
    names[6] = "EGT  ";
    // A row counts as present only when lin[25 + row] is nonzero. Rows 4 and 6 both hold "EGT  ",
    // but only row 6's entry is set, so the search passes over row 4.
    std::array<double, 273> lin = {};
    lin[25 + 6] = 1.0;
    EXPECT_EQ(analysis::findTrace("egt  ", names, lin), 6) << "row 5's channel is absent";
    EXPECT_EQ(analysis::findTrace("SPEED", names, lin), 2);
    EXPECT_EQ(analysis::findTrace("EGT", names, lin), -1) << "names compare whole";
    // With imperial on, Speed is scaled by 0.62137 and EGT gets offset 32, while CHT keeps gain 1.
    // With imperial off, Speed's gain is 1.
    EXPECT_EQ(analysis::displayConversion("Speed", true).gain, 0.62137);
    EXPECT_EQ(analysis::displayConversion("egt  ", true).offset, 32.0);
    EXPECT_EQ(analysis::displayConversion("CHT  ", true).gain, 1.0);
    EXPECT_EQ(analysis::displayConversion("Speed", false).gain, 1.0);
}

TEST(XySpan, AllButTheLastSampleOrTheZoomedWindowOnEitherBase) {
    const double seconds[] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5};
    const double metres[] = {0.0, 2.0, 4.5, 7.0, 9.0, 11.0};
    // Without a zoom, every sample but the last is drawn: 6 samples give 5, and 1 gives none.
    EXPECT_EQ(analysis::xySpan(seconds, 6, false, 0, 0).count, 5);
    EXPECT_EQ(analysis::xySpan(seconds, 1, false, 0, 0).count, 0);
    // Zoomed to 4..9 m, the first sample at or past 4 is index 2 (4.5 m), and 4.5, 7 and 9 fall
    // inside, so the count is 3.
    const auto z = analysis::xySpan(metres, 6, true, 4.0, 9.0);  // metres, never metres x rate
    EXPECT_EQ(z.first, 2);
    EXPECT_EQ(z.count, 3);
    // The window from 0.35 s reaches beyond the data. It starts at index 4 (0.4 s) and stops
    // before the last sample, index 5.
    const auto past = analysis::xySpan(seconds, 6, true, 0.35, 100.0);
    EXPECT_EQ(past.first, 4);
    EXPECT_EQ(past.count, 1) << "never past the lap";
}

class HistogramXyView : public AnalysisTest {
  protected:
    // Run 1 on lap 2 with Speed (trace 2) counting up from 0 and EGT on trace 5.
    void SetUp() override {
        AnalysisTest::SetUp();
        openRun(5, 2);
        core::Run& r = core::run1;
        setTrace(r, 5, "EGT  ");
        // The lap's samples run from lapBound[1] up to lapBound[2]. Speed reads 0, 1, 2 ... from
        // either source, and EGT reads 300 + i.
        const int start = r.lapBound[1], n = r.lapBound[2] - start;
        lapN = n;
        auto& g = graph::graphState;
        for (int i = 0; i < n; ++i) {
            r.sample(start + i, 2) = i;
            g.chanVal[2][i] = i;
            g.chanVal[5][i] = 300.0 + i;
        }
    }
    int lapN = 0;
};

TEST_F(HistogramXyView, AutomaticRangeFollowsTheTraceScale) {
    auto& g = graph::graphState;
    // With histManual left off, plotHistograms copies histMin and histMax from the Speed trace's
    // scale.
    g.traceScaleMin[2] = 0.0;
    g.traceScaleMax[2] = 130.0;
    viewSettings.histChannelName = "speed";
    viewSettings.histDivisions = 14;
    // The name is matched without regard to case, and the X axis takes the name as typed.
    analysis::plotHistograms(0);
    EXPECT_EQ(viewSettings.histMin, 0.0);
    EXPECT_EQ(viewSettings.histMax, 130.0);
    EXPECT_EQ(axisName(PANEL_HST, Axis::X), "speed");
    const auto bars = plotsOf(PANEL_HST, PlotKind::XY);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->count(), 14);
    EXPECT_EQ(bars[0]->colour, 0x0000FF);
    EXPECT_EQ(plotsOf(PANEL_HST, PlotKind::Text).size(), 14u);

    // Fixed range with every sample outside: every bar 0 %, labelled 0.0, X from 0 to 1.08.
    viewSettings.histManual = 1;
    // With 14 bins over 500..600, the width is 100 / 13, and the Y axis starts one full bin width
    // below histMin.
    viewSettings.histMin = 500.0;
    viewSettings.histMax = 600.0;
    analysis::plotHistograms(0);
    for (const Plot* t : plotsOf(PANEL_HST, PlotKind::Text)) EXPECT_EQ(t->text, "0.0");
    EXPECT_DOUBLE_EQ(model(PANEL_HST).axis(Axis::X).max, 1.08);
    EXPECT_DOUBLE_EQ(model(PANEL_HST).axis(Axis::LeftY).min, 500.0 - 100.0 / 13);

    // 0/0 limits draw no bars.
    viewSettings.histMin = viewSettings.histMax = 0.0;
    analysis::plotHistograms(0);
    EXPECT_TRUE(plotsOf(PANEL_HST, PlotKind::XY).empty());

    viewSettings.histChannelName = " pm  ";
    analysis::plotHistograms(0);
    EXPECT_EQ(axisName(PANEL_HST, Axis::X), "No Channel");
}

TEST_F(HistogramXyView, TheSecondRunIsSearchedByItsOwnNames) {
    readInto(core::run2, runOf(4), "run2");
    core::Run& r2 = core::run2;
    auto& g = graph::graphState;
    g.refLap = 2;
    g.curLap2 = 2;
    auto& c = core::compare;
    // With two runs at compare stage 2, plotXyGraphs also draws run 2 on PANEL_GXY2, finding its
    // channels in run 2's own name table.
    c.twoRunCompare = 1;
    c.compareStage = 2;
    // EGT sits on trace 7 of run 2, trace 5 holds another channel.
    setTrace(r2, 5, "Oil  ");
    setTrace(r2, 7, "EGT  ");
    graph::compareValues.allocate();
    const int n2 = r2.lapBound[2] - r2.lapBound[1];
    // Run 2's EGT stored raw and converted by run 2's own table (gain 12.94, offset 0).
    r2.linTable[6] = graph::kRawScale;
    r2.linTable[19] = 0.0;
    for (int i = 0; i < n2; ++i) {
        // Trace 5 holds -1 in compareValues and -1000 in the samples. A lookup on the wrong row
        // would therefore show up in the plot or the counts.
        graph::compareValues.cmpChanVal[7][i] = 400.0 + i;
        graph::compareValues.cmpChanVal[5][i] = -1.0;
        r2.sample(r2.lapBound[1] + i, 7) = 400.0 + i;
        r2.sample(r2.lapBound[1] + i, 5) = -1000.0;
    }
    viewSettings.xyXChannelName = "Speed";
    viewSettings.xyYChannelName = "EGT  ";
    analysis::plotXyGraphs(1);
    const auto& xy = analysis::xyState;
    // Rows sit one above the trace numbers: EGT on trace 5 of run 1 gives row 6, and trace 7 of
    // run 2 gives row 8.
    EXPECT_EQ(xy.xyYRow, 6);
    EXPECT_EQ(xy.xyYRow2, 8) << "run 2's rows are kept apart from run 1's";
    const auto pts2 = plotsOf(PANEL_GXY2, PlotKind::XY);
    ASSERT_EQ(pts2.size(), 1u);
    EXPECT_EQ(pts2[0]->ys()[0], 400.0);
    // Run 2's plot follows xySpan's rule and has one point fewer than the lap's samples.
    EXPECT_EQ(pts2[0]->count(), n2 - 1);
    EXPECT_EQ(plotsOf(PANEL_GXY, PlotKind::XY)[0]->colour, 0xFF0000);

    // The twin histogram counts run 2's EGT, not whatever run 2 has on run 1's row.
    viewSettings.histChannelName = "EGT  ";
    viewSettings.histManual = 1;
    viewSettings.histMin = 400.0;
    // With 10 bins over 400..490, each bin is (490 - 400) / 9 = 10 wide, so the centres fall on
    // 400, 410 ... 490.
    viewSettings.histMax = 400.0 + 9 * 10.0;
    viewSettings.histDivisions = 10;
    analysis::plotHistograms(1);
    const auto bars2 = plotsOf(PANEL_HST2, PlotKind::XY);
    ASSERT_EQ(bars2.size(), 1u);
    double total = 0.0;
    for (int i = 0; i < bars2[0]->count(); ++i) total += bars2[0]->xs()[i];
    EXPECT_GT(total, 50.0);

    // Missing on run 2 only: run 1's graph keeps its points, the twin stays empty.
    setTrace(r2, 7, "Oil2 ");
    analysis::plotXyGraphs(1);
    EXPECT_EQ(plotsOf(PANEL_GXY, PlotKind::XY).size(), 1u);
    EXPECT_TRUE(plotsOf(PANEL_GXY2, PlotKind::XY).empty());
    EXPECT_EQ(axisName(PANEL_GXY2, Axis::LeftY), "undefined Y");
}

TEST_F(HistogramXyView, ImperialAxesShowMphAndFahrenheitOverMetricPoints) {
    // With uiFlags at 3, the axes carry the conversions (Speed 0.62137; EGT 1.8 and 32). The
    // points keep their stored values, so ys()[3] is 300 + 3.
    core::settings.uiFlags = 3;
    viewSettings.xyXChannelName = "Speed";
    viewSettings.xyYChannelName = "EGT  ";
    analysis::plotXyGraphs(0);
    const auto& m = model(PANEL_GXY);
    EXPECT_EQ(m.axis(Axis::X).gain, 0.62137);
    EXPECT_EQ(m.axis(Axis::LeftY).gain, 1.8);
    EXPECT_EQ(m.axis(Axis::LeftY).offset, 32.0);
    const auto pts = plotsOf(PANEL_GXY, PlotKind::XY);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0]->count(), lapN - 1);
    EXPECT_EQ(pts[0]->ys()[3], 303.0);
    EXPECT_EQ(pts[0]->plotStyle, platform::PlotStyle::Asterisks);
}

TEST_F(HistogramXyView, CursorReadouts) {
    struct Case {
        std::string name;
        double v;
        bool imperial;
        bool byStored;  // the graph's own cursor; else the main cursor's follow
        std::string label;
    };
    // Stored-cursor labels round Speed 100 x 0.62137 = 62.137 to 62, while the follow case shows
    // it as 62.1. Ttfl gives 20.5 x 1.8 + 32 = 68.9. Names keep their five-character padding
    // before the value.
    const Case cases[] = {
        {"Speed", 100.0, false, true, "Speed 100"},        {"Speed", 100.0, true, true, "Speed 62"},
        {"Ttfl ", 20.5, true, true, "Ttfl  68.9"},         {"Rpm  ", 1234.56, false, true, "Rpm   1235"},
        {"Rpm  ", -1234.56, false, true, "Rpm   -1234.6"}, {"CHT  ", 20.5, true, true, "CHT   20.5"},
        {"Rpm  ", 9500.0, false, false, "Rpm   9500"},     {"Ax   ", 0.83, false, false, "Ax    0.8"},
        {"Speed", 100.0, true, false, "Speed 62.1"},
    };
    for (const Case& c : cases) {
        const auto conv = analysis::displayConversion(c.name, c.imperial);
        EXPECT_EQ(analysis::readoutLabel(c.name, c.v, conv.gain, conv.offset, c.byStored), c.label);
    }

    // The XY graph's own cursor: both conversions found again by name.
    core::settings.uiFlags = 3;
    viewSettings.xyXChannelName = "Speed";
    viewSettings.xyYChannelName = "EGT  ";
    analysis::plotXyGraphs(0);
    // unitGain is cleared to 1 before the event, so the 0.62137 seen afterwards shows the X
    // conversion was looked up again by name.
    platform::setGraphCursor(panel(), PANEL_GXY, 1, 100.0, 20.5);
    analysis::xyState.unitGain = 1.0;
    platform::testing::fireCtrlEvent(panel(), PANEL_GXY, platform::EVENT_VAL_CHANGED);
    EXPECT_EQ(axisName(PANEL_GXY, Axis::X), "Speed 62");
    EXPECT_EQ(axisName(PANEL_GXY, Axis::LeftY), "EGT   68.9");
    EXPECT_EQ(analysis::xyState.unitGain, 0.62137);

    // The main cursor's follow: view 1 reads the run 1 rows, view 4 puts the torque cursors on the rpm.
    auto& g = graph::graphState;
    // View 1 puts the XY cursor on sample 4 of the run 1 rows: Speed 4 and EGT 304. Its label is 4
    // x 0.62137 = 2.485, shown as 2.5.
    analysis::viewState.analysisMode = 1;
    g.cursorIndex = 4;
    analysis::moveViewCursors();
    double x = 0, y = 0;
    platform::getGraphCursor(panel(), PANEL_GXY, 1, x, y);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y, 304.0);
    EXPECT_EQ(axisName(PANEL_GXY, Axis::X), "Speed 2.5");
    // View 4 takes the torque cursor's X from chanVal[1] at the same cursor index.
    analysis::viewState.analysisMode = 4;
    g.chanVal[1][4] = 9123.0;
    analysis::moveViewCursors();
    platform::getGraphCursor(panel(), PANEL_PWR2, 1, x, y);
    EXPECT_EQ(x, 9123.0);
    EXPECT_EQ(y, 1.1);
}

}  // namespace
}  // namespace analysistest
