/*
 * Turns each lap's engine and road speed into a torque index curve and draws the view around it.
 * torqueCurve smooths the speed, differences it into acceleration and keeps the largest index per
 * engine-speed bin. computeTorqueIndex feeds it laps of run1 through shared buffers, scales each
 * curve by the running maximum and plots it. redrawTorqueView clears both curve graphs before
 * drawing the lap shown and then the multi-lap set. openTorqueView places the three graphs from
 * the rectangle the previous view left, sets the mode and draws at kOpeningBins.
 */
#include "analysis/torque_view.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/brake_events.h"
#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

using namespace frame;

namespace {

using platform::CtrlAttr;

constexpr double kSpeedCutoff = 1.0, kAccelCutoff = 0.8;
constexpr int kSpeedOrder = 5, kAccelOrder = 3;
constexpr double kLowestEdgeAbove = 2000.0;  // rpm above the lap's lowest engine speed
constexpr double kGravity = 9.8;
constexpr int kLastMultiLap = 12;  // laps 2 .. min(lapCount, 12) - 1
constexpr int kFatStyle = 5;

// Lap-sized work arrays, one instance made on first use and shared: computeTorqueIndex fills rpm
// and kmh, and torqueCurve writes v, d and padded. padded holds 2 * kRatePad more samples than a
// lap, for the filter.
struct Buffers {
    std::vector<double> rpm, kmh, v, d, padded;
    Buffers() {
        const std::size_t lap = graph::kLapCapacity, pad = lap + 2 * kRatePad;
        rpm.resize(lap);
        kmh.resize(lap);
        v.resize(lap);
        d.resize(lap);
        padded.resize(pad);
    }
};
Buffers& buffers() {
    static Buffers b;
    return b;
}

}  // namespace

TorqueCurve torqueCurve(const double* rpm, const double* kmh, int n, double sampleRate, int bins, double valueCap,
                        int mass, int k1, int k2, int k3, double& runningMax) {
    TorqueCurve curve;
    // Zero or negative bins give an empty curve, which computeTorqueIndex skips without plotting.
    bins = std::min(bins, kMaxTorqueBins);
    if (bins < 1) return curve;
    curve.edge.assign(bins, 0.0);
    curve.maximum.assign(bins, 0.0);
    n = std::min(n, graph::kLapCapacity);
    // Under two samples the curve keeps its bins, with edges and maxima all 0.
    if (n < 2) return curve;
    Buffers& b = buffers();
    // km/h to m/s: 36 km/h gives 10 m/s.
    for (int j = 0; j < n; ++j) b.v[j] = kmh[j] * 1000.0 / 3600.0;
    const double* fv = filterPaddedLap(b.v.data(), n, sampleRate, kSpeedCutoff, kSpeedOrder, b.padded.data());
    // Copied back so v stays valid whatever the second filter call does with b.padded.
    std::copy(fv, fv + n, b.v.begin());
    const double* v = b.v.data();
    platform::Difference(v, n - 1, kRateStep, v[0], v[n - 1], b.d.data());
    // The derivative reaches the last-but-one sample; the last takes its value.
    b.d[n - 1] = b.d[n - 2];
    const double* a = filterPaddedLap(b.d.data(), n, sampleRate, kAccelCutoff, kAccelOrder, b.padded.data());

    double rpmMax = 0, rpmMin = 0;
    int at = 0;
    // Both index outputs land in `at` and are not used; only the highest and lowest rpm matter.
    platform::MaxMin1D(rpm, n, &rpmMax, &at, &rpmMin, &at);
    // Example: rpm from 3000 to 13000 with 100 bins gives width 80 and edges 5000, 5080, … 12920.
    const double width = (rpmMax - rpmMin - kLowestEdgeAbove) / bins;
    for (int k = 0; k < bins; ++k) curve.edge[k] = rpmMin + kLowestEdgeAbove + k * width;
    // redrawTorqueView passes 0, 0, 1, so the drag term is 0 there.
    const double drag = 0.5 * k1 * k2 * k3;
    for (int j = 1; j < n; ++j) {
        const double q = (mass * a[j] + drag * v[j] * v[j] + kGravity * mass * (0.027 - 0.0005114 * v[j])) / v[j];
        // Also drops standstill samples: v = 0 makes q infinite or NaN, and NaN fails both
        // comparisons.
        if (!(q > 0 && q < valueCap)) continue;
        // The sample goes to the highest bin whose edge is below its rpm and whose maximum is
        // still below q. With the edges above, an 8000 rpm sample tries bin 37 (edge 7960) first
        // and moves down only past bins whose maximum is already q or more.
        for (int k = bins - 1; k >= 0; --k) {
            if (curve.edge[k] < rpm[j] && curve.maximum[k] < q) {
                curve.maximum[k] = q;
                // runningMax rises only when a bin does, and it carries across all laps of one
                // computeTorqueIndex call.
                runningMax = std::max(runningMax, q);
                break;
            }
        }
    }
    return curve;
}

// Lap 2 gives 40 as the second value, rising 20 a lap to 100 at lap 5, and lap 6 gives 255. Later
// laps lower the first value by 40 a lap, down to 0 from lap 12.
int torqueLapColour(int lap) {
    if (lap <= 5) return platform::makeColor(220, 40 + 20 * (lap - 2), 1);
    if (lap == 6) return platform::makeColor(220, 255, 1);
    return platform::makeColor(std::max(0, 220 - 40 * (lap - 6)), 255, 1);
}

void computeTorqueIndex(int bins, double valueCap, int mass, int k1, int k2, int k3, int mode) {
    const core::Run& run = core::run1;
    const graph::GraphState& g = graph::graphState;
    double runningMax = 0.0;
    std::vector<int> laps;
    // Mode 1 with 8 laps plots laps 2 to 7; with 20 laps it plots laps 2 to 11.
    if (mode == 0) laps.push_back(g.curLap);
    else
        for (int lap = 2; lap <= std::min(run.lapCount, kLastMultiLap) - 1; ++lap) laps.push_back(lap);
    Buffers& b = buffers();
    const auto style = g.plotStyle[16] == kFatStyle ? platform::PlotStyle::FatLine : platform::PlotStyle::ThinLine;
    for (int lap : laps) {
        if (lap < 1 || lap > run.lapCount) continue;
        // A lap spans samples lapBound[lap - 1] up to lapBound[lap]; channels 1 and 2 feed the rpm
        // and km/h arrays.
        const int first = run.lapBound[lap - 1];
        const int n = std::min(run.lapBound[lap] - first, graph::kLapCapacity);
        for (int j = 0; j < n; ++j) {
            b.rpm[j] = run.sample(first + j, 1);
            b.kmh[j] = run.sample(first + j, 2);
        }
        TorqueCurve curve =
            torqueCurve(b.rpm.data(), b.kmh.data(), n, double(core::sampleRate), bins, valueCap, mass, k1, k2, k3, runningMax);
        if (curve.edge.empty()) continue;
        // Before any lap has given a value there is nothing to scale by: the curve stays at 0.
        if (runningMax > 0)
            for (double& m : curve.maximum) m /= runningMax;
        platform::plotXY(panel(), mode == 0 ? ui::PANEL_PWR1 : ui::PANEL_PWR2, curve.edge.data(),
                         curve.maximum.data(), static_cast<int>(curve.edge.size()), style, platform::LineStyle::Solid,
                         graph::readableOnPaper(mode == 0 ? platform::makeColor(255, 0, 0) : torqueLapColour(lap)));
    }
}

// From no view, cur {0, 0, 800, 600} gives graph {0, 0, 800, 300} and curve graphs {0, 300, 400,
// 300} and {400, 300, 400, 300}. A width the previous view halved is doubled back, and after the
// slip view the graph is kept and the curves go below it.
TorqueLayout torqueLayout(int previous, Rect cur, int v, int slipLeftEdge) {
    const int w = cur.width, h = cur.height, l = cur.left, t = cur.top;
    switch (previous) {
        case kNoView:
            return {{l, t, w, h / 2}, {l, t + h / 2, w / 2, h / 2}, {l + w / 2, t + h / 2, w / 2, h / 2}};
        case kHistogramView:
        case kCircuitView:
            return {{l, t, 2 * w, h / 2}, {l, t + h / 2, w, h / 2}, {l + w, t + h / 2, w, h / 2}};
        case kSlipView:
            return {cur, {l, t + h, w / 2, h}, {l + w / 2, t + h, w / 2, h}};
        case kVideoView: {
            const int a = std::abs(l - v), half = (w + v) / 2;
            return {{a, t, w + v, h}, {a, t + h, half, h}, {a + half, t + h, half, h}};
        }
        case kGpsView:
            return {{slipLeftEdge, t, 2 * w, h / 2},
                    {slipLeftEdge, t + h / 2, w, h / 2},
                    {slipLeftEdge + w, t + h / 2, w, h / 2}};
        default:
            // Any other mode, the torque view included, keeps cur and gives empty curve
            // rectangles.
            return {cur, {}, {}};
    }
}

namespace {
int binsShown = kOpeningBins;
}  // namespace

int torqueBinsShown() { return binsShown; }

void redrawTorqueView(int bins) {
    binsShown = bins;
    // -1 deletes every plot, since computeTorqueIndex only adds.
    platform::deleteGraphPlot(panel(), ui::PANEL_PWR1, -1);
    platform::deleteGraphPlot(panel(), ui::PANEL_PWR2, -1);
    computeTorqueIndex(bins, kTorqueCap, kTorqueMass, 0, 0, 1, 0);
    computeTorqueIndex(bins, kTorqueCap, kTorqueMass, 0, 0, 1, 1);
}

void openTorqueView() {
    ViewState& vs = viewState;
    const int previous = beginViewOpening(true);
    if (previous != kTorqueView) {
        const Rect cur = readGraphRect();
        // videoSize is read here before leaveVideoView below resets it to {0, 0}.
        const TorqueLayout layout = torqueLayout(previous, cur, vs.videoSize[0], slipLeft());
        setRect(ui::PANEL_GRAPH, layout.graph);
        setRect(ui::PANEL_PWR1, layout.pwr1);
        setRect(ui::PANEL_PWR2, layout.pwr2);
        if (previous == kVideoView) leaveVideoView();
    }
    enterMode(kTorqueView);
    replotMainGraph();
    // Each opening resets the bins to kOpeningBins.
    redrawTorqueView(kOpeningBins);
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, platform::GraphAttr::BorderVisible, 1);
    platform::setGraphAttr(panel(), ui::PANEL_GRAPH, platform::GraphAttr::EdgeStyle, 1);
    placeCircuitMapPanel();
    const bool light = core::settings.outdoorColours == 1;
    for (int control : {ui::PANEL_PWR1, ui::PANEL_PWR2}) colourGraph(control, light ? 0x000000 : 0xE0E0E0, -1);
    setVisible({ui::PANEL_PRINTGRAPH, ui::PANEL_Histo, ui::PANEL_BRKSLIP}, true);
    setVisible({ui::PANEL_PWR, ui::PANEL_HST, ui::PANEL_HST2, ui::PANEL_GXY, ui::PANEL_GXY2, ui::PANEL_SLIP,
                ui::PANEL_SAVEGPSCIRC, ui::PANEL_LEG, ui::PANEL_ACC, ui::PANEL_BRK, ui::PANEL_ALAT, ui::PANEL_WMP,
                ui::PANEL_PLAYERCOMM, ui::PANEL_PLAY, ui::PANEL_STOP, ui::PANEL_PMSG, ui::PANEL_CRC,
                ui::PANEL_DISTMSG, ui::PANEL_NUM0, ui::PANEL_NUM1, ui::PANEL_NUM2, ui::PANEL_NUM3, ui::PANEL_NUM4,
                ui::PANEL_COMP, ui::PANEL_COMPFILE, ui::PANEL_SCALE, ui::PANEL_CHNC, ui::PANEL_CHNC_2,
                ui::PANEL_CRSPLIT},
               false);
    applyButtonRules(kTorqueView);
    setVisible({ui::PANEL_PWR1, ui::PANEL_PWR2}, true);
    const auto& cmp = core::compare;
    graph::updateChannelTable(cmp.compareStage, cmp.twoRunCompare, 0);
}

// Left click opens the view and right click shows its help picture; every event returns 0.
int pwrplot(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK)
        openTorqueView();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("MULTITORQUE");
    return 0;
}

}  // namespace analysis
