/*
 * Tests the lap graph. A lap is built from sample columns and from each channel's scale and band,
 * then drawn with graph::plotLapTraces. The tests check the resulting plot model, the axis
 * scaling, graphState and the painted pixels. Other tests cover the X axis fitted to a circuit's
 * length, the cursor line, the zero lines, the split markers and the toolbar's sizes and tooltips
 * in both languages. Every test writes straight into the shared globals graphState,
 * channels::channelState and core::settings before the code under test reads them.
 */
#include "graph/lap_plot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <set>

#include "graph/conversions.h"
#include "graph/cursor_line.h"
#include "graph/graph_toolbar.h"
#include "graph/lap_x_axis.h"
#include "graph/palettes.h"
#include "graph/trace_values.h"
#include "graph/zero_lines.h"
#include "lap_fixture.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "support/screenshot.h"

namespace graphtest {
namespace {

using graph::graphState;
using platform::detail::GraphWidget;
using platform::detail::Plot;
using platform::detail::PlotKind;

// Fixture that opens the graph panel after the lap fixture's own setup. Its helpers reach into the
// graph control's widget and plot model so tests can inspect what was drawn.
class LapPlot : public LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        panel = openGraphPanel();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a panel
        // handle of 0 or less.
        ASSERT_GT(panel, 0);
    }
    GraphWidget& graphWidget() {
        // The cast assumes the PANEL_GRAPH control is a GraphWidget; nothing checks the type.
        return *static_cast<GraphWidget*>(platform::testing::controlWidget(panel, ui::PANEL_GRAPH));
    }
    // findPlot gives nullptr for a handle that is no longer in the model, so tests compare against
    // nullptr to tell that a plot was deleted.
    const Plot* plot(int handle) { return graphWidget().model().findPlot(handle); }
    // Counts every plot in the model, including ones not drawn by the lap code, so a before/after
    // difference shows whether a call added or replaced a plot.
    int plotCount() { return static_cast<int>(graphWidget().model().plots().size()); }
    bool visible(int control) {
        int v = 0;
        platform::getCtrlAttr(panel, control, platform::CtrlAttr::Visible, v);
        // The attribute comes back as an int; any nonzero value counts as visible.
        return v != 0;
    }
    // Three channels in three bands of the common scale, each with its own colour.
    void threeBandLap() {
        // 2000 samples at 100 a second, so the lap's X runs 0 to 19.99 s, as
        // FatLinesAndAxesForTheCommonScale expects.
        makeLap(2000, 90.0);
        // The third argument picks the colour: the band checks look for traceColour(2) on trace 1,
        // traceColour(3) on trace 2 and traceColour(4) on trace 3.
        showTrace(1, "Rpm  ", 2);
        showTrace(2, "Speed", 3);
        showTrace(3, "Valve", 4);
        linearChannel(3, graph::kRawScale, 0.0);
        // Each signal stays inside its scale. Rpm spans 5000 to 11000 within 0 to 12000. Speed
        // spans 30 to 150 within 0 to 200. Valve spans 0 to 100 within 0 to 100.
        fillColumn(1, [](int j) { return 8000 + 3000 * std::sin(j / 50.0); });
        fillColumn(2, [](int j) { return 90 + 60 * std::sin(j / 80.0); });
        fillColumn(3, [](int j) { return 50 + 50 * std::sin(j / 30.0); });
        auto& rows = channels::channelState;
        // stripBand is {top, bottom} in percent of the common Y scale. The three bands are
        // 100..70, 65..35 and 30..0, so they don't overlap.
        rows.rowScaleMin[1] = 0, rows.rowScaleMax[1] = 12000, rows.stripBand[1] = {100, 70};
        rows.rowScaleMin[2] = 0, rows.rowScaleMax[2] = 200, rows.stripBand[2] = {65, 35};
        rows.rowScaleMin[3] = 0, rows.rowScaleMax[3] = 100, rows.stripBand[3] = {30, 0};
        // Row 0 is switched off in both tables, so its trace gets no plot and tracePlot[0] stays
        // 0.
        rows.rowEnable[0] = 0;
        rows.chnCfgTable[0] = 0;
    }

    int panel = 0;
};

TEST_F(LapPlot, EachTraceIsDrawnInsideItsBand) {
    threeBandLap();
    graph::plotLapTraces(0);
    platform::setGraphCursor(panel, ui::PANEL_GRAPH, 1, 7.0, 50.0);
    testsupport::saveScreenshot(panel, "graph_panel_lap");

    // Only the traces: cursor 1 keeps out of the picture.
    platform::setCursorAttr(panel, ui::PANEL_GRAPH, 1, platform::CursorAttr::Colour, platform::TRANSPARENT);
    GraphWidget& g = graphWidget();
    // RGB32 stores 0xFFRRGGBB; masking with 0xFFFFFF below drops the alpha byte so pixels compare
    // equal to the plain colour ints.
    QImage image(g.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    g.paint(painter);
    painter.end();
    // The widget's data-to-pixel mapping: px turns a data X into a pixel column and dataY turns a
    // pixel row back into a data Y.
    const platform::detail::Transform t = g.transform();
    struct Band {
        int colour;
        double top, bottom;
        int pixels = 0;
    };
    Band bands[] = {
        {graph::traceColour(2), 100, 70}, {graph::traceColour(3), 65, 35}, {graph::traceColour(4), 30, 0}};
    // Only columns between 0.5 s and 19.5 s are scanned, which leaves out the lap's two ends.
    for (int y = 0; y < image.height(); ++y)
        for (int x = int(t.px(0.5)); x < int(t.px(19.5)); ++x)
            for (Band& b : bands)
                if (int(image.pixel(x, y) & 0xFFFFFF) == b.colour) {
                    ++b.pixels;
                    const double value = t.dataY(y);
                    // One unit of slack on each side lets line width and antialiasing spill a
                    // little past the band edge.
                    EXPECT_LE(value, b.top + 1.0) << std::hex << b.colour;
                    EXPECT_GE(value, b.bottom - 1.0) << std::hex << b.colour;
                }
    // Requiring more than 200 pixels of each colour keeps the band checks from passing when a
    // trace was not drawn at all.
    for (const Band& b : bands) EXPECT_GT(b.pixels, 200) << std::hex << b.colour;
}

TEST_F(LapPlot, ModeZeroDrawsHiddenTracesTransparentAndModeOneRedKeepingOthersPlots) {
    threeBandLap();
    // A hidden flag of 3 makes mode 0 plot trace 2 in TRANSPARENT rather than leave it out, so its
    // handle is still recorded.
    graphState.hiddenFlag[2] = 3;
    graph::plotLapTraces(0);
    ASSERT_GT(graphState.tracePlot[2], 0);
    EXPECT_EQ(plot(graphState.tracePlot[2])->colour, platform::TRANSPARENT);
    EXPECT_EQ(plot(graphState.tracePlot[1])->colour, graph::traceColour(2));
    EXPECT_EQ(graphState.tracePlot[0], 0);  // its row is off
    // Trace 4 was never shown, so its slot stays 0.
    EXPECT_EQ(graphState.tracePlot[4], 0);  // not recorded

    // A second run's trace stays through mode 1; the lap's own traces come back red.
    const double x[] = {0, 10}, y[] = {50, 50};
    // A two-point green line standing in for another run's trace, which mode 1 must leave in
    // place.
    const int other = platform::plotXY(panel, ui::PANEL_GRAPH, x, y, 2, platform::PlotStyle::ThinLine,
                                       platform::LineStyle::Solid, 0x00FF00);
    const int before = plotCount();
    graph::plotLapTraces(1);
    EXPECT_NE(plot(other), nullptr);
    // Mode 1 recolours the existing plots rather than adding new ones, so the plot count is
    // unchanged.
    EXPECT_EQ(plotCount(), before);
    // In mode 1 every lap trace turns red, including trace 2, which was hidden.
    for (int k : {1, 2, 3}) EXPECT_EQ(plot(graphState.tracePlot[k])->colour, 0xFF0000) << k;

    graph::plotLapTraces(0);
    // A mode 0 plot clears the graph, so the foreign line is gone.
    EXPECT_EQ(plot(other), nullptr);
}

TEST_F(LapPlot, FatLinesAndAxesForTheCommonScale) {
    threeBandLap();
    graphState.fatFlag[3] = 1;
    graph::plotLapTraces(0);
    EXPECT_EQ(plot(graphState.tracePlot[3])->plotStyle, platform::PlotStyle::FatLine);
    EXPECT_EQ(plot(graphState.tracePlot[1])->plotStyle, platform::PlotStyle::ThinLine);
    for (auto axis : {platform::Axis::LeftY, platform::Axis::RightY}) {
        platform::ScaleMode mode;
        double lo = 0, hi = 0;
        platform::getAxisScalingMode(panel, ui::PANEL_GRAPH, axis, mode, lo, hi);
        EXPECT_EQ(mode, platform::ScaleMode::Manual);
        // The common 0..100 scale gets a margin on each side: -7 below and 105 above, the same on
        // both Y axes.
        EXPECT_EQ(lo, -7.0);
        EXPECT_EQ(hi, 105.0);
    }
    EXPECT_EQ(graphState.lapPlotted, 1);
    // The last sample is 1999 at 100 samples a second, which gives 19.99 s.
    EXPECT_DOUBLE_EQ(graphState.lapXmax, 19.99);

    // While zoomed the zoom-out limits stay those of the last unzoomed plot.
    graphState.zoomed = 1;
    makeLap(500, 90.0);
    graph::plotLapTraces(0);
    // While zoomed, plotXmax follows the new 500-sample lap (499 / 100 = 4.99), but lapXmax, the
    // zoom-out limit, keeps 19.99.
    EXPECT_DOUBLE_EQ(graphState.plotXmax, 4.99);
    EXPECT_DOUBLE_EQ(graphState.lapXmax, 19.99);
}

TEST_F(LapPlot, ADistanceBaseLapWithoutDistanceFallsBackToTime) {
    for (const bool english : {true, false}) {
        threeBandLap();
        // A speed of 0 leaves the lap without distance, so a distance base cannot be built.
        makeLap(300, 0.0);
        // uiFlags 1 selects the English texts and 0 the Italian ones.
        core::settings.uiFlags = english ? 1 : 0;
        graphState.xAxisDistance = 1;
        popups.expectMessage(english ? "DISTANCE VALUE NOT AVAILABLE FORCING TIME BASED"
                                     : "VALORE DISTANZA NON DISPONIBILE CAMBIO CON BASE TEMPO");
        graph::plotLapTraces(0);
        ASSERT_FALSE(popups.shown().empty());
        EXPECT_EQ(popups.shown().back().title, english ? "ERROR" : "ERRORE");
        EXPECT_EQ(graphState.xAxisDistance, 0);
        // After the fallback, lapX holds seconds: sample 299 at 100 a second is 2.99.
        EXPECT_DOUBLE_EQ(graphState.lapX[299], 2.99);  // seconds
        // On the time base the circuit and live buttons are expected visible; on the distance base
        // below, the circuit button is hidden.
        EXPECT_TRUE(visible(ui::PANEL_CIRCUIT));
        EXPECT_TRUE(visible(ui::PANEL_LAPLIVE));
    }
    // A lap of exactly one metre passes.
    makeLap(101, 0.0);
    // 180 on samples 0 to 2 gives 0.5 m per sample, per the existing note. Two intervals make 1.0
    // m, which passes the distance check.
    fillColumn(2, [](int j) { return j <= 2 ? 180.0 : 0.0; });  // 0.5 m a sample, twice
    graphState.xAxisDistance = 1;
    graph::plotLapTraces(0);
    EXPECT_EQ(graphState.xAxisDistance, 1);
    EXPECT_NEAR(graphState.lapX[100], 1.0, 1e-9);
    EXPECT_FALSE(visible(ui::PANEL_CIRCUIT));
}

TEST_F(LapPlot, ZeroLinesMarkWherePhysicalZeroLies) {
    makeLap(100);
    showTrace(7, "Steer");
    // With an offset of -100 the column 2j maps to physical -100 upward, so physical zero falls
    // inside the -100..100 scale.
    linearChannel(7, graph::kRawScale, -100.0);
    fillColumn(7, [](int j) { return 2.0 * j; });
    channels::channelState.rowScaleMin[7] = -100;
    channels::channelState.rowScaleMax[7] = 100;
    channels::channelState.stripBand[7] = {90, 50};
    graphState.steerChannel = 4;  // trace 7
    graph::plotLapTraces(0);
    ASSERT_GT(graphState.zeroLinePlot, 0);
    const Plot* line = plot(graphState.zeroLinePlot);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->lineStyle, platform::LineStyle::Dashed);
    EXPECT_EQ(line->colour, platform::makeColor(77, 77, 77));
    // Zero is midway through the -100..100 scale. Half of the 90..50 band above 50 is 50 + 0.5 ×
    // 40 = 70.
    EXPECT_DOUBLE_EQ(graphState.zeroLineY[50], 70.0);

    // Without a steering row the line of an earlier plot is left alone; trace 12 turned off loses its line.
    showTrace(12, "Ax   ");
    linearChannel(12, graph::kRawScale, 0.0);
    channels::channelState.rowScaleMin[12] = -2;
    channels::channelState.rowScaleMax[12] = 2;
    // Trace 12's -2..2 scale puts zero inside, so this plot draws its aux zero line.
    graph::plotLapTraces(0);
    const int auxLine = graphState.auxZeroLinePlot1;
    ASSERT_NE(plot(auxLine), nullptr);
    graphState.steerChannel = 0;
    channels::channelState.chnCfgTable[channels::cfgIndex(channels::kBlockEnable, 12)] = 0;
    const int steerLine = graphState.zeroLinePlot;
    // These calls run again with no steering row and trace 12's block disabled. The steering line
    // from the earlier plot must survive, while trace 12's line is deleted.
    graph::plotAuxZeroLine1();
    graph::plotStripZeroLine(0);
    EXPECT_NE(plot(steerLine), nullptr);
    EXPECT_EQ(plot(auxLine), nullptr);
}

TEST_F(LapPlot, CursorLineIsReplacedNotStacked) {
    threeBandLap();
    graph::plotLapTraces(0);
    const int before = plotCount();
    int handle = graph::drawCursorLine(panel, ui::PANEL_GRAPH, 3.0, 0);
    // Passing the previous handle replaces that line, so two draws add only one plot.
    handle = graph::drawCursorLine(panel, ui::PANEL_GRAPH, 4.0, handle);
    EXPECT_EQ(plotCount(), before + 1);
    const Plot* line = plot(handle);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, PlotKind::Line);
    EXPECT_EQ(line->colour, 0xFFFFFF);
    // Outdoor colours switch the cursor line from white to dark grey 32,32,32.
    core::settings.outdoorColours = 1;
    handle = graph::drawCursorLine(panel, ui::PANEL_GRAPH, 4.0, handle);
    EXPECT_EQ(plot(handle)->colour, platform::makeColor(32, 32, 32));

    platform::setCursorAttr(panel, ui::PANEL_GRAPH, 5, platform::CursorAttr::Colour, 0x00FF00);
    platform::setGraphCursor(panel, ui::PANEL_GRAPH, 5, 2.5, 40.0);
    // hideAuxCursors only makes cursor 5 transparent; the checks that follow show its position is
    // untouched.
    graph::hideAuxCursors();
    int colour = 0;
    double x = 0, y = 0;
    platform::getCursorAttr(panel, ui::PANEL_GRAPH, 5, platform::CursorAttr::Colour, colour);
    platform::getGraphCursor(panel, ui::PANEL_GRAPH, 5, x, y);
    EXPECT_EQ(colour, platform::TRANSPARENT);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(y, 40.0);
}

TEST_F(LapPlot, SplitMarkersStandAboveTheBands) {
    makeLap(60);
    showTrace(16, "SECT ");
    // Column 15 holds 1 on samples 10 to 12 and 2 on samples 30 to 32, which gives two split
    // markers.
    fillColumn(15, [](int j) { return j >= 10 && j < 13 ? 1.0 : (j >= 30 && j < 33 ? 2.0 : 0.0); });
    graph::plotLapTraces(0);
    std::set<int> handles;
    for (int m = 0; m < 2; ++m) {
        const Plot* marker = plot(graphState.splitMarkPlot[m]);
        ASSERT_NE(marker, nullptr) << m;
        EXPECT_EQ(marker->kind, PlotKind::Polygon);
        EXPECT_EQ(marker->fillColour, platform::makeColor(102, 0, 204));
        handles.insert(graphState.splitMarkPlot[m]);
    }
    // The set proves the two markers are separate plots, not one handle stored twice.
    EXPECT_EQ(handles.size(), 2u);
    // No third split was in the data, so its X stays 0.
    EXPECT_EQ(graphState.splitX[2], 0.0);
}

TEST(LapXAxis, CloseLapsAreFittedToTheCircuitLength) {
    struct Case {
        double lapDistance, circuitLength;
        bool known;
        double sample500, last;
    };
    // Runs without the fixture, so the run, its sample storage and the graph state are rebuilt by
    // hand.
    core::run1 = core::Run{};
    core::allocateRun(core::run1);
    graph::resetGraphState();
    auto& g = graphState;
    // With a known 2000 m circuit, laps 80 m or less off are rescaled to 2000. The midpoint of
    // 2050 moves by half the excess, 1025 - 25 = 1000. A lap of 2081 or an unknown circuit keeps
    // its raw distances.
    for (const Case& c : {Case{2050, 2000, true, 1025 - 25, 2000}, Case{2080, 2000, true, 1040 - 40, 2000},
                          Case{2081, 2000, true, 1040.5, 2081}, Case{1970, 2000, true, 985 + 15, 2000},
                          Case{2050, 2000, false, 1025, 2050}}) {
        core::run1.lapCount = 1;
        // One lap whose bound of 1001 gives samples 0 to 1000, as the loop below fills.
        core::run1.lapBound[1] = 1001;
        g.curLap = 1;
        for (int k = 0; k <= 1000; ++k) g.lapDist[k] = c.lapDistance * k / 1000;
        circuit::mapState.circuitLoaded = c.known ? 1 : 0;
        circuit::mapState.circuitLength = c.circuitLength;
        g.xAxisDistance = 1;
        graph::buildLapXAxis(80, 0, 0);
        EXPECT_DOUBLE_EQ(g.lapX[500], c.sample500) << c.lapDistance;
        EXPECT_DOUBLE_EQ(g.lapX[1000], c.last) << c.lapDistance;
    }
    // The time base takes seconds, and the distances are still corrected.
    circuit::mapState.circuitLoaded = 1;
    circuit::mapState.circuitLength = 2000.0;
    for (int k = 0; k <= 1000; ++k) {
        g.lapDist[k] = 2050.0 * k / 1000;
        // Column 0 reaches 10000 at the last sample and lapX comes out as 10.0, a division by
        // 1000.
        core::run1.sample(k, 0) = 10.0 * k;
    }
    g.xAxisDistance = 0;
    graph::buildLapXAxis(80, 0, 0);
    EXPECT_DOUBLE_EQ(g.lapX[1000], 10.0);
    // The time base still fits lapDist: 2050 is brought to 2000.
    EXPECT_DOUBLE_EQ(g.lapDist[1000], 2050.0 - 50.0);
    // The loaded circuit is cleared so later tests don't inherit it.
    circuit::mapState = {};
}

TEST_F(LapPlot, ToolbarSizesAndTooltipsInTheUsersLanguage) {
    platform::setCtrlAttr(panel, ui::PANEL_ZOOMIN, platform::CtrlAttr::Width, 60);
    // The reset undoes the 60-pixel width set just above: every button becomes 28 × 28 except the
    // directory button, which is 52 wide.
    graph::resetGraphToolbarSizes();
    for (int control : graph::graphToolbarButtons()) {
        int width = 0, height = 0;
        platform::getCtrlAttr(panel, control, platform::CtrlAttr::Width, width);
        platform::getCtrlAttr(panel, control, platform::CtrlAttr::Height, height);
        EXPECT_EQ(height, 28) << control;
        EXPECT_EQ(width, control == ui::PANEL_CHDIR ? 52 : 28) << control;
    }
    // The texts as the user reads them, written out here rather than taken from the program's table.
    const struct {
        int control;
        const char* english;
        const char* italian;
    } tips[] = {
        {ui::PANEL_EXITDATA, "Exit", "Esci"},
        {ui::PANEL_CHDIR, "Select Data Directory", "Seleziona Directory Dati"},
        {ui::PANEL_PRINTGRAPH, "Print Graph", "Stampa Grafico"},
        {ui::PANEL_LAPLIVE, "Enter Live Simulation", "Riproduzione Grafica"},
        {ui::PANEL_MMA, "Display Max and Min", "Visualizza Valori Massimi e Minimi"},
        {ui::PANEL_DELTA, "Display Difference", "Misura Differenza"},
        {ui::PANEL_COMP, "Compare laps of selected Run", "Confronta giri dello Stesso Run Selezionato"},
        {ui::PANEL_COMPFILE, "Compare laps of different Runs", "Confronta giri di Run Diversi"},
        {ui::PANEL_PLOT, "Plot Data Traces", "Visualizza Tracce Canali"},
        {ui::PANEL_PWR, "Display Torque Index Multiwindow", "Visualizza Finestre Indice di Coppia"},
        {ui::PANEL_Histo, "Display Histogram and XY Plot Multiwindow", "Visualizza Istogramma e Grafico XY"},
        {ui::PANEL_CRCW, "Display Circuit Multiwindow", "Visualizza Grafico Canale/Circuito"},
        {ui::PANEL_ZOOMOUT, "Zoom Out", "Riduce Dettaglio"},
        {ui::PANEL_ZOOMIN, "Zoom In", "Ingrandisce Dettaglio"},
        {ui::PANEL_RESTORE, "Restore Graph Size", "Ristabilisce Dimensione Dettaglio"},
        {ui::PANEL_LAPMIN, "Select Pervious Lap", "Seleziona Giro Precedente"},
        {ui::PANEL_LAPPLUS, "Select Next Lap", "Seleziona Giro Successivo"},
        {ui::PANEL_TEXTMSG_6, "Display Lap List", "Visualizza Lista Tempi"},
        {ui::PANEL_LAPLIST,
         "Select Lap to view or Split Laps to get sector timing and best theoretical lap times",
         "Seleziona Giro da Visualizzare o'Split Laps' per Visualizzare Tempi Settori e Miglior Giro "
         "Teorico"},
        {ui::PANEL_CIRCUIT, "Circuit Mapping", "Traccia o Modifica Circuito"},
        {ui::PANEL_CFG, "Create or Modify a Channel Config", "Crea o Modifica Configurazione Canali"},
        {ui::PANEL_EXCEL, "Export Lap in .csv file", "Esporta Giro su file .csv"},
        {ui::PANEL_XY, "Setup Histogram and XY plot", "Setup Istogramma e grafico XY"},
        {ui::PANEL_LOADCFG, "Load  Channel Config", "Carica Configurazione Canali"},
        {ui::PANEL_ADDSTRIP, "Add Missed Strip", "Inserimento Bande Aggiuntive"},
        {ui::PANEL_TLABELS, "Left Single Click to Highlight/Hide/Reinstate traces",
         "Singolo Click con Tasto Sinistro per Evidenziare/Nascondere/Ristabilire Tracce Canali"},
        {ui::PANEL_TLABELS_2,
         "Click to change Time to Distance\nIndicates Distance/Time Difference in Time/Distance Compare",
         "Click per Cambiare Base Tempo con Base Spazio\nIndica Differenza Spazio/Tempo nei Confronti su "
         "base Tempo/Spazio"},
        {ui::PANEL_CHNC, "Select Channel to Display", "Seleziona il Canale da Visualizzare"},
        {ui::PANEL_CHNC_2, "Select Channel to Display", "Seleziona il Canale da Visualizzare"},
        {ui::PANEL_BRKSLIP, "Slip Multiwindow", "Visualizza Finestra Analisi Frenata e Accelerazione"},
        {ui::PANEL_VIDEO, "Video Multiwindow", "Visualizza Finestra Analisi Video"},
        {ui::PANEL_GPSCFG, "Gps Multiwindow", "Visualizza Finestra Analisi Gps"},
        {ui::PANEL_BRK, "Change Braking Threshold, lower = more selective",
         "Modifica Soglia Frenata, Valore Piu' Basso Aumenta Selettivita'"},
        {ui::PANEL_ACC, "Change Accel Threshold, lower = less selective",
         "Modifica Soglia Accelerazione, Valore Piu' Basso Diminuisce Selettivita'"},
        {ui::PANEL_ALAT, "Adjust Lateral Acceleration Offset", "Modifica Offset Accelerazione Laterale"},
        {ui::PANEL_GETVISIO, "Display Steeringwheel Position", "Visualizza Angolo Volante"},
        {ui::PANEL_GETTPMS, "Display Tyre Pressure values", "Visualizza Pressioni Pneumatici"},
    };
    // Reads a control's current tooltip text, or an empty string if it has none.
    auto tipOf = [&](int control) {
        std::string text;
        platform::getCtrlAttr(panel, control, platform::CtrlAttr::TooltipText, text);
        return text;
    };
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        core::settings.uiFlags = english ? 1 : 0;
        // Tooltips are set again after each language switch; the expected texts depend on the
        // language active at this call.
        graph::setGraphPanelTooltips();
        for (const auto& t : tips) EXPECT_EQ(tipOf(t.control), english ? t.english : t.italian) << t.control;
        // The compared lap's buttons and list carry none.
        for (int control : {ui::PANEL_LAPPLUS2, ui::PANEL_LAPMIN2, ui::PANEL_TEXTMSG_7})
            EXPECT_EQ(tipOf(control), "") << control;
    }
}

}  // namespace
}  // namespace graphtest
