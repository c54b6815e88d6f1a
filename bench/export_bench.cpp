// The EXCEL export of the largest run (98 complete laps of 3,500 samples, every channel) into a folder of
// the build tree, against its bound measured in the same run: the same bytes written there by one
// buffered write and synced to disk, as the export syncs its file. Counter `ratio`: export / bound.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/csv_export.h"
#include "app/registration.h"
#include "bench_runtime.h"
#include "core/run.h"
#include "graph/run_loading.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "support/drives.h"
#include "support/run_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

constexpr const char* kTarget = "e:\\laps.csv";

// Drive e: is a folder beside this program, so that both files land on the build tree's disk.
std::filesystem::path outputFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "export_bench_out";
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bytes in one write, then synced, into a file of the same folder.
bool writeBound(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

struct Bench {
    testsupport::TempDrives drives;
    std::string tdf;
    std::string failure;
    Bench() {
        std::filesystem::create_directories(outputFolder());
        platform::setDriveRoot('e', outputFolder().string());
        platform::makeFolders("c:\\runs");
        tdf = testsupport::writeRunFiles(testsupport::largestRunOptions(), "c:\\runs\\LARGEST");
        app::registerProgram();
        // Both dialogs of the export answered; anything else it asks is a failure of the benchmark.
        platform::testing::setDialogHandler([this](const platform::testing::DialogRequest& request) {
            using Kind = platform::testing::DialogRequest::Kind;
            if (request.kind == Kind::Confirm) return platform::testing::DialogAnswer{1, {}};
            if (request.kind == Kind::FileSelect) return platform::testing::DialogAnswer{1, kTarget};
            failure = "unexpected dialog: " + request.text;
            return platform::testing::DialogAnswer{};
        });
        graph::RunToLoad r;
        r.view.dataFilePath = tdf;
        r.bestLapRead = 1;
        if (!graph::loadRun1(r)) failure = "run refused";
    }
    ~Bench() {
        platform::setDriveRoot('e', {});
        std::error_code ec;
        std::filesystem::remove_all(outputFolder(), ec);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// Each iteration times the export through the button's command, then (timing paused) the bound on the
// file's own bytes, so that both see the same load of the machine and the same disk.
void exportCsv(benchmark::State& state) {
    Bench& b = bench();
    const std::filesystem::path exported = outputFolder() / "laps.csv";
    const std::filesystem::path bound = outputFolder() / "bound.csv";
    double exportSeconds = 0.0, boundSeconds = 0.0, bytes = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const int status = analysis::exportRun();
        exportSeconds += seconds(t0);
        state.PauseTiming();
        const std::string written = readWhole(exported);
        bytes = static_cast<double>(written.size());
        t0 = Clock::now();
        const bool boundWritten = writeBound(bound, written);
        boundSeconds += seconds(t0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (status != 0 || !b.failure.empty() || !boundWritten || written.empty())
            state.SkipWithError(b.failure.empty() ? "export not written" : b.failure.c_str());
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = exportSeconds / boundSeconds;
    state.counters["export_ms"] = 1000.0 * exportSeconds / n;
    state.counters["bound_ms"] = 1000.0 * boundSeconds / n;
    state.counters["MB"] = bytes / 1e6;
    state.counters["laps"] = core::run1.lapCount - 2;
}

BENCHMARK(exportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchrun::runBenchmarks(argc, argv); }
