// A run of one lap written straight into run 1, the display rows that show its channels, and the graph
// panel loaded and shown, so that a test can plot the lap as the program does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>

#include "analysis/analysis_state.h"
#include "app/registration.h"
#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_table.h"
#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/laps_registration.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "ui/ids.h"
#include "ui/panels/graph_panel.h"
#include "ui/resource.h"

namespace graphtest {

constexpr int kRate = 100;  // samples per second

class LapTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        channels::resetChannelState();
        channels::initChannelTypeNames();
        graph::resetGraphState();
        analysis::viewState = {};
        core::run1 = core::Run{};
        core::allocateRun(core::run1);
        core::compare = {};
        core::settings = {};
        circuit::mapState = {};  // a circuit left loaded by an earlier test changes the distance checks
        core::sampleRate = kRate;
        nameTrace(0, "Dist ");
        std::memcpy(core::run1.datHeader.data(), "Time  ", 6);
    }

    // Lap 1 of n samples every 10 ms at a steady speed, preceded by `before` samples of another lap.
    void makeLap(int n, double speedKmh = 36.0, int before = 0) {
        core::Run& r = core::run1;
        for (int i = 0; i < before + n; ++i) {
            r.sample(i, 0) = 1000.0 * (i < before ? i : i - before) / kRate;
            r.sample(i, 2) = speedKmh;
        }
        r.sampleCount = before + n;
        r.lapCount = before > 0 ? 2 : 1;
        r.lapBound = {};
        r.lapBound[1] = before > 0 ? before : n;
        if (before > 0) r.lapBound[2] = before + n;
        graph::graphState.curLap = r.lapCount;
        lapStart = before;
        samples = n;
    }
    // Sample column `column` of the lap, j the offset within the lap.
    void fillColumn(int column, const std::function<double(int)>& value) {
        for (int j = 0; j < samples; ++j) core::run1.sample(lapStart + j, column) = value(j);
    }
    // The run names trace k (in its header and its name table).
    void nameTrace(int k, std::string_view name) {
        std::memcpy(core::run1.datHeader.data() + 6 * (k + 1), name.data(), name.size());
        core::run1.chanName[k] = std::string(name);
    }
    // Trace k recorded by the run, named, and its row shown in the colour of palette index `colour`.
    void showTrace(int k, std::string_view name, int colour = 2) {
        nameTrace(k, name);
        if (k >= 3) core::run1.linTable[25 + k] = k - 2;
        if (k >= 1) core::run1.chanPresent[k + 1] = 1;
        auto& rows = channels::channelState;
        rows.rowEnable[k] = 1;
        rows.rowColourCode[k] = colour;
        // The row's enable comes back from the configuration table at every plot.
        const int type = k <= 1 ? k : channels::findChannelType(name, 2, channels::kChannelTypes - 1);
        if (type >= 0) rows.chnCfgTable[channels::cfgIndex(channels::kBlockEnable, type)] = 1;
    }
    // A logger channel (traces 3..13) converted as raw x 12.94 / gain + offset.
    void linearChannel(int k, double gain, double offset) {
        core::run1.linTable[k - 1] = gain;
        core::run1.linTable[13 + k - 1] = offset;
    }
    // The graph panel loaded and shown, its handle where the plot looks for it.
    int openGraphPanel() {
        app::registerProgram();
        const int panel = graph::loadGraphPanel();
        platform::displayPanel(panel);
        return panel;
    }

    int lapStart = 0;
    int samples = 0;
};

}  // namespace graphtest
