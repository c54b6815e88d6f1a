// The lap plot of the largest lap (35,000 samples, 14 channels shown, every one low-pass filtered) with
// the graph painted; as the bound to compare it with, the graph control's own full replot of the same
// points; and a zoom step over that lap.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_panel.h"
#include "channels/config_table.h"
#include "core/main_menu.h"
#include "core/run.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "graph/zoom.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"
#include "ui/resource.h"

namespace {

constexpr int kSamples = 35000;
constexpr int kRate = 100;
constexpr std::string_view kNames[] = {"Rpm  ", "Speed", "Valve", "Ped1 ", "Ped2 ", "Valvp", "Steer",
                                       "Ttrr ", "Ttfr ", "Ttfl ", "Ttrl ", "Ax   ", "Ay   ", "TH20 "};
constexpr int kShown = static_cast<int>(std::size(kNames));

// One lap of kSamples rows with every shown channel recorded, named, enabled and filtered.
void makeRun() {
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
        ui::registerPanels();
        core::registerMainMenuCallbacks();
        graph::registerGraphCallbacks();
        channels::registerConfigPanelCallbacks();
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

Screen& screen() {
    static Screen s;
    return s;
}

void plotLapTraces(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        graph::plotLapTraces(0);
        s.paint();
    }
    state.counters["traces"] = kShown;
}
BENCHMARK(plotLapTraces)->Unit(benchmark::kMillisecond);

// The same points handed to the graph again and painted: what the graph control costs by itself.
void graphFullReplot(benchmark::State& state) {
    Screen& s = screen();
    graph::plotLapTraces(0);
    auto& g = graph::graphState;
    for (auto _ : state) {
        platform::deleteGraphPlot(s.panel, ui::PANEL_GRAPH, -1);
        for (int k = 1; k <= kShown; ++k)
            platform::plotXY(s.panel, ui::PANEL_GRAPH, g.lapX.data(), g.plotY[k].data(), g.lapSamples,
                             platform::PlotStyle::ThinLine, platform::LineStyle::Solid, 0x00FF00);
        s.paint();
    }
}
BENCHMARK(graphFullReplot)->Unit(benchmark::kMillisecond);

// One zoom step with the graph painted: three steps in (to an eighth of the lap, about a tenth) and three
// back out, around a cursor in the lap's middle.
void zoomIn(benchmark::State& state) {
    Screen& s = screen();
    graph::plotLapTraces(0);
    graph::restoreGraph();
    platform::setGraphCursor(s.panel, ui::PANEL_GRAPH, 1, kSamples / 2.0 / kRate, 50.0);
    graph::graphState.cursorIndex = kSamples / 2;
    int step = 0;
    for (auto _ : state) {
        if (step++ % 6 < 3)
            graph::zoomIn();
        else
            graph::zoomOut();
        s.paint();
    }
}
BENCHMARK(zoomIn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::initRuntime(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::closeRuntime();
    return 0;
}
