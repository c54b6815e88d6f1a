/*
 * Works out the channel values at the map cursor and sets the view's captions on PANEL_CRC.
 * showMapValues has computeValues fill mapValue for the shown lap and mapValue2 for either the
 * compared lap under an overlay or the second channel. It formats both with valueText, then puts
 * one caption on the cursor point or two captions on opposite sides of the track. Gear values come
 * from gearOf against the first five gear centres. Other channels are offset plus gain times the
 * trace sample.
 */
#include "circuit/channel_map_view.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_state.h"
#include "analysis/channel_map.h"
#include "analysis/circuit_window.h"
#include "analysis/gear_detection.h"
#include "circuit/circuit_map.h"
#include "circuit/map_link.h"
#include "circuit/track_view.h"
#include "core/compare_state.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace circuit {

ChannelMapView channelMap;

namespace {

// Half-width of each gear's window: a ratio of 100 matches a centre of 110 (90..130) but not one
// of 125 (105..145).
constexpr double kGearBand = 20.0;
constexpr double kCaptionSide = 2.5;  // metres beside the track

int schemeColour() { return core::settings.outdoorColours == 1 ? 0x000000 : 0xFFFFFF; }

int comparedColour() {
    if (core::settings.toneFlag == 1) return platform::makeColor(0, 102, 255);
    return core::settings.outdoorColours == 0 ? platform::makeColor(0, 255, 0) : platform::makeColor(0, 128, 0);
}

// A negative or past-the-end index reads as 0, so a cursor beyond a trace shows 0 instead of
// failing.
double at(const std::vector<double>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0.0; }

double traceAt(int slot, int i) { return at(graph::graphState.chanVal[slot], i); }

bool validSlot(int slot) { return slot >= 0 && slot < graph::kTraces; }

// Gears 5 down to 1: the first five centres found.
std::array<double, 5> topGears(const analysis::GearCentres& centres) {
    std::array<double, 5> out{};
    std::copy_n(centres.begin(), out.size(), out.begin());
    return out;
}

void computeValues(int idx, int idx2) {
    ChannelMapView& v = channelMap;
    const analysis::MapChannelState& m = analysis::mapView;
    const analysis::GearState& gears = analysis::gears;
    const auto& cmp = core::compare;
    // Gear passes the previous mapValue, so a ratio between windows keeps the gear last shown. An
    // invalid slot leaves mapValue unchanged.
    if (m.mapChannelSlot == kGearSlot)
        v.mapValue = gearOf(at(gears.gearRatio, idx), topGears(gears.gearCentre), v.mapValue);
    else if (validSlot(m.mapChannelSlot))
        v.mapValue = m.unitOffset + m.unitGain * traceAt(m.mapChannelSlot, idx);
    if (cmp.overlayActive == 1) {
        // The compared lap's values come from the comparison's own traces: the same run's compared lap or
        // the second run's.
        const bool twoRuns = cmp.twoRunCompare == 1;
        const int slot = twoRuns ? m.mapChannelSlotRun2 : m.mapChannelSlot;
        const auto& traces = twoRuns ? graph::compareValues.cmpChanVal : graph::compareValues.refTrace;
        // The Gear choice follows the shown channel, but the compared lap is judged on its own
        // ratios and centres at idx2.
        if (m.mapChannelSlot == kGearSlot)
            v.mapValue2 = gearOf(at(gears.gearRatio2, idx2), topGears(gears.gearCentre2), v.mapValue2);
        else if (validSlot(slot))
            v.mapValue2 = m.unitOffset + m.unitGain * at(traces[slot], idx2);
    } else if (analysis::viewState.mapTwoChannels == 1 && validSlot(m.mapChannelSlot2)) {
        v.mapValue2 = m.unitOffset2 + m.unitGain2 * traceAt(m.mapChannelSlot2, idx);
    }
}

void place(int label, int point, double side) {
    const int panel = graph::graphState.graphPanel;
    const int next = nextMapPoint(point);
    const auto& x = mapState.mapX;
    const auto& y = mapState.mapY;
    const double px = markerOffsetX(x[point], y[point], x[next], y[next], side);
    const double py = markerOffsetY(x[point], y[point], x[next], y[next], side);
    platform::setAnnotationPosition(panel, ui::PANEL_CRC, label, px, py);
}

void showLabel(int label, const std::string& text, int colour) {
    const int panel = graph::graphState.graphPanel;
    platform::setAnnotationCaption(panel, ui::PANEL_CRC, label, text);
    platform::setAnnotationAttr(panel, ui::PANEL_CRC, label, platform::AnnotationAttr::CaptionColour, colour);
    platform::setAnnotationAttr(panel, ui::PANEL_CRC, label, platform::AnnotationAttr::Visible, 1);
}

}  // namespace

// Windows are tried from index 0, so where two overlap the higher gear wins. The bounds are
// strict, so a ratio exactly 20 from a centre falls outside that window.
double gearOf(double ratio, const std::array<double, 5>& reference, double previous) {
    for (int k = 0; k < 5; ++k)
        if (reference[k] - kGearBand < ratio && ratio < reference[k] + kGearBand) return 5 - k;
    return previous;
}

std::string valueText(const std::string& name, double value, int slot, bool distanceBase) {
    // Gear, slots 1 and 2, and slot 0 on the time base print whole numbers. Everything else prints
    // one decimal, e.g. "Name= 12.3".
    const bool whole = slot == kGearSlot || slot == 1 || slot == 2 || (slot == 0 && !distanceBase);
    return platform::format("%s= %.*f", slot == kGearSlot ? "Gear" : name.c_str(), whole ? 0 : 1, value);
}

void showMapValues(int idx, int idx2, int pointA, int pointB) {
    ChannelMapView& v = channelMap;
    const analysis::MapChannelState& m = analysis::mapView;
    const bool overlay = core::compare.overlayActive == 1;
    const bool distanceBase = graph::graphState.xAxisDistance == 1;
    computeValues(idx, idx2);
    v.mapLabelText = valueText(m.mapChannelName, v.mapValue, m.mapChannelSlot, distanceBase);
    if (overlay)
        v.mapLabelText2 = valueText(m.mapChannelName, v.mapValue2, m.mapChannelSlot, distanceBase);
    else if (analysis::viewState.mapTwoChannels == 1)
        v.mapLabelText2 = valueText(m.mapChannelName2, v.mapValue2, m.mapChannelSlot2, distanceBase);
    // Values and texts are updated even without a caption, so they are current once one exists.
    if (v.mapValueLabel <= 0) return;
    // A compare started with the view open finds no caption for the compared lap yet.
    if (overlay && v.mapValueLabel2 <= 0) v.mapValueLabel2 = analysis::makeValueLabel(comparedColour(), 0);
    // Points past the stored map are clamped to its last point. With no map stored, no caption is
    // moved.
    const int n = storedPointCount();
    if (n < 1) return;
    pointA = std::clamp(pointA, 0, n - 1);
    pointB = std::clamp(pointB, 0, n - 1);
    if (!overlay && analysis::viewState.mapTwoChannels == 0) {
        platform::setAnnotationPosition(graph::graphState.graphPanel, ui::PANEL_CRC, v.mapValueLabel,
                                        mapState.mapX[pointA], mapState.mapY[pointA]);
        showLabel(v.mapValueLabel, v.mapLabelText, schemeColour());
        return;
    }
    place(v.mapValueLabel, pointA, -kCaptionSide);
    showLabel(v.mapValueLabel, v.mapLabelText, overlay ? platform::makeColor(255, 0, 0) : schemeColour());
    // Without an overlay, a second caption that was never created is skipped.
    if (v.mapValueLabel2 <= 0) return;
    // The compared lap's value stands at its own point; a second channel reads the shown lap.
    place(v.mapValueLabel2, overlay ? pointB : pointA, kCaptionSide);
    showLabel(v.mapValueLabel2, v.mapLabelText2, overlay ? comparedColour() : schemeColour());
}

}  // namespace circuit
