/*
 * Colours the circuit map by a channel or by gear along the lap. buildColourScale picks each
 * lane's values, range and positions from the compare state and fills a 1001-slot colour table
 * through fillColourTable and rampColour. drawChannelMap then rebuilds the whole map: the scale
 * labels, the tables, the grey road, the coloured dots that placeColours lays by the share of the
 * lap walked along the stored track points, the axes with the cursor track, and the finish and
 * split bars. All of this shares mapView; sectorPoint is cleared by drawChannelMap, filled by
 * placeColours and read by placeBars, so those calls must keep that order.
 */
#include "analysis/channel_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/display_units.h"
#include "analysis/gear_detection.h"
#include "analysis/track_drawing.h"
#include "circuit/circuit_map.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "laps/same_run_compare.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "replay/channel_lookup.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

MapChannelState mapView;

namespace {

using graph::graphState;

constexpr int kRoadGrey = platform::makeColor(162, 162, 162);
constexpr int kBlack = 0x000000;
constexpr int kRed = 0xFF0000;
constexpr int kYellow = 0xFFFF00;
constexpr double kRoadSize = 10.0;
constexpr double kLaneOffset = 3.0;
constexpr double kLaneDot = 4.5;
constexpr double kBarWidth = 14.0;
constexpr double kAxisMargin = 10.0;
constexpr double kDistanceTolerance = 5.0;

int panel() { return graphState.graphPanel; }

// Sample count of lap `lap` from the run's lap bounds. It is 0 for lap 0, for a lap past the
// bounds or for reversed bounds, and never more than the graph's lap capacity. Example: bounds
// 1000 and 1450 give 450.
int lapSamples(const core::Run& run, int lap) {
    if (lap < 1 || lap >= static_cast<int>(run.lapBound.size())) return 0;
    return std::clamp(run.lapBound[lap] - run.lapBound[lap - 1], 0, graph::kLapCapacity);
}

// The n-th value, which callers use as the lap's end position; 0 when n is 0 or beyond the vector.
double lastOf(const std::vector<double>& a, int n) {
    return n > 0 && n <= static_cast<int>(a.size()) ? a[n - 1] : 0.0;
}

struct Lane {
    const double* x = nullptr;
    const double* p = nullptr;
    int n = 0;
    double lo = 0.0, hi = 0.0;
};

bool usable(const std::vector<double>& a, int n) { return static_cast<int>(a.size()) >= n; }

// The positions of the lap a lane colours: distance whatever the X base.
const std::vector<double>& positionsOf(const std::vector<double>& timeBase, const std::vector<double>& distBase) {
    // Callers use the result both as a lane's positions and, through lastOf, as the length of its
    // lap.
    return graphState.xAxisDistance == 1 ? distBase : timeBase;
}

// Range over the first n values only; both ends are 0 when n is not positive or the vector is
// shorter than n.
void rangeOf(const std::vector<double>& v, int n, double& lo, double& hi) {
    lo = hi = 0.0;
    if (n <= 0 || !usable(v, n)) return;
    const auto [a, b] = std::minmax_element(v.begin(), v.begin() + n);
    lo = *a;
    hi = *b;
}

// Slots 0 to 2, and the gear labels written with slot 0, print whole numbers; every other slot
// prints one decimal.
std::string format(double v, int slot) {
    char text[64];
    std::snprintf(text, sizeof text, slot <= 2 ? "%.0f" : "%.1f", v);
    return text;
}

// Writes five scale labels at the quarters of the slot's graph range, turned into display units.
// Example: range 0..200 with gain 1 and offset 0 gives 0, 50, 100, 150 and 200 on labels 0 to 4.
// An out-of-range slot, such as -1 for gear, leaves the labels as they are.
void writeLabels(const std::array<int, 5>& labels, int slot, double gain, double offset) {
    if (slot < 0 || slot >= graph::kTraces) return;
    const double lo = graphState.chanMin[slot], hi = graphState.chanMax[slot];
    for (int k = 0; k < 5; ++k)
        platform::setCtrlVal(panel(), labels[k], format((lo + (hi - lo) * k / 4) * gain + offset, slot));
}

constexpr std::array<int, 5> kLabels = {ui::PANEL_NUM0, ui::PANEL_NUM1, ui::PANEL_NUM2, ui::PANEL_NUM3,
                                        ui::PANEL_NUM4};
constexpr std::array<int, 5> kLabels2 = {ui::PANEL_NUM0_2, ui::PANEL_NUM1_2, ui::PANEL_NUM2_2,
                                         ui::PANEL_NUM3_2, ui::PANEL_NUM4_2};

// Thousandths of the lap covered by `length`, capped at 1000 so the result always indexes the
// colour tables. A lap length that is zero, negative or NaN gives 1000. Example: 300 of 1200 gives
// 250.
double share(double length, double lapLength) {
    if (!(lapLength > 0.0)) return 1000.0;
    return std::min(1000.0, 1000.0 * length / lapLength);
}

}  // namespace

int rampColour(double v) {
    // NaN fails this comparison and becomes 0 as well.
    if (!(v > 0.0)) v = 0.0;
    if (v > 100.0) v = 100.0;
    int r = 0, g = 0, b = 0;
    // Four linear pieces of 25 each meet at the corners: v 25 gives (28, 255, 255), 50 gives (28,
    // 255, 28), 75 gives (255, 255, 28) and 100 gives (255, 28, 28). Example: v 10 gives green 28
    // + 90.8, truncated to 118.
    if (v <= 25) {
        r = 28, g = static_cast<int>(28 + 227 * v / 25), b = 255;
    } else if (v <= 50) {
        r = 28, g = 255, b = static_cast<int>(482 - 227 * v / 25);
    } else if (v <= 75) {
        r = static_cast<int>(227 * v / 25 - 426), g = 255, b = 28;
    } else {
        r = 255, g = static_cast<int>(936 - 227 * v / 25), b = 28;
    }
    return platform::makeColor(r, g, b);
}

void fillColourTable(std::array<int, kColourSlots>& table, const double* x, const double* p, int n, double lo,
                     double hi) {
    if (n <= 0 || !(p[n - 1] > 0.0)) return;  // no lap end to take shares of
    // Marks the slots some sample landed on, so the gaps can be filled afterwards.
    std::array<bool, kColourSlots> reached = {};
    const double last = p[n - 1];
    for (int i = 0; i < n; ++i) {
        // The value as a percentage of lo..hi; values outside the range are held to the ends by
        // rampColour.
        const double v = hi > lo ? (x[i] - lo) * 100 / (hi - lo) : 0.0;
        // Slot by share of the lap end: a negative or NaN share goes to slot 0 and anything past
        // the end to slot 1000. Example: p 600 with a lap end of 1200 lands in slot 500. When
        // samples share a slot, the later sample's colour stays.
        const double at = 1000.0 * p[i] / last;
        const int j = at > 0.0 ? static_cast<int>(std::min(1000.0, at)) : 0;
        table[j] = rampColour(v);
        reached[j] = true;
    }
    // With n > 0 at least one slot is reached, so this scan stops inside the table.
    int first = 0;
    while (!reached[first]) ++first;
    // Slots before the first sample copy its colour. Gaps after it copy the slot below, which was
    // already filled earlier in the same pass.
    for (int j = 0; j < first; ++j) table[j] = table[first];
    for (int j = first + 1; j < kColourSlots; ++j)
        if (!reached[j]) table[j] = table[j - 1];
}

void buildColourScale(int slot, int run2Slot, int lane, int compare, int twoRuns) {
    // Fills mapColour for lane 0 or mapColour2 for lane 1. A negative slot colours by gear ratio
    // over the gear range, otherwise by the slot's channel. k is the slot clamped to a valid
    // trace, so the vectors can be indexed in either case.
    auto& g = graphState;
    const auto& cv = graph::compareValues;
    const auto& sr = laps::sameRun;
    const GearState& gs = gears;
    const bool gear = slot < 0;
    const int k = std::clamp(slot, 0, graph::kTraces - 1);
    Lane l;
    std::vector<double> const* xs = nullptr;
    std::vector<double> const* ps = nullptr;
    // Lane 0 uses the reference lap in compare and the current lap otherwise. In a same-run
    // compare, its values and positions come from the reference pair. The slot, -1 for gear, is
    // recorded in mapChannelSlot.
    if (lane == 0) {
        const int lap = compare == 1 ? g.refLap : g.curLap;
        l.n = lapSamples(core::run1, lap);
        xs = gear ? &gs.gearRatio : &g.chanVal[k];
        l.lo = gear ? gs.gearRatioMin : g.chanMin[k];
        l.hi = gear ? gs.gearRatioMax : g.chanMax[k];
        ps = &positionsOf(compare == 1 && twoRuns == 0 ? sr.refPairX[0] : g.chanVal[0], g.lapX);
        if (compare == 1 && twoRuns == 0 && gear == false) xs = &sr.refPair[k];
        mapView.mapChannelSlot = slot;
    } else if (compare == 0) {
        l.n = lapSamples(core::run1, g.curLap);
        xs = &g.chanVal[k];
        l.lo = g.chanMin[k];
        l.hi = g.chanMax[k];
        ps = &g.lapDist;
        mapView.mapChannelSlot2 = slot;
    } else if (core::compare.compareStage == 2 && twoRuns == 0) {
        l.n = lapSamples(core::run1, g.curLap2);
        xs = gear ? &gs.gearRatio2 : &cv.refTrace[k];
        l.lo = gear ? gs.gearRatioMin2 : g.chanMin[k];
        l.hi = gear ? gs.gearRatioMax2 : g.chanMax[k];
        ps = &positionsOf(sr.refPairX[1], g.lapXRef);
        mapView.mapChannelSlot2 = slot;
    } else if (core::compare.compareStage == 2) {
        const int k2 = std::clamp(run2Slot, 0, graph::kTraces - 1);
        l.n = lapSamples(core::run2, g.curLap2);
        xs = run2Slot < 0 ? &gs.gearRatio2 : &cv.cmpChanVal[k2];
        if (run2Slot < 0) {
            l.lo = gs.gearRatioMin2;
            l.hi = gs.gearRatioMax2;
        } else {
            rangeOf(cv.cmpChanVal[k2], l.n, l.lo, l.hi);
        }
        ps = &positionsOf(cv.cmpChanVal[0], g.lapX2);
        mapView.mapChannelSlot2 = run2Slot;
    } else {
        return;
    }
    // Vectors shorter than the lap would be read past their end, so the table is then left as it
    // was.
    if (!usable(*xs, l.n) || !usable(*ps, l.n)) return;
    fillColourTable(lane == 0 ? mapView.mapColour : mapView.mapColour2, xs->data(), ps->data(), l.n, l.lo, l.hi);
}

namespace {

// The lengths of the laps the two lanes show, for the current X base; < 0 where none applies.
void lapLengths(double& first, double& second) {
    auto& g = graphState;
    const auto& c = core::compare;
    const auto& sr = laps::sameRun;
    // Each length is the last position of its lap on the chosen base. With overlay active but
    // compare not at stage 2, both stay -1.
    first = second = -1.0;
    if (c.overlayActive == 0) {
        first = lastOf(positionsOf(g.chanVal[0], g.lapX), lapSamples(core::run1, g.curLap));
    } else if (c.compareStage == 2 && c.twoRunCompare == 0) {
        first = lastOf(positionsOf(sr.refPairX[0], g.lapX), lapSamples(core::run1, g.refLap));
        second = lastOf(positionsOf(sr.refPairX[1], g.lapXRef), lapSamples(core::run1, g.curLap2));
    } else if (c.compareStage == 2) {
        first = lastOf(positionsOf(g.chanVal[0], g.lapX), lapSamples(core::run1, g.refLap));
        second = lastOf(positionsOf(graph::compareValues.cmpChanVal[0], g.lapX2), lapSamples(core::run2, g.curLap2));
    }
}

void setAxesAndTrack(int n) {
    // The axes are a square range around the map's bounds taken from circuitMap[0][1..4] and kept
    // in mapAxisRange, with a margin of 10 on every side. The cursor track is a transparent thin
    // line, or no plot (handle 0) when there are no points.
    const auto& m = circuit::mapState;
    const auto& h = m.circuitMap[0];
    const auto range = circuit::squareRange({h[1], h[2], h[3], h[4]});
    circuit::mapState.mapAxisRange = range;
    platform::setAxisScalingMode(panel(), ui::PANEL_CRC, platform::Axis::X, platform::ScaleMode::Manual,
                                 range[0] - kAxisMargin, range[1] + kAxisMargin);
    platform::setAxisScalingMode(panel(), ui::PANEL_CRC, platform::Axis::LeftY, platform::ScaleMode::Manual,
                                 range[2] - kAxisMargin, range[3] + kAxisMargin);
    mapView.trackPlot = n > 0 ? platform::plotXY(panel(), ui::PANEL_CRC, m.mapX.data(), m.mapY.data(), n,
                                                 platform::PlotStyle::ThinLine, platform::LineStyle::Solid,
                                                 platform::TRANSPARENT)
                              : 0;
}

void placeColours(int n, bool twoLanes) {
    // Walks the stored track points, summing segment lengths. Each point's share of the lap picks
    // the colours of the dots drawn from it to the next point: lane 1 on one side and lane 2 on
    // the other when two lanes show, both on the centre line otherwise.
    const auto& m = circuit::mapState;
    const auto& g = graphState;
    double firstLength = 0, secondLength = 0;
    lapLengths(firstLength, secondLength);
    std::array<bool, 3> splitFound = {};
    double length = 0.0, share1 = 1000.0, share2 = 1000.0;
    const bool stage1 = core::compare.compareStage == 1;
    for (int i = 1; i < n; ++i) {
        {
            const double dx = m.mapX[i] - m.mapX[i - 1], dy = m.mapY[i] - m.mapY[i - 1];
            length += std::sqrt(dx * dx + dy * dy);
        }
        // Without a lap length the shares stay at 1000, so every dot takes the lap-end colour.
        // Without a second length, lane 2 follows lane 1's share.
        if (firstLength >= 0.0) {
            share1 = share(length, firstLength);
            share2 = secondLength >= 0.0 ? share(length, secondLength) : share1;
        }
        // splitFraction is compared as 10 × f thousandths, that is percent of the lap, so f 40 is
        // met at share 400. Each split takes the first point reaching it, and the break lets one
        // point mark at most one split.
        for (int s = 0; s < 3; ++s) {
            const double f = g.splitFraction[s];
            if (!splitFound[s] && f > 0.0 && 10.0 * f <= share1) {
                splitFound[s] = true;
                mapView.sectorPoint[s] = i;
                break;
            }
        }
        // The last point still gets its split check but draws no dots, as it has no next point.
        if (i >= n - 1) continue;
        const int c1 = mapView.mapColour[static_cast<int>(share1)];
        // At compare stage 1 the second lane is drawn transparent.
        const int c2 = stage1 ? platform::TRANSPARENT : mapView.mapColour2[static_cast<int>(share2)];
        const double o = twoLanes ? kLaneOffset : 0.0;
        plotSideDots(panel(), ui::PANEL_CRC, m.mapX[i], m.mapY[i], m.mapX[i + 1], m.mapY[i + 1], -o, o, kLaneDot,
                     c1, c2);
    }
}

void placeBars() {
    // Old bars are deleted first and their handles zeroed, so a redraw never leaves two. Stage 1
    // draws no bars. Otherwise the finish bar sits at point 0 in red on black, and split bars are
    // drawn in yellow only for a lap inside 1..lapCount-1 and only for splits that placeColours
    // found (point > 0).
    auto& v = mapView;
    const auto& c = core::compare;
    auto remove = [](int& h) {
        if (h > 0) platform::deleteGraphPlot(panel(), ui::PANEL_CRC, h);
        h = 0;
    };
    remove(v.mapFinishLinePlot);
    for (int& h : v.mapSplitLinePlot) remove(h);
    if (c.compareStage == 1) return;
    v.mapFinishLinePlot = plotTrackBar(panel(), ui::PANEL_CRC, 0, kBarWidth, kBlack, kRed);
    const int lap = graphState.curLap;
    if (lap <= 0 || lap >= core::run1.lapCount) return;
    for (int s = 0; s < 3; ++s)
        if (v.sectorPoint[s] > 0)
            v.mapSplitLinePlot[s] = plotTrackBar(panel(), ui::PANEL_CRC, v.sectorPoint[s], kBarWidth, kBlack, kYellow);
}

void distanceCheck() {
    // Compares the circuit length with the lengths of the laps shown and flags any difference over
    // 5 in the same units. Only the single-lap view without compare, or stage 2 with overlay, is
    // checked; any other state returns before writing and leaves the message as it was. The text
    // shows only in circuit view, in English or Italian as set.
    const auto& c = core::compare;
    platform::setCtrlAttr(panel(), ui::PANEL_DISTMSG, platform::CtrlAttr::TextBgColour, platform::TRANSPARENT);
    double first = 0, second = 0;
    lapLengths(first, second);
    auto off = [](double len) {
        return len >= 0.0 && std::fabs(circuit::mapState.circuitLength - len) > kDistanceTolerance;
    };
    bool differs = false;
    if (c.overlayActive == 0 && c.compareStage == 0)
        differs = off(first);
    else if (c.compareStage == 2 && c.overlayActive == 1)
        differs = off(first) || off(second);
    else
        return;
    const bool show = differs && viewState.analysisMode == kCircuitView;
    platform::setCtrlVal(panel(), ui::PANEL_DISTMSG,
                         show ? (core::english() ? "Distance Error" : "Errore Distanza") : "");
}

}  // namespace

void drawChannelMap(int gearFlag) {
    // The map is rebuilt from nothing: all its plots are deleted (-1), their handles forgotten,
    // and the map and message hidden while it draws.
    auto& v = mapView;
    const auto& c = core::compare;
    v.sectorPoint = {};
    platform::deleteGraphPlot(panel(), ui::PANEL_CRC, -1);
    v.mapFinishLinePlot = 0;
    v.mapSplitLinePlot = {};
    v.trackPlot = 0;
    platform::setCtrlAttr(panel(), ui::PANEL_CRC, platform::CtrlAttr::Visible, 0);
    platform::setCtrlAttr(panel(), ui::PANEL_DISTMSG, platform::CtrlAttr::Visible, 0);
    const auto& m = circuit::mapState;
    // With neither a shown nor a loaded circuit map, only the distance check and the visibility
    // steps below run.
    if (m.circuitMapShown == 1 || m.circuitLoaded == 1) {
        platform::getCtrlVal(panel(), ui::PANEL_CHNC, v.mapChannelName);
        {
            const DisplayConversion d = displayConversion(v.mapChannelName);
            v.unitGain = d.gain;
            v.unitOffset = d.offset;
        }
        // Slot of the ring's channel in run 1, and also in run 2 for a two-run compare.
        v.mapChannelSlot = replay::channelIndexByName(v.mapChannelName, 0);
        if (c.twoRunCompare == 1) v.mapChannelSlotRun2 = replay::channelIndexByName(v.mapChannelName, 1);
        // In gear mode the labels read 5 on label 0 down to 1 on label 4, and lane 0's build sets
        // mapChannelSlot to -1. In overlay, lane 1 shows the gear of run 2 in a two-run compare
        // (run2Slot -1), and of the second lap otherwise.
        if (gearFlag == 1) {
            for (int k = 0; k < 5; ++k) platform::setCtrlVal(panel(), kLabels[k], format(5 - k, 0));
            buildColourScale(-1, 0, 0, c.overlayActive, c.twoRunCompare);
            if (c.overlayActive == 1)
                buildColourScale(-1, c.twoRunCompare == 1 ? -1 : 0, 1, 1, c.twoRunCompare);
            else if (viewState.mapTwoChannels == 1)
                buildColourScale(v.mapChannelSlot2, 0, 1, 0, 0);  // the second ring's channel, as it shows
        } else {
            writeLabels(kLabels, v.mapChannelSlot, v.unitGain, v.unitOffset);
            buildColourScale(v.mapChannelSlot, 0, 0, c.overlayActive, c.twoRunCompare);
            if (c.overlayActive == 1 && c.twoRunCompare == 0) {
                buildColourScale(v.mapChannelSlot, 0, 1, 1, 0);
            } else if (c.overlayActive == 1) {
                buildColourScale(v.mapChannelSlot, v.mapChannelSlotRun2, 1, 1, 1);
            } else if (viewState.mapTwoChannels == 1) {
                platform::getCtrlVal(panel(), ui::PANEL_CHNC_2, v.mapChannelName2);
                // A second channel that is not found falls back to slot 0.
                v.mapChannelSlot2 = std::max(0, replay::channelIndexByName(v.mapChannelName2, 0));
                {
                    const DisplayConversion d = displayConversion(v.mapChannelName2);
                    v.unitGain2 = d.gain;
                    v.unitOffset2 = d.offset;
                }
                writeLabels(kLabels2, v.mapChannelSlot2, v.unitGain2, v.unitOffset2);
                buildColourScale(v.mapChannelSlot2, 0, 1, 0, 0);
            }
        }
        // placeColours must run before placeBars, because it fills the sectorPoint array cleared
        // above.
        const int n = circuit::storedPointCount();
        drawTrackBase(panel(), ui::PANEL_CRC, kRoadSize, kRoadGrey, kBlack);
        placeColours(n, viewState.mapTwoChannels > 0 || c.overlayActive == 1);
        setAxesAndTrack(n);
        placeBars();
    }
    // The distance check runs in every case, before the message is shown again. The map and the
    // split panel show only in circuit view.
    distanceCheck();
    platform::setCtrlAttr(panel(), ui::PANEL_DISTMSG, platform::CtrlAttr::Visible, 1);
    const int shown = viewState.analysisMode == kCircuitView ? 1 : 0;
    platform::setCtrlAttr(panel(), ui::PANEL_CRC, platform::CtrlAttr::Visible, shown);
    platform::setCtrlAttr(panel(), ui::PANEL_CRSPLIT, platform::CtrlAttr::Visible, shown);
}

}  // namespace analysis
