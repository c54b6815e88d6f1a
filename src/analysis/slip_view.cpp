/*
 * Opens and redraws the slip view: the lap graph with a square event map and its legend below,
 * plus three slides for the braking, acceleration and lateral thresholds. Events are found with
 * the thresholds kept in the view settings. DotWalk then follows the circuit's stored points and
 * sets a dot where a lockup or slip event falls, keeping dots kDotSpacing percent of the lap apart
 * and letting a lockup displace a slip dot just before it. Each dot is coloured straight or snap
 * by its event's lateral value against an offset. A slide move replots the lap, redetects, redraws
 * one kind of dot or the whole map, and saves the thresholds.
 */
#include "analysis/slip_view.h"

#include <cstdlib>

#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "circuit/circuit_map.h"
#include "circuit/map_cursors.h"
#include "circuit/map_drawing.h"
#include "circuit/track_view.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "graph/lap_plot.h"
#include "laps/split_marks.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

SlipViewState slipView;

using namespace frame;

namespace {

using platform::CtrlAttr;
using platform::GraphAttr;
using platform::makeColor;

// Two dots closer together than 2.4% of the lap are not both drawn.
constexpr double kDotSpacing = 2.4;  // % of the lap between dots
// An event's dot keeps one size on the screen and on paper: a circuit of several kilometres in the view's
// square would shrink a dot sized in metres to a pixel or nothing.
constexpr int kDotPixels = 10;
constexpr int kLightGrey = 0xE0E0E0;

// The light scheme's colours outdoors and on paper.
bool outdoor() { return graph::lightScheme(); }

// Remembered so that a repaint classes the dots with the same offset.
double offsetShown = 0.0;  // the lateral offset the dots were last classed with

// Handles are handled up to the first negative entry: positive ones are deleted from the map, and
// each is reset to 0.
void deleteDots(std::array<int, kEventSlots>& plots) {
    for (int& plot : plots) {
        if (plot < 0) break;
        if (plot > 0) platform::deleteGraphPlot(panel(), ui::PANEL_SLIP, plot);
        plot = 0;
    }
}

void plotDots(const DotTable& dots, const EventTable& events, double offset, bool lockup,
              std::array<int, kEventSlots>& plots) {
    for (int j = 0; j < kEventSlots; ++j) {
        const MapPoint p = dots[j];
        // A slot whose x is 0 holds no dot.
        if (p.x == 0) continue;
        const bool straight = straightEvent(events[j].lateral, offset);
        const int fill = lockup ? lockupColour(straight, outdoor()) : slipColour(straight);
        // The marker is sized in pixels and edged in black, and its handle is kept per event slot
        // for deleteDots.
        plots[j] = platform::plotMarker(panel(), ui::PANEL_SLIP, p.x, p.y, kDotPixels, 0x000000, fill);
    }
}

struct LegendRow {
    double y;
    int fill;
    const char* english;
    const char* italian;
};

void drawLegend() {
    const int p = panel(), c = ui::PANEL_LEG;
    platform::deleteGraphPlot(p, c, -1);
    // Both axes run 0..100, so rows and ovals are placed in percent of the field.
    platform::setAxisScalingMode(p, c, platform::Axis::X, platform::ScaleMode::Manual, 0.0, 100.0);
    platform::setAxisScalingMode(p, c, platform::Axis::LeftY, platform::ScaleMode::Manual, 0.0, 100.0);
    // A plain field: no axes, no grid.
    platform::setAxisAttr(p, c, platform::Axis::X, platform::AxisAttr::Visible, 0);
    platform::setAxisAttr(p, c, platform::Axis::LeftY, platform::AxisAttr::Visible, 0);
    const LegendRow rows[4] = {
        {80, lockupColour(true, outdoor()), "STRAIGHT BRAKING LOCKUP", "BLOCCAGGIO IN FRENATA"},
        {60, lockupColour(false, outdoor()), "SNAP BRAKING LOCKUP", "BLOCCAGGIO E IMBARDATA"},
        {40, slipColour(true), "STRAIGHT ACCELERATION SLIP", "PATTINAMENTO ACCELERAZIONE"},
        {20, slipColour(false), "SNAP ACCELERATION SLIP", "PATTINAMENTO E IMBARDATA"},
    };
    const int textColour = outdoor() ? 0x000000 : 0xFFFFFF;
    for (int r = 0; r < 4; ++r) {
        const LegendRow& row = rows[r];
        // The oval 4 high around the row's height; its text at the oval's lower edge.
        platform::plotOval(p, c, 49, row.y - 2, 51, row.y + 2, 0x000000, row.fill);
        // The text handles are kept in slipView, and the language follows core::english().
        slipView.legendText[r] = platform::plotText(p, c, 60, row.y - 2, core::english() ? row.english : row.italian,
                                                    textColour, platform::TRANSPARENT);
    }
}

void detectWithStored() {
    const Thresholds t = viewSettings.thresholds();
    detectBrakeAccelZones(t.brake, t.brake2, t.accel, t.accel2, t.latAcc);
}

void saveStored() {
    const Thresholds t = viewSettings.thresholds();
    saveHxySettings(t.brake, t.brake2, t.accel, t.accel2, t.latAcc);
}

double slideValue(int control) {
    double v = 0.0;
    platform::getCtrlVal(panel(), control, v);
    return v;
}

}  // namespace

void DotWalk::step(MapPoint at, double share, double circuitLength, const EventTable& lockups,
                   const EventTable& slips, DotTable& lockupDot, DotTable& slipDot) {
    // A zero, negative or NaN circuit length places nothing and leaves the walk as it was.
    if (!(circuitLength > 0)) return;
    if (lockup < kEventSlots) {
        // The event's distance as a percentage of the circuit is compared with the share of the
        // lap the walk has reached. For example, 1200 m on a 4000 m circuit is 30, taken once the
        // share reaches 30.
        const double s = lockups[lockup].distance * 100.0 / circuitLength;
        if (s > 0 && s <= share) {
            // A lockup reached within kDotSpacing of the last slip dot takes its place. With
            // lastSlip 30 and share 31.2, which is below 32.4, the slot before the pending slip is
            // emptied and the slip index steps back to it.
            if (lastSlip > 0 && share < lastSlip + kDotSpacing) {
                if (slip > 0) --slip;
                slipDot[slip] = {};
            }
            // The lockup dot goes at the current point only past the spacing after the last
            // lockup, and lastLockup stores the event's own share. The index moves on either way,
            // so an event that comes too close gets no dot.
            if (share > lastLockup + kDotSpacing) {
                lockupDot[lockup] = at;
                lastLockup = s;
            }
            ++lockup;
        }
    }
    if (slip < kEventSlots) {
        const double s = slips[slip].distance * 100.0 / circuitLength;
        if (s > 0 && s <= share) {
            // A slip dot needs the spacing after both the last lockup and the last slip. With
            // lastLockup 10, a slip reached at 11.5 gets no dot, since 11.5 is not above 12.4.
            if (share > lastLockup + kDotSpacing && share > lastSlip + kDotSpacing) {
                slipDot[slip] = at;
                lastSlip = s;
            }
            ++slip;
        }
    }
}

// Rects depend on the previous view. lower() puts a square map of the given side at the right of
// the lower band and the legend in the rest of it. It places the slides at fractions of the
// current height below the band's top.
SlipLayout slipLayout(int previous, Rect cur, int v, int slipLeftEdge) {
    const int w = cur.width, h = cur.height, l = cur.left, t = cur.top;
    SlipLayout out;
    auto lower = [&](int left, int width, int top, int side, int indent, int step) {
        out.slip = {left + width - side, top, side, side};
        out.legend = {left, top, width - side, side};
        for (int k = 1; k <= 3; ++k) out.slides[k - 1] = {left + indent, top + (k * h) / step, 0, 0};
    };
    switch (previous) {
        case kNoView:
            out.graph = {l, t, w, h / 2};
            // From no view, with cur at 0,0 and 800x600: the graph is 800x300, the map is 300x300
            // at 500,300, the legend is 500x300 at 0,300, and the slides sit at x 40 with y 360,
            // 420 and 480.
            lower(l, 2 * (w / 2), t + h / 2, h / 2, w / 20, 10);
            break;
        case kHistogramView:
        case kCircuitView:
            // After the histogram or circuit view, the graph and band take twice the current
            // width.
            out.graph = {l, t, 2 * w, h / 2};
            lower(l, 2 * w, t + h / 2, h / 2, w / 20, 10);
            break;
        case kTorqueView:
            // From the torque view, the graph keeps its rect and the band, as tall as the graph,
            // starts below it.
            out.graph = cur;
            lower(l, 2 * (w / 2), t + h, h, w / 40, 5);
            break;
        case kVideoView: {
            // The video view's graph widens by the video width v and starts at the absolute
            // difference of its left edge and v.
            const int left = std::abs(l - v);
            out.graph = {left, t, w + v, h};
            lower(left, 2 * ((w + v) / 2), t + h, h, (w + v) / 40, 5);
            break;
        }
        case kGpsView:
            out.graph = {slipLeftEdge, t, 2 * w, h / 2};
            lower(slipLeftEdge, 2 * w, t + h / 2, h / 2, w / 10, 10);
            break;
        default:
            // Any other previous view keeps the graph's rect; the map, legend and slides are left
            // as SlipLayout initialises them.
            out.graph = cur;
            break;
    }
    return out;
}

void drawEventMap(int kind, double offset) {
    const int p = panel(), c = ui::PANEL_SLIP;
    offsetShown = offset;
    circuit::CircuitMapState& map = circuit::mapState;
    // The map and its save button stay hidden while the map is rebuilt; only the map is shown
    // again at the end.
    setVisible({ui::PANEL_SLIP, ui::PANEL_SAVEGPSCIRC}, false);
    // Split marks, the sector point and every annotation are cleared on any kind of redraw.
    laps::resetSplitMarks();
    map.sectorPoint = {};
    platform::deleteGraphAnnotation(p, c, -1);
    map.videoSpeedAnnotation = 0;  // the video view's speed caption went with the others
    // Read before a whole redraw clears the cursor circle's handle.
    const bool cursorDot = map.slipCursorCircle != 0;
    // Kind 0 clears every plot and the handles the map state kept of them. Kind 1 deletes only the
    // lockup dots, and kind 2 only the slip dots.
    if (kind == 0) {
        platform::deleteGraphPlot(p, c, -1);
        slipView.lockupDotPlot = {};
        slipView.slipDotPlot = {};
        map.mapTrackPlot = 0;
        map.trackMarkerPlots = {};
        map.slipCursorCircle = 0;
    } else {
        deleteDots(kind == 1 ? slipView.lockupDotPlot : slipView.slipDotPlot);
    }
    // Both dot tables are emptied and rebuilt by the walk whatever the kind, since a lockup can
    // displace a slip dot; only the chosen kind's dots are plotted.
    slipView.lockupDot = {};
    slipView.slipDot = {};
    platform::setCursorAttr(p, c, 1, platform::CursorAttr::Colour,
                            outdoor() ? makeColor(51, 102, 255) : makeColor(35, 35, 35));
    // Dots are placed only when a circuit map is shown or loaded and has stored points.
    if ((map.circuitMapShown == 1 || circuit::circuitLoaded()) && circuit::storedPointCount() > 0) {
        circuit::copyStoredPoints();
        DotWalk walk;
        const EventTable& lockups = events.lockupEvents;
        const EventTable& slips = events.slipEvents;
        // Each visited point gives the walk its map position and its share of the lap. A fresh
        // DotWalk per redraw starts the spacing anew.
        circuit::walkTrack(kind == 0, [&](int i, double share) {
            walk.step({map.mapX[i], map.mapY[i]}, share, map.circuitLength, lockups, slips, slipView.lockupDot,
                      slipView.slipDot);
        });
        if (kind == 0 || kind == 1)
            plotDots(slipView.lockupDot, lockups, offset, true, slipView.lockupDotPlot);
        if (kind == 0 || kind == 2) plotDots(slipView.slipDot, slips, offset, false, slipView.slipDotPlot);
    }
    // A whole redraw took the cursor's dot with it: back where the lap graph's cursor stands.
    if (kind == 0 && cursorDot) circuit::moveMapCursors();
    setVisible(ui::PANEL_SLIP, true);
}

void openSlipView() {
    ViewState& vs = viewState;
    // previous is the view that was open; the layout is recomputed only when coming from another
    // view.
    const int previous = beginViewOpening(true);
    if (previous != kSlipView) {
        const Rect cur = readGraphRect();
        const SlipLayout layout = slipLayout(previous, cur, vs.videoSize[0], slipLeft());
        setRect(ui::PANEL_GRAPH, layout.graph);
        setRect(ui::PANEL_SLIP, layout.slip);
        setRect(ui::PANEL_LEG, layout.legend);
        const int slides[3] = {ui::PANEL_BRK, ui::PANEL_ACC, ui::PANEL_ALAT};
        for (int k = 0; k < 3; ++k) {
            platform::setCtrlAttr(panel(), slides[k], CtrlAttr::Left, layout.slides[k].left);
            platform::setCtrlAttr(panel(), slides[k], CtrlAttr::Top, layout.slides[k].top);
        }
        if (previous == kTorqueView) setVisible({ui::PANEL_PWR1, ui::PANEL_PWR2}, false);
        if (previous == kVideoView) leaveVideoView();
    }
    enterMode(kSlipView);
    replotMainGraph();
    // Events are found before the map is drawn because the walk reads the event tables; the offset
    // starts at 0.
    detectWithStored();
    drawEventMap(0, 0.0);
    drawLegend();
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, GraphAttr::BorderVisible, 1);
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, GraphAttr::EdgeStyle, 1);
    setVisible({ui::PANEL_HST, ui::PANEL_HST2, ui::PANEL_GXY, ui::PANEL_GXY2}, false);
    const int cmap = circuit::mapState.cmapPanel;
    platform::setCtrlAttr(cmap, ui::CMAP_GCIRC, CtrlAttr::Visible, 0);
    platform::hidePanel(cmap);
    colourGraph(ui::PANEL_SLIP, outdoor() ? 0x000000 : 0xFFFFFF, -1);
    colourGraph(ui::PANEL_LEG, outdoor() ? 0x000000 : 0xFFFFFF, outdoor() ? kLightGrey : 0x000000);
    for (int control : {ui::PANEL_BRK, ui::PANEL_ACC, ui::PANEL_ALAT})
        platform::setCtrlAttr(panel(), control, CtrlAttr::LabelColour, outdoor() ? 0x000000 : 0xFFFFFF);
    setVisible({ui::PANEL_SLIP, ui::PANEL_LEG, ui::PANEL_BRK, ui::PANEL_ACC, ui::PANEL_ALAT, ui::PANEL_Histo,
                ui::PANEL_PWR, ui::PANEL_PRINTGRAPH},
               true);
    applyButtonRules(kSlipView);
    setVisible({ui::PANEL_BRKSLIP, ui::PANEL_WMP, ui::PANEL_PLAYERCOMM, ui::PANEL_PLAY, ui::PANEL_STOP,
                ui::PANEL_PMSG, ui::PANEL_CRC, ui::PANEL_DISTMSG, ui::PANEL_NUM0, ui::PANEL_NUM1, ui::PANEL_NUM2,
                ui::PANEL_NUM3, ui::PANEL_NUM4, ui::PANEL_COMP, ui::PANEL_COMPFILE, ui::PANEL_SCALE,
                ui::PANEL_CHNC, ui::PANEL_CHNC_2, ui::PANEL_CRSPLIT, ui::PANEL_PWR1, ui::PANEL_PWR2},
               false);
    const auto& c = core::compare;
    // The readout opens without max or min markers.
    graph::updateChannelTable(c.compareStage, c.twoRunCompare, 0);
    // The map cursor and its dot open on the graph cursor's sample, wherever it was put meanwhile.
    circuit::showViewCursor();
}

void repaintSlipView() {
    // Redraws with the last offset and the events as they stand, without redetecting.
    drawEventMap(0, offsetShown);
    drawLegend();
}

void redrawSlipView() {
    // Redetects with the stored thresholds and resets the offset to 0.
    detectWithStored();
    drawEventMap(0, 0.0);
}

int Slip(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK)
        openSlipView();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("MULTISLIP");
    return 0;
}

namespace {

// One slide step: the lap replotted, the new level stored, the events found and drawn, the file saved.
void slideStep(int kind, double offset) {
    // The lap is replotted before detection and drawing, and saving comes last, with the
    // thresholds just set.
    graph::plotLapTraces(0);
    detectWithStored();
    drawEventMap(kind, offset);
    saveStored();
}

}  // namespace

int brkadj(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_VAL_CHANGED) return 0;
    viewSettings.brakeThreshold = slideValue(ui::PANEL_BRK);
    // The second braking level follows the slide at 7 below it, so 40 gives 33. Only the lockup
    // dots are redrawn, with offset 0.
    viewSettings.brakeThreshold2 = viewSettings.brakeThreshold - 7;
    slideStep(1, 0.0);
    return 0;
}

int accadj(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_VAL_CHANGED) return 0;
    viewSettings.accelThreshold = slideValue(ui::PANEL_ACC);
    // The second acceleration level sits 10 above the slide, so 20 gives 30. Only the slip dots
    // are redrawn, with offset 0.
    viewSettings.accelThreshold2 = viewSettings.accelThreshold + 10;
    slideStep(2, 0.0);
    return 0;
}

int alat(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_VAL_CHANGED) return 0;
    viewSettings.latAccThreshold = slideValue(ui::PANEL_ALAT);
    // The lateral level also becomes the offset that classes dots as straight or snap, so the
    // whole map is redrawn with it.
    slideStep(0, viewSettings.latAccThreshold);
    return 0;
}

}  // namespace analysis
