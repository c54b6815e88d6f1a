/*
 * Exercises reading and writing run files and loading them into a core::Run: the .tdf word stream,
 * the .dat header, the .lin channel table and the .gps fix list. The .tdf may be binary, two bytes
 * per word low byte first, or whitespace-separated text. The fixture makes the runs folder and
 * allocates run storage before each test, and loaded() fills run1 from generated files. Refusal
 * tests can then compare a Snapshot taken before and after a bad load. Files come from the
 * testsupport writers or are laid out by hand, and the tests check decoded fields, returned
 * RunError codes and the RunNotices flags.
 */
#include "core/run_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/frame_decoder.h"
#include "core/lap_table.h"
#include "core/run_reader.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/drives.h"
#include "support/run_builder.h"

using core::RunError;
using testsupport::RunOptions;

namespace {

// Base path for generated runs; companion files share it with other extensions, and refusal tests
// work on copies under this base with "X" appended.
const std::string kBase = "c:\\runs\\07OCTDRIV012";

class RunFiles : public ::testing::Test {
  protected:
    // Folders are made before allocateRuns, and both happen before every test, so run1 and run2
    // exist before any read.
    void SetUp() override {
        platform::makeFolders("c:\\runs");
        core::allocateRuns();
    }
    // A run already loaded, to prove a refused file leaves it alone.
    core::Run& loaded() {
        // Three laps of 12, 30 and 9 samples, written under a base of their own so they never
        // clash with the files a test damages.
        RunOptions options;
        options.entrySamples = {12, 30, 9};
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function and
        // this one returns a reference.
        EXPECT_EQ(
            core::readRun(testsupport::writeRunFiles(options, "c:\\runs\\LOADED"), "", false, core::run1),
            RunError::None);
        return core::run1;
    }
    testsupport::TempDrives drives;
};

// The parts of a run a refused load must not change.
struct Snapshot {
    // Copies only the first 400 raw words, one sample and the single fields, so a refused load
    // that touches any of them makes the defaulted == fail.
    explicit Snapshot(const core::Run& run)
        : words(run.rawWords.begin(), run.rawWords.begin() + 400),
          sample(run.sample(5, 0)),
          lapCount(run.lapCount),
          baseRate(run.baseRate),
          linTable(run.linTable),
          datHeader(run.datHeader),
          gpsCount(run.gpsCount),
          tdfFileSize(run.tdfFileSize),
          name(run.chanName[1]) {}
    bool operator==(const Snapshot&) const = default;
    std::vector<std::uint16_t> words;
    double sample;
    int lapCount, baseRate;
    std::array<double, core::kLinEntries> linTable;
    std::array<char, core::kDatHeaderSize> datHeader;
    int gpsCount;
    long long tdfFileSize;
    std::string name;
};

// Writes the string's bytes as they stand, embedded NULs included, so hand-made and damaged files
// can be planted exactly.
void writeText(const std::string& path, const std::string& text) {
    platform::writeByteImage(path, text.data(), static_cast<int>(text.size()));
}

}  // namespace

TEST_F(RunFiles, OffloadedRunReadsBackWhole) {
    RunOptions options;
    options.firmware = 150;  // a logger with GPS
    options.entrySamples = {15, 40, 35, 12};
    // channels[1] reads back in column 3+1: sample 2 there is its third value, 33.
    options.channels[1] = {11, 22, 33};
    // The packed word puts 40 in the high byte and 120 in the low one; they read back as 4000 in
    // column 1 and 120 in column 2.
    options.rpmSpeed = {(40 << 8) | 120};
    // Twelve values, two fixes of six. The file's count includes its own slot, so gpsCount is 13,
    // gpsTrack[7] is the second fix's 45.2 and slot 12 is zero.
    options.gpsFixes = {0, 45.1, 9.2, 100, 90, 7, 1, 45.2, 9.3, 110, 95, 8};
    const std::string tdf = testsupport::writeRunFiles(options, kBase);
    core::Run& run = core::run1;
    ASSERT_EQ(core::readRun(tdf, core::companionPath(tdf, "gps"), false, run), RunError::None);

    // The stored size is two bytes per encoded word.
    EXPECT_EQ(run.tdfFileSize, 2 * static_cast<long long>(testsupport::encodeRunWords(options).size()));
    EXPECT_EQ(std::string(run.datHeader.data(), 108), testsupport::headerFor(options));
    EXPECT_EQ(run.linTable, testsupport::channelTableFor(options));
    EXPECT_EQ(run.sample(2, 3 + 1), 33);
    EXPECT_EQ(run.sample(20, 1), 4000);
    EXPECT_EQ(run.sample(20, 2), 120);
    EXPECT_EQ(run.lapCount, 4);
    EXPECT_EQ(run.lapTime[2].s, 3);
    EXPECT_EQ(run.lapTime[2].ms, 900);
    EXPECT_EQ(run.gpsCount, 13);
    EXPECT_EQ(run.gpsTrack[7], 45.2);
    EXPECT_EQ(run.gpsTrack[12], 0);
    // Channel names are the first five characters of each 6-character header column with Time left
    // out: 108/6 = 18 columns, so 17 names and SECT at index 16.
    EXPECT_EQ(run.chanName[0], "Space");
    EXPECT_EQ(run.chanName[1], "Rpm  ");
    EXPECT_EQ(run.chanName[4], "Ped1 ");
    EXPECT_EQ(run.chanName[16], "SECT ");
}

// The same five words must come from both a binary file and a text file whose separators mix
// spaces, CR LF, a tab and a comma.
TEST_F(RunFiles, WordsRoundTripAndTextForm) {
    // Five words as the file holds them, each low byte first.
    const std::string bytes(
        "\x00\x00"
        "\x00\x28"
        "\x07\x00"
        "\xFF\xFF"
        "\x0C\x00",
        10);
    writeText("c:\\runs\\w.tdf", bytes);
    writeText("c:\\runs\\t.tdf", "0 10240\r\n7\t65535,12\n");
    const std::vector<std::uint16_t> words = {0, 40 << 8, 7, 65535, 12};
    // writeInt16File returns the number of words written, and the file must be exactly 5 × 2 = 10
    // bytes, byte for byte as the binary form.
    ASSERT_EQ(core::writeInt16File(words.data(), 5, "c:\\runs\\written.tdf"), 5);
    std::string written(10, '?');
    ASSERT_EQ(platform::readByteImage("c:\\runs\\written.tdf", written.data(), 10), 10);
    EXPECT_EQ(written, bytes);
    EXPECT_EQ(platform::fileSize("c:\\runs\\written.tdf"), 10);
    for (const char* path : {"c:\\runs\\w.tdf", "c:\\runs\\t.tdf"}) {
        core::Run& run = core::run2;
        // The 99 fill shows that slots past the file's last word come back as 0, seen at indices 5
        // and 6.
        std::fill(run.rawWords.begin(), run.rawWords.begin() + 10, 99);
        ASSERT_EQ(core::readRawWords(path, run), RunError::None) << path;
        EXPECT_EQ(std::vector<std::uint16_t>(run.rawWords.begin(), run.rawWords.begin() + 7),
                  (std::vector<std::uint16_t>{0, 10240, 7, 65535, 12, 0, 0}))
            << path;
    }
}

// A .gps holding only the count 1 gives gpsCount 1, and track slot 0 is zeroed rather than left as
// it was.
TEST_F(RunFiles, GpsFileWithOnlyItsCount) {
    const double one = 1;
    ASSERT_EQ(core::writeDoubleFile(&one, 1, "c:\\runs\\a.gps"), 1);
    core::Run& run = core::run1;
    ASSERT_EQ(core::readGpsFile("c:\\runs\\a.gps", run), RunError::None);
    EXPECT_EQ(run.gpsCount, 1);
    EXPECT_EQ(run.gpsTrack[0], 0);
}

// A .gps laid out by hand: eight-byte doubles, low byte first, the count 7 then one fix.
TEST_F(RunFiles, GpsFileFieldByField) {
    const std::string bytes = std::string("\0\0\0\0\0\0\x1C\x40", 8)      // 7
                              + std::string("\0\0\0\0\0\0\xF0\x3F", 8)    // lap 1
                              + std::string("\0\0\0\0\0\x80\x46\x40", 8)  // latitude 45.0
                              + std::string("\0\0\0\0\0\0\x22\x40", 8)    // longitude 9.0
                              + std::string("\0\0\0\0\0\0\x59\x40", 8)    // 100
                              + std::string("\0\0\0\0\0\0\0\x40", 8)      // 2
                              + std::string("\0\0\0\0\0\0\x08\x40", 8);   // 3
    writeText("c:\\runs\\b.gps", bytes);
    core::Run& run = core::run1;
    ASSERT_EQ(core::readGpsFile("c:\\runs\\b.gps", run), RunError::None);
    EXPECT_EQ(run.gpsCount, 7);
    // The six values after the count fill slots 0 to 5, and slot 6 reads 0, matching a count of 7
    // that includes itself.
    EXPECT_EQ(std::vector<double>(run.gpsTrack.begin(), run.gpsTrack.begin() + 7),
              (std::vector<double>{1, 45, 9, 100, 2, 3, 0}));
}

// Only 15 characters are read; byte 15 becomes NUL and position 143 is NUL too, so the 'x' fill
// does not survive there either.
TEST_F(RunFiles, ShortHeaderFillsTheFront) {
    writeText("c:\\runs\\s.dat", "Time  Space Rpm");
    core::Run& run = core::run2;
    run.datHeader.fill('x');
    ASSERT_EQ(core::readRunHeader("c:\\runs\\s.dat", run), RunError::None);
    EXPECT_EQ(std::string(run.datHeader.data(), 16), std::string("Time  Space Rpm") + '\0');
    EXPECT_EQ(run.datHeader[143], '\0');
}

TEST_F(RunFiles, BadFilesAreRefusedAndLeaveTheLoadedRun) {
    RunOptions options;
    options.firmware = 150;
    const std::string good = testsupport::writeRunFiles(options, kBase);
    // Copies all four companion files of the good run to a new base and returns the new .tdf path,
    // so each case damages its own fresh copy.
    auto copyRun = [&](const std::string& base) {
        for (const char* ext : {"tdf", "dat", "lin", "gps"})
            platform::copyFile(core::companionPath(good, ext), base + "." + ext);
        return base + ".tdf";
    };
    // Rewrites the .lin with one entry changed, in the same entries-by-columns layout the good
    // table uses.
    auto badLin = [&](int entry, double value) {
        auto lin = testsupport::channelTableFor(options);
        lin[entry] = value;
        platform::writeNumberArray(kBase + "X.lin", lin.data(), core::kLinEntries, core::kLinColumns);
    };
    // One word more than kMaxRawWords, so the load must refuse with TooManyWords.
    std::vector<std::uint16_t> huge(core::kMaxRawWords + 1, 0);
    huge[0] = 0;

    struct Case {
        const char* what;
        std::function<void()> damage;
        RunError error;
    };
    const Case cases[] = {
        {"tdf above capacity",
         [&] { platform::writeWords(kBase + "X.tdf", huge.data(), static_cast<int>(huge.size())); },
         RunError::TooManyWords},
        {"tdf missing", [&] { platform::deleteFile(kBase + "X.tdf"); }, RunError::MissingFile},
        {"tdf empty", [&] { writeText(kBase + "X.tdf", ""); }, RunError::EmptyFile},
        {"tdf text that starts with a word", [&] { writeText(kBase + "X.tdf", "x3 1 2"); },
         RunError::BadWordText},
        {"tdf text out of the word range", [&] { writeText(kBase + "X.tdf", "0 70000"); },
         RunError::BadWordText},
        {"dat missing", [&] { platform::deleteFile(kBase + "X.dat"); }, RunError::MissingFile},
        {"dat empty", [&] { writeText(kBase + "X.dat", ""); }, RunError::EmptyFile},
        {"lin missing", [&] { platform::deleteFile(kBase + "X.lin"); }, RunError::MissingFile},
        {"lin empty", [&] { writeText(kBase + "X.lin", ""); }, RunError::EmptyFile},
        {"lin short", [&] { writeText(kBase + "X.lin", "1\t1\t12.94\n"); }, RunError::BadChannelTable},
        {"lin presence outside the channels", [&] { badLin(29, 40); }, RunError::BadChannelTable},
        {"lin rate 0", [&] { badLin(146, 0); }, RunError::BadChannelTable},
        {"lin number longer than any number: 100 behind 64 zeros is not read as 1",
         [&] {
             // All entries but 30 are written with %g, so only the 67-digit entry can cause the
             // refusal.
             const auto lin = testsupport::channelTableFor(options);
             std::string text;
             for (int i = 0; i < core::kLinEntries; ++i)
                 text += (i == 30 ? std::string(64, '0') + "100" : platform::format("%g", lin[i])) + "\t";
             writeText(kBase + "X.lin", text);
         },
         RunError::BadChannelTable},
        {"tdf text with a token longer than any number",
         [&] { writeText(kBase + "X.tdf", "1 2 " + std::string(8 << 20, '7')); }, RunError::BadWordText},
        {"clock never starts", [&] { writeText(kBase + "X.tdf", std::string(40, '\0')); },
         RunError::ClockNeverStarts},
    };
    // The order matters: copy, damage, then load the good run into run1 and snapshot it, so the
    // refused readRun is tried against a run that is fully loaded.
    for (const Case& c : cases) {
        const std::string tdf = copyRun(kBase + "X");
        c.damage();
        core::Run& run = loaded();
        const Snapshot before(run);
        EXPECT_EQ(core::readRun(tdf, kBase + "X.gps", false, run), c.error) << c.what;
        EXPECT_TRUE(Snapshot(run) == before) << c.what;
    }
}

TEST_F(RunFiles, RunOfMoreLapsThanTheTableHoldsKeepsItsFirstEntries) {
    RunOptions options;
    // kMaxLapEntries + 5 entries of 3 samples each, five more than the lap table holds.
    options.entrySamples.assign(core::kMaxLapEntries + 5, 3);
    const std::string tdf = testsupport::writeRunFiles(options, kBase);
    core::Run& run = loaded();
    core::RunNotices notices;
    ASSERT_EQ(core::readRun(tdf, "", false, run, &notices), RunError::None);
    EXPECT_TRUE(notices.lapsCut);
    EXPECT_FALSE(notices.gpsUnreadable);
    EXPECT_EQ(run.lapCount, core::kMaxLapEntries);
    // The last kept bound is the end of entry kMaxLapEntries: 3 samples times kMaxLapEntries.
    EXPECT_EQ(run.lapBound[core::kMaxLapEntries], 3 * core::kMaxLapEntries);
    // The samples after the last listed entry stay decoded.
    EXPECT_GT(run.sampleCount, 3 * (core::kMaxLapEntries + 4));
}

// Each damaged .gps is first refused on its own through run2, then readRun on run1 must still
// succeed. It must raise gpsUnreadable and clear the planted 99 count and the 5 in slot 0, while
// the laps still load.
TEST_F(RunFiles, UnreadableGpsLeavesTheRunWithoutFixes) {
    RunOptions options;
    options.firmware = 150;
    options.gpsFixes = {0, 45.1, 9.2, 100, 90, 7};
    const std::string tdf = testsupport::writeRunFiles(options, kBase);
    const std::string gps = core::companionPath(tdf, "gps");
    auto gpsValues = [&](std::vector<double> values) {
        platform::writeDoubles(gps, values.data(), static_cast<int>(values.size()));
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"count above its size",
         [&] {
             // The count says 13 doubles but the file holds only 7.
             gpsValues({13, 0, 45, 9, 1, 1, 1});
         }},
        {"count not a number",
         [&] {
             gpsValues({std::nan(""), 0, 45, 9, 1, 1, 1});
         }},
        {"count infinite", [&] { gpsValues({INFINITY}); }},
        {"count of half a fix",
         [&] {
             // A count of 4 leaves three values after it, half of a six-value fix.
             gpsValues({4, 0, 45, 9});
         }},
        {"cut inside a value", [&] { writeText(gps, std::string(12, '\0')); }},
        {"empty", [&] { writeText(gps, ""); }},
        {"missing", [&] { platform::deleteFile(gps); }},
    };
    for (const Case& c : cases) {
        c.damage();
        EXPECT_NE(core::readGpsFile(gps, core::run2), RunError::None) << c.what;
        core::Run& run = core::run1;
        run.gpsCount = 99;
        run.gpsTrack[0] = 5;
        core::RunNotices notices;
        ASSERT_EQ(core::readRun(tdf, gps, false, run, &notices), RunError::None) << c.what;
        EXPECT_TRUE(notices.gpsUnreadable) << c.what;
        EXPECT_EQ(run.gpsCount, 0) << c.what;
        EXPECT_EQ(run.gpsTrack[0], 0) << c.what;
        EXPECT_EQ(run.lapCount, 4) << c.what;
    }
}

// Text parsing keeps the words before the first token that is not a plain number and drops
// everything after it. The slot after the last kept word reads 0 over the 99 fill.
TEST_F(RunFiles, TextWordsEndAtTheFirstStrayToken) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::uint16_t> words;
    };
    // 200000 spaces between numbers, so a number and the separators around it fall in different
    // read blocks.
    const std::string padding(200000, ' ');  // several read blocks
    const Case cases[] = {
        {"a word", "0 10240 7 x3 5", {0, 10240, 7, 0}},
        {"a NUL byte", std::string("0 10240 7 \0 5", 14), {0, 10240, 7, 0}},
        {"a number glued to text", "0 10240 7x 5", {0, 10240, 7, 0}},
        {"numbers across read blocks", "0" + padding + "10240" + padding + "7", {0, 10240, 7, 0}},
    };
    for (const Case& c : cases) {
        writeText("c:\\runs\\t.tdf", c.text);
        core::Run& run = core::run2;
        std::fill(run.rawWords.begin(), run.rawWords.begin() + 10, 99);
        ASSERT_EQ(core::readRawWords("c:\\runs\\t.tdf", run), RunError::None) << c.what;
        EXPECT_EQ(std::vector<std::uint16_t>(run.rawWords.begin(), run.rawWords.begin() + 4), c.words)
            << c.what;
    }
}

// Only as many numbers as the table has entries are read; the megabyte of 'z' after them must not
// turn into an error.
TEST_F(RunFiles, ChannelTableIsReadAsFarAsItsNumbers) {
    const RunOptions options;
    const auto table = testsupport::channelTableFor(options);
    std::string text;
    for (double v : table) text += platform::format("%g\t", v);
    text += std::string(1 << 20, 'z');  // whatever follows is never looked at
    writeText("c:\\runs\\t.lin", text);
    core::Run& run = core::run2;
    ASSERT_EQ(core::readChannelTable("c:\\runs\\t.lin", run), RunError::None);
    EXPECT_EQ(run.linTable, table);
}

// Two runs of different layouts are loaded one after the other. Decoding run 1 again must use run
// 1's own base rate, word count, channel slot and tyre pressure unit, and not those left by run 2.
TEST_F(RunFiles, EachRunKeepsItsOwnLayout) {
    RunOptions fast;
    fast.flags = 0x40;
    fast.tyrePressures = true;
    for (int ch = 5; ch <= 8; ++ch) fast.channels[ch] = {0x99};  // bar
    RunOptions slow;
    slow.channels[1] = {5};
    ASSERT_EQ(core::readRun(testsupport::writeRunFiles(slow, "c:\\runs\\SLOW"), "", false, core::run1),
              RunError::None);
    ASSERT_EQ(core::readRun(testsupport::writeRunFiles(fast, "c:\\runs\\FAST"), "", false, core::run2),
              RunError::None);
    const int words = core::run1.rawWordCount;
    // Decoding run 1 again after run 2 was loaded uses run 1's own slots, rates and unit.
    ASSERT_EQ(core::decodeRunWords(core::run1), RunError::None);
    EXPECT_EQ(core::run1.baseRate, 10);
    EXPECT_EQ(core::run1.rawWordCount, words);
    EXPECT_EQ(core::run1.sample(3, 3 + 1), 5);
    EXPECT_EQ(core::run1.tyrePressureDivisor, core::kPsiDivisor);
    EXPECT_EQ(core::run2.baseRate, 50);
    EXPECT_EQ(core::run2.tyrePressureDivisor, core::kBarDivisor);
}
