#include "graph/trace_values.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The run and rows of the pass under way: run 1's outside a pass of another run.
const TraceSource* source = nullptr;

struct SourceScope {
    explicit SourceScope(const TraceTarget& target) { source = target.source; }
    ~SourceScope() { source = nullptr; }
};

core::Run& run() { return source ? *source->run : core::run1; }
double lin(int entry) { return run().linTable[entry]; }
int rate() { return source ? source->run->baseRate : core::sampleRate; }
int filterOrder(int k) { return source ? source->filterOrder[k] : channels::channelState.rowFilterOrder[k]; }
int filterFreq(int k) { return source ? source->filterFreq[k] : channels::channelState.rowFilterFreq[k]; }
channels::StripBand bandOf(int k) { return source ? source->band[k] : channels::channelState.stripBand[k]; }

int delayAt(int order, int cutoff, int samplesPerSecond) {
    if (order < 1 || order > platform::kMaxFilterOrder || cutoff <= 0) return -1;
    if (samplesPerSecond <= 0 || cutoff >= samplesPerSecond / 2.0) return -1;
    const int delay = kFilterPad + (order * order) / cutoff - order * order + 5 * order;
    // Read back from the padded buffer only: within the copies before and after the lap.
    return delay >= 0 && delay <= 2 * kFilterPad ? delay : -1;
}

// The lap's rows copied column by column (and the two rows after it, which the split counter reads),
// so that each trace walks one contiguous column instead of every row of the sample store.
struct LapColumns {
    static constexpr int kStride = kLapCapacity + 2;
    int start = 0;
    int rows = 0;
    std::vector<double> values;

    void gather(const LapSpan& lap, const core::Run& run) {
        values.resize(std::size_t(core::kSampleColumns) * kStride);
        start = lap.start;
        rows = lap.n + 2;
        double* out = values.data();
        auto zeroRow = [&](int j) {  // a row outside the sample store reads 0
            for (int c = 0; c < core::kSampleColumns; ++c) out[std::size_t(c) * kStride + j] = 0.0;
        };
        int j = 0;
        for (; j < rows && start + j < 0; ++j) zeroRow(j);
        // A run never allocated has no rows to copy: the whole lap reads 0.
        const int stored = run.sampleMatrix.empty() ? j : std::clamp(core::kMaxSamples - start, j, rows);
#if defined(__SSE2__)
        // Two rows at a time: each pair of columns of the two rows gives two values of each column.
        for (; j + 1 < stored; j += 2) {
            const double* a = run.sampleMatrix.data() + std::size_t(start + j) * core::kSampleColumns;
            const double* b = a + core::kSampleColumns;
            for (int c = 0; c < core::kSampleColumns; c += 2) {
                const __m128d ra = _mm_loadu_pd(a + c), rb = _mm_loadu_pd(b + c);
                _mm_storeu_pd(out + std::size_t(c) * kStride + j, _mm_unpacklo_pd(ra, rb));
                _mm_storeu_pd(out + std::size_t(c + 1) * kStride + j, _mm_unpackhi_pd(ra, rb));
            }
        }
#endif
        for (; j < stored; ++j) {
            const double* in = run.sampleMatrix.data() + std::size_t(start + j) * core::kSampleColumns;
            for (int c = 0; c < core::kSampleColumns; ++c) out[std::size_t(c) * kStride + j] = in[c];
        }
        for (; j < rows; ++j) zeroRow(j);
    }
    // Column `column` of the lap: its first row, then the rows after it.
    const double* column(int column) const { return values.data() + std::size_t(column) * kStride; }
} lapColumns;

int truncated(double v) {
    return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}
int highByte(int v) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(v) >> 8); }
int lowByte(int v) { return v & 255; }

const channels::ChannelState& rows() { return channels::channelState; }

// The 5 characters of the run header at `offset`, cut at a terminator.
std::string headerName(int offset) {
    std::string name(run().datHeader.data() + offset, 5);
    return name.substr(0, name.find('\0'));
}

// Wide vector instructions, where the processor has them, divide twice as many values at a time; the
// values are the same either way.
#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVIST_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define QUORVIST_WIDE_LOOP
#endif

// Trace k's band positions y of its values v.
QUORVIST_WIDE_LOOP void normalise(int k, int n, double lo, double hi, const double* __restrict v,
                                  double* __restrict y) {
    const channels::StripBand band = bandOf(k);
    for (int j = 0; j < n; ++j) y[j] = bandPosition(v[j], lo, hi, band.maxPct, band.minPct);
}

// The replacement values of a sensor at either end of its range (convertRanged), decided once per
// channel instead of at every sample.
struct RangeEnds {
    bool on = false;
    bool upward = true;  // the low end is at the lower limit
    double lo = 0, hi = 0;
    double lowValue = 0, highValue = 0;

    RangeEnds(double limitA, double limitB, double direction, double typeCode) {
        // No range, or a sensor type that keeps its value at the ends.
        if (limitA == limitB || !(direction > 0 || direction < 0) || typeCode > 22) return;
        on = true;
        upward = direction > 0;
        lo = limitA < limitB ? limitA : limitB;
        hi = limitA < limitB ? limitB : limitA;
        if (typeCode == 19 || typeCode == 20 || typeCode == 21) {
            lowValue = 0.0;
            highValue = 100.0;
        } else if (typeCode == 22) {
            lowValue = -60.0;
            highValue = 60.0;
        }
    }
    // c converted from the scaled value v, or the replacement when v is at an end.
    double apply(double v, double c) const {
        const bool lowEnd = upward ? v <= lo : v >= hi;
        const bool highEnd = upward ? v >= hi : v <= lo;
        return lowEnd ? lowValue : highEnd ? highValue : c;
    }
};

// A logger channel converted linearly with a gain other than 0, each sample to w, with the range's
// replacement values when `Ranged`. Branch-free, so that the compiler converts several samples at once.
template <bool Ranged>
QUORVIST_WIDE_LOOP void linearLoop(const double* __restrict raw, int n, double g, double o,
                                   const RangeEnds& ends, double* __restrict w) {
    const double lo = ends.lo, hi = ends.hi, lowValue = ends.lowValue, highValue = ends.highValue;
    const bool upward = ends.upward;
    for (int j = 0; j < n; ++j) {
        const double v = raw[j] * kRawScale + 0.0;  // as convertRanged: a zero sample reads +0
        double value = v / g + o;
        if constexpr (Ranged) {
            const bool lowEnd = upward ? v <= lo : v >= hi;
            const bool highEnd = upward ? v >= hi : v <= lo;
            value = lowEnd ? lowValue : highEnd ? highValue : value;
        }
        w[j] = value;
    }
}

// The filter's input of a logger channel: its samples converted linearly, without the range.
QUORVIST_WIDE_LOOP void inputLoop(const double* __restrict raw, int n, double g, double o,
                                  double* __restrict in) {
    for (int j = 0; j < n; ++j) in[j] = convertLinear(raw[j], g, o);
}

// The standard conversion of a logger channel (traces 3..13); leaves the last sample's gain and offset
// in traceGain / traceOffset. With `in`, the filter's input instead: the same samples converted linearly
// with that last gain and offset.
void convertStandard(int k, const LapSpan& lap, double* w, double* in) {
    const int c = k - 1;
    const double type = lin(130 + c), limitA = lin(104 + c), limitB = lin(117 + c), direction = lin(c);
    const RangeEnds ends(limitA, limitB, direction, type);
    const double* raw = lapColumns.column(k);
    const int n = lap.n;
    double g = lin(c), o = lin(13 + c);
    if (type >= 18) {
        // Stepped: gain and offset follow the level that the sample's threshold range gives.
        auto step = limitA <= limitB ? stepLevelAsc : stepLevelDesc;
        const double t1 = lin(234 + c), t2 = lin(247 + c), t3 = lin(260 + c);
        const double g1 = lin(c), g2 = lin(156 + c), g3 = lin(182 + c), g4 = lin(208 + c);
        const double o1 = lin(13 + c), o2 = lin(169 + c), o3 = lin(195 + c), o4 = lin(221 + c);
        for (int j = 0; j < n; ++j) {
            g = step(raw[j], t1, t2, t3, g1, g2, g3, g4);
            o = step(raw[j], t1, t2, t3, o1, o2, o3, o4);
            w[j] = convertRanged(raw[j], limitA, limitB, direction, g, o, type);
        }
        if (in)
            for (int j = 0; j < n; ++j) in[j] = convertLinear(raw[j], g, o);
    } else if (in) {
        // A filtered trace's values are the filter's output: of the converted ones only the first and
        // the last are kept, for the padding.
        inputLoop(raw, n, g, o, in);
        if (n > 0) {
            w[0] = convertRanged(raw[0], limitA, limitB, direction, g, o, type);
            w[n - 1] = convertRanged(raw[n - 1], limitA, limitB, direction, g, o, type);
        }
    } else if (g == 0.0) {  // no reading: 0, or the range's replacement
        for (int j = 0; j < n; ++j) w[j] = ends.on ? ends.apply(raw[j] * kRawScale, 0.0) : 0.0;
    } else if (ends.on) {
        linearLoop<true>(raw, n, g, o, ends, w);
    } else {
        linearLoop<false>(raw, n, g, o, ends, w);
    }
    if (n > 0) {
        graphState.traceGain[k] = g;
        graphState.traceOffset[k] = o;
    }
}

// Which traces were smoothed by this plot, so the lean angle reads only a fresh filter output.
std::array<bool, kTraces> filteredNow = {};

// Samples trace k is read back at after its filter, -1 when this plot does not filter it.
int filterReadBack(int k, const LapSpan& lap) {
    const int order = filterOrder(k), cutoff = filterFreq(k);
    if (order <= 0 || cutoff <= 0 || lap.n < 1) return -1;
    return delayAt(order, cutoff, rate());
}

// The padded input of trace k's filter: the lap's filter input `in` (already in place after the first
// kFilterPad entries) between copies of the first and last value of the trace w.
void padFilterInput(int k, const LapSpan& lap, const double* w) {
    double* buffer = graphState.filterBuffer[k].data();
    std::fill(buffer, buffer + kFilterPad, w[0]);
    std::fill(buffer + kFilterPad + lap.n, buffer + lap.n + 2 * kFilterPad, w[lap.n - 1]);
}

bool isLeanChannel() { return platform::equalsNoCase(core::run1.chanName[kLeanTrace], "Lean "); }

constexpr double kKmhMsToM = 3600.0;  // km/h times ms over this gives metres

// The lean angle from the lateral channel (trace 12) and the speed. With a filter set on trace 13 it
// reads trace 12's filter output of this plot; when trace 12 was not filtered, its converted values.
// A comparison without the yaw channel has no input for it: the trace reads 0 and is not drawn.
void leanAngle(const LapSpan& lap, const TraceTarget& target, double* w) {
    const GraphState& g = graphState;
    if (target.compareStage > 0 && !leanHasYaw()) {
        std::fill(w, w + lap.n, 0.0);
        return;
    }
    const double* speed = target.physical[2];
    const int order = filterOrder(kLeanTrace), cutoff = filterFreq(kLeanTrace);
    const bool filtered = order > 0 && cutoff > 0 && delayAt(order, cutoff, rate()) >= 0 && filteredNow[12];
    if (filtered) {
        const int delay12 = delayAt(filterOrder(12), filterFreq(12), rate());
        const double* out12 = g.filterBuffer[12].data();
        for (int j = 0; j < lap.n; ++j)
            w[j] = std::atan(kLeanGain * out12[j + delay12] * speed[j]) * kLeanDegrees;
        return;
    }
    const double* raw = lapColumns.column(12);
    for (int j = 0; j < lap.n; ++j) {
        const double x =
            convertRanged(raw[j], lin(115), lin(128), lin(11), g.traceGain[12], g.traceOffset[12], lin(141));
        w[j] = std::atan(x * kLeanGain * speed[j]) * kLeanDegrees;
    }
}

void byteTrace(int k, const LapSpan& lap, double* w) {
    const int gainEntry = k == kHighByteTrace ? 52 : 53;
    const double gain = lin(gainEntry), offset = lin(gainEntry + 13);
    graphState.traceGain[k] = gain;
    graphState.traceOffset[k] = offset;
    const double* raw = lapColumns.column(14);
    for (int j = 0; j < lap.n; ++j) {
        const int v = truncated(raw[j]);
        w[j] = convertLinear(k == kHighByteTrace ? highByte(v) : lowByte(v), gain, offset);
    }
}

// The counter's value at sample j from its candidate c: it only stays or rises by one step, and c = 6
// (the end-of-lap code plus one) restarts it at 1.
double counterStep(double c, const double* y, int j) {
    if (c == 6.0) return 1.0;
    if (j > 0 && (c < y[j - 1] || c > y[j - 1] + 1)) return y[j - 1];
    return c;
}

// A comparison's split counter: rises by one at a split code held for two samples, never falls, ignores
// a jump by more than one and restarts at code 5; no markers.
void comparisonSplitCounter(const LapSpan& lap, double* y) {
    const double* codes = lapColumns.column(15);  // with the rows after the lap
    for (int j = 0; j < lap.n; ++j) {
        const double p = codes[j] > 0 && codes[j + 1] > 0 && j < lap.n - 1 ? codes[j] + 1 : 1.0;
        y[j] = counterStep(p, y, j);
    }
}

// Another run's split counter: each sample's code plus one, held where it would fall or leap.
void otherRunSplitCounter(const LapSpan& lap, double* y) {
    const double* codes = lapColumns.column(15);
    for (int j = 0; j < lap.n; ++j) y[j] = counterStep(codes[j] + 1.0, y, j);
}

// The split counter: rises by one at each split code that holds for three samples, never falls, ignores
// a jump by more than one, and restarts at code 5. The first steps of the lap are recorded with their
// markers.
void splitCounter(const LapSpan& lap, double* y, double* in) {
    GraphState& g = graphState;
    g.splitX.fill(0.0);
    g.splitFraction.fill(0.0);
    g.traceGain[kSplitTrace] = lin(54);
    g.traceOffset[kSplitTrace] = lin(67);
    const double lapDistance = lap.n > 0 ? g.lapDist[lap.n - 1] : 0.0;
    const double halfWidth = 0.5 + 14.5 * g.xAxisDistance;
    const double* codes = lapColumns.column(15);  // with the two rows after the lap
    int m = 0;
    for (int j = 0; j < lap.n; ++j) {
        const double s0 = codes[j], s1 = codes[j + 1], s2 = codes[j + 2];
        double v = 1.0;
        if (s0 > 0 && s1 == s0 && s2 == s1 && j < lap.n - 1)
            v = s0 + 1;
        else if (s0 > 0 && s1 != s0 && s2 != s1 && j < lap.n - 1 && j > 0)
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
    // The filter smooths the split codes themselves, converted and raised by one.
    if (in)
        for (int j = 0; j < lap.n; ++j)
            in[j] = convertLinear(codes[j], g.traceGain[kSplitTrace], g.traceOffset[kSplitTrace]) + 1.0;
}

// Trace k's values into w or, with `in`, its filter's input and of the values at least the first and
// the last (the lean angle is left to later).
void traceValues(int k, const LapSpan& lap, const TraceTarget& target, double* w, double* in) {
    if (k == kSplitTrace && target.compareStage > 0) {
        graphState.traceGain[k] = lin(54);
        graphState.traceOffset[k] = lin(67);
        return source ? otherRunSplitCounter(lap, w) : comparisonSplitCounter(lap, w);
    }
    switch (k) {
        case 1:
        case 2: {
            const double* raw = lapColumns.column(k);
            if (!in) {
                std::copy(raw, raw + lap.n, w);
                return;
            }
            std::copy(raw, raw + lap.n, in);
            if (lap.n > 0) {
                w[0] = raw[0];
                w[lap.n - 1] = raw[lap.n - 1];
            }
            return;
        }
        case kHighByteTrace:
        case kLowByteTrace:
            byteTrace(k, lap, w);
            break;
        case kSplitTrace:
            return splitCounter(lap, w, in);
        default:
            return convertStandard(k, lap, w, in);
    }
    // The bytes go into the filter as they are.
    if (in) std::copy(w, w + lap.n, in);
}

// Scratch space every plot reuses.
std::vector<double> medianScratch;
std::vector<platform::LowPassJob> filterJobs;
std::vector<int> filterJobTrace;
std::array<int, kTraces> readBack = {};

// The physical values of trace k from `from` to the end of the array take its plotY values. The zeros
// past plotYExtent are written only where the target may hold something else.
void copyPlotTail(int k, int from, const TraceTarget& target) {
    const LapArray& y = graphState.plotY[k];
    const int size = static_cast<int>(y.size());
    double* physical = target.physical[k];
    if (!target.physicalExtent) {
        std::copy(y.begin() + from, y.end(), physical + from);
        return;
    }
    int& extent = target.physicalExtent[k];
    const int end = std::clamp(graphState.plotYExtent, from, size);
    std::copy(y.begin() + from, y.begin() + end, physical + from);
    if (extent > end) std::fill(physical + end, physical + std::min(extent, size), 0.0);
    extent = end;
}

// The products of trace k after its values (and its filter): the filtered values read back at the
// delay, the physical values, extremes, band scale, median, name and band positions.
void finishTrace(int k, const LapSpan& lap, const TraceTarget& target) {
    GraphState& g = graphState;
    double* physical = target.physical[k];
    const double* values = filteredNow[k] ? g.filterBuffer[k].data() + readBack[k] : g.plotY[k].data();
    std::copy(values, values + lap.n, physical);
    copyPlotTail(k, lap.n, target);
    // A compared lap's speeds are scaled as the reference's were.
    if (target.compareStage != 2 || k > 2 || source)
        platform::MaxMin1D(physical, lap.n, &g.chanMax[k], &g.chanMaxIndex[k], &g.chanMin[k], &g.chanMinIndex[k]);
    if (source) {
        g.traceScaleMax[k] = source->scaleMax[k];
        g.traceScaleMin[k] = source->scaleMin[k];
    } else {
        g.traceScaleMax[k] = stripScaleMax(rows().rowScaleMax[k], g.chanMax[k], 0);
        g.traceScaleMin[k] = stripScaleMin(rows().rowScaleMin[k], g.chanMin[k], 0);
    }
    if (target.compareStage == 0) platform::Median(physical, lap.n, &g.chanMedian[k], medianScratch);
    run().chanName[k] = headerName(6 * (k + 1));
    normalise(k, lap.n, g.traceScaleMin[k], g.traceScaleMax[k], physical, g.plotY[k].data());
}

}  // namespace

void gatherLapColumns(const LapSpan& lap) { lapColumns.gather(lap, core::run1); }
void gatherLapColumns(const LapSpan& lap, const core::Run& run) { lapColumns.gather(lap, run); }

const double* lapColumn(int column) { return lapColumns.column(column); }

int filterDelay(int order, int cutoff) { return delayAt(order, cutoff, core::sampleRate); }

bool tracePresent(int k) { return k < kFirstLoggerTrace || lin(25 + k) == k - 2; }

bool chanHasName(int k) { return core::run1.chanName[k].find_first_not_of(' ') != std::string::npos; }

bool traceShown(int k) {
    if (rows().rowEnable[k] != 1 || !chanHasName(k)) return false;
    return k == 0 || core::run1.chanPresent[k + 1] == 1;
}

void computeLapDistance(const LapSpan& lap, double* out) {
    GraphState& g = graphState;
    if (lap.n < 1) return;
    double* d = out ? out : g.lapDist.data();
    const double *time = lapColumns.column(0), *speed = lapColumns.column(2);
    // Each sample's step first, none waiting on another, then their running sum.
    d[0] = 0.0;
    for (int j = 1; j < lap.n; ++j) d[j] = speed[j] * (time[j] - time[j - 1]) / kKmhMsToM;
    for (int j = 1; j < lap.n; ++j) d[j] += d[j - 1];
}

TraceTarget lapPlotTarget() {
    TraceTarget t;
    for (int k = 0; k < kTraces; ++k) t.physical[k] = graphState.chanVal[k].data();
    t.physicalExtent = graphState.chanValExtent.data();
    return t;
}

bool leanHasYaw() { return tracePresent(12); }

void computeTrace0(const LapSpan& lap, const TraceTarget& target) {
    const SourceScope scope(target);
    GraphState& g = graphState;
    double* w = g.plotY[0].data();
    const double* distance = source && source->distance ? source->distance : g.lapDist.data();
    for (int j = 0; j < lap.n; ++j)
        w[j] = g.xAxisDistance == 0 ? distance[j] : lapColumns.column(0)[j] / 1000.0;
    // A comparison smooths the other axis quantity with its row's filter, read back unshifted: a causal
    // filter's first n outputs do not depend on what follows them in the buffer.
    const int order = filterOrder(0), cutoff = filterFreq(0);
    if (target.compareStage > 0 && order > 0 && cutoff > 0 && lap.n > 0) {
        double* buffer = g.filterBuffer[0].data();
        if (platform::Bw_LPF(w, lap.n, double(rate()), double(cutoff), order, buffer) >= 0)
            std::copy(buffer, buffer + lap.n, w);
    }
    if (target.compareStage != 2 || source)
        platform::MaxMin1D(w, lap.n, &g.chanMax[0], &g.chanMaxIndex[0], &g.chanMin[0], &g.chanMinIndex[0]);
    copyPlotTail(0, 0, target);
    run().chanName[0] = headerName(g.xAxisDistance == 0 ? 6 : 0);
    normalise(0, lap.n, g.chanMin[0], g.chanMax[0], target.physical[0], w);
}

void computeTraces(const LapSpan& lap, const TraceTarget& target) {
    const SourceScope scope(target);
    platform::clearUpperVectorState();
    GraphState& g = graphState;
    filteredNow.fill(false);
    // The lean angle takes its smoothing from trace 12's filter and the filtered speed, so it waits
    // until every filter has run.
    const bool lean = isLeanChannel();
    filterJobs.clear();
    filterJobTrace.clear();
    for (int k = 1; k < kTraces; ++k) {
        if (!tracePresent(k) || (k == kLeanTrace && lean)) continue;
        double* w = g.plotY[k].data();
        // A comparison never smooths the split counter.
        readBack[k] = target.compareStage > 0 && k == kSplitTrace ? -1 : filterReadBack(k, lap);
        double* in = readBack[k] >= 0 ? g.filterBuffer[k].data() + kFilterPad : nullptr;
        traceValues(k, lap, target, w, in);
        if (!in) continue;
        padFilterInput(k, lap, w);
        filterJobs.push_back({g.filterBuffer[k].data(), lap.n + 2 * kFilterPad, double(rate()),
                              double(filterFreq(k)), filterOrder(k)});
        filterJobTrace.push_back(k);
    }
    // Each filtered trace's padded lap runs once forward from a zero state and is read back at the
    // filter's delay (finishTrace); a filter that cannot be used leaves the values unfiltered and unshifted.
    platform::Bw_LPFMany(filterJobs.data(), static_cast<int>(filterJobs.size()));
    for (std::size_t i = 0; i < filterJobs.size(); ++i) {
        const int k = filterJobTrace[i];
        filteredNow[k] = filterJobs[i].status >= 0;
        if (!filteredNow[k]) traceValues(k, lap, target, g.plotY[k].data(), nullptr);
    }
    for (int k = 1; k < kTraces; ++k) {
        if (!tracePresent(k)) continue;
        if (k == kLeanTrace && lean) leanAngle(lap, target, g.plotY[k].data());
        finishTrace(k, lap, target);
    }
}

}  // namespace graph
