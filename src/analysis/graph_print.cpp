#include "analysis/graph_print.h"

#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/channel_map.h"
#include "analysis/max_min_cursors.h"
#include "analysis/slip_view.h"
#include "analysis/torque_view.h"
#include "analysis/view_frame.h"
#include "circuit/circuit_map.h"
#include "circuit/map_loading.h"
#include "circuit/sector_bands.h"
#include "circuit/track_view.h"
#include "core/compare_state.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "graph/palettes.h"
#include "laps/same_run_compare.h"
#include "laps/two_run_compare.h"
#include "platform/graph.h"
#include "platform/printing.h"
#include "platform/ui.h"
#include "replay/video_replay.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

namespace {

using platform::CtrlAttr;
using platform::GraphAttr;
using platform::makeColor;

constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr int kLight = makeColor(224, 224, 224);
constexpr int kBlue = makeColor(0, 0, 255), kGreen = makeColor(0, 128, 0), kOrange = makeColor(255, 128, 0);
constexpr int kMapGrey = makeColor(174, 174, 174);

// The colours a view takes: on paper, or back on the dark or the outdoor screen.
enum class Look { Print, Dark, Outdoor };

int pick(Look look, int print, int dark, int outdoor) {
    return look == Look::Print ? print : look == Look::Dark ? dark : outdoor;
}

int panel() { return graph::graphState.graphPanel; }

void setGraph(int control, GraphAttr attr, int colour) { platform::setGraphAttr(panel(), control, attr, colour); }

void colourHistoXyView(Look look) {
    const int bg = pick(look, kLight, kBlack, kLight);
    for (int control : {ui::PANEL_HST, ui::PANEL_HST2}) {
        setGraph(control, GraphAttr::PlotBgColour, bg);
        setGraph(control, GraphAttr::GraphBgColour, bg);
        setGraph(control, GraphAttr::AxisLabelColour, pick(look, kBlue, kOrange, kBlue));
        setGraph(control, GraphAttr::AxisNameColour, pick(look, kBlue, kOrange, kBlue));
    }
    for (int control : {ui::PANEL_GXY, ui::PANEL_GXY2}) {
        setGraph(control, GraphAttr::PlotBgColour, bg);
        setGraph(control, GraphAttr::GraphBgColour, bg);
        setGraph(control, GraphAttr::AxisLabelColour, pick(look, kGreen, kOrange, kGreen));
        setGraph(control, GraphAttr::AxisNameColour, pick(look, kGreen, kOrange, kGreen));
        setGraph(control, GraphAttr::GridColour, pick(look, kBlack, makeColor(128, 128, 128), kBlack));
    }
}

void colourCircuitWindow(Look look) {
    const bool outdoor = core::settings.outdoorColours == 1;
    platform::setCursorAttr(panel(), ui::PANEL_CRC, 1, platform::CursorAttr::Colour,
                            pick(look, outdoor ? kBlack : makeColor(255, 204, 0), makeColor(35, 35, 35), kBlack));
    const int map = pick(look, kMapGrey, makeColor(32, 32, 32), kMapGrey);
    setGraph(ui::PANEL_CRC, GraphAttr::PlotBgColour, map);
    setGraph(ui::PANEL_CRC, GraphAttr::GridColour, map);
    // On the dark screen the frame shows the panel through it, as the view leaves it: black would hide
    // the ring and scale labels standing on it.
    platform::setCtrlAttr(panel(), ui::PANEL_CRSPLIT, CtrlAttr::FrameColour,
                          pick(look, kMapGrey, platform::TRANSPARENT, kMapGrey));
    for (int ring : {ui::PANEL_CHNC, ui::PANEL_CHNC_2}) {
        platform::setCtrlAttr(panel(), ring, CtrlAttr::TextBgColour, pick(look, kWhite, makeColor(32, 32, 32), kWhite));
        platform::setCtrlAttr(panel(), ring, CtrlAttr::TextColour, pick(look, kBlack, kOrange, kBlack));
    }
    drawChannelMap(mapView.mapChannelIsGear);
}

// The legend's four texts made afresh, in their long forms.
void replaceSlipLegend(int colour) {
    struct Row {
        double y;
        const char *english, *italian;
    };
    static constexpr Row rows[4] = {
        {79, "STRAIGHT BRAKING LOCKUP", "BLOCCAGGIO IN FRENATA SENZA IMBARDATA"},
        {59, "SNAP BRAKING LOCKUP", "BLOCCAGGIO IN FRENATA CON IMBARDATA"},
        {39, "STRAIGHT ACCELERATION SLIP", "PATTINAMENTO IN ACCELERAZIONE SENZA IMBARDATA"},
        {19, "SNAP ACCELERATION SLIP", "PATTINAMENTO IN ACCELERAZIONE CON IMBARDATA"},
    };
    auto& texts = slipView.legendText;
    for (int h : texts)
        if (h > 0) platform::deleteGraphPlot(panel(), ui::PANEL_LEG, h);
    for (int r = 0; r < 4; ++r)
        texts[r] = platform::plotText(panel(), ui::PANEL_LEG, 55, rows[r].y, core::tr(rows[r].english, rows[r].italian),
                                      colour, platform::TRANSPARENT);
}

void colourSlipView(Look look) {
    // The map's frame and its axis texts go with the plot area, as the view colours them.
    for (int control : {ui::PANEL_SLIP, ui::PANEL_LEG}) {
        setGraph(control, GraphAttr::PlotBgColour, pick(look, kLight, kBlack, kLight));
        setGraph(control, GraphAttr::GraphBgColour, pick(look, kLight, kBlack, kLight));
        setGraph(control, GraphAttr::AxisLabelColour, pick(look, kBlack, kWhite, kBlack));
        setGraph(control, GraphAttr::AxisNameColour, pick(look, kBlack, kWhite, kBlack));
    }
    // The legend's grid stays hidden in its background, as the view draws it.
    setGraph(ui::PANEL_LEG, GraphAttr::GridColour, pick(look, kLight, kBlack, kLight));
    const int text = pick(look, kBlack, kWhite, kBlack);
    for (int control : {ui::PANEL_BRK, ui::PANEL_ACC, ui::PANEL_ALAT})
        platform::setCtrlAttr(panel(), control, CtrlAttr::LabelColour, text);
    // Blue on paper; back on the screen a dim cursor in either scheme.
    // The map's dots and marks and the legend's ovals in the scheme in force; then the cursor and the
    // legend's long texts.
    repaintSlipView();
    platform::setCursorAttr(panel(), ui::PANEL_SLIP, 1, platform::CursorAttr::Colour,
                            look == Look::Print ? kBlue : makeColor(32, 32, 32));
    replaceSlipLegend(text);
}

void colourTorqueView(Look look) {
    for (int control : {ui::PANEL_PWR1, ui::PANEL_PWR2}) {
        setGraph(control, GraphAttr::PlotBgColour, pick(look, kLight, kBlack, kLight));
        setGraph(control, GraphAttr::GraphBgColour, pick(look, kLight, kBlack, kLight));
        setGraph(control, GraphAttr::AxisLabelColour, pick(look, kBlack, kLight, kBlack));
    }
    if (look == Look::Print) platform::setCtrlAttr(panel(), ui::PANEL_WMP, CtrlAttr::Visible, 0);
}

// The track's graph on the light background of the rest of the page, as the outdoor screen shows it, with
// dark axis texts; then back in the screen's scheme, as the view's opening colours it.
void colourGpsTrackView(Look look) {
    const bool light = look != Look::Dark;
    setGraph(ui::PANEL_SLIP, GraphAttr::PlotBgColour, light ? kLight : kBlack);
    setGraph(ui::PANEL_SLIP, GraphAttr::GraphBgColour, light ? kLight : kBlack);
    setGraph(ui::PANEL_SLIP, GraphAttr::AxisLabelColour, light ? kBlack : kWhite);
    setGraph(ui::PANEL_SLIP, GraphAttr::AxisNameColour, light ? kBlack : kWhite);
}

// The circuit and the g-g diagram on the page's light background with dark axis texts, the circuit drawn
// again in the paper's colours; back on the screen, the circuit drawn in the screen's (the graphs' own
// colours are given back by the print, as they were).
void colourVideoView(Look look) {
    if (look == Look::Print)
        for (int control : {ui::PANEL_SLIP, ui::PANEL_AXY}) {
            setGraph(control, GraphAttr::PlotBgColour, kLight);
            setGraph(control, GraphAttr::GraphBgColour, kLight);
            setGraph(control, GraphAttr::AxisLabelColour, kBlack);
            setGraph(control, GraphAttr::AxisNameColour, kBlack);
        }
    circuit::plotCircuitWithSectors();
}

// The colours of graphs as the screen shows them, given back as they were.
class ScreenGraphColours {
  public:
    explicit ScreenGraphColours(const std::vector<int>& controls) {
        for (int control : controls)
            for (GraphAttr attr : kAttrs) {
                int colour = 0;
                if (platform::getGraphAttr(panel(), control, attr, colour) >= 0)
                    kept_.push_back({control, attr, colour});
            }
    }
    void restore() const {
        for (const Kept& k : kept_) setGraph(k.control, k.attr, k.colour);
    }

  private:
    static constexpr GraphAttr kAttrs[] = {GraphAttr::PlotBgColour, GraphAttr::GraphBgColour,
                                           GraphAttr::AxisLabelColour, GraphAttr::AxisNameColour};
    struct Kept {
        int control;
        GraphAttr attr;
        int colour;
    };
    std::vector<Kept> kept_;
};

// The open view in the given colours, with what it draws in them drawn again, and the floating map
// wherever it shows.
void colourView(int mode, Look look) {
    switch (mode) {
        case kNoView:
            circuit::redrawFloatingMap();
            break;
        case kHistogramView:
            colourHistoXyView(look);
            drawHistoXyView();
            circuit::redrawFloatingMap();
            break;
        case kCircuitView:
            colourCircuitWindow(look);
            circuit::redrawFloatingMap();
            break;
        case kSlipView:
            colourSlipView(look);
            break;
        case kTorqueView:
            colourTorqueView(look);
            redrawTorqueView(torqueBinsShown());
            circuit::redrawFloatingMap();
            break;
        case kVideoView:
            colourVideoView(look);
            break;
        case kGpsView:
            colourGpsTrackView(look);
            break;
        default:
            break;
    }
}

// The bands and the readout table in the scheme in force; the readout shows the main cursor's values.
// The bands lie in the strip of the laps' difference trace, which stays drawn over them.
void redrawBandsAndReadout() {
    const auto& c = core::compare;
    if (circuit::circuitLoaded()) circuit::plotSectorBands();
    if (c.compareStage == 2 && c.overlayActive == 1) laps::redrawLapDelta();
    graph::updateChannelTable(c.compareStage, c.twoRunCompare, 0);
}

// The lap's traces drawn again in the scheme in force, with the cursor's line that the replot removed.
void replotLap() {
    auto& g = graph::graphState;
    graph::plotLapTraces(0);
    if (g.cursorLinePlot <= 0) return;
    double x = 0.0, y = 0.0;
    platform::getGraphCursor(panel(), ui::PANEL_GRAPH, 1, x, y);
    g.cursorLinePlot = graph::drawCursorLine(panel(), ui::PANEL_GRAPH, x, g.cursorLinePlot);
}

// Switches the panel to the print colours for as long as it lives, and back to the screen's after.
// Nothing in between runs the event loop, so no other callback sees the print colours.
class PrintColours {
  public:
    PrintColours()
        : mode_(viewState.analysisMode),
          screen_(mode_ == kVideoView ? std::vector<int>{ui::PANEL_SLIP, ui::PANEL_AXY} : std::vector<int>{}) {
        apply(1);
    }
    ~PrintColours() { apply(0); }
    PrintColours(const PrintColours&) = delete;
    PrintColours& operator=(const PrintColours&) = delete;

  private:
    void apply(int print) {
        auto& g = graph::graphState;
        g.printColours = print;
        graph::initTracePalette();
        const Look look = print == 1                                ? Look::Print
                          : core::settings.outdoorColours == 1 ? Look::Outdoor
                                                                     : Look::Dark;
        if (print == 1) redrawBandsAndReadout();
        graph::colourLapGraph();
        // In a compare the traces keep their screen colours, and the overlay stays as it is.
        const bool replot = core::compare.compareStage == 0;
        if (print == 1) {
            colourView(mode_, look);
            if (replot) replotLap();
            // The media player is put out of the way; the video view lays it out again when it opens.
            if (mode_ != kVideoView)
                for (auto [attr, value] : {std::pair{CtrlAttr::Top, -10}, {CtrlAttr::Left, -10},
                                           {CtrlAttr::Width, 0}, {CtrlAttr::Height, 0}})
                    platform::setCtrlAttr(panel(), ui::PANEL_WMP, attr, value);
        } else {
            if (replot) replotLap();
            colourView(mode_, look);
            screen_.restore();
            redrawBandsAndReadout();
        }
    }

    int mode_;
    ScreenGraphColours screen_;
};

// The page's heading: the runs it shows, each once and run 1 first, by the names of the strip under the
// graph. The floating map may lie over that strip, and the page must still say which run it is.
std::string pageHeading() {
    auto shown = [](int control) {
        int visible = 0;
        std::string name;
        platform::getCtrlAttr(panel(), control, CtrlAttr::Visible, visible);
        platform::getCtrlVal(panel(), control, name);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        return visible == 1 ? name : std::string();
    };
    // Run 1 by the strip's file name, or by the reference's while a compare hides that; the compared
    // lap's name is another run's only in a two-run compare (two runs may share a name).
    std::string names = shown(ui::PANEL_DATAF);
    if (names.empty()) names = shown(ui::PANEL_FILENAME_1);
    if (core::compare.twoRunCompare >= 1)
        if (const std::string run2 = shown(ui::PANEL_FILENAME_2); !run2.empty())
            names += (names.empty() ? "" : "  /  ") + run2;
    return names.empty() ? std::string() : "Data File: " + names;
}

// A floating map with no circuit in it is left off the page: an empty frame says nothing on paper.
class EmptyMapOffThePage {
  public:
    EmptyMapOffThePage() {
        const int map = circuit::mapState.cmapPanel;
        int visible = 0;
        if (circuit::circuitLoaded() || !platform::panelExists(map)) return;
        platform::getPanelAttr(map, platform::PanelAttr::Visible, visible);
        if (visible == 1) hidden_ = platform::hidePanel(map) >= 0;
    }
    ~EmptyMapOffThePage() {
        if (hidden_) platform::displayPanel(circuit::mapState.cmapPanel);
    }
    EmptyMapOffThePage(const EmptyMapOffThePage&) = delete;
    EmptyMapOffThePage& operator=(const EmptyMapOffThePage&) = delete;

  private:
    bool hidden_ = false;
};

// The cursors of the page's graphs, in a compare the traces of both laps (which keep the colours they
// were drawn in), and the g-g diagram's circles and axes, in colours that read on paper for as long as it
// lives, then as they were. Taken once the print colours are in force, so views that colour their cursors
// for paper keep theirs.
class PaperInk {
  public:
    PaperInk() {
        for (int control : {ui::PANEL_GRAPH, ui::PANEL_HST, ui::PANEL_HST2, ui::PANEL_GXY, ui::PANEL_GXY2,
                            ui::PANEL_PWR1, ui::PANEL_PWR2, ui::PANEL_SLIP, ui::PANEL_CRC})
            keepCursors(panel(), control);
        if (platform::panelExists(circuit::mapState.cmapPanel))
            keepCursors(circuit::mapState.cmapPanel, ui::CMAP_GCIRC);
        if (core::compare.compareStage != 0)
            for (const auto* plots :
                 {&graph::graphState.tracePlot, &laps::sameRun.compareTracePlot, &laps::twoRun.cmpTracePlot})
                for (int plot : *plots) keepPlot(ui::PANEL_GRAPH, plot);
        if (viewState.analysisMode == kVideoView)
            for (int plot : replay::video.ggFramePlots) keepPlot(ui::PANEL_AXY, plot);
        for (const Kept& k : kept_) setColour(k, graph::readableOnPaper(k.colour));
    }
    ~PaperInk() {
        for (const Kept& k : kept_) setColour(k, k.colour);
    }
    PaperInk(const PaperInk&) = delete;
    PaperInk& operator=(const PaperInk&) = delete;

  private:
    struct Kept {
        int panel, control, cursor, plot, colour;  // a cursor (plot 0) or a plot
    };
    void keepCursors(int p, int control) {
        int colour = 0;
        for (int cursor = 1; platform::getCursorAttr(p, control, cursor, platform::CursorAttr::Colour, colour) >= 0;
             ++cursor)
            kept_.push_back({p, control, cursor, 0, colour});
    }
    void keepPlot(int control, int plot) {
        int colour = 0;
        if (plot > 0 && platform::getPlotColour(panel(), control, plot, colour) >= 0)
            kept_.push_back({panel(), control, 0, plot, colour});
    }
    static void setColour(const Kept& k, int colour) {
        if (k.plot > 0)
            platform::setPlotColour(k.panel, k.control, k.plot, colour);
        else
            platform::setCursorAttr(k.panel, k.control, k.cursor, platform::CursorAttr::Colour, colour);
    }
    std::vector<Kept> kept_;
};

}  // namespace

void reportPrintFailure() {
    const std::string target = platform::printTarget();
    platform::messagePopup(core::tr("Print", "Stampa"), core::tr("The print to ", "Stampa su ") + target +
                                                            core::tr(" failed.", " non riuscita."));
}

int printgraph(int panel, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // The dialog comes first, so the screen never shows the print colours while it waits.
    const int chosen = platform::choosePrinter(panel);
    // The print's readout shows the main cursor's values, so the maximum and minimum markers end as a move
    // of the main cursor ends them: no markers, and no MAX or MIN header over values that are not theirs.
    if (graph::graphState.mmaState != 0) endMaxMinMarkers(false);
    int printed = 0;
    {
        PrintColours colours;
        const EmptyMapOffThePage emptyMap;
        const PaperInk ink;
        if (chosen > 0) printed = platform::printChosenPanel(panel, platform::PrintScale::FitPage, pageHeading());
    }
    if (chosen > 0 && printed < 0) reportPrintFailure();
    return 0;
}

}  // namespace analysis
