// Offloading runs through the simulator: the wire exchange and its failures, and what lands in the run
// store (whole runs or nothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/run.h"
#include "core/run_files.h"
#include "core/run_reader.h"
#include "core/run_store.h"
#include "devices/logger_fixture.h"
#include "devices/offload_decode.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

using namespace ui;
using testsupport::Bytes;
using testsupport::LoggerParams;
using testsupport::SimRun;

// Full-rate records without optional channels; a lap mark every `lapRecords` records (0: none).
Bytes records(int count, int lapRecords) {
    Bytes b;
    for (int i = 0; i < count; ++i) {
        const bool mark = lapRecords > 0 && (i + 1) % lapRecords == 0;
        b.insert(b.end(), {static_cast<std::uint8_t>(40 + i % 50), 90, 0x80, 0x7F, 0x40, 0x41,
                           static_cast<std::uint8_t>(mark ? 5 : 0)});
    }
    return b;
}

SimRun run(int pages, int lapRecords = 300) {
    SimRun r;
    r.data = records(pages * 528 / 7, lapRecords);
    return r;
}

class LoggerOffload : public testsupport::LoggerTest {
  protected:
    int connected(int firmware = 100, int runsToOffload = 2, int totalRuns = 5) {
        LoggerParams p = today();
        p.firmware = firmware;
        p.runsToOffload = runsToOffload;
        p.totalRuns = totalRuns;
        startLogger(p);
        const int panel = connect();
        sim->clearLog();
        return panel;
    }
    // Presses OFFLOAD and lets the next tick serve it.
    void offload() {
        user.click(logger(), PANEL_6_OFFLOADUBOX);
        tick();
    }
    // Every run file under the run store, relative names, sorted.
    std::vector<std::string> storedFiles() const {
        std::vector<std::string> out;
        walk(core::runStoreRoot(), out);
        std::sort(out.begin(), out.end());
        return out;
    }
    static void walk(const std::string& folder, std::vector<std::string>& out) {
        for (const std::string& f : platform::listFiles(folder, "*"))
            out.push_back(platform::joinPath(folder, f));
        for (const std::string& d : platform::listSubfolders(folder))
            walk(platform::joinPath(folder, d), out);
    }
    // The bytes the program sent after the offload command.
    Bytes sentAfterCommand() const {
        sim->settle();
        const Bytes all = sim->fromPc();
        const Bytes command = {0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x7A};
        auto it = std::search(all.begin(), all.end(), command.begin(), command.end());
        return it == all.end() ? Bytes{} : Bytes(it + 6, all.end());
    }
    static Bytes repeat(const Bytes& b, int n) {
        Bytes out;
        for (int i = 0; i < n; ++i) out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

TEST_F(LoggerOffload, ACleanRunLandsInTheRunStoreWhole) {
    const int p = connected();
    sim->addRun(run(3, 100));
    popups.expectMessage("DATA SAVED");
    offload();
    const Bytes sent = sentAfterCommand();
    const Bytes expected = [] {
        Bytes b = {0xFA, 0xFC, 0xFB};
        for (int i = 0; i < 3; ++i) b.insert(b.end(), {0xFF, 0xFE, 0xFF});
        b.insert(b.end(), {0xFE, 0xFD, 0xFA, 0xFB, 0xFD});
        return b;
    }();
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(sim->lastEndBytes(), (Bytes{0xFD, 0xFA, 0xFB, 0xFD}));
    EXPECT_EQ(sim->runsLeft(), 0);
    EXPECT_EQ(number(p, PANEL_6_ROFF), 1);

    const std::string base = core::runStore.offloadDirPath + "\\" + core::logger.loggerDateShort + "JOHN004";
    for (const char* ext : {".dat", ".lin", ".rsi", ".tdf"})
        EXPECT_TRUE(platform::fileExists(base + ext)) << ext;
    EXPECT_FALSE(platform::fileExists(base + ".gps"));
    EXPECT_EQ(platform::fileSize(base + ".rsi"), 2000);
    EXPECT_EQ(platform::fileSize(base + ".dat"), 108);
    // Six words a record; the walk reads the last page's filler as one more record.
    EXPECT_EQ(platform::fileSize(base + ".tdf"), 2 * 6 * (3 * 528 / 7 + 1));
    EXPECT_EQ(devices::loggerLink.loggerRequest[devices::kOffloadRequest], 0);
    EXPECT_EQ(attr(p, PANEL_6_OFFLOADUBOX, platform::CtrlAttr::Dimmed), 0);
    EXPECT_FALSE(visible(p, PANEL_6_BAR));
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
}

TEST_F(LoggerOffload, TheSummaryHoldsTheRunsFieldsAndTheWholeComment) {
    const int p = connected();
    const std::string comment(200, 'c');
    platform::setCtrlVal(p, PANEL_6_UCOMMENT, comment);
    sim->addRun(run(1));  // no lap mark: the TEST folder
    popups.expectMessage("DATA SAVED");
    offload();
    std::array<char, 2001> rsi{};
    rsi[2000] = 'x';
    ASSERT_EQ(platform::readByteImage(core::runStore.runFilePaths[core::kRunRsi], rsi.data(), 2000), 2000);
    EXPECT_NE(core::runStore.offloadDirPath.find("\\TEST"), std::string::npos);
    const struct {
        int offset;
        const char* text;
    } fields[] = {{0, "0"},      {200, "8"},   {400, "20"},  {600, "000"},
                  {800, "JOHN"}, {1600, "-1"}, {1606, "100"}};
    for (const auto& f : fields) EXPECT_STREQ(rsi.data() + f.offset, f.text) << f.offset;
    EXPECT_EQ(std::string(rsi.data() + 1800, 200), comment);
    EXPECT_EQ(rsi[1799], 0);  // cleared, not left from an earlier image
}

TEST_F(LoggerOffload, ARunNumberOutsideTheGpsMaskHasNoFixes) {
    connected(150);
    SimRun r = run(2, 30);
    r.runIndex = 30;
    r.gpsMask = 0xFFFFFF;
    sim->addRun(r);
    popups.expectMessage("DATA SAVED");
    offload();
    EXPECT_TRUE(platform::fileExists(core::runStore.runFilePaths[core::kRunTdf]));
    EXPECT_FALSE(platform::fileExists(core::runStore.runFilePaths[core::kRunGps]));
}

TEST_F(LoggerOffload, NothingToOffloadSendsNothing) {
    connected(100, 0, 0);
    popups.expectMessage("NO DATA TO OFFLOAD");
    offload();
    EXPECT_EQ(sim->frameCount(0x7A), 0);
    EXPECT_TRUE(storedFiles().empty());
}

TEST_F(LoggerOffload, HeaderFailuresAreAskedAgainThenGivenUp) {
    connected();
    sim->addRun(run(1));
    sim->badHeaderSums(4);
    popups.expectMessage("DATA SAVED");
    offload();
    const Bytes sent = sentAfterCommand();
    ASSERT_GE(sent.size(), 15u);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 15), (Bytes{0xFE, 0xFD, 0xFC, 0xFE, 0xFD, 0xFC, 0xFE, 0xFD,
                                                             0xFC, 0xFE, 0xFD, 0xFC, 0xFA, 0xFC, 0xFB}));

    sim->clearLog();
    sim->addRun(run(1));
    sim->badHeaderSums(5);
    const auto before = storedFiles();
    popups.expectMessage("CHECKSUM ERROR ABORTED OFFLOAD");
    offload();
    Bytes refused = repeat({0xFE, 0xFD, 0xFC}, 5);
    refused.insert(refused.end(), {0xFD, 0xFA, 0xFE});
    EXPECT_EQ(sentAfterCommand(), refused);
    EXPECT_EQ(storedFiles(), before);
}

TEST_F(LoggerOffload, APageIsAskedForAgainTenTimesThenAbandoned) {
    connected();
    sim->addRun(run(2));
    sim->badPageSums(2, 10);
    popups.expectMessage("DATA SAVED");
    offload();
    Bytes expected = {0xFA, 0xFC, 0xFB, 0xFF, 0xFE, 0xFF};
    const Bytes resends = repeat({0xFE, 0xFE, 0xFE}, 10);
    expected.insert(expected.end(), resends.begin(), resends.end());
    expected.insert(expected.end(), {0xFF, 0xFE, 0xFF, 0xFE});
    const Bytes sent = sentAfterCommand();
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(devices::loggerLink.offloadFailCount, 0);

    // Eleven bad copies: the transfer is abandoned and counted; nothing is stored.
    const auto before = storedFiles();
    sim->clearLog();
    sim->addRun(run(2));
    sim->badPageSums(1, 11);
    popups.expectMessage("CHECKSUM ERROR ABORTED OFFLOAD");
    offload();
    const Bytes abandoned = sentAfterCommand();
    EXPECT_EQ(Bytes(abandoned.end() - 3, abandoned.end()), (Bytes{0xFE, 0xFF, 0xFE}));
    EXPECT_EQ(devices::loggerLink.offloadFailCount, 1);
    EXPECT_EQ(storedFiles(), before);
    EXPECT_EQ(sim->runsLeft(), 1);  // the logger keeps the run
}

TEST_F(LoggerOffload, TheFifthAbandonmentGivesTheRunUp) {
    connected();
    sim->addRun(run(1));
    devices::loggerLink.offloadFailCount = 4;
    sim->badPageSums(1, 11);
    popups.expectMessage("IMPOSSIBLE TO OFFLOAD, RUN WILL BE DELETED");
    offload();
    const Bytes sent = sentAfterCommand();
    EXPECT_EQ(Bytes(sent.end() - 3 - 6, sent.end() - 6), (Bytes{0xFF, 0xFF, 0xFE}));  // then the refresh
    EXPECT_EQ(devices::loggerLink.offloadFailCount, 0);
    EXPECT_EQ(sim->runsLeft(), 0);
    EXPECT_TRUE(storedFiles().empty());
}

TEST_F(LoggerOffload, LengthsTheRingCannotHoldAreRefused) {
    const struct { int start, end; } cases[] = {{300, 300}, {8193, 1}, {8192, 0}};
    connected();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        SimRun r = run(1);
        r.startPage = c.start;
        r.endPage = c.end;
        sim->addRun(r);
        popups.expectMessage("N BYTES ERROR");
        offload();
        EXPECT_TRUE(storedFiles().empty());
        EXPECT_EQ(devices::loggerLink.loggerRequest[devices::kOffloadRequest], 0);
        sim->clearRuns();  // the logger would offer it again
    }
}

TEST_F(LoggerOffload, ACutCableLeavesTheRunStoreAsItWas) {
    connected();
    popups.expectMessage("DATA SAVED");
    sim->addRun(run(1));
    offload();
    const auto before = storedFiles();
    for (long m : {5L, 600L, 1200L}) {
        SCOPED_TRACE(m);
        sim->cutLine(false);
        sim->cutAfterOffloadBytes(m);
        sim->addRun(run(3));
        popups.expectMessage("DATA LINK ERROR ABORTED OFFLOAD");
        offload();
        EXPECT_EQ(storedFiles(), before);
    }
}

TEST_F(LoggerOffload, BytesPastTheRunAreAChecksumError) {
    connected();
    sim->addRun(run(1));
    sim->trailingBytes({0x12, 0x13});
    popups.expectMessage("CHECKSUM ERROR ABORTED OFFLOAD");
    offload();
    EXPECT_TRUE(storedFiles().empty());
}

TEST_F(LoggerOffload, AStoredRunIsNeverReplaced) {
    connected(100, 2, 5);
    sim->addRun(run(1, 30));
    sim->keepCountAfterOffload(true);  // the logger offers the same number again
    popups.expectMessage("RUN TO OFFLOAD NUMBER MISMATCH").expectMessage("JOHN004");
    offload();
    // The logger's counters give number 4 again: the run takes the first free number.
    sim->addRun(run(2, 30));
    popups.expectMessage("RUN TO OFFLOAD NUMBER MISMATCH").expectMessage("JOHN001");
    offload();
    EXPECT_EQ(storedFiles().size(), 8u);
    EXPECT_EQ(platform::fileSize(core::runStore.offloadDirPath + "\\" + core::logger.loggerDateShort +
                                 "JOHN004.tdf"),
              2 * 6 * (528 / 7 + 1));
}

TEST_F(LoggerOffload, AFolderThatCannotBeWrittenOffersAnother) {
    connected();
    sim->addRun(run(1));
    drives.addDrive('d');
    platform::makeFolder("d:\\saved");
    // The day folder exists as a file: the run's folders cannot be made.
    const platform::DateTime now = platform::currentDateTime();
    const std::string circuitFolder = core::runStoreRoot() + platform::format("\\%i\\MONZA", now.year);
    platform::makeFolders(circuitFolder);
    const char x = 'x';
    platform::writeByteImage(circuitFolder + "\\" + core::logger.loggerDateText, &x, 1);
    popups.expectMessage("CANNOT WRITE").expectDir("d:\\saved").expectMessage("DATA SAVED");
    offload();
    for (const char* ext : {".dat", ".lin", ".rsi", ".tdf"})
        EXPECT_TRUE(platform::fileExists("d:\\saved\\" + core::logger.loggerDateShort + "JOHN004" + ext))
            << ext;
    EXPECT_EQ(sim->runsLeft(), 0);
    // The summary saved there names its driver as one in the run store would.
    std::array<char, 2000> rsi{};
    ASSERT_EQ(platform::readByteImage("d:\\saved\\" + core::logger.loggerDateShort + "JOHN004.rsi",
                                      rsi.data(), 2000),
              2000);
    EXPECT_STREQ(rsi.data() + 800, "JOHN");
}

// A driver name with a character beyond ASCII: the run's name keeps whole characters, and the summary
// holds the single byte the logger names it by.
TEST_F(LoggerOffload, ADriverNameIsCutByCharacters) {
    LoggerParams p = today();
    p.firmware = 100;
    p.driver = "JOS\xC9MARIA";  // JOSÉMARIA as the logger sends it, one byte a character
    startLogger(p);
    connect();
    sim->addRun(run(1, 30));
    popups.expectMessage("DATA SAVED");
    offload();
    const std::string base = core::logger.loggerDateShort + "JOS\u00C9004";
    EXPECT_TRUE(platform::fileExists(core::runStore.offloadDirPath + "\\" + base + ".tdf")) << base;
    EXPECT_NE(core::runStore.offloadDirPath.find("\\JOS\u00C9MARIA"), std::string::npos);
    std::array<char, 2000> rsi{};
    ASSERT_EQ(platform::readByteImage(core::runStore.runFilePaths[core::kRunRsi], rsi.data(), 2000), 2000);
    EXPECT_STREQ(rsi.data() + 800, "JOS\xC9");
}

// Each run has five abandonments of its own before it is given up: a count carried past a run offloaded
// whole would delete the next one early.
TEST_F(LoggerOffload, TheGiveUpCountStartsAgainAfterAWholeRun) {
    connected(100, 3, 5);
    auto abandon = [&](int times) {
        for (int i = 0; i < times; ++i) {
            sim->badPageSums(1, 11);
            popups.expectMessage("CHECKSUM ERROR ABORTED OFFLOAD");
            offload();
        }
    };
    sim->addRun(run(1));
    abandon(2);
    EXPECT_EQ(devices::loggerLink.offloadFailCount, 2);
    popups.expectMessage("DATA SAVED");
    offload();
    EXPECT_EQ(devices::loggerLink.offloadFailCount, 0);

    sim->addRun(run(1));
    abandon(3);
    EXPECT_EQ(devices::loggerLink.offloadFailCount, 3);
    EXPECT_EQ(sim->runsLeft(), 1);
    const Bytes sent = sentAfterCommand();
    EXPECT_EQ(Bytes(sent.end() - 3, sent.end()), (Bytes{0xFE, 0xFF, 0xFE}));  // kept, not dropped
}

// What the logger hears after the end mark: a burst of FE, one byte or, for firmware 211 to 214, a
// thousand; then FD FA FB FD for a run with lap marks and FC FD FA FB for one without.
TEST_F(LoggerOffload, TheEndAnswerDependsOnFirmwareAndLaps) {
    const struct {
        int firmware;
        int lapRecords;
        int burst;
        Bytes answer;
    } cases[] = {
        {100, 30, 1, {0xFD, 0xFA, 0xFB, 0xFD}},    {100, 0, 1, {0xFC, 0xFD, 0xFA, 0xFB}},
        {210, 30, 1, {0xFD, 0xFA, 0xFB, 0xFD}},    {211, 0, 1000, {0xFC, 0xFD, 0xFA, 0xFB}},
        {212, 30, 1000, {0xFD, 0xFA, 0xFB, 0xFD}}, {214, 30, 1000, {0xFD, 0xFA, 0xFB, 0xFD}},
        {215, 30, 1, {0xFD, 0xFA, 0xFB, 0xFD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        SCOPED_TRACE(c.lapRecords);
        sim.reset();
        connected(c.firmware);
        sim->addRun(run(1, c.lapRecords));
        popups.expectMessage("DATA SAVED");
        offload();
        sim->settle();
        EXPECT_EQ(sim->lastEndBurst(), c.burst);
        EXPECT_EQ(sim->lastEndBytes(), c.answer);
        EXPECT_EQ(sim->runsLeft(), 0);
        user.click(logger(), PANEL_6_EXUBC);
    }
}

// The fixed pauses of an offload, in the test clock: the live request's 0.06 s and each frame's 0.15 s
// around them.
TEST_F(LoggerOffload, TheFixedPausesAreKept) {
    connected();
    const struct {
        const char* what;
        int badCopies;  // of page 1
        const char* message;
        double pauses;
    } cases[] = {
        // 0.5 s before the counters are read again.
        {"clean", 0, "DATA SAVED", 0.06 + 0.15 + 0.5 + 0.15},
        // 0.2 s before each of three resends.
        {"resent", 3, "DATA SAVED", 0.06 + 0.15 + 3 * 0.2 + 0.5 + 0.15},
        // Ten resends, then abandoned: no refresh.
        {"abandoned", 11, "CHECKSUM ERROR ABORTED OFFLOAD", 0.06 + 0.15 + 10 * 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim->addRun(run(1));
        if (c.badCopies > 0) sim->badPageSums(1, c.badCopies);
        popups.expectMessage(c.message);
        const double before = platform::testing::virtualSeconds();
        offload();
        EXPECT_NEAR(platform::testing::virtualSeconds() - before, c.pauses, 1e-9);
        sim->settle();  // an abandoned run's last bytes are still on the line
        sim->clearRuns();
    }
    // Given up: 0.3 s on either side of the refresh.
    devices::loggerLink.offloadFailCount = 4;
    sim->addRun(run(1));
    sim->badPageSums(1, 11);
    popups.expectMessage("IMPOSSIBLE TO OFFLOAD, RUN WILL BE DELETED");
    const double before = platform::testing::virtualSeconds();
    offload();
    EXPECT_NEAR(platform::testing::virtualSeconds() - before, 0.06 + 0.15 + 10 * 0.2 + 0.3 + 0.15 + 0.3,
                1e-9);
}

// A GPS run offloaded and read back as the program opens runs: its fixes with their laps and positions.
TEST_F(LoggerOffload, AGpsRunReadsBackWithItsFixes) {
    connected(150);
    SimRun r;
    r.runIndex = 2;
    r.gpsMask = 0x000002;  // run 2 has GPS
    auto record = [](int status) {
        return Bytes{0x20, 30,   0x80, 0x7F, 0x40, 0x41, static_cast<std::uint8_t>(status),
                     45,   0x8C, 0x27, 0x10, 0x09, 0x1E, 0x13,
                     0x88, 0,    1,    0,    2,    0,    3};
    };
    for (int i = 0; i < 40; ++i) {
        const Bytes rec = record(i == 29 ? 5 : 0);  // one lap mark
        r.data.insert(r.data.end(), rec.begin(), rec.end());
    }
    sim->addRun(r);
    popups.expectMessage("DATA SAVED");
    offload();
    const std::string gps = core::runStore.runFilePaths[core::kRunGps];
    ASSERT_TRUE(platform::fileExists(gps));
    core::allocateRuns();
    core::Run& run = core::run1;
    ASSERT_EQ(core::readGpsFile(gps, run), core::RunError::None);
    // The first five fixes fall to the jump filter; the rest of the 40 records and the page's filler,
    // which holds no position, are kept or not by the same rule.
    ASSERT_GE(run.gpsCount, 1 + 6 * 35);
    EXPECT_EQ((run.gpsCount - 1) % 6, 0);
    EXPECT_EQ(run.gpsTrack[0], 0);  // lap of the first fix
    EXPECT_NEAR(run.gpsTrack[1], 45 + (1 - 12) / 60.0, 1e-9);
    EXPECT_NEAR(run.gpsTrack[2], 9 + (0.5 + 30) / 60.0, 1e-9);
    EXPECT_EQ(run.gpsTrack[3], 1);
    EXPECT_EQ(run.gpsTrack[5], 3);
    EXPECT_EQ(run.gpsTrack[6 * 24], 0) << "fix of record 29, before its mark is counted";
    EXPECT_EQ(run.gpsTrack[6 * 25], 1);
}

TEST_F(LoggerOffload, TheStoredRunReadsBackWithItsChannelsAndLaps) {
    connected();
    sim->addRun(run(3, 100));  // 226 records, lap marks after 100 and 200
    popups.expectMessage("DATA SAVED");
    offload();
    core::allocateRuns();
    core::Run& r = core::run1;
    const std::string tdf = core::runStore.runFilePaths[core::kRunTdf];
    ASSERT_EQ(core::readRun(tdf, "", false, r), core::RunError::None);
    EXPECT_EQ(r.chanName[1], "Rpm  ");
    EXPECT_EQ(r.chanName[2], "Speed");
    EXPECT_NE(std::find(r.chanName.begin(), r.chanName.end(), "Ax   "), r.chanName.end());
    EXPECT_GE(r.sampleCount, 226);
    EXPECT_EQ(r.lapCount, 3);  // the out lap, one timed lap of 100 records, the in lap
    EXPECT_EQ(r.bestLap, 2);
    EXPECT_EQ(r.bestLapTime, 9900);
    EXPECT_EQ(r.sample(0, 1), 4000);
    EXPECT_EQ(r.sample(0, 2), 90);
}

}  // namespace
