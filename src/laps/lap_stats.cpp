/*
 * Measures one lap of run 1 or run 2, trace by trace. Each recorded trace among 1..15 is converted
 * to physical values, and the traces whose row has a low-pass filter are padded and filtered
 * together in one batch. Maximum, minimum and median are then taken into caller-supplied slots and
 * copied into a LapStatsBlock. Run 1's slots are the graph state's per-trace arrays, run 2's those
 * of the two-run compare. A single `work` holds the buffers for both runs, so each measurement
 * overwrites the previous one's working values.
 */
#include "laps/lap_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "channels/channel_state.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/conversions.h"
#include "graph/trace_values.h"
#include "laps/run_pairing.h"
#include "laps/two_run_compare.h"
#include "platform/analysis.h"
#include "platform/text.h"

namespace laps {

LapStatsBlock lapStats;
LapStatsBlock lapStats2;
graph::TraceDoubles cmpChanMedian = {};

namespace {

constexpr double kLeanGain = 0.0004947;
constexpr double kLeanDegrees = 57.324840764331206;  // 180 / 3.14, as the lean channel was calibrated
// Measured as a lean angle when run 1's channel 13 is named "Lean "; the same test applies to run
// 2's lap.
constexpr int kLeanTrace = 13;
// Traces 14 and 15 both come from sample channel 14: its upper bits and its low byte.
constexpr int kHighByteTrace = 14;
constexpr int kPad = graph::kFilterPad;

// The slots one measurement writes: run 1's in the graph state, run 2's in run2Stats.
struct Slots {
    double* max;
    double* min;
    double* median;
    int* maxIndex;
    int* minIndex;
};

// Buffers are grown once and kept between calls, and entry 0 is unused; delay is -1 for an
// unfiltered trace.
struct Work {
    std::array<std::vector<double>, kStatTraces + 1> values;  // working values by trace
    std::array<std::vector<double>, kStatTraces + 1> buffer;  // padded filter input and output
    std::array<double, kStatTraces + 1> gain = {}, offset = {};
    std::array<int, kStatTraces + 1> delay = {};
    std::vector<platform::LowPassJob> jobs;
    std::vector<int> jobTrace;
    std::vector<double> scratch;
} work;

// Truncates toward zero and clamps to int range before the cast: 3.9 gives 3, -3.9 gives -3, 1e10
// gives 2147483647.
int truncated(double v) {
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Trace k's gain and offset for raw value r: the first level, or the level of a stepped sensor.
void levelOf(const core::Run& run, int k, double r, double& g, double& o) {
    const auto& lin = run.linTable;
    const int c = k - 1;
    g = lin[c];
    o = lin[13 + c];
    // The table keeps each field in a stride of 13, so trace 5 (c = 4) reads its gain at 4 and its
    // offset at 17; below 18 in entry 130 + c the first level stands.
    if (lin[130 + c] < 18) return;
    auto step = lin[117 + c] < lin[104 + c] ? graph::stepLevelDesc : graph::stepLevelAsc;
    const double t1 = lin[234 + c], t2 = lin[247 + c], t3 = lin[260 + c];
    g = step(r, t1, t2, t3, lin[c], lin[156 + c], lin[182 + c], lin[208 + c]);
    o = step(r, t1, t2, t3, lin[13 + c], lin[169 + c], lin[195 + c], lin[221 + c]);
}

double ranged(const core::Run& run, int k, double r, double g, double o) {
    const auto& lin = run.linTable;
    const int c = k - 1;
    return graph::convertRanged(r, lin[104 + c], lin[117 + c], lin[c], g, o, lin[130 + c]);
}

// Trace k's working values of the lap, and with `in` its filter input (the linear values with the
// gain and offset left by the last sample).
void convert(const core::Run& run, int k, int s0, int n, double* w, double* in) {
    if (k <= 2) {
        for (int j = 0; j < n; ++j) w[j] = run.sample(s0 + j, k);
        if (in) std::copy(w, w + n, in);
        return;
    }
    if (k >= kHighByteTrace) {
        const int entry = k == kHighByteTrace ? 52 : 53;
        const double g = run.linTable[entry], o = run.linTable[entry + 13];
        for (int j = 0; j < n; ++j) {
            const int v = truncated(run.sample(s0 + j, 14));
            // The high trace keeps bits 8..23 of the sample as a signed 16-bit value, the low one
            // bits 0..7: sample 0x1234 gives 0x12 (18) and 0x34 (52).
            const int byte = k == kHighByteTrace ? static_cast<std::int16_t>(static_cast<std::uint32_t>(v) >> 8) : v & 255;
            w[j] = graph::convertLinear(byte, g, o);
        }
        work.gain[k] = g;
        work.offset[k] = o;
        if (in) std::copy(w, w + n, in);
        return;
    }
    double g = 0, o = 0;
    for (int j = 0; j < n; ++j) {
        const double r = run.sample(s0 + j, k);
        levelOf(run, k, r, g, o);
        w[j] = ranged(run, k, r, g, o);
    }
    work.gain[k] = g;
    work.offset[k] = o;
    if (in)
        for (int j = 0; j < n; ++j) in[j] = graph::convertLinear(run.sample(s0 + j, k), g, o);
}

// The lean angle from the lateral channel (trace 12) and the lap's speed (trace 2, as smoothed).
void leanAngle(const core::Run& run, int s0, int n, bool filtered, double* w) {
    // Speed is trace 2's working value, already filtered, since measure calls this after the
    // batch. The filtered lateral values are used only when this trace's row has a filter and
    // trace 12's filter ran; otherwise trace 12 is converted again from raw samples.
    const double* speed = work.values[2].data();
    if (filtered && work.delay[12] >= 0 && !work.buffer[12].empty()) {
        const double* b = work.buffer[12].data() + work.delay[12];
        for (int j = 0; j < n; ++j) w[j] = std::atan(b[j] * kLeanGain * speed[j]) * kLeanDegrees;
        return;
    }
    for (int j = 0; j < n; ++j) {
        const double c = ranged(run, 12, run.sample(s0 + j, 12), work.gain[12], work.offset[12]);
        w[j] = std::atan(c * kLeanGain * speed[j]) * kLeanDegrees;
    }
}

// A lap outside 1..lapCount leaves the slots untouched, and the block is filled from whatever they
// hold.
void measure(const core::Run& run, int lap, bool second, LapStatsBlock& block, const Slots& slots) {
    const int count = std::min(run.lapCount, core::kMaxLaps - 1);
    if (lap >= 1 && lap <= count) {
        const int s0 = std::clamp(run.lapBound[lap - 1], 0, core::kMaxSamples);
        const int n = std::clamp(run.lapBound[lap] - s0, 0, graph::kLapCapacity);  // longer laps: their start
        const bool lean = platform::equalsNoCase(core::run1.chanName[kLeanTrace], "Lean ");
        std::array<bool, kStatTraces + 1> present = {};
        work.jobs.clear();
        work.jobTrace.clear();
        // First pass: each recorded trace is converted, and a job is queued when its row has both
        // an order and a cutoff; run 2 takes its rows from the pairing.
        for (int k = 1; k <= kStatTraces && n > 0; ++k) {
            present[k] = traceRecorded(run, k);
            if (!present[k]) continue;
            auto& w = work.values[k];
            if (w.size() < std::size_t(graph::kLapCapacity)) w.assign(graph::kLapCapacity, 0.0);
            int order = 0, cutoff = 0;
            if (second) {
                order = pairing.rowFilterOrder2[k];
                cutoff = pairing.rowFilterFreq2[k];
            } else {
                order = channels::channelState.rowFilterOrder[k];
                cutoff = channels::channelState.rowFilterFreq[k];
            }
            work.delay[k] = order > 0 && cutoff > 0 ? graph::filterDelay(order, cutoff) : -1;
            if (k == kLeanTrace && lean) continue;  // after every filter has run
            double* in = nullptr;
            if (work.delay[k] >= 0) {
                auto& b = work.buffer[k];
                if (b.size() < std::size_t(graph::kFilterBufferSize)) b.assign(graph::kFilterBufferSize, 0.0);
                in = b.data() + kPad;
            }
            convert(run, k, s0, n, w.data(), in);
            if (!in) continue;
            double* b = work.buffer[k].data();
            // Pads of kPad samples on each side hold the lap's first and last working value; the
            // job covers n + 2 * kPad samples, and its output is read delay samples in.
            std::fill(b, b + kPad, w[0]);
            std::fill(b + kPad + n, b + n + 2 * kPad, w[n - 1]);
            work.jobs.push_back({b, n + 2 * kPad, double(core::sampleRate), double(cutoff), order});
            work.jobTrace.push_back(k);
        }
        platform::Bw_LPFMany(work.jobs.data(), static_cast<int>(work.jobs.size()));
        for (std::size_t i = 0; i < work.jobs.size(); ++i) {
            const int k = work.jobTrace[i];
            // A failed job makes the trace unfiltered again: delay -1 and values converted anew.
            if (work.jobs[i].status < 0) {
                work.delay[k] = -1;
                convert(run, k, s0, n, work.values[k].data(), nullptr);
                continue;
            }
            const double* out = work.buffer[k].data() + work.delay[k];
            std::copy(out, out + n, work.values[k].data());
        }
        // Second pass, after all filtering: the lean angle, then the extremes with their sample
        // offsets and the median; run 1 also sets its band scales from the row scales and the new
        // extremes.
        for (int k = 1; k <= kStatTraces && n > 0; ++k) {
            if (!present[k]) continue;
            double* w = work.values[k].data();
            if (k == kLeanTrace && lean) leanAngle(run, s0, n, work.delay[kLeanTrace] >= 0, w);
            platform::MaxMin1D(w, n, &slots.max[k], &slots.maxIndex[k], &slots.min[k], &slots.minIndex[k]);
            platform::Median(w, n, &slots.median[k], work.scratch);
            if (!second) {
                auto& g = graph::graphState;
                g.traceScaleMax[k] = graph::stripScaleMax(channels::channelState.rowScaleMax[k], g.chanMax[k], 0);
                g.traceScaleMin[k] = graph::stripScaleMin(channels::channelState.rowScaleMin[k], g.chanMin[k], 0);
            }
        }
    }
    // Every trace's row is copied from the slots, so unrecorded traces and an empty lap carry
    // their earlier values.
    for (int k = 1; k <= kStatTraces; ++k) block[k - 1] = {slots.max[k], slots.min[k], slots.median[k]};
}

}  // namespace

// Traces 1 and 2 always count; trace k otherwise needs table entry 25 + k to equal k - 2, e.g.
// entry 30 holding 3 for trace 5.
bool traceRecorded(const core::Run& run, int k) { return k <= 2 || run.linTable[25 + k] == k - 2; }

// The first slot j in 2..15 holding k - 1 wins; for k = 4 that is the lowest j with
// run2ChannelSlot[j] == 3.
int run2TraceOf(int k) {
    if (k <= 1) return k;  // the engine speed pairs with itself
    const auto& slot = graph::compareValues.run2ChannelSlot;
    for (int j = 2; j <= kStatTraces; ++j)
        if (slot[j] == k - 1) return j;
    return -1;
}

void lapChannelStats1(int lap) {
    auto& g = graph::graphState;
    measure(core::run1, lap, false, lapStats,
            {g.chanMax.data(), g.chanMin.data(), g.chanMedian.data(), g.chanMaxIndex.data(), g.chanMinIndex.data()});
}

void lapChannelStats2(int lap) {
    auto& v = graph::compareValues;
    measure(core::run2, lap, true, lapStats2,
            {twoRun.cmpChanMax.data(), twoRun.cmpChanMin.data(), cmpChanMedian.data(), v.cmpMaxIndex.data(),
             v.cmpMinIndex.data()});
}

}  // namespace laps
