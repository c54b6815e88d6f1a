// Shared set-up of the channel tests: a clean channel state, the run's row names, a fresh drive c: and the
// popup script.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "channels/channel_state.h"
#include "core/run.h"
#include "graph/graph_state.h"
#include "support/drives.h"
#include "support/popups.h"

namespace channeltest {

using RowNames = std::array<std::string, core::kChannelNames>;

// Rows 1 to 17 of a run written by the offload.
inline RowNames offloadNames() {
    return {"Space", "Rpm  ", "Speed", "Valve", "Ped1 ", "Ped2 ", "Valvp", "Steer", "Ttrr ",
            "Ttfr ", "Ttfl ", "Ttrl ", "Ax   ", "Ay   ", "TH20 ", "CHT  ", "SECT "};
}

inline void setRowNames(const RowNames& names) { core::run1.chanName = names; }

// Run 1 holds one short lap at a steady 36 km/h for the graph to draw, on either base.
inline void makeShortLap() {
    constexpr int kSamples = 50;
    core::allocateRun(core::run1);
    for (int i = 0; i < kSamples; ++i) {
        core::run1.sample(i, 0) = 10.0 * i;  // ms
        core::run1.sample(i, 2) = 36.0;
    }
    // The plot reads the trace names from the header: the same as the rows'.
    for (int k = 0; k < core::kChannelNames; ++k) {
        const std::string& name = core::run1.chanName[k];
        std::memcpy(core::run1.datHeader.data() + 6 * (k + 1), name.data(), std::min<std::size_t>(name.size(), 6));
    }
    core::run1.sampleCount = kSamples;
    core::run1.lapCount = 1;
    core::run1.lapBound = {};
    core::run1.lapBound[1] = kSamples;
    core::sampleRate = 100;
    graph::graphState.curLap = 1;
}

class ChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        channels::resetChannelState();
        graph::resetGraphState();
        setRowNames(offloadNames());
        core::run1.chanPresent = {};
        popups.install();
    }
    void TearDown() override {
        popups.verifyAllUsed();
        testsupport::PopupScript::uninstall();
    }

    testsupport::TempDrives drives;
    testsupport::PopupScript popups;
};

}  // namespace channeltest
