/*
 * Builds and draws the lap histogram of one channel. plotHistograms finds the chosen channel's
 * trace and takes the range from that trace's scale unless a manual range is set. It then hands
 * each lap to drawLap. drawLap gathers the lap's values into one buffer that every draw reuses,
 * computeHistogram counts them into bins, and drawBins replaces the graph's plots with horizontal
 * bars and percentage labels. In the compare layout a second graph shows the second run's lap,
 * found by that run's own channel names.
 */
#include "analysis/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/display_units.h"
#include "analysis/view_settings.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/conversions.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

namespace {

using platform::Axis;
using platform::AxisAttr;

constexpr int kBlue = 0x0000FF;
constexpr int kRed = 0xFF0000;
constexpr int kYellow = 0xFFFF00;
constexpr int kBlack = 0x000000;

int panel() { return graph::graphState.graphPanel; }

// One buffer of a lap's capacity, made on first use and reused by every draw. gatherValues never
// writes more than a lap's capacity into it, because lapRows caps the count.
std::vector<double>& lapValues() {
    static std::vector<double> values(graph::kLapCapacity);
    return values;
}

// Lap L of a run: its first row and its sample count (at most a lap's capacity).
struct LapRows {
    int start = 0;
    int n = 0;
};

// A lap below 1, at or past kMaxLaps, or beyond the run's lap count gives an empty lap. Otherwise
// lap L runs from lapBound[L-1] up to lapBound[L]. Bounds 1000 and 1600 give start 1000 and n 600,
// and n is then capped at the capacity and at the samples left after start.
LapRows lapRows(const core::Run& run, int lap) {
    if (lap < 1 || lap >= core::kMaxLaps || lap > run.lapCount) return {};
    const int start = run.lapBound[static_cast<std::size_t>(lap - 1)];
    const int n = std::clamp(run.lapBound[static_cast<std::size_t>(lap)] - start, 0, graph::kLapCapacity);
    return {start, std::min(n, core::kMaxSamples - start)};
}

// The unfiltered values of trace k over a lap. Engine and road speed are stored as they are shown; the
// logger channels are converted linearly (run 1 by the gain and offset the lap plot last used, run 2 by
// its own channel table); the other traces come from the values the plots keep of the lap.
int gatherValues(bool run2, int lap, int k, double* out) {
    const core::Run& run = run2 ? core::run2 : core::run1;
    const LapRows rows = lapRows(run, lap);
    const auto& g = graph::graphState;
    if (k == 1 || k == 2) {
        for (int i = 0; i < rows.n; ++i) out[i] = run.sample(rows.start + i, k);
    } else if (k >= 3 && k <= 13) {
        // Run 2's table holds gains from entry 2 and offsets from entry 15 on, so trace 3 takes
        // linTable[2] as gain and linTable[15] as offset.
        const double gain = run2 ? run.linTable[static_cast<std::size_t>(k - 1)] : g.traceGain[k];
        const double offset = run2 ? run.linTable[static_cast<std::size_t>(12 + k)] : g.traceOffset[k];
        for (int i = 0; i < rows.n; ++i) out[i] = graph::convertLinear(run.sample(rows.start + i, k), gain, offset);
    } else {
        const graph::LapArray& kept =
            run2 ? graph::compareValues.cmpChanVal[static_cast<std::size_t>(k)] : g.chanVal[static_cast<std::size_t>(k)];
        // The kept values may be shorter than the lap. Rows past them read as 0, so the histogram
        // still counts n samples.
        const int have = std::min(rows.n, static_cast<int>(kept.size()));
        for (int i = 0; i < rows.n; ++i) out[i] = i < have ? kept[static_cast<std::size_t>(i)] : 0.0;
    }
    return rows.n;
}

void drawBins(int graphControl, const HistogramBins& bins, int barColour, const DisplayConversion& conv) {
    const int p = panel();
    // Every plot is removed first, so a histogram that cannot be drawn leaves the graph empty
    // instead of showing the previous lap.
    platform::deleteGraphPlot(p, graphControl, -1);
    if (!bins.drawable) return;
    const int d = bins.divisions;
    // d bars span d+1 divisions on the value axis, whose labels are scaled by the display
    // conversion.
    platform::setAxisAttr(p, graphControl, Axis::LeftY, AxisAttr::Divisions, d + 1);
    platform::setAxisAttr(p, graphControl, Axis::LeftY, AxisAttr::Gain, conv.gain);
    platform::setAxisAttr(p, graphControl, Axis::LeftY, AxisAttr::Offset, conv.offset);
    platform::plotXY(p, graphControl, bins.percent.data(), bins.centre.data(), d,
                     platform::PlotStyle::HorizontalBars, platform::LineStyle::Solid, graph::readableOnPaper(barColour));
    // The extra 8% beyond the longest bar leaves room for the labels written at 1.02 times each
    // bar's length. The value axis runs a full bin beyond the outer centres.
    platform::setAxisScalingMode(p, graphControl, Axis::X, platform::ScaleMode::Manual, 0.0, 1.08 * bins.largest);
    platform::setAxisScalingMode(p, graphControl, Axis::LeftY, platform::ScaleMode::Manual,
                                 bins.centre[0] - bins.width, bins.centre[static_cast<std::size_t>(d - 1)] + bins.width);
    const int labelColour = graph::lightScheme() ? kBlack : kYellow;
    char text[64];
    for (int i = 0; i < d; ++i) {
        const auto b = static_cast<std::size_t>(i);
        std::snprintf(text, sizeof text, "%.1f", bins.percent[b]);
        platform::plotText(p, graphControl, 1.02 * bins.percent[b], bins.centre[b], text, labelColour,
                           platform::TRANSPARENT);
    }
}

void nameValueAxis(int graphControl, const std::string& name, const DisplayConversion& conv) {
    platform::setAxisName(panel(), graphControl, Axis::X, name);
    platform::setAxisAttr(panel(), graphControl, Axis::LeftY, AxisAttr::Gain, conv.gain);
    platform::setAxisAttr(panel(), graphControl, Axis::LeftY, AxisAttr::Offset, conv.offset);
}

void drawLap(int graphControl, bool run2, int lap, int k, int colour, const DisplayConversion& conv) {
    const ViewSettings& s = viewSettings;
    double* values = lapValues().data();
    const int n = gatherValues(run2, lap, k, values);
    drawBins(graphControl, computeHistogram(values, n, s.histMin, s.histMax, s.histDivisions), colour, conv);
}

}  // namespace

// 0 gives 10; anything else is clamped, so 1 draws 2 bins and 45 draws 30.
int drawnDivisions(int stored) {
    if (stored == 0) return 10;
    return std::clamp(stored, 2, kMaxBins);
}

HistogramBins computeHistogram(const double* values, int n, double min, double max, int divisions) {
    HistogramBins bins;
    const int d = drawnDivisions(divisions);
    bins.divisions = d;
    // The outer bins are centred on min and max, hence d-1 gaps. For example, min 0, max 100 and
    // 11 bins give width 10 and centres 0, 10 .. 100.
    bins.width = (max - min) / (d - 1);
    for (int i = 0; i < d; ++i) bins.centre[static_cast<std::size_t>(i)] = min + i * bins.width;
    // A zero, negative or NaN width, or no samples, leaves the bins undrawable, with their centres
    // still set.
    if (!(bins.width > 0.0) || n <= 0) return bins;
    bins.drawable = true;
    // Counting spans half a bin beyond each outer centre: -5 to 105 in the example above.
    const double base = min - bins.width / 2.0, top = max + bins.width / 2.0;
    std::array<int, kMaxBins> count = {};
    for (int j = 0; j < n; ++j) {
        const double v = values[j];
        // The negated test also drops NaN values.
        if (!(v >= base && v <= top)) continue;
        // The bin index is the floor of the distance from base in bin widths. A value of 37 gives
        // (37+5)/10 = 4.2, so bin 4, centred on 40. A value of 105 gives 11, which is folded into
        // the last bin.
        const int i = std::min(static_cast<int>((v - base) / bins.width), d - 1);
        ++count[static_cast<std::size_t>(i)];
    }
    double largest = 0.0;
    for (int i = 0; i < d; ++i) {
        const auto b = static_cast<std::size_t>(i);
        // Shares are of all n samples, so values outside the range make the bars sum below 100.
        bins.percent[b] = count[b] * 100.0 / n;
        largest = std::max(largest, bins.percent[b]);
    }
    // An all-empty histogram still scales the X axis to a non-zero span.
    bins.largest = largest > 0.0 ? largest : 1.0;
    return bins;
}

void plotHistograms(int compareMode) {
    ViewSettings& s = viewSettings;
    const auto& g = graph::graphState;
    const auto& c = core::compare;
    const bool compareLayout = compareMode == 1;
    const DisplayConversion conv = displayConversion(s.histChannelName);

    const std::string& name = s.histChannelName;
    // A name shorter than two characters, or with a space in either of its first two places,
    // counts as no channel.
    const bool blank = name.size() < 2 || name[0] == ' ' || name[1] == ' ';
    const int k = blank ? -1 : findTrace(name, core::run1.chanName, core::run1.linTable);
    if (k < 0) {
        platform::setAxisName(panel(), ui::PANEL_HST, Axis::X, "No Channel");
        if (compareLayout) platform::setAxisName(panel(), ui::PANEL_HST2, Axis::X, "No Channel");
        platform::deleteGraphPlot(panel(), ui::PANEL_HST, -1);
        return;
    }
    // Without a manual range, the range follows the trace's scale and is written back into the
    // view settings. Trace 0 takes the channel range kept at index 0.
    if (s.histManual == 0) {
        s.histMin = k == 0 ? g.chanMin[0] : g.traceScaleMin[static_cast<std::size_t>(k)];
        s.histMax = k == 0 ? g.chanMax[0] : g.traceScaleMax[static_cast<std::size_t>(k)];
    }
    nameValueAxis(ui::PANEL_HST, name, conv);
    if (compareLayout) nameValueAxis(ui::PANEL_HST2, name, conv);

    // Any mode other than 0 or 1 leaves the axes named and draws nothing.
    if (compareMode == 0) {
        drawLap(ui::PANEL_HST, false, g.curLap, k, kBlue, conv);
    } else if (compareMode == 1) {
        drawLap(ui::PANEL_HST, false, g.refLap, k, kRed, conv);
        // The second graph is redrawn only at compare stage 2 or when browserRequester is 1;
        // otherwise it keeps what it showed.
        if (c.compareStage == 2 || c.browserRequester == 1) {
            // The second run is searched by its own names: its channels may sit on other rows.
            const int k2 = findTrace(name, core::run2.chanName, core::run2.linTable);
            if (k2 < 0) {
                platform::setAxisName(panel(), ui::PANEL_HST2, Axis::X, "No Channel");
                platform::deleteGraphPlot(panel(), ui::PANEL_HST2, -1);
            } else {
                drawLap(ui::PANEL_HST2, true, g.curLap2, k2, core::compareColour(), conv);
            }
        }
    }
}

}  // namespace analysis
