#include "core/frame_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace core {

namespace {

constexpr int kFrameSlots = kMaxSlots + 2;
constexpr int kSpeedHold = 5;  // the speed is redrawn as a line between every fifth sample
constexpr int kStatusChannel = 12;
static_assert(static_cast<long long>(kMaxSamples) * (kLoggerChannels + 2) <= kMaxRawWords,
              "the decoder never reads past the raw word buffer");

// An entry of the table converted to an integer, toward zero; what no int can hold counts as 0.
int truncEntry(double v) { return std::fabs(v) < 1e9 ? static_cast<int>(v) : 0; }

bool isTyreChannel(int c) { return c >= 5 && c <= 8; }

// The logger channels carried by slots 2 onward, in frame order; false for a channel outside 0..12.
bool buildSlotList(const std::array<double, kLinEntries>& lin, DecodeLayout& layout) {
    int n = 0;
    for (int row = 4; row <= 14; ++row) {
        const double entry = lin[24 + row];
        if (!(entry > 0)) continue;
        const int channel = truncEntry(entry) - 1;
        if (channel < 0 || channel >= kLoggerChannels) return false;
        layout.decodeSlotChannel[n++] = channel;
    }
    const double e39 = lin[39], e40 = lin[40], e41 = lin[41];
    if (e39 > 0) {
        layout.decodeSlotChannel[n++] = 11;
        if (e41 > 0) layout.decodeSlotChannel[n++] = kStatusChannel;
    } else if (e39 == 0) {
        if (e40 > 0) layout.decodeSlotChannel[n++] = 11;
        layout.decodeSlotChannel[n++] = kStatusChannel;
    }
    layout.decodeSlotCount = n;
    return true;
}

void buildRates(const std::array<double, kLinEntries>& lin, DecodeLayout& layout) {
    auto& rate = layout.channelRate;
    for (int k = 0; k <= 12; ++k) rate[k] = truncEntry(lin[143 + k]);
    for (int k = 13; k < kRateEntries; ++k) rate[k] = truncEntry(lin[78 + k - 13]);
    int base = std::max({truncEntry(lin[79]), truncEntry(lin[80]), truncEntry(lin[81])});
    for (int k = 0; k <= 12; ++k) base = std::max(base, rate[k]);
    layout.baseRate = base;
    auto& d = layout.decodeRate;
    d[0] = base;
    d[1] = d[2] = std::max(rate[0], rate[1]);
    for (int c = 0; c <= 10; ++c) d[3 + c] = rate[2 + c];
    d[14] = std::max(rate[13], rate[14]);
    d[15] = rate[15];
}

// Samples per word of each slot; false when a slot has no whole period or the rpm/speed word is not
// in every frame (a held rpm would be split again).
bool slotPeriods(const DecodeLayout& layout, int* period) {
    const int base = layout.baseRate;
    if (base < 1 || layout.decodeRate[1] != base) return false;
    if (layout.decodeSlotCount < 0 || layout.decodeSlotCount > kLoggerChannels) return false;
    period[0] = period[1] = 1;
    for (int k = 0; k < layout.decodeSlotCount; ++k) {
        const int channel = layout.decodeSlotChannel[k];
        if (channel < 0 || channel >= kLoggerChannels) return false;
        const int rate = layout.decodeRate[3 + channel];
        if (rate < 1 || rate > base) return false;
        period[2 + k] = base / rate;
    }
    return true;
}

// Redraws rows i - hold + 1 .. i - 1 of one column as the straight line from the anchor row to row i.
void fillLine(double* matrix, int i, int hold, int column, double anchor) {
    const double step = (matrix[static_cast<std::size_t>(i) * kSampleColumns + column] - anchor) / hold;
    for (int j = 1; j < hold; ++j) {
        double* cell = matrix + static_cast<std::size_t>(i - hold + j) * kSampleColumns + column;
        *cell = cell[-kSampleColumns] + step;
    }
}

struct Slot {
    int period = 1;
    int column = 0;
    int phase = 0;
    int hold = 0;
    double anchor = 0;
    bool tyre = false;
    bool interpolate = false;  // every slot but the last two
    bool status = false;       // the last slot, split into rpm tens and strip code
};

// How each frame of a run is read.
struct FramePlan {
    Slot slots[kFrameSlots];
    int slotTotal = 2;
    int plainEnd = 2;  // slots 2 .. plainEnd - 1 are in every frame with nothing to unpack
    int plainColumns[kFrameSlots] = {};
    int uncovered[kSampleColumns] = {};
    int uncoveredCount = 0;
};

bool makeFramePlan(const Run& run, FramePlan& plan) {
    int period[kFrameSlots];
    if (!slotPeriods(run, period)) return false;
    const int n = run.decodeSlotCount;
    plan.slotTotal = n + 2;
    const bool splitStatus = run.decodeRate[1] == run.decodeRate[15];
    bool covered[kSampleColumns] = {true, true, true};
    for (int s = 2; s < plan.slotTotal; ++s) {
        const int channel = run.decodeSlotChannel[s - 2];
        Slot& slot = plan.slots[s];
        slot.period = period[s];
        slot.column = 3 + channel;
        slot.tyre = isTyreChannel(channel) && run.tyrePressureNames == 0;
        slot.interpolate = s < n && period[s] > 1;
        slot.status = s == n + 1 && splitStatus;
        covered[slot.column] = true;
    }
    while (plan.plainEnd < plan.slotTotal) {
        const Slot& slot = plan.slots[plan.plainEnd];
        if (slot.period != 1 || slot.tyre || slot.status) break;
        plan.plainColumns[plan.plainEnd++ - 2] = slot.column;
    }
    for (int col = 0; col < kSampleColumns; ++col)
        if (!covered[col]) plan.uncovered[plan.uncoveredCount++] = col;
    return true;
}

struct Cursor {
    const std::uint16_t* words;
    double* matrix;
    int pos = 0;
    double divisor = kPsiDivisor;
};

// One slot of sample i: its word when due (or the value held from the sample before), the tyre unit,
// the straight line since its last anchor, and the status split.
inline void readSlot(Slot& slot, int i, double* row, Cursor& cur) {
    slot.phase = slot.phase < slot.period - 1 && i >= 1 ? slot.phase + 1 : 0;
    double value;
    if (i == 0 || slot.phase == 0) {
        const int word = cur.words[cur.pos];
        value = word;
        if (slot.tyre) {
            if (i == 0 || (cur.pos >= 11 && cur.pos <= 99))
                cur.divisor = (word >> 7) == 0 ? kPsiDivisor : kBarDivisor;
            value = ((word & 63) * 10 + ((word >> 6) & 1) * 5) / cur.divisor;
        }
        ++cur.pos;
    } else {
        value = row[slot.column - kSampleColumns];
    }
    row[slot.column] = value;
    if (i == 0) {
        slot.hold = 0;
        slot.anchor = value;
    } else if (++slot.hold == slot.period || row[0] == 0) {
        if (slot.interpolate) {
            fillLine(cur.matrix, i, slot.hold, slot.column, slot.anchor);
            slot.anchor = value;
            slot.hold = 0;
        }
    }
    if (slot.status) {
        const int status = static_cast<int>(static_cast<long long>(value));
        row[1] += hiNibble(status) * 10;
        row[slot.column] = low3Bits(status);
    }
}

}  // namespace

RunError buildDecodeLayout(const std::array<double, kLinEntries>& lin,
                           const std::array<char, kDatHeaderSize>& dat, DecodeLayout& out) {
    DecodeLayout layout;
    double present = 1;
    for (int row = 2; row <= 17; ++row) {
        layout.chanPresent[row] =
            row <= 4 ? truncEntry(lin[24 + row]) : truncEntry(lin[24 + row] / (row - 3));
        present += layout.chanPresent[row];
    }
    layout.presentChannelTotal = present;
    layout.tyrePressureNames = std::memcmp(dat.data() + 54, "Tpfl ", 5) == 0 ? 0 : 1;
    if (!buildSlotList(lin, layout)) return RunError::BadChannelTable;
    buildRates(lin, layout);
    int period[kFrameSlots];
    if (!slotPeriods(layout, period)) return RunError::BadChannelTable;
    out = layout;
    return RunError::None;
}

RunError setupDecode(Run& run) { return buildDecodeLayout(run.linTable, run.datHeader, run); }

RunError decodeRunWords(Run& run) {
    FramePlan plan;
    if (!makeFramePlan(run, plan)) return RunError::BadChannelTable;
    Slot* slots = plan.slots;
    Cursor cur{run.rawWords.data(), run.sampleMatrix.data(), 0, run.tyrePressureDivisor};
    const std::uint16_t* words = cur.words;
    double* lapClock = run.lapClock.data();
    int speedHold = 0;
    double speedAnchor = 0;
    int rows = 0;
    bool ended = false;
    for (int i = 0; i < kMaxSamples; ++i) {
        double* row = cur.matrix + static_cast<std::size_t>(i) * kSampleColumns;
        for (int k = 0; k < plan.uncoveredCount; ++k) row[plan.uncovered[k]] = 0;
        if (words[cur.pos] == 0)
            for (int s = 2; s < plan.slotTotal; ++s) slots[s].phase = slots[s].period;

        row[0] = words[cur.pos] * 10.0;
        lapClock[i] = row[0] / 1000.0;
        const int rpmSpeed = words[cur.pos + 1];
        row[2] = loByte(rpmSpeed);
        row[1] = hiByte(rpmSpeed) * 100.0;
        if (i == 0) {
            speedAnchor = row[2];
        } else if (++speedHold == kSpeedHold || row[0] == 0) {
            fillLine(cur.matrix, i, speedHold, 2, speedAnchor);
            speedAnchor = row[2];
            speedHold = 0;
        }
        const std::uint16_t* frame = words + cur.pos + 2;
        const int plainCount = plan.plainEnd - 2;
        for (int k = 0; k < plainCount; ++k) row[plan.plainColumns[k]] = frame[k];
        cur.pos += plan.plainEnd;
        for (int s = plan.plainEnd; s < plan.slotTotal; ++s) readSlot(slots[s], i, row, cur);

        rows = i + 1;
        if (i >= 2 && row[0] == 0 && row[-kSampleColumns] == 0 && row[-2 * kSampleColumns] == 0) {
            ended = true;
            break;
        }
    }

    if (rows < run.sampleCount) {
        std::fill(cur.matrix + static_cast<std::size_t>(rows) * kSampleColumns,
                  cur.matrix + static_cast<std::size_t>(run.sampleCount) * kSampleColumns, 0.0);
        std::fill(lapClock + rows, lapClock + run.sampleCount, 0.0);
    }
    run.sampleCount = rows;
    // Every row filled and words still to come: the run goes on past what the matrix holds.
    run.samplesCut =
        !ended && std::any_of(words + std::min<std::size_t>(cur.pos, run.rawWords.size()),
                              words + run.rawWords.size(), [](std::uint16_t w) { return w != 0; });
    run.rawWordCount = cur.pos;
    run.tyrePressureDivisor = cur.divisor;
    return RunError::None;
}

}  // namespace core
