/*
 * Pairs run 2's channels with run 1's by name for a two-run compare. matchRun2Channels runs four
 * steps in order. First it builds the slot map in graph::compareValues. Then it sets run 2's
 * enables by channel type in pairing. Then it sums run 1's row settings into stripBand2 and
 * pairing. Last, it shows the configuration name. matchCompareChannelScale works on its own,
 * summing run 1's last plotted trace scales over traces with the same name. Every name comparison
 * goes through sameChannelName.
 */
#include "laps/run_pairing.h"

#include <cstdint>

#include "channels/channel_types.h"
#include "channels/config_table.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "platform/text.h"

namespace laps {

// Run 2's row settings, all replaced on each call of matchRun2Channels.
RunPairing pairing;

namespace {

constexpr int kRows = channels::kDataRows;

bool isEmpty(const std::string& name) { return name.empty(); }

// Sums of configured integers wrap as 32-bit two's complement: no overflow is undefined.
int wrappingAdd(int a, int b) {
    // For example, 2147483647 plus 1 comes back as -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Rows 0 and 1 keep slot 0 because the fill clears them and the loops start at 2. The slot is the
// run-1 index less one: a run-2 row named like run-1 index 2 gets slot 1.
void buildSlotMap() {
    auto& slot = graph::compareValues.run2ChannelSlot;
    slot.fill(0);
    for (int r = 2; r < kRows; ++r) {
        const std::string& name = core::run2.chanName[r];
        if (isEmpty(name)) continue;
        // The break keeps the first matching run-1 row, so a name repeated in run 1 pairs with its
        // lowest row.
        for (int k = 2; k < kRows; ++k) {
            if (sameChannelName(name, core::run1.chanName[k])) {
                slot[r] = k - 1;
                break;
            }
        }
    }
}

// The type of a run-2 name among types 2 to 28 (with the alternates of 12 and 13), -1 none.
int typeOfName(const std::string& name) {
    const auto& typeName = channels::channelState.chnTypeName;
    // Types are tried from 2 upward, so when a name matches several type names, the lowest type
    // wins.
    for (int type = 2; type < channels::kChannelTypes; ++type) {
        bool match = sameChannelName(name, typeName[channels::typeNamePosition(type)]);
        if (type == 12) match = match || sameChannelName(name, typeName[channels::kAltYratePosition]);
        if (type == 13) match = match || sameChannelName(name, typeName[channels::kAltLeanPosition]);
        if (match) return type;
    }
    return -1;
}

void setEnables() {
    const auto& cfg = channels::channelState.chnCfgTable;
    auto& enable = pairing.rowEnable2;
    // Rows 0 and 1 take configuration entries 0 and 1 directly, not through a channel type.
    enable[0] = cfg[0];
    enable[1] = cfg[1];
    for (int r = 2; r < kRows; ++r) {
        const int type = typeOfName(core::run2.chanName[r]);
        // A name with no known type leaves the row disabled (0).
        enable[r] = type < 0 ? 0 : cfg[channels::cfgIndex(channels::kBlockEnable, type)];
    }
}

void carrySettings() {
    auto& rows = channels::channelState;
    std::array<channels::StripBand, kRows> band;
    band.fill({0, 0});  // sums from nothing: an unmatched row's band is empty
    RunPairing sums;
    for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < kRows; ++k) {
            // Unlike the slot map, every same-named run-1 row adds in, rows 0 and 1 included. Two
            // run-1 rows with scale minimums 10 and 20 give run 2 a minimum of 30.
            if (!sameChannelName(core::run2.chanName[r], core::run1.chanName[k])) continue;
            band[r].minPct = wrappingAdd(band[r].minPct, rows.stripBand[k].minPct);
            band[r].maxPct = wrappingAdd(band[r].maxPct, rows.stripBand[k].maxPct);
            sums.rowScaleMin2[r] = wrappingAdd(sums.rowScaleMin2[r], rows.rowScaleMin[k]);
            sums.rowScaleMax2[r] = wrappingAdd(sums.rowScaleMax2[r], rows.rowScaleMax[k]);
            sums.rowFilterOrder2[r] = wrappingAdd(sums.rowFilterOrder2[r], rows.rowFilterOrder[k]);
            sums.rowFilterFreq2[r] = wrappingAdd(sums.rowFilterFreq2[r], rows.rowFilterFreq[k]);
        }
    }
    // The results are written only after all sums are complete. Rows with no match get 0 and an
    // empty band.
    for (int r = 0; r < kRows; ++r) rows.stripBand2[r] = band[r];
    pairing.rowScaleMin2 = sums.rowScaleMin2;
    pairing.rowScaleMax2 = sums.rowScaleMax2;
    pairing.rowFilterOrder2 = sums.rowFilterOrder2;
    pairing.rowFilterFreq2 = sums.rowFilterFreq2;
}

void showConfigName() { graph::showConfigName(std::string_view(channels::channelState.chnCfgName.data())); }

}  // namespace

bool sameChannelName(const std::string& a, const std::string& b) { return platform::equalsNoCase(a, b); }

void matchRun2Channels() {
    buildSlotMap();
    setEnables();
    carrySettings();
    showConfigName();
}

MatchedScale matchCompareChannelScale(const std::string& name) {
    MatchedScale scale;
    if (isEmpty(name)) return scale;
    const auto& g = graph::graphState;
    // Trace 0 never counts, because the search starts at trace 1.
    for (int k = 1; k < graph::kTraces; ++k) {
        if (!sameChannelName(name, core::run1.chanName[k])) continue;
        scale.max += g.traceScaleMax[k];
        scale.min += g.traceScaleMin[k];
    }
    return scale;
}

}  // namespace laps
