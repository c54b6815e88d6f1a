/*
 * Checks how the run store turns the logger state into an offload folder and one path per run file
 * kind. The folder runs data, year, circuit, date, then driver, and the file name is the short
 * date, a short driver name and a three-digit run number. makeRunFilePaths is called with modes 0,
 * 1 and 2, where mode 2 numbers from the logger's counters and mode 0 takes the first free number
 * in a TEST subfolder. It returns false and leaves paths empty when no path can be made. SetUp
 * resets the global logger and fills in a fixed driver, circuit, date text, PC time, ten total
 * runs and firmware 210.
 */
#include "core/run_store.h"

#include <gtest/gtest.h>

#include "core/device_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/drives.h"

using core::logger;
using core::runStore;

namespace {

class RunStore : public ::testing::Test {
  protected:
    void SetUp() override {
        logger = {};
        logger.loggerDriver = "DRIVER1";
        logger.loggerCircuit = "MUGELLO";
        logger.loggerDateText = "07-OCT";
        logger.loggerDateShort = "07OCT";
        logger.pcDateTime = {9, 5, 0, 10, 7, 2026};
        logger.totalRuns = 10;
        logger.deviceFirmware = 210;
    }
    static std::string driverFolder() { return "c:\\MORVEX\\QUORVIST\\data\\2026\\MUGELLO\\07-OCT\\DRIVER1"; }
    static void touch(const std::string& path) { platform::writeByteImage(path, "x", 1); }
    testsupport::TempDrives drives;
};

}  // namespace

TEST_F(RunStore, RunNumberFromTheLoggerCounters) {
    struct Case {
        int total, toOffload;
        const char* tdf;
    };
    // The number is total minus runs to offload plus one: 10 - 3 + 1 = 8. With none to offload the
    // number is 10, and with one it is also 10.
    for (const Case& c : {Case{10, 3, "07OCTDRIV008.tdf"}, Case{10, 0, "07OCTDRIV010.tdf"},
                          Case{10, 1, "07OCTDRIV010.tdf"}}) {
        logger.totalRuns = c.total;
        logger.runsToOffload = c.toOffload;
        ASSERT_TRUE(core::makeRunFilePaths(2));
        EXPECT_EQ(runStore.runFilePaths[core::kRunTdf], driverFolder() + "\\" + c.tdf);
    }
    EXPECT_EQ(runStore.offloadDirPath, driverFolder());
    EXPECT_EQ(runStore.runFilePaths[core::kRunDat], driverFolder() + "\\07OCTDRIV010.dat");
    EXPECT_EQ(runStore.runFilePaths[core::kRunLin], driverFolder() + "\\07OCTDRIV010.lin");
    EXPECT_EQ(runStore.runFilePaths[core::kRunRsi], driverFolder() + "\\07OCTDRIV010.rsi");
    EXPECT_TRUE(platform::folderExists(driverFolder()));

    // With no runs on the logger there is no run number, so the call fails and the paths are
    // emptied.
    logger.totalRuns = 0;
    EXPECT_FALSE(core::makeRunFilePaths(2));
    EXPECT_EQ(runStore.runFilePaths[core::kRunTdf], "");
}

TEST_F(RunStore, TestRunsTakeTheFirstFreeNumber) {
    const std::string test = driverFolder() + "\\TEST";
    ASSERT_TRUE(core::makeRunFilePaths(0));
    EXPECT_EQ(runStore.offloadDirPath, test);
    EXPECT_EQ(runStore.runFilePaths[core::kRunDat], test + "\\07OCTDRIV001.dat");
    touch(test + "\\07OCTDRIV001.dat");
    touch(test + "\\07OCTDRIV002.dat");
    ASSERT_TRUE(core::makeRunFilePaths(0));
    EXPECT_EQ(runStore.runFilePaths[core::kRunDat], test + "\\07OCTDRIV003.dat");
    platform::deleteFile(test + "\\07OCTDRIV002.dat");
    // Only an existing .dat marks a number as taken, so number 2, freed of its .dat, is picked
    // again despite its .tdf.
    touch(test + "\\07OCTDRIV002.tdf");  // only the .dat counts
    ASSERT_TRUE(core::makeRunFilePaths(0));
    EXPECT_EQ(runStore.runFilePaths[core::kRunDat], test + "\\07OCTDRIV002.dat");

    // With every number from 1 to kMaxTestRuns taken, the call fails and every path is empty.
    for (int n = 2; n <= core::kMaxTestRuns; ++n) touch(test + platform::format("\\07OCTDRIV%03i.dat", n));
    EXPECT_FALSE(core::makeRunFilePaths(0));
    for (const std::string& path : runStore.runFilePaths) EXPECT_EQ(path, "");
}

TEST_F(RunStore, GpsPathOnlyForLoggersWithGps) {
    // Firmware 115, 199 and 400 get a GPS path; 210, 349 and 401 do not, and the last case leaves
    // it empty.
    for (auto [firmware, gps] : {std::pair{210, false}, std::pair{115, true}, std::pair{400, true},
                                 std::pair{199, true}, std::pair{349, false}, std::pair{401, false}}) {
        logger.deviceFirmware = firmware;
        ASSERT_TRUE(core::makeRunFilePaths(1));
        EXPECT_EQ(runStore.runFilePaths[core::kRunGps].empty(), !gps) << firmware;
    }
    EXPECT_EQ(runStore.runFilePaths[core::kRunGps], "");
}

TEST_F(RunStore, ShortDriverAndOtherDrive) {
    // A second drive is added, yet the path still lands on c:, and a two-letter driver is used as
    // it stands in both the folder and the file name.
    drives.addDrive('d');
    logger.loggerDriver = "AB";
    ASSERT_TRUE(core::makeRunFilePaths(1));
    EXPECT_EQ(runStore.runDriverShort, "AB");
    EXPECT_EQ(runStore.runFilePaths[core::kRunTdf],
              "c:\\MORVEX\\QUORVIST\\data\\2026\\MUGELLO\\07-OCT\\AB\\07OCTAB010.tdf");
}

TEST_F(RunStore, LoggerNamesNeverLeaveTheirFolder) {
    struct Case {
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"..", "UNKNOWN"},        {".", "UNKNOWN"},         {"", "UNKNOWN"},
        {"  ", "UNKNOWN"},        {"..\\..\\x", ".._.._x"}, {"a/b:c*d?", "a_b_c_d_"},
        {"<x>|\"y\"", "_x___y_"}, {" Rossi. ", "Rossi"},    {"tab\there", "tab_here"},
    };
    // Separators and reserved characters become '_', surrounding spaces and dots are trimmed, and
    // a name left empty or made only of dots becomes UNKNOWN.
    for (const Case& c : cases) EXPECT_EQ(core::safeFolderName(c.name), c.folder) << c.name;

    logger.loggerDriver = "..";
    logger.loggerCircuit = "..\\..\\..";
    ASSERT_TRUE(core::makeRunFilePaths(1));
    EXPECT_EQ(runStore.offloadDirPath, "c:\\MORVEX\\QUORVIST\\data\\2026\\.._.._\\07-OCT\\UNKNOWN");
    // The short driver name is the first four letters of the made-safe folder name.
    EXPECT_EQ(runStore.runDriverShort, "UNKN");
}

TEST_F(RunStore, FolderThatCannotBeMadeGivesNoPath) {
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\data");
    // A plain file named like the year folder stops the folders being made, so the call fails with
    // the folder and paths empty.
    touch("c:\\MORVEX\\QUORVIST\\data\\2026");  // a file where the year folder belongs
    EXPECT_FALSE(core::makeRunFilePaths(1));
    EXPECT_EQ(runStore.offloadDirPath, "");
    EXPECT_EQ(runStore.runFilePaths[core::kRunTdf], "");
}
