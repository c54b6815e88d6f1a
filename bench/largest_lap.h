// The largest lap (35,000 samples, 14 channels shown, every one low-pass filtered) in run 1, on the graph
// panel loaded as the program loads it, and the run-time around the benchmarks that paint it.
#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/registration.h"
#include "bench_runtime.h"
#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_table.h"
#include "core/run.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace largest_lap {

constexpr int kSamples = 35000;
constexpr int kRate = 100;
constexpr std::string_view kNames[] = {"Rpm  ", "Speed", "Valve", "Ped1 ", "Ped2 ", "Valvp", "Steer",
                                       "Ttrr ", "Ttfr ", "Ttfl ", "Ttrl ", "Ax   ", "Ay   ", "TH20 "};
constexpr int kShown = static_cast<int>(std::size(kNames));

// One lap of kSamples rows with every shown channel recorded, named, enabled and filtered.
inline void makeRun() {
    core::Run& r = core::run1;
    core::allocateRun(r);
    core::sampleRate = kRate;
    channels::initChannelTypeNames();
    auto& rows = channels::channelState;
    for (int i = 0; i < kSamples; ++i) {
        r.sample(i, 0) = 1000.0 * i / kRate;
        for (int c = 1; c < core::kSampleColumns; ++c)
            r.sample(i, c) = 100 + 80 * std::sin(i * 0.002 * c + c);
    }
    r.sampleCount = kSamples;
    r.lapCount = 1;
    r.lapBound[1] = kSamples;
    for (int k = 1; k <= kShown; ++k) {
        const std::string_view name = kNames[k - 1];
        std::memcpy(r.datHeader.data() + 6 * (k + 1), name.data(), name.size());
        r.chanName[k] = std::string(name);
        r.chanPresent[k + 1] = 1;
        if (k >= 3) {
            r.linTable[25 + k] = k - 2;
            r.linTable[k - 1] = 1.0;  // gain
        }
        const int type = k == 1 ? 1 : channels::findChannelType(name, 2, channels::kChannelTypes - 1);
        rows.chnCfgTable[channels::cfgIndex(channels::kBlockEnable, type)] = 1;
        rows.rowColourCode[k] = 2 + k;
        rows.rowScaleMax[k] = 200;
        rows.rowFilterOrder[k] = 2;
        rows.rowFilterFreq[k] = 10;
        rows.stripBand[k] = {100 - 7 * (k - 1), 93 - 7 * (k - 1)};
    }
    graph::graphState.curLap = 1;
}

struct Screen {
    int panel = 0;
    platform::detail::GraphWidget* graph = nullptr;
    QImage image;
    Screen() {
        // Everything the program registers at start-up, so the graph panel loads as it does there.
        app::registerProgram();
        panel = graph::loadGraphPanel();
        platform::displayPanel(panel);
        graph = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(panel, ui::PANEL_GRAPH));
        image = QImage(graph->size(), QImage::Format_RGB32);
        makeRun();
    }
    void paint() {
        QPainter p(&image);
        graph->paint(p);
    }
};

inline Screen& screen() {
    static Screen s;
    return s;
}

using benchrun::runBenchmarks;

}  // namespace largest_lap
