/*
 * Opens and runs the circuit view, where the lap graph takes the left half and the coloured
 * circuit map the right. openCircuitWindow puts away the previous view, runs gear detection,
 * rebuilds the cursor's value labels and fills the channel rings, then drawChannelMap draws the
 * map. The ring and toggle callbacks redraw the map, rewrite the cursor captions and save the
 * rings' choices through keepRingsAndSave. gearDetectResult links detection to the rings: only a
 * result of 0 offers Gear in ring 1. leaveCompare returns to a single lap of run 1 when the view
 * is opened again during a compare.
 */
#include "analysis/circuit_window.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "analysis/channel_map.h"
#include "analysis/gear_detection.h"
#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "circuit/channel_map_view.h"
#include "circuit/circuit_map.h"
#include "circuit/map_cursors.h"
#include "circuit/sector_bands.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_opening.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "laps/lap_display.h"
#include "laps/same_run_compare.h"
#include "laps/single_run_view.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

// Result of the last gear detection. A value of 0 puts Gear at the top of ring 1; any other value
// leaves it out. It starts at 1.
int gearDetectResult = 1;

namespace {

using platform::CtrlAttr;
constexpr int kDarkBg = 0x202020, kLightBg = 0xAEAEAE;
constexpr int kButtonGrey = platform::makeColor(192, 192, 192);

int panel() { return graph::graphState.graphPanel; }

void show(std::initializer_list<int> controls, bool on) {
    for (int c : controls) platform::setCtrlAttr(panel(), c, CtrlAttr::Visible, on ? 1 : 0);
}

// Case-insensitive comparison of names of equal length, with each char taken as unsigned for
// tolower.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void setRect(int control, const Rect& r) {
    platform::setCtrlAttr(panel(), control, CtrlAttr::Left, r.left);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Top, r.top);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Width, r.width);
    platform::setCtrlAttr(panel(), control, CtrlAttr::Height, r.height);
}

// Caption colour of a plain label: black with the outdoor colours, white otherwise.
int plainCaption() { return core::settings.outdoorColours == 1 ? 0 : 0xFFFFFF; }

}  // namespace

// Makes one cursor value label on the map: an empty annotation at the origin, styled for the
// colour scheme, shifted by `offset` on both axes and hidden. Returns its id.
int makeValueLabel(int caption, int offset) {
    const bool light = core::settings.outdoorColours == 1;
    const int id = platform::addGraphAnnotation(panel(), ui::PANEL_CRC, 0.0, 0.0, "", 0, 0);
    using A = platform::AnnotationAttr;
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::CaptionFontSize, 14);
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::CaptionBgColour, light ? kLightBg : kDarkBg);
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::CaptionColour, caption);
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::LeaderColour, light ? 0 : 0xFFFFFF);
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::GlyphStyle, 1);
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::GlyphColour, 0);
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::XOffset, offset);
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::YOffset, offset);
    // Whole inside the map beside its point, on its side of the track where it fits, clear of the other one.
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::KeepWhole, 1);
    // Hidden until the map cursor writes its value: an empty label would leave its marker at the origin.
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, id, A::Visible, 0);
    return id;
}

namespace {

// The value labels of the map cursor, made afresh; the cursor handling finds them by their ids.
void makeLabels() {
    const auto& c = core::compare;
    auto& labels = circuit::channelMap;
    // All annotations on the map are deleted first, so the ids held in channelMap are stale until
    // they are reassigned here.
    platform::deleteGraphAnnotation(panel(), ui::PANEL_CRC, -1);
    // The first label sits at -30 when it is alone (one channel and no overlay), otherwise at 0.
    // In overlay it is red and the second label takes the compare colour; without overlay the
    // second id is 0.
    const bool one = viewState.mapTwoChannels == 0 && c.overlayActive == 0;
    labels.mapValueLabel = makeValueLabel(c.overlayActive == 1 ? 0xFF0000 : plainCaption(), one ? -30 : 0);
    labels.mapValueLabel2 = c.overlayActive == 1 ? makeValueLabel(core::compareColour(), 0) : 0;
    // The two-channel toggle is offered only without overlay.
    show({ui::PANEL_DBCH}, c.overlayActive == 0);
}

void leaveCompare();

}  // namespace

void fillChannelRings(int which) {
    // Refills ring 1 when `which` is 1, or ring 2 for any other value, and restores its choice by
    // name. A ring that already has items first writes its current choice into viewSettings, so a
    // refill keeps what the user chose.
    const int ring = which == 1 ? ui::PANEL_CHNC : ui::PANEL_CHNC_2;
    std::string& remembered = viewSettings.circuitWinChannel[which == 1 ? 0 : 1];
    int count = 0;
    platform::getNumListItems(panel(), ring, count);
    if (count > 0) platform::getCtrlVal(panel(), ring, remembered);
    platform::clearListCtrl(panel(), ring);
    const bool gear = which == 1 && gearDetectResult == 0;
    if (gear) platform::insertListItem(panel(), ring, -1, "Gear", "Gear");
    const core::Run& r = core::run1;
    int index = 0, position = gear ? 1 : 0;
    bool matched = false;
    // Traces 0 to 2 are always listed; later traces only when chanPresent at k + 1 is 1. position
    // counts list items and starts at 1 when Gear is first.
    for (int k = 0; k < graph::kTraces; ++k) {
        if (k >= 3 && r.chanPresent[k + 1] != 1) continue;
        platform::insertListItem(panel(), ring, -1, r.chanName[k], r.chanName[k]);
        // The first case-insensitive match wins. With no match, index 0 selects Gear when it is
        // listed, otherwise the first channel.
        if (!matched && sameName(remembered, r.chanName[k])) {
            index = position;
            matched = true;
        }
        ++position;
    }
    platform::setCtrlIndex(panel(), ring, index);
}

void openCircuitWindow() {
    const int previous = viewState.analysisMode;
    auto& g = graph::graphState;
    const auto& c = core::compare;
    // Reopening the circuit view keeps the rings' current choices before the view's settings are
    // saved.
    if (previous == kCircuitView) {
        platform::getCtrlVal(panel(), ui::PANEL_CHNC, viewSettings.circuitWinChannel[0]);
        platform::getCtrlVal(panel(), ui::PANEL_CHNC_2, viewSettings.circuitWinChannel[1]);
    }
    saveOnSwitch(previous);
    hideMarkerCursors();
    // Coming from another view, the graph area is split in half. Example: a full rect 1200 wide at
    // left 0 gives the graph 0..600 and the map panel 600..1200, with the same top and height.
    if (previous != kCircuitView) {
        const Rect cur = readGraphRect();
        const Rect full =
            fullGraphRect(previous, cur, viewState.videoSize[0], frame::slipLeft(), viewState.videoEntryRect);
        if (previous == kVideoView) frame::leaveVideoView();
        if (previous == kNoView) loadHxySettings();
        if (previous >= kSlipView) {
            platform::deleteGraphPlot(panel(), ui::PANEL_GRAPH, -1);
            closeAnalysisWindow(1);  // the previous view's controls put away
        }
        if (previous == kHistogramView)
            show({ui::PANEL_HST, ui::PANEL_HST2, ui::PANEL_GXY, ui::PANEL_GXY2}, false);
        const Rect graphRect{full.left, full.top, full.width / 2, full.height};
        setRect(ui::PANEL_GRAPH, graphRect);
        setRect(ui::PANEL_CRSPLIT, {full.left + full.width / 2, full.top, full.width / 2, full.height});
        // Views from kSlipView on had their graph plots deleted above, so the lap traces are
        // plotted again.
        if (previous >= kSlipView) graph::plotLapTraces(0);
    }
    show({ui::PANEL_CRC, ui::PANEL_DISTMSG}, false);
    // Opening the view again while in compare, or with the browser requesting, first returns to a
    // single lap of run 1.
    if (previous == kCircuitView && (c.compareStage > 0 || c.browserRequester == 1)) leaveCompare();
    enterMode(kCircuitView);
    // Gear detection must come before fillChannelRings, which reads gearDetectResult. The single
    // view uses the current lap; overlay uses the reference lap and the second lap together with
    // the compare flags.
    gearDetectResult = c.overlayActive == 0 ? detectGears(g.curLap, 1, 0, 0)
                                            : detectGears(g.refLap, g.curLap2, c.overlayActive, c.twoRunCompare);
    platform::setCtrlAttr(panel(), ui::PANEL_DBCH, CtrlAttr::Dimmed, 0);
    platform::setCtrlAttr(panel(), ui::PANEL_CHNC_2, CtrlAttr::Dimmed, 0);
    makeLabels();
    markMainGraph();
    if (c.overlayActive == 1) laps::redrawLapDelta();
    show({ui::PANEL_HST, ui::PANEL_HST2, ui::PANEL_GXY, ui::PANEL_GXY2}, false);
    show({ui::PANEL_PRINTGRAPH}, true);
    fillChannelRings(1);
    if (viewState.mapTwoChannels == 1) fillChannelRings(2);
    // The map follows what ring 1 shows, so later redraws and prints match it.
    std::string first;
    platform::getCtrlVal(panel(), ui::PANEL_CHNC, first);
    // The gear flag follows the item ring 1 shows after its refill.
    mapView.mapChannelIsGear = first == "Gear" ? 1 : 0;
    const bool light = core::settings.outdoorColours == 1;
    platform::setCursorAttr(panel(), ui::PANEL_CRC, 1, platform::CursorAttr::Colour,
                            light ? 0 : platform::makeColor(27, 27, 0));
    // Only cursor 1 is kept and coloured; cursors 2 and 3 are disabled and made transparent.
    for (int k : {2, 3}) {
        platform::setCursorAttr(panel(), ui::PANEL_CRC, k, platform::CursorAttr::Enabled, 0);
        platform::setCursorAttr(panel(), ui::PANEL_CRC, k, platform::CursorAttr::Colour, platform::TRANSPARENT);
    }
    const int bg = light ? kLightBg : kDarkBg;
    platform::setGraphAttr(panel(), ui::PANEL_CRC, platform::GraphAttr::PlotBgColour, bg);
    // The grid takes the background colour, so it does not show.
    platform::setGraphAttr(panel(), ui::PANEL_CRC, platform::GraphAttr::GridColour, bg);
    for (int ring : {ui::PANEL_CHNC, ui::PANEL_CHNC_2}) {
        platform::setCtrlAttr(panel(), ring, CtrlAttr::TextBgColour, light ? 0xFFFFFF : kDarkBg);
        platform::setCtrlAttr(panel(), ring, CtrlAttr::TextColour, light ? 0 : 0xFF8000);
    }
    show({ui::PANEL_CRC, ui::PANEL_DISTMSG, ui::PANEL_CRSPLIT, ui::PANEL_CHNC, ui::PANEL_SCALE, ui::PANEL_NUM0,
          ui::PANEL_NUM1, ui::PANEL_NUM2, ui::PANEL_NUM3, ui::PANEL_NUM4, ui::PANEL_COMP, ui::PANEL_COMPFILE,
          ui::PANEL_PRINTGRAPH},
         true);
    show({ui::PANEL_LEG, ui::PANEL_SLIP, ui::PANEL_SAVEGPSCIRC, ui::PANEL_WMP, ui::PANEL_PLAYERCOMM,
          ui::PANEL_PLAY, ui::PANEL_STOP, ui::PANEL_PMSG, ui::PANEL_BRK, ui::PANEL_ACC, ui::PANEL_ALAT,
          ui::PANEL_PWR1, ui::PANEL_PWR2},
         false);
    // The view draws the circuit itself: the floating map steps aside, also when a view closed before
    // this one put it back.
    const int map = circuit::mapState.cmapPanel;
    platform::setCtrlAttr(map, ui::CMAP_GCIRC, CtrlAttr::Visible, 0);
    platform::hidePanel(map);
    show({ui::PANEL_PWR, ui::PANEL_BRKSLIP}, c.overlayActive == 0);
    show({ui::PANEL_Histo}, c.overlayActive == 0 || c.twoRunCompare == 1 || c.browserRequester == 1);
    show({ui::PANEL_CRCW}, c.compareStage > 0);
    applyButtonRules(kCircuitView);
    // CRCW visibility is set again after applyButtonRules, so the compare stage decides it last.
    show({ui::PANEL_CRCW}, c.compareStage > 0);
    drawChannelMap(0);
    // The map cursor and its value captions open on the graph cursor's sample, wherever it was put meanwhile.
    circuit::showViewCursor();
}

namespace {

// Back to the single lap of run 1: its label, lap list, buttons and browser cell, then the lap replotted.
void leaveCompare() {
    auto& c = core::compare;
    // Restores the single-lap controls: the direction control shows, the second lap's buttons hide
    // and the lap buttons turn grey.
    show({ui::PANEL_CHDIR}, true);
    show({ui::PANEL_LAPMIN2, ui::PANEL_LAPPLUS2, ui::PANEL_TEXTMSG_7}, false);
    for (int control : {ui::PANEL_TEXTMSG_6, ui::PANEL_LAPPLUS, ui::PANEL_LAPMIN})
        platform::setCtrlAttr(panel(), control, CtrlAttr::ButtonColour, kButtonGrey);
    // The run 1 label is rewritten only when a compare stage was set; a browser request alone
    // skips it.
    if (c.compareStage != 0) laps::relabelRun1Lap();  // also the live replay's label, in navy
    // The stage, two-run and browser flags are cleared before the lap list and map cursors are
    // refreshed. overlayActive is cleared later, just before the traces are replotted.
    c.compareStage = c.twoRunCompare = c.browserRequester = 0;
    laps::fillRun1LapList();
    graph::setMapCursors();
    show({ui::PANEL_LAPTIME1C, ui::PANEL_LAPTIME2C, ui::PANEL_LAPTIME3C}, false);
    show({ui::PANEL_LAP, ui::PANEL_DELTA}, true);
    show({ui::PANEL_LAP_2, ui::PANEL_FILENAME_1, ui::PANEL_FILENAME_2, ui::PANEL_CMP1, ui::PANEL_CMP2}, false);
    // The circuit control shows only when the X axis is not distance.
    show({ui::PANEL_CIRCUIT}, graph::graphState.xAxisDistance == 0);
    laps::keepRun1BrowserCell();
    c.overlayActive = 0;
    graph::plotLapTraces(0);
    laps::formatLapTime();
    laps::showMainLapTime();
}

}  // namespace

int crw(int, int, int event, void*, int, int) {
    // A left click opens the view only with a circuit loaded; a right click shows its help
    // picture. Every event returns 0.
    if (event == platform::EVENT_LEFT_CLICK && circuit::circuitLoaded()) openCircuitWindow();
    if (event == platform::EVENT_RIGHT_CLICK) core::helpPicture("MULTICIRC");
    return 0;
}

namespace {

// The rings' choices kept before the settings are saved.
void keepRingsAndSave() {
    platform::getCtrlVal(panel(), ui::PANEL_CHNC, viewSettings.circuitWinChannel[0]);
    // Ring 2's choice is kept only while two channels show.
    if (viewState.mapTwoChannels == 1)
        platform::getCtrlVal(panel(), ui::PANEL_CHNC_2, viewSettings.circuitWinChannel[1]);
    saveViewSettings();
}

}  // namespace

int sector(int, int, int event, void*, int, int) {
    // On a commit to ring 1, the channel name decides gear mode and the toggle is undimmed. The
    // map is drawn before the captions are rewritten, and the choices are saved last.
    if (event != platform::EVENT_COMMIT) return 0;
    platform::getCtrlVal(panel(), ui::PANEL_CHNC, mapView.mapChannelName);
    mapView.mapChannelIsGear = mapView.mapChannelName == "Gear" ? 1 : 0;
    platform::setCtrlAttr(panel(), ui::PANEL_DBCH, CtrlAttr::Dimmed, 0);
    drawChannelMap(mapView.mapChannelIsGear);
    // The captions beside the map cursor written again, as a cursor move writes them, now that the drawing
    // has found the channels chosen (their slots in both runs, the second lane's) and which captions show.
    circuit::showViewCursor();
    keepRingsAndSave();
    return 0;
}

int dch(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // The two-channel toggle shows or hides ring 2 and its scale. Turned on, it makes the second
    // label if none exists; turned off, it deletes that label. It then moves the first label to 0
    // with two channels, or to -30 alone, before the redraw.
    int on = 0;
    platform::getCtrlVal(panel(), ui::PANEL_DBCH, on);
    viewState.mapTwoChannels = on != 0 ? 1 : 0;
    show({ui::PANEL_CHNC_2, ui::PANEL_SCALE_2, ui::PANEL_NUM0_2, ui::PANEL_NUM1_2, ui::PANEL_NUM2_2,
          ui::PANEL_NUM3_2, ui::PANEL_NUM4_2},
         on != 0);
    using A = platform::AnnotationAttr;
    auto& labels = circuit::channelMap;
    const int offset = on != 0 ? 0 : -30;
    if (on != 0) {
        fillChannelRings(2);
        if (labels.mapValueLabel2 == 0) labels.mapValueLabel2 = makeValueLabel(plainCaption(), 0);
    } else if (labels.mapValueLabel2 > 0) {
        platform::deleteGraphAnnotation(panel(), ui::PANEL_CRC, labels.mapValueLabel2);
        labels.mapValueLabel2 = 0;
    }
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, labels.mapValueLabel, A::XOffset, offset);
    platform::setAnnotationAttr(panel(), ui::PANEL_CRC, labels.mapValueLabel, A::YOffset, offset);
    drawChannelMap(mapView.mapChannelIsGear);
    circuit::showViewCursor();  // the captions again, as after a channel chosen
    keepRingsAndSave();
    return 0;
}

int pmax(int, int, int event, void*, int, int) {
    // On a value change the map is redrawn in channel mode and the rings' choices are saved.
    if (event != platform::EVENT_VAL_CHANGED) return 0;
    drawChannelMap(0);
    keepRingsAndSave();
    return 0;
}

}  // namespace analysis
