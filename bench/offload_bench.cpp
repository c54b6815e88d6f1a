// Offloading runs from a logger paced at 57600 baud over a pseudo-terminal, against the time the wire
// itself needs; and decoding and writing the largest run the ring holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/registration.h"
#include "core/app_state.h"
#include "core/device_state.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "devices/logger.h"
#include "devices/offload_decode.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/drives.h"
#include "support/logger_sim.h"
#include "support/pty_port.h"
#include "ui/ids.h"
#include "ui/resource.h"

namespace {

using testsupport::Bytes;

// At 57600 baud, 8N1 costs ten bit times per byte, about 174 microseconds.
constexpr double kByteSeconds = 10.0 / 57600;       // 8N1
constexpr double kFixedPauses = 0.15 + 0.5 + 0.15;  // the command frame, the wait, the refresh's frame

// Fills `pages` pages of 528 bytes with 7-byte records, and every 600th record ends in 5 rather
// than 0. For 20 pages (10,560 bytes) the loop writes 1,509 records (10,563 bytes), and the resize
// cuts the last record short by 3 bytes.
Bytes fullRateRecords(int pages) {
    Bytes b;
    for (int i = 0; b.size() < static_cast<std::size_t>(pages) * 528; ++i)
        b.insert(b.end(), {static_cast<std::uint8_t>(40 + i % 50), 90, 0x80, 0x7F, 0x40, 0x41,
                           static_cast<std::uint8_t>(i % 600 == 599 ? 5 : 0)});
    b.resize(static_cast<std::size_t>(pages) * 528);
    return b;
}

// Each group here is one 7-byte record followed by four 4-byte records, 23 bytes in all. For 35
// pages (18,480 bytes) the loop writes 804 groups (18,492 bytes), and the resize trims 12 bytes.
Bytes fastRecords(int pages) {
    Bytes b;
    for (int i = 0; b.size() < static_cast<std::size_t>(pages) * 528; ++i) {
        b.insert(b.end(),
                 {60, 90, 0x80, 0x7F, 0x40, 0x41, static_cast<std::uint8_t>(i % 600 == 599 ? 5 : 0)});
        for (int k = 0; k < 4; ++k) b.insert(b.end(), {61, 0x81, 0x7E, 0});
    }
    b.resize(static_cast<std::size_t>(pages) * 528);
    return b;
}

// The benchmark runs one iteration under manual time, so only the serveOffload calls count and the
// setup does not.
void BM_offload(benchmark::State& state) {
    testsupport::TempDrives drives;
    testsupport::TempPorts ports;
    // Every dialog is answered at once, so none can block the offload.
    platform::testing::setDialogHandler([](const platform::testing::DialogRequest&) {
        return platform::testing::DialogAnswer{0, {}};
    });
    double bound = 0, measured = 0;
    for (auto _ : state) {
        // Runtime, settings and the logger link are reset first. The COM port is set to 5, the
        // same port the simulator is built on.
        platform::testing::resetRuntime();
        core::resetSystemSettings();
        core::settings.comPort = 5;
        core::settings.uiFlags = 1;
        devices::loggerLink = devices::LoggerLink{};
        core::app.mainPanel = platform::loadPanel(0, ui::PANEL_5);
        testsupport::LoggerParams p;
        const platform::DateTime now = platform::currentDateTime();
        p.month = now.month;
        p.day = now.day;
        p.firmware = 100;
        p.runsToOffload = 3;
        p.totalRuns = 3;
        auto sim = std::make_unique<testsupport::LoggerSim>(5, p);
        // Three runs with different page counts and record layouts. This matches the simulator's
        // runsToOffload and totalRuns of 3.
        const struct {
            int pages;
            bool fast;
        } runs[] = {{20, false}, {35, true}, {60, false}};
        for (const auto& r : runs) {
            testsupport::SimRun run;
            run.flags = r.fast ? 0x40 : 0;
            run.data = r.fast ? fastRecords(r.pages) : fullRateRecords(r.pages);
            sim->addRun(run);
        }
        devices::openLogger();
        sim->pace(true);
        double seconds = 0;
        for (std::size_t i = 0; i < std::size(runs); ++i) {
            // The simulator settles before its log is cleared, so no earlier traffic is counted.
            // It settles again afterwards, so the log holds the whole exchange for the run.
            sim->settle();
            sim->clearLog();
            const auto start = std::chrono::steady_clock::now();
            devices::serveOffload();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            sim->settle();
            // The bound is the logged bytes at wire speed plus 0.8 s of fixed pauses. For example,
            // 10,000 bytes gives 1.736 + 0.8 = 2.536 s.
            bound += static_cast<double>(sim->log().size()) * kByteSeconds + kFixedPauses;
        }
        measured += seconds;
        state.SetIterationTime(seconds);
        // The iteration fails unless all three runs left the simulator.
        if (sim->runsLeft() != 0) state.SkipWithError("a run was not offloaded");
        platform::closeAllComPorts();
    }
    platform::testing::setDialogHandler(nullptr);
    platform::testing::resetRuntime();
    // Because the bound accumulates across iterations, it is divided by the iteration count. The
    // ratio divides total measured time by total bound, so a value above 1 means slower than the
    // wire.
    state.counters["bound_s"] = bound / static_cast<double>(state.iterations());
    state.counters["ratio"] = measured / bound;
}
BENCHMARK(BM_offload)->Name("offload")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The largest run the ring holds, fast mode with the valve: decoded, then its words written.
void BM_offloadDecodeLargest(benchmark::State& state) {
    testsupport::TempDrives drives;
    // The tables are allocated once on the heap and reused on every repetition.
    static auto* tables = new devices::OffloadTables();
    // 8191 pages, or 4,324,848 bytes of fast records.
    const Bytes data = fastRecords(8191);
    std::copy(data.begin(), data.end(), tables->raw.begin());
    devices::OffloadRunInfo info{.firmware = 100, .flags = 0x50, .length = static_cast<long>(data.size())};
    for (auto _ : state) {
        const devices::DecodeResult d = devices::offloadDecode(info, *tables);
        // The timed iteration covers both the decode and the write of its words.
        platform::writeWords("c:\\largest.tdf", tables->words.data(), static_cast<int>(d.wordCount));
        state.counters["words"] = static_cast<double>(d.wordCount);
    }
}
BENCHMARK(BM_offloadDecodeLargest)->Name("offload_decode_write_largest")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 leaves any QT_QPA_PLATFORM value already set untouched.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    app::registerProgram();
    platform::testing::useVirtualClock(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
