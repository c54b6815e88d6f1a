// One strip edit on the largest run at 50 Hz (350,000 samples, 100 entries, no S1 anywhere): an S1 in
// the first timed lap with two strips a lap, which renumbers every later end of lap (every second one
// becomes an S1 and its full frame and aligning frames go), then the run decoded again, its lap list and
// label rebuilt and the lap replotted. The file write is not part of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/frame_decoder.h"
#include "core/lap_table.h"
#include "app/registration.h"
#include "bench_runtime.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/strip_edits.h"
#include "laps/strip_marks.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "support/drives.h"
#include "support/run_builder.h"
#include "ui/resource.h"

namespace {

struct Bench {
    testsupport::TempDrives drives;
    std::vector<std::uint16_t> words;
    int wordCount = 0;
    int lapsBefore = 0;
    Bench() {
        platform::makeFolders("c:\\runs");
        testsupport::RunOptions options = testsupport::largestRunOptions();
        options.flags |= 0x40;  // 50 Hz
        options.stripCodes = true;
        // Laps of 3502 and 3498 samples: their ends fall mid-cycle, so every joined lap loses frames.
        for (std::size_t k = 0; k + 2 < options.entrySamples.size(); ++k) options.entrySamples[k] += k % 2 ? -2 : 2;
        graph::RunToLoad run;
        run.view.dataFilePath = testsupport::writeRunFiles(options, "c:\\runs\\LARGEST");
        run.view.withMap = false;
        app::registerProgram();
        platform::testing::setDialogHandler([](const platform::testing::DialogRequest& request) {
            std::fprintf(stderr, "unexpected dialog: %s\n", request.text.c_str());
            return platform::testing::DialogAnswer{};
        });
        if (!graph::loadRun1(run)) return;
        words.assign(core::run1.rawWords.begin(), core::run1.rawWords.begin() + core::run1.rawWordCount);
        wordCount = core::run1.rawWordCount;
        lapsBefore = core::run1.lapCount;
    }
    void restore() {
        std::copy(words.begin(), words.end(), core::run1.rawWords.begin());
        core::run1.rawWordCount = wordCount;
        core::decodeRunWords(core::run1);
        core::findLaps(core::run1);
    }
};

void stripEdit(benchmark::State& state) {
    static Bench b;
    if (b.wordCount == 0) {
        state.SkipWithError("run refused");
        return;
    }
    int deletedWords = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.restore();
        graph::graphState.curLap = 2;
        state.ResumeTiming();
        const int p = core::run1.lapBound[1] + 100;
        const auto error = laps::writeStripMarker(core::run1, p, 1, 2);
        if (error != laps::StripWalkError::None ||
            !laps::redecodeAfterStripEdit()) {
            state.SkipWithError(error != laps::StripWalkError::None ? "edit refused" : "decode refused");
            break;
        }
        deletedWords = b.wordCount - core::run1.rawWordCount;
        laps::showRedecodedRun();
    }
    state.counters["lapsBefore"] = b.lapsBefore;
    state.counters["lapsAfter"] = core::run1.lapCount;
    state.counters["deletedWords"] = deletedWords;
}

BENCHMARK(stripEdit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchrun::runBenchmarks(argc, argv); }
