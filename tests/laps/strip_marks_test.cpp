// Strip marks in the raw words: counting, the sector strips of one lap, and a missed strip written into
// runs the run builder makes at 50 and 10 Hz, checked by decoding the words again as a load does.
#include "laps/strip_marks.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/frame_decoder.h"
#include "core/lap_table.h"
#include "core/run_reader.h"
#include "platform/files.h"
#include "support/app_fixture.h"
#include "support/run_builder.h"

namespace {

using laps::StripWalkError;
using testsupport::RunOptions;

constexpr int kFastFlags = 0x45;  // 50 Hz

RunOptions stripRun(int flags, std::vector<int> entries, std::vector<std::array<int, 3>> sectors = {}) {
    RunOptions o;
    o.flags = flags;
    o.entrySamples = std::move(entries);
    o.stripCodes = true;
    o.sectorMarks = std::move(sectors);
    o.rpmSpeed = {static_cast<std::uint16_t>((50 << 8) | 80)};
    return o;
}

class StripMarksTest : public testsupport::AppTest {
  protected:
    core::Run& load(const RunOptions& o) {
        platform::makeFolders("c:\\runs");
        core::allocateRuns();
        const std::string tdf = testsupport::writeRunFiles(o, "c:\\runs\\strip");
        EXPECT_EQ(core::readRun(tdf, "", false, core::run1), core::RunError::None);
        return core::run1;
    }
    static std::vector<std::uint16_t> words(const core::Run& run) {
        return {run.rawWords.begin(), run.rawWords.begin() + run.rawWordCount};
    }
    // Decodes the words again as a load would; false when the decoder or the lap finder refuses them.
    static bool redecode(core::Run& run) {
        return core::decodeRunWords(run) == core::RunError::None && core::findLaps(run) == core::RunError::None;
    }
    static int lapSamples(const core::Run& run, int entry) { return run.lapBound[entry] - run.lapBound[entry - 1]; }
    // The strip code of every decoded sample (column 15 holds it after a decode).
    static std::vector<int> codes(const core::Run& run) {
        std::vector<int> out;
        for (int i = 0; i < run.sampleCount; ++i) out.push_back(static_cast<int>(run.sample(i, 15)));
        return out;
    }
};

TEST_F(StripMarksTest, LayoutComesFromTheDecodeSlots) {
    const core::Run& fast = load(stripRun(kFastFlags, {60, 80, 30}));
    const auto layout = laps::stripFrameLayout(fast);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->cycle, 5);
    EXPECT_EQ(layout->timeStep, 2);
    EXPECT_EQ(layout->fullWords, 2 + fast.decodeSlotCount);
    EXPECT_LT(layout->shortWords, layout->fullWords);

    const core::Run& slow = load(stripRun(0x05, {60, 80, 30}));
    const auto slowLayout = laps::stripFrameLayout(slow);
    ASSERT_TRUE(slowLayout);
    EXPECT_EQ(slowLayout->cycle, 1);
    EXPECT_EQ(slowLayout->timeStep, 10);

    core::DecodeLayout odd = fast;
    odd.baseRate = 20;
    EXPECT_FALSE(laps::stripFrameLayout(odd));
    odd = fast;
    odd.decodeRate[3 + odd.decodeSlotChannel[0]] = 25;  // a slot every other frame
    EXPECT_FALSE(laps::stripFrameLayout(odd));
}

TEST_F(StripMarksTest, CountFindsTheHighestSectorAndTheShownLapsStrips) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> sectors;
        int lap;
        int strips;
        laps::StripRanges ranges;
    };
    // Entries of 60, 80, 80, 30 samples start at 0, 60, 140, 220; marks last 4 samples.
    const Case cases[] = {
        {"no sector marks", {}, 2, 1, {}},
        {"marks only in another lap", {{0, 0, 0}, {0, 0, 0}, {20, 40, 0}}, 2, 3, {}},
        {"S1 and S3 in the shown lap", {{0, 0, 0}, {20, 0, 50}}, 2, 4, {{{80, 84}, {0, 0}, {110, 114}}}},
        {"the out lap", {{30, 0, 0}}, 1, 2, {{{30, 34}, {0, 0}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::Run& run = load(stripRun(kFastFlags, {60, 80, 80, 30}, c.sectors));
        int strips = 0;
        laps::StripRanges ranges;
        ASSERT_EQ(laps::countStrips(run, c.lap, strips, ranges), StripWalkError::None);
        EXPECT_EQ(strips, c.strips);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(ranges[k].first, c.ranges[k].first) << "S" << k + 1;
            EXPECT_EQ(ranges[k].end, c.ranges[k].end) << "S" << k + 1;
        }
    }
}

TEST_F(StripMarksTest, AMarkThatChangesCodeWithoutAGapCountsUnderItsFirstCode) {
    core::Run& run = load(stripRun(kFastFlags, {60, 80, 30}, {{0, 0, 0}, {20, 0, 0}}));
    // The S1 mark of lap 2 (samples 80-83) runs on as S3 for two more samples.
    const auto layout = *laps::stripFrameLayout(run);
    auto statusOf = [&](int frame) {
        int i = 0, phase = 0;
        for (int f = 0; f < frame; ++f) {
            const bool restart = f == 59;  // the end-of-lap mark's first frame
            i += phase == 0 ? layout.fullWords : layout.shortWords;
            phase = restart ? 0 : (phase + 1) % layout.cycle;
        }
        return i + (phase == 0 ? layout.fullWords : layout.shortWords) - 1;
    };
    for (int f : {84, 85}) run.rawWords[statusOf(f)] = static_cast<std::uint16_t>((run.rawWords[statusOf(f)] & 0xF8) | 3);
    int strips = 0;
    laps::StripRanges ranges;
    ASSERT_EQ(laps::countStrips(run, 2, strips, ranges), StripWalkError::None);
    EXPECT_EQ(strips, 2);
    EXPECT_EQ(ranges[0].first, 80);
    EXPECT_EQ(ranges[0].end, 86);
    EXPECT_EQ(ranges[2].first, 0);
}

TEST_F(StripMarksTest, WordsBreakingTheLayoutAreRefused) {
    core::Run& run = load(stripRun(kFastFlags, {60, 80, 30}));
    int strips = 0;
    laps::StripRanges ranges;
    const auto before = words(run);
    run.rawWords[0] = 4;  // the first frame must start the lap clock
    EXPECT_EQ(laps::countStrips(run, 2, strips, ranges), StripWalkError::Words);
    EXPECT_EQ(laps::writeStripMarker(run, 20, 1, 1), StripWalkError::Words);
    run.rawWords[0] = 0;
    EXPECT_EQ(words(run), before);
}

// An end of lap added with one strip a lap, where the cycle stands at each phase after the cursor
// frame: the frames up to the next full frame are cleared and the new lap starts at the full frame
// after the mark's first frame; a placement on a full frame deletes the rest of its cycle.
TEST_F(StripMarksTest, EndOfLapSplitsTheLapAndLeavesLaterLapsAlone) {
    for (int cursor = 80; cursor < 85; ++cursor) {
        SCOPED_TRACE(cursor);
        core::Run& run = load(stripRun(kFastFlags, {60, 140, 120, 30}));
        const auto layout = *laps::stripFrameLayout(run);
        const auto before = words(run);
        const int oldLaps = run.lapCount;
        const int nextPhase = (cursor + 1 - 60) % 5;  // phase of the first frame of the mark zone
        ASSERT_EQ(laps::writeStripMarker(run, cursor, 1, 1), StripWalkError::None);
        const auto after = words(run);
        // Placed on the first phase-4 frame of the zone, or on a full frame (its four short frames go).
        const int placedFrame = nextPhase == 0 ? cursor + 1 : cursor + 1 + (4 - nextPhase);
        const int deleted = nextPhase == 0 ? 4 * layout.shortWords : 0;
        EXPECT_EQ(after.size(), before.size() - deleted);
        // Everything up to the end of the cursor frame is as it was.
        int cursorEnd = 0;
        for (int f = 0, phase = 0; f <= cursor; ++f) {
            cursorEnd += phase == 0 ? layout.fullWords : layout.shortWords;
            phase = f == 59 ? 0 : (phase + 1) % 5;
        }
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + cursorEnd, before.begin()));
        // The laps after the edited one keep their words: the tails match.
        const auto tail = static_cast<std::size_t>(150 * layout.shortWords);
        EXPECT_TRUE(std::equal(after.end() - static_cast<long>(tail), after.end(), before.end() - static_cast<long>(tail)));

        ASSERT_TRUE(redecode(run));
        EXPECT_EQ(run.lapCount, oldLaps + 1);
        EXPECT_EQ(run.lapBound[2], placedFrame + 1);
        EXPECT_EQ(run.lapTime[2].ms + 1000 * run.lapTime[2].s, placedFrame * 20 - 60 * 20);
        EXPECT_EQ(lapSamples(run, 3), 200 - (placedFrame + 1) - (nextPhase == 0 ? 4 : 0));
        EXPECT_EQ(lapSamples(run, 4), 120);
        EXPECT_EQ(codes(run)[placedFrame], 5);
        EXPECT_EQ(codes(run)[placedFrame - 1], 0);
    }
}

TEST_F(StripMarksTest, SectorStripInTheOneLapThatMissedItKeepsEveryLaterMark) {
    // S1 at offset 30 of every lap but the second timed lap.
    core::Run& run = load(stripRun(kFastFlags, {60, 100, 100, 100, 30}, {{0, 0, 0}, {30, 0, 0}, {0, 0, 0}, {30, 0, 0}}));
    const auto before = words(run);
    const std::vector<int> oldCodes = codes(run);
    ASSERT_EQ(laps::writeStripMarker(run, 190, 1, 2), StripWalkError::None);
    EXPECT_EQ(words(run).size(), before.size());
    ASSERT_TRUE(redecode(run));
    EXPECT_EQ(run.lapCount, 5);
    const std::vector<int> newCodes = codes(run);
    const int span = laps::stripFrameLayout(run)->span;
    for (int i = 0; i < run.sampleCount; ++i) {
        const int expected = i > 190 && i < 190 + span ? 1 : oldCodes[i];
        ASSERT_EQ(newCodes[i], expected) << "sample " << i;
    }
}

// Strips number 2 on a run without any S1: the next end of lap stays, the one after becomes an S1 and
// joins its two laps, and so on; the joined laps' clock runs on without a break.
TEST_F(StripMarksTest, RaisingTheStripsNumberJoinsEverySecondLap) {
    core::Run& run = load(stripRun(kFastFlags, {60, 100, 100, 100, 100, 100, 30}));
    ASSERT_EQ(laps::writeStripMarker(run, 80, 1, 2), StripWalkError::None);

    ASSERT_TRUE(redecode(run));
    // Out lap 60, lap 100, then laps 3+4 and 5+6 joined (less the deleted frames), in lap.
    EXPECT_EQ(run.lapCount, 5);
    EXPECT_EQ(lapSamples(run, 2), 100);
    EXPECT_GT(lapSamples(run, 3), 190);
    EXPECT_LE(lapSamples(run, 3), 200);
    const auto time = run.lapTime[3];
    EXPECT_EQ(60000 * time.min + 1000 * time.s + time.ms, (lapSamples(run, 3) - 1) * 20);

    // Laps ending mid-cycle: the joined lap loses the next lap's full frame and the frames that align it.
    core::Run& odd = load(stripRun(kFastFlags, {60, 100, 102, 101, 100, 100, 30}));
    const int words = odd.rawWordCount;
    ASSERT_EQ(laps::writeStripMarker(odd, 80, 1, 2), StripWalkError::None);
    EXPECT_LT(odd.rawWordCount, words);
    ASSERT_TRUE(redecode(odd));
    EXPECT_EQ(odd.lapCount, 5);
    const int joined = lapSamples(odd, 3);
    EXPECT_EQ(joined, 102 + 101 - 2);  // lap 3 ends at phase 1: a full frame and one short frame go
    const auto oddTime = odd.lapTime[3];
    EXPECT_EQ(60000 * oddTime.min + 1000 * oddTime.s + oddTime.ms, (joined - 1) * 20);
}

TEST_F(StripMarksTest, TenHertzRunTakesAnEndOfLapWithoutDeletions) {
    core::Run& run = load(stripRun(0x05, {20, 60, 40, 12}));
    const auto before = words(run);
    ASSERT_EQ(laps::writeStripMarker(run, 30, 1, 1), StripWalkError::None);
    EXPECT_EQ(words(run).size(), before.size());
    ASSERT_TRUE(redecode(run));
    EXPECT_EQ(run.lapCount, 5);
    EXPECT_EQ(run.lapBound[2], 32);  // the mark on the frame after the cursor, the lap after it
    EXPECT_EQ(lapSamples(run, 4), 40);
}

TEST_F(StripMarksTest, AZoneOverAMarkOrPastTheRunIsRefusedUntouched) {
    core::Run& run = load(stripRun(kFastFlags, {60, 200, 30}, {{0, 0, 0}, {120, 0, 0}}));
    const auto before = words(run);
    const int span = laps::stripFrameLayout(run)->span;
    struct Case {
        const char* name;
        double cursor;
    };
    const Case cases[] = {
        {"S1 inside the zone", 180.0 - span + 2},
        {"end of lap inside the zone", 259.0 - span + 1},
        {"cursor on a mark", 181.0},
        {"zone past the run's end", 289.0 - span + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(laps::writeStripMarker(run, c.cursor, 1, 2), StripWalkError::ZoneHoldsMark);
        EXPECT_EQ(words(run), before);
    }
    EXPECT_EQ(laps::writeStripMarker(run, 180.0 - span - 2, 1, 2), StripWalkError::None);
}

TEST_F(StripMarksTest, ALapTooLongForItsTimeWordsIsRefused) {
    // Joining two laps of 20000 frames at 50 Hz counts past 65535 (2 units a frame).
    core::Run& run = load(stripRun(kFastFlags, {60, 200, 20000, 20000, 30}));
    EXPECT_EQ(laps::writeStripMarker(run, 100, 1, 2), StripWalkError::LapTooLong);
}

TEST_F(StripMarksTest, ShiftZeroesTheFreedTail) {
    core::Run& run = load(stripRun(0x05, {20, 30, 12}));
    const int n = run.rawWordCount;
    const auto before = words(run);
    laps::shiftdataps(run, 10, 5);
    EXPECT_EQ(run.rawWordCount, n - 5);
    for (int k = 10; k < n - 5; ++k) ASSERT_EQ(run.rawWords[k], before[k + 5]);
    for (int k = n - 5; k < n + 10; ++k) ASSERT_EQ(run.rawWords[k], 0);
}

}  // namespace
