// Decoding and splitting the largest run against a plain pass over the same words.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "core/frame_decoder.h"
#include "core/lap_table.h"
#include "core/run_reader.h"
#include "platform/files.h"
#include "support/drives.h"
#include "support/run_builder.h"

namespace {

// Built on the first call and then reused by every benchmark here; non-empty raw words mark the
// run as already built.
core::Run& largestRun() {
    static core::Run run;
    if (!run.rawWords.empty()) return run;
    core::allocateRun(run);
    const testsupport::RunOptions options = testsupport::largestRunOptions();
    const auto lin = testsupport::channelTableFor(options);
    const std::string header = testsupport::headerFor(options);
    run.linTable = lin;
    // The channel table and header are put in place before setupDecode is called on the run.
    std::memcpy(run.datHeader.data(), header.data(), header.size());
    core::setupDecode(run);
    const auto words = testsupport::encodeRunWords(options);
    // The run's raw word buffer must already hold at least as many words as the encoder returns.
    std::copy(words.begin(), words.end(), run.rawWords.begin());
    return run;
}

void DecodeAndSplit(benchmark::State& state) {
    core::Run& run = largestRun();
    for (auto _ : state) {
        // Decoding runs first because the lap split works on the decoded samples; the counters
        // after the loop report the last pass.
        core::decodeRunWords(run);
        core::findLaps(run);
        benchmark::DoNotOptimize(run.sampleMatrix.data());
    }
    state.counters["samples"] = run.sampleCount;
    state.counters["words"] = run.rawWordCount;
    state.counters["laps"] = run.lapCount;
}

// The floor: read the words once and write every cell of the 350000 x 16 matrix.
void PlainPass(benchmark::State& state) {
    core::Run& run = largestRun();
    // Words per sample: the decode slots plus two. For example, 10 slots give 12 words, and
    // columns 12 to 15 of each row are zeroed.
    const int frame = run.decodeSlotCount + 2;
    for (auto _ : state) {
        const std::uint16_t* words = run.rawWords.data();
        double* cell = run.sampleMatrix.data();
        // Walks all kMaxSamples rows whatever the run's sample count, so this floor always covers
        // the full matrix.
        for (int i = 0; i < core::kMaxSamples; ++i, words += frame) {
            for (int c = 0; c < frame; ++c) *cell++ = words[c];
            for (int c = frame; c < core::kSampleColumns; ++c) *cell++ = 0;
        }
        benchmark::DoNotOptimize(run.sampleMatrix.data());
        // Forces the matrix writes to be treated as observable, so the copy loop cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
}

}  // namespace

void DecodeOnly(benchmark::State& state) {
    core::Run& run = largestRun();
    for (auto _ : state) core::decodeRunWords(run);
}
void SplitOnly(benchmark::State& state) {
    core::Run& run = largestRun();
    for (auto _ : state) core::findLaps(run);
}
// The whole load from the page cache (.dat, .lin, .tdf, decode, laps) against reading the .tdf's bytes.
void ReadRunFiles(benchmark::State& state) {
    testsupport::TempDrives drives;
    platform::makeFolders("c:\\runs");
    const std::string tdf = testsupport::writeRunFiles(testsupport::largestRunOptions(), "c:\\runs\\LARGEST");
    // Static so the loaded run outlives the loop for the lap counter; each iteration reloads into
    // the same run, and a refused read marks the benchmark as failed.
    static core::Run run;
    for (auto _ : state)
        if (core::readRun(tdf, "", false, run) != core::RunError::None) state.SkipWithError("run refused");
    state.counters["laps"] = run.lapCount;
}

void ReadTdfBytes(benchmark::State& state) {
    testsupport::TempDrives drives;
    platform::makeFolders("c:\\runs");
    const std::string tdf = testsupport::writeRunFiles(testsupport::largestRunOptions(), "c:\\runs\\LARGEST");
    // Two bytes for each raw word, enough for the largest word image.
    std::vector<char> bytes(static_cast<std::size_t>(core::kMaxRawWords) * 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::readByteImage(tdf, bytes.data(), static_cast<int>(bytes.size())));
}

BENCHMARK(ReadRunFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTdfBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SplitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond);
