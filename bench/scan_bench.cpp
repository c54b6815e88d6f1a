// The port scan of the settings panel: COM1 to COM99 tried, two of them pseudo-terminals linked in as
// ports and the rest leading to no device. Goal: well under 50 ms for the whole scan.
#include <benchmark/benchmark.h>

#include "core/system_settings_panel.h"
#include "platform/serial.h"
#include "support/pty_port.h"

namespace {

void scanComPorts(benchmark::State& state) {
    testsupport::TempPorts ports;
    for (int n = platform::kComMin; n <= platform::kComMax; ++n) ports.link(n, ports.folder() + "/none");
    testsupport::PtyPort first(4), second(7);
    if (!first.ok() || !second.ok()) {
        state.SkipWithError("no pseudo-terminals");
        return;
    }
    for (auto _ : state) {
        core::scanComPorts();
        benchmark::DoNotOptimize(core::settingsPanel.comPortPresent.data());
    }
    if (core::settingsPanel.comPortPresent[4] != 1 || core::settingsPanel.comPortPresent[7] != 1)
        state.SkipWithError("the linked ports were not found");
}

}  // namespace

BENCHMARK(scanComPorts)->Unit(benchmark::kMillisecond);
