#include "graph/trace_values.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "channels/channel_state.h"
#include "core/run.h"
#include "graph/conversions.h"
#include "graph/graph_state.h"
#include "platform/analysis.h"
#include "platform/text.h"

namespace graph {

namespace {

constexpr double kLeanGain = 0.0004947;
constexpr double kLeanDegrees = 57.324840764331206;  // 180 / 3.14, as the lean channel was calibrated
constexpr int kFirstLoggerTrace = 3;
constexpr int kLeanTrace = 13;
constexpr int kHighByteTrace = 14;
constexpr int kLowByteTrace = 15;
constexpr int kSplitTrace = 16;

double lin(int entry) { return core::run1.linTable[entry]; }

// A sample of run 1; rows past the sample store read 0.
double storedSample(int row, int column) {
    return row >= 0 && row < core::kMaxSamples ? core::run1.sample(row, column) : 0.0;
}

// The lap's rows copied column by column (and the two rows after it, which the split counter reads),
// so that each trace walks one contiguous column instead of every row of the sample store.
struct LapColumns {
    static constexpr int kStride = kLapCapacity + 2;
    int start = 0;
    int rows = 0;
    std::vector<double> values;

    void gather(const LapSpan& lap) {
        values.resize(std::size_t(core::kSampleColumns) * kStride);
        start = lap.start;
        rows = lap.n + 2;
        for (int j = 0; j < rows; ++j)
            for (int c = 0; c < core::kSampleColumns; ++c)
                values[std::size_t(c) * kStride + j] = storedSample(start + j, c);
    }
} lapColumns;

double sample(int row, int column) {
    const int j = row - lapColumns.start;
    if (j >= 0 && j < lapColumns.rows)
        return lapColumns.values[std::size_t(column) * LapColumns::kStride + j];
    return storedSample(row, column);
}

int truncated(double v) {
    return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}
int highByte(int v) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(v) >> 8); }
int lowByte(int v) { return v & 255; }

const channels::ChannelState& rows() { return channels::channelState; }

// The 5 characters of the run header at `offset`, cut at a terminator.
std::string headerName(int offset) {
    std::string name(core::run1.datHeader.data() + offset, 5);
    return name.substr(0, name.find('\0'));
}

void normalise(int k, int n, double lo, double hi) {
    const channels::StripBand band = rows().stripBand[k];
    double* y = graphState.plotY[k].data();
    for (int j = 0; j < n; ++j) y[j] = bandPosition(y[j], lo, hi, band.maxPct, band.minPct);
}

// The standard conversion of a logger channel (traces 3..13), sample by sample; leaves the last
// sample's gain and offset in traceGain / traceOffset.
void convertStandard(int k, const LapSpan& lap, double* w) {
    const int c = k - 1;
    const double type = lin(130 + c), limitA = lin(104 + c), limitB = lin(117 + c), direction = lin(c);
    const double t1 = lin(234 + c), t2 = lin(247 + c), t3 = lin(260 + c);
    const bool stepped = type >= 18;
    auto step = limitA <= limitB ? stepLevelAsc : stepLevelDesc;
    double g = lin(c), o = lin(13 + c);
    for (int j = 0; j < lap.n; ++j) {
        const double raw = sample(lap.start + j, k);
        if (stepped) {
            g = step(raw, t1, t2, t3, lin(c), lin(156 + c), lin(182 + c), lin(208 + c));
            o = step(raw, t1, t2, t3, lin(13 + c), lin(169 + c), lin(195 + c), lin(221 + c));
        }
        w[j] = convertRanged(raw, limitA, limitB, direction, g, o, type);
    }
    if (lap.n > 0) {
        graphState.traceGain[k] = g;
        graphState.traceOffset[k] = o;
    }
}

// The input the filter smooths for trace k at sample row i.
double filterInput(int k, int i) {
    const GraphState& g = graphState;
    switch (k) {
        case 1:
        case 2:
            return sample(i, k);
        case kHighByteTrace:
            return convertLinear(highByte(truncated(sample(i, 14))), g.traceGain[k], g.traceOffset[k]);
        case kLowByteTrace:
            return convertLinear(lowByte(truncated(sample(i, 14))), g.traceGain[k], g.traceOffset[k]);
        case kSplitTrace:
            return convertLinear(sample(i, 15), g.traceGain[k], g.traceOffset[k]) + 1.0;
        default:
            return convertLinear(sample(i, k), g.traceGain[k], g.traceOffset[k]);
    }
}

// Which traces were smoothed by this plot, so the lean angle reads only a fresh filter output.
std::array<bool, kTraces> filteredNow = {};

// Smooths trace k's values w in place: the lap padded with copies of its first and last value, filtered
// once forward, and read back at the filter's delay. A filter that cannot be used leaves w as it is.
bool lowPass(int k, const LapSpan& lap, double* w) {
    const int order = rows().rowFilterOrder[k], cutoff = rows().rowFilterFreq[k];
    if (order <= 0 || cutoff <= 0 || lap.n < 1) return false;
    const int delay = filterDelay(order, cutoff);
    if (delay < 0) return false;
    double* buffer = graphState.filterBuffer[k].data();
    const int filled = lap.n + 2 * kFilterPad;
    for (int j = 0; j < kFilterPad; ++j) buffer[j] = w[0];
    for (int j = 0; j < lap.n; ++j) buffer[kFilterPad + j] = filterInput(k, lap.start + j);
    for (int j = lap.n + kFilterPad; j < filled; ++j) buffer[j] = w[lap.n - 1];
    // The filter runs forward from a zero state, so the values past the padding cannot change what is read.
    if (platform::Bw_LPF(buffer, filled, core::sampleRate, cutoff, order, buffer) < 0) return false;
    for (int j = 0; j < lap.n; ++j) w[j] = buffer[j + delay];
    filteredNow[k] = true;
    return true;
}

bool isLeanChannel() { return platform::equalsNoCase(core::run1.chanName[kLeanTrace], "Lean "); }

// The lean angle from the lateral channel (trace 12) and the speed. With a filter set on trace 13 it
// reads trace 12's filter output of this plot; when trace 12 was not filtered, its converted values.
void leanAngle(const LapSpan& lap, double* w) {
    const GraphState& g = graphState;
    const double* speed = g.chanVal[2].data();
    const int order = rows().rowFilterOrder[kLeanTrace], cutoff = rows().rowFilterFreq[kLeanTrace];
    const bool filtered = order > 0 && cutoff > 0 && filterDelay(order, cutoff) >= 0 && filteredNow[12];
    if (filtered) {
        const int delay12 = filterDelay(rows().rowFilterOrder[12], rows().rowFilterFreq[12]);
        const double* out12 = g.filterBuffer[12].data();
        for (int j = 0; j < lap.n; ++j)
            w[j] = std::atan(kLeanGain * out12[j + delay12] * speed[j]) * kLeanDegrees;
        return;
    }
    for (int j = 0; j < lap.n; ++j) {
        const double x = convertRanged(sample(lap.start + j, 12), lin(115), lin(128), lin(11),
                                       g.traceGain[12], g.traceOffset[12], lin(141));
        w[j] = std::atan(x * kLeanGain * speed[j]) * kLeanDegrees;
    }
}

void byteTrace(int k, const LapSpan& lap, double* w) {
    const int gainEntry = k == kHighByteTrace ? 52 : 53;
    graphState.traceGain[k] = lin(gainEntry);
    graphState.traceOffset[k] = lin(gainEntry + 13);
    for (int j = 0; j < lap.n; ++j) {
        const int v = truncated(sample(lap.start + j, 14));
        w[j] = convertLinear(k == kHighByteTrace ? highByte(v) : lowByte(v), lin(gainEntry),
                             lin(gainEntry + 13));
    }
}

// The split counter: rises by one at each split code that holds for three samples, never falls, ignores
// a jump by more than one, and restarts at code 5. The first steps of the lap are recorded with their
// markers.
void splitCounter(const LapSpan& lap, double* y) {
    GraphState& g = graphState;
    g.splitX.fill(0.0);
    g.splitFraction.fill(0.0);
    g.traceGain[kSplitTrace] = lin(54);
    g.traceOffset[kSplitTrace] = lin(67);
    const int end = lap.start + lap.n;
    const double lapDistance = lap.n > 0 ? g.lapDist[lap.n - 1] : 0.0;
    const double halfWidth = 0.5 + 14.5 * g.xAxisDistance;
    int m = 0;
    for (int j = 0; j < lap.n; ++j) {
        const int i = lap.start + j;
        const double s0 = sample(i, 15), s1 = sample(i + 1, 15), s2 = sample(i + 2, 15);
        double v = 1.0;
        if (s0 > 0 && s1 == s0 && s2 == s1 && i < end - 1)
            v = s0 + 1;
        else if (s0 > 0 && s1 != s0 && s2 != s1 && i < end - 1 && i > lap.start)
            v = y[j - 1];
        if (v == 6.0) {
            v = 1.0;
        } else if (j >= 1) {
            if (v < y[j - 1])
                v = y[j - 1];
            else if (v > y[j - 1] + 1)
                v = y[j - 1];
        }
        y[j] = v;
        if (j >= 1 && y[j - 1] < y[j] && m <= 2) {
            const double x = g.lapX[j];
            g.splitX[m] = x;
            g.splitFraction[m] = lapDistance > 0.0 ? 100.0 * g.lapDist[j] / lapDistance : 0.0;
            g.splitMarkX[m] = {x - halfWidth, x, x + halfWidth};
            g.splitMarkY[m] = {103.0, 105.0, 103.0};
            if (m < 2) ++m;
        }
    }
}

void traceValues(int k, const LapSpan& lap, double* w) {
    switch (k) {
        case 1:
        case 2:
            for (int j = 0; j < lap.n; ++j) w[j] = sample(lap.start + j, k);
            return;
        case kLeanTrace:
            if (isLeanChannel()) return leanAngle(lap, w);
            return convertStandard(k, lap, w);
        case kHighByteTrace:
        case kLowByteTrace:
            return byteTrace(k, lap, w);
        case kSplitTrace:
            return splitCounter(lap, w);
        default:
            return convertStandard(k, lap, w);
    }
}

void computeTrace(int k, const LapSpan& lap) {
    GraphState& g = graphState;
    double* w = g.plotY[k].data();
    traceValues(k, lap, w);
    // The lean angle takes its smoothing from trace 12's filter.
    if (!(k == kLeanTrace && isLeanChannel())) lowPass(k, lap, w);
    std::copy(g.plotY[k].begin(), g.plotY[k].end(), g.chanVal[k].begin());
    platform::MaxMin1D(w, lap.n, &g.chanMax[k], &g.chanMaxIndex[k], &g.chanMin[k], &g.chanMinIndex[k]);
    g.traceScaleMax[k] = stripScaleMax(rows().rowScaleMax[k], g.chanMax[k], 0);
    g.traceScaleMin[k] = stripScaleMin(rows().rowScaleMin[k], g.chanMin[k], 0);
    platform::Median(w, lap.n, &g.chanMedian[k]);
    core::run1.chanName[k] = headerName(6 * (k + 1));
    normalise(k, lap.n, g.traceScaleMin[k], g.traceScaleMax[k]);
}

}  // namespace

int filterDelay(int order, int cutoff) {
    if (order < 1 || order > platform::kMaxFilterOrder || cutoff <= 0) return -1;
    if (core::sampleRate <= 0 || cutoff >= core::sampleRate / 2.0) return -1;
    const int delay = kFilterPad + (order * order) / cutoff - order * order + 5 * order;
    // Read back from the padded buffer only: within the copies before and after the lap.
    return delay >= 0 && delay <= 2 * kFilterPad ? delay : -1;
}

bool tracePresent(int k) { return k < kFirstLoggerTrace || lin(25 + k) == k - 2; }

bool chanHasName(int k) { return core::run1.chanName[k].find_first_not_of(' ') != std::string::npos; }

bool traceShown(int k) {
    if (rows().rowEnable[k] != 1 || !chanHasName(k)) return false;
    return k == 0 || core::run1.chanPresent[k + 1] == 1;
}

void computeTrace0(const LapSpan& lap) {
    GraphState& g = graphState;
    double* w = g.plotY[0].data();
    for (int j = 0; j < lap.n; ++j)
        w[j] = g.xAxisDistance == 0 ? g.lapDist[j] : storedSample(lap.start + j, 0) / 1000.0;
    platform::MaxMin1D(w, lap.n, &g.chanMax[0], &g.chanMaxIndex[0], &g.chanMin[0], &g.chanMinIndex[0]);
    std::copy(g.plotY[0].begin(), g.plotY[0].end(), g.chanVal[0].begin());
    core::run1.chanName[0] = headerName(g.xAxisDistance == 0 ? 6 : 0);
    normalise(0, lap.n, g.chanMin[0], g.chanMax[0]);
}

void computeTraces(const LapSpan& lap) {
    filteredNow.fill(false);
    lapColumns.gather(lap);
    for (int k = 1; k < kTraces; ++k)
        if (tracePresent(k)) computeTrace(k, lap);
}

}  // namespace graph
