/*
 * Checks the text of lap labels and lap times. writeLapLabel(p, n) names positions 0 and 1 "Out",
 * position n "In", and any other p as p-1 over n. readLapLabel turns a label back into a position
 * under the rules of the button that reads it, and accepts any text. lapTimeTexts splits a time
 * into three padded texts, and lapTableEntry clamps a position into the lap table.
 */
#include "laps/lap_label.h"

#include <gtest/gtest.h>

#include "laps/lap_time_text.h"

namespace {

using laps::readLapLabel;
using laps::writeLapLabel;

TEST(LapLabel, EveryPositionReadsBackWhatWasWritten) {
    for (int n : {2, 12, 199}) {
        // Every position from 1 to n must come back unchanged, including the words "Out" and "In"
        // at both ends.
        for (int p = 1; p <= n; ++p) {
            const std::string label = writeLapLabel(p, n);
            EXPECT_EQ(readLapLabel(label, n), p) << label;
        }
    }
    EXPECT_EQ(writeLapLabel(0, 12), "Out/12");
    EXPECT_EQ(writeLapLabel(1, 12), "Out/12");
    EXPECT_EQ(writeLapLabel(4, 12), "3/12");
    EXPECT_EQ(writeLapLabel(11, 12), "10/12");
    EXPECT_EQ(writeLapLabel(12, 12), "In/12");
    EXPECT_EQ(writeLapLabel(198, 199), "197/199");
}

// The three rule sets agree except on "In": the run-2 forward rules read it as position 1, so
// going forward from the in lap wraps round to the out lap.
TEST(LapLabel, EachButtonReadsByItsOwnRules) {
    struct Case {
        const char* label;
        laps::LabelRules rules;
        int position;
    };
    const Case cases[] = {
        {"Out/12", laps::kRun1LabelRules, 1},   {"3/12", laps::kRun1LabelRules, 4},
        {"10/12", laps::kRun1LabelRules, 11},   {"In/12", laps::kRun1LabelRules, 12},
        {"Out/12", laps::kRun2BackRules, 1},    {"3/12", laps::kRun2BackRules, 4},
        {"10/12", laps::kRun2BackRules, 11},    {"In/12", laps::kRun2BackRules, 12},
        {"Out/12", laps::kRun2ForwardRules, 1}, {"3/12", laps::kRun2ForwardRules, 4},
        {"10/12", laps::kRun2ForwardRules, 11}, {"In/12", laps::kRun2ForwardRules, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(readLapLabel(c.label, 12, c.rules), c.position) << c.label;
}

TEST(LapLabel, AnyTextReadsWithoutFault) {
    struct Case {
        const char* label;
        int position;
    };
    // Text that reads as no lap gives 1. A "Lap " prefix and leading spaces are skipped, and a
    // number that is too long reads as 1000001.
    const Case cases[] = {
        {"Lap 3/12", 4},  // the same-run compare's reference label names lap 3, not the out lap
        {"Lap Out/12", 1},
        {"Lap In/12", 12},
        {"", 1},
        {"Lap ", 1},
        {"abc", 1},
        {"in/12", 1},  // the words are case-sensitive
        {"  5/12", 6},
        {"99/12", 100},  // beyond the count: reported as it stands, clamped by whoever indexes a lap
        {"99999999999999/12", 1000001},
    };
    for (const Case& c : cases) EXPECT_EQ(readLapLabel(c.label, 12), c.position) << c.label;
}

TEST(LapTimeTexts, MinutesSecondsAndMillisecondsArePadded) {
    struct Case {
        core::LapTime time;
        laps::LapTimeTexts texts;
    };
    // The LapTime fields run milliseconds, seconds, minutes: {7, 5, 1} gives "1", ":05", ":007".
    // Seconds are padded to two digits and milliseconds to three.
    const Case cases[] = {
        {{7, 5, 1}, {"1", ":05", ":007"}},
        {{999, 59, 0}, {"0", ":59", ":999"}},
        {{50, 10, 2}, {"2", ":10", ":050"}},
        {{500, 42, 12}, {"12", ":42", ":500"}},
    };
    for (const Case& c : cases) EXPECT_EQ(laps::lapTimeTexts(c.time), c.texts);
}

TEST(LapTimeTexts, PositionsAreClampedToTheLapTable) {
    core::Run run;
    run.lapCount = 12;
    EXPECT_EQ(laps::lapTableEntry(run, 0), 1);
    EXPECT_EQ(laps::lapTableEntry(run, 5), 5);
    EXPECT_EQ(laps::lapTableEntry(run, 15), 12);
    EXPECT_EQ(laps::lapTableEntry(run, -3), 1);
    // With no laps, any position falls back to entry 1.
    run.lapCount = 0;
    EXPECT_EQ(laps::lapTableEntry(run, 4), 1);
}

}  // namespace
