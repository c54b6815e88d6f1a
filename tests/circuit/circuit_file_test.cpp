// Circuit files: the layout written, what a read accepts and refuses, and the sector rule.
#include "circuit/circuit_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "circuit/circuit_map.h"
#include "circuit/map_loading.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "platform/files.h"
#include "support/drives.h"
#include "support/popups.h"

namespace {

using namespace circuit;

// Each test starts with the Circuit folder in place and the global mapState reset, so no map read
// or computed by one test can reach the next; kPath is the file most tests write and read.
class CircuitFile : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        mapState = CircuitMapState{};
    }
    std::string hostOf(const std::string& path) { return platform::hostPath(path); }
    // Reads the whole file in binary, so line ends such as "\r\n" stay as written and whole files
    // can be compared byte for byte.
    std::string bytesOf(const std::string& path) {
        std::ifstream in(hostOf(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeText(const std::string& path, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the next read.
        std::ofstream(hostOf(path), std::ios::binary) << text;
    }
    // A stored map of three points with a sector on its first segment.
    void loadSmallMap() {
        // Record 0 holds the point count 3, then the extents in the order x max, x min, y max, y
        // min (20, 0, 10, 0). Record 1 holds the length 300 with a mark of 1 in its third field.
        // Three point records follow, the last carrying 7 and 8 in its fourth and fifth fields.
        writeText(
            kPath,
            "3\t20\t0\t10\t0\r\n300\t0\t1\t0\t0\r\n0\t0\t0\t0\t0\r\n20\t0\t0\t0\t0\r\n20\t10\t0\t7\t8\r\n");
        ASSERT_EQ(readCircuitFile(kPath), 0);
    }

    testsupport::TempDrives drives;
    const std::string kPath = "c:\\MORVEX\\QUORVIST\\Circuit\\Track.map";
};

TEST_F(CircuitFile, NewFileFromAComputedMapOfThreePoints) {
    // A stored image with marks and odd fields first: none of it may reach the new file.
    loadSmallMap();
    // With mapCount 3 only two points are written, so the extents come from (0,0) and (12.5,30)
    // alone. The header reads 2, 12.5, 0, 30, 0, and the length record carries the 900 passed in
    // with zeros after it, not the mark of 1 loaded just before.
    mapState.mapCount = 3;
    mapState.mapX[0] = 0, mapState.mapY[0] = 0;
    mapState.mapX[1] = 12.5, mapState.mapY[1] = 30;
    mapState.mapX[2] = -99, mapState.mapY[2] = 99;  // the last computed point is never stored
    ASSERT_EQ(writeNewCircuitFile(kPath, 900), 0);
    EXPECT_EQ(bytesOf(kPath),
              "2\t12.5\t0\t30\t0\r\n900\t0\t0\t0\t0\r\n0\t0\t0\t0\t0\r\n12.5\t30\t0\t0\t0\r\n");
    // mapAxisRange takes min, max pairs for x and then y, the reverse of the header's max, min
    // order.
    EXPECT_EQ(mapState.mapAxisRange, (std::array<double, 4>{0, 12.5, 0, 30}));
}

TEST_F(CircuitFile, ImageRoundTripKeepsEveryField) {
    const int n = 500;
    // Record 0 carries the count, so writeCircuitImage writes records 0 to n+1 as they stand in
    // memory. That is 502 records of five fields each, and every field must come back within 1e-6.
    mapState.circuitMap[0] = {n, 812.345678, -400.25, 455.5, -167.0000001};
    mapState.circuitMap[1] = {4321.987654321, 1.5, 2, 7, -8};
    for (int r = 2; r < n + 2; ++r)
        mapState.circuitMap[r] = {r * 1.6180339887 - 400, -r / 3.0, double(r % 3), r * 1e-9, 123456.789};
    const CircuitMapState written = mapState;
    ASSERT_EQ(writeCircuitImage(kPath), 0);
    // Clearing the map before the read proves that every value compared afterwards came from the
    // file.
    mapState.circuitMap = {};
    ASSERT_EQ(readCircuitFile(kPath), 0);
    for (int r = 0; r < n + 2; ++r)
        for (int f = 0; f < kRecordFields; ++f)
            EXPECT_NEAR(mapState.circuitMap[r][f], written.circuitMap[r][f], 1e-6) << r << "," << f;
}

TEST_F(CircuitFile, APointWithinTheMarginAroundTheExtentsIsDrawnAndKept) {
    // The extents are x 0..10 and y 0..5, yet points at (-10,-10) and (20,15) are accepted. In the
    // refusal cases below, y = 15.01 with the same extents is refused, so the limit on y here lies
    // at 15.
    writeText(kPath, "2 10 0 5 0\n9 0 0 0 0\n-10 -10 0 0 0\n20 15 0 0 0\n");
    ASSERT_EQ(readCircuitFile(kPath), 0);
    EXPECT_EQ(mapState.circuitMap[3], (Record{20, 15, 0, 0, 0}));
}

TEST_F(CircuitFile, ReadsAnyNotationAndSpacing) {
    // Numbers are read as tokens split by spaces, tabs or either line end, not by lines. Here the
    // first record runs onto the second line and the length record shares a line with point 0.
    // Exponents, a leading plus sign and a missing final line end are all accepted.
    writeText(kPath, "  2.0e0 1.25E1\n0 +3e1  0\n900.000 0 0 0 0\t\t0 0 0 0 0\r\n  12.5 30 1 0 0");
    ASSERT_EQ(readCircuitFile(kPath), 0);
    EXPECT_EQ(storedPointCount(), 2);
    EXPECT_EQ(mapState.circuitMap[1][0], 900);
    EXPECT_EQ(mapState.circuitMap[3], (Record{12.5, 30, 1, 0, 0}));
}

TEST_F(CircuitFile, RefusesAnUnsoundFileAndKeepsTheMapInMemory) {
    struct Case {
        const char* what;
        std::string text;
        int code;
    };
    const std::string body = "0 0 0 0 0\n10 0 0 0 0\n";
    // A file that is absent, holds fewer than five numbers or holds a token that is not a number
    // gives kCircuitFileMissing. The count n must be whole, finite and between 2 and 34998.
    // Missing points give Truncated, non-finite values give BadNumber, and inverted or overflowing
    // extents or points beyond them give BadRange.
    const Case cases[] = {
        {"missing", "", kCircuitFileMissing},
        {"under five numbers", "2 1 0", kCircuitFileMissing},
        {"not a number", "2 1 0 x 0\n" + body, kCircuitFileMissing},
        {"n not whole", "2.5 10 0 0 0\n9 0 0 0 0\n" + body, kCircuitFileBadCount},
        {"n below 2", "1 0 0 0 0\n9 0 0 0 0\n0 0 0 0 0\n", kCircuitFileBadCount},
        {"n negative", "-4 0 0 0 0\n", kCircuitFileBadCount},
        {"n above 34998", "34999 0 0 0 0\n9 0 0 0 0\n" + body, kCircuitFileBadCount},
        {"n not finite", "nan 0 0 0 0\n", kCircuitFileBadCount},
        {"truncated", "2 10 0 0 0\n9 0 0 0 0\n0 0 0 0 0\n10 0", kCircuitFileTruncated},
        {"infinite point", "2 10 0 0 0\n9 0 0 0 0\n0 0 0 0 0\ninf 0 0 0 0\n", kCircuitFileBadNumber},
        {"nan length", "2 10 0 0 0\nnan 0 0 0 0\n" + body, kCircuitFileBadNumber},
        {"point far beyond the extents", "2 10 0 0 0\n9 0 0 0 0\n0 0 0 0 0\n1e107 0 0 0 0\n",
         kCircuitFileBadRange},
        {"point just past the margin", "2 10 0 5 0\n9 0 0 0 0\n0 0 0 0 0\n10 15.01 0 0 0\n",
         kCircuitFileBadRange},
        {"x min above x max", "2 0 10 0 0\n9 0 0 0 0\n" + body, kCircuitFileBadRange},
        {"y min above y max", "2 10 0 -1 1\n9 0 0 0 0\n" + body, kCircuitFileBadRange},
        {"extents out of reach", "2 1e300 -1e300 0 0\n9 0 0 0 0\n" + body, kCircuitFileBadRange},
    };
    // A known map is loaded first, so that any partial overwrite by a refused read would show up
    // in the comparison with before.
    loadSmallMap();
    const auto before = mapState.circuitMap;
    for (const Case& c : cases) {
        const std::string path = "c:\\MORVEX\\QUORVIST\\Circuit\\bad.map";
        // The file is deleted for every case, so the "missing" case, which skips the write below,
        // finds no file left over from the case before it.
        platform::deleteFile(path);
        if (std::string(c.what) != "missing") writeText(path, c.text);
        EXPECT_EQ(readCircuitFile(path), c.code) << c.what;
        // Every refusal must leave the map in memory exactly as it was, so a read may not store
        // anything until the whole file has passed its checks.
        EXPECT_TRUE(mapState.circuitMap == before) << c.what;
    }
}

TEST_F(CircuitFile, FailedWritesLeaveTheOldFileAndSayNotWritten) {
    loadSmallMap();
    const std::string old = bytesOf(kPath);
    mapState.circuitMap[0][0] = 0;  // no usable point count in memory
    // Each failed write returns a negative value and must not touch the existing file, whose bytes
    // are compared afterwards.
    EXPECT_LT(writeCircuitImage(kPath), 0);
    mapState.mapCount = 2;  // one point to save
    // Because the last computed point is never stored, a mapCount of 2 leaves one point, below the
    // minimum of two, so the write is refused.
    EXPECT_LT(writeNewCircuitFile(kPath, 10), 0);
    EXPECT_EQ(bytesOf(kPath), old);
    mapState.mapCount = 3;
    // The count is valid again, so this write fails only because the folder does not exist.
    EXPECT_LT(writeNewCircuitFile("c:\\MORVEX\\QUORVIST\\NoSuchFolder\\x.map", 10), 0);
}

TEST_F(CircuitFile, SegmentTakesTheMarkOfItsFirstPoint) {
    // pointMark(i) reads the third field of record i+1, one record ahead of point i's coordinates
    // at record i+2. So pointMark(0) is the mark held in the length record.
    loadSmallMap();  // record 1 carries mark 1, record 2 mark 0
    EXPECT_EQ(pointMark(0), 1);
    EXPECT_EQ(segmentSector(1), 1);  // point 0 to point 1
    EXPECT_EQ(segmentSector(2), 0);  // point 1 to point 2
}

TEST(SquareRange, WidensTheNarrowerSide) {
    // Input follows the header order (x max, x min, ymax, y min) and output gives min, max pairs.
    // Here x spans 0..100 and y spans 0..40, so y is widened to 100 about its centre 20, giving
    // -30..70. In the second call x spans 0..10 about 5 and becomes -15..25.
    EXPECT_EQ(squareRange({100, 0, 40, 0}), (std::array<double, 4>{0, 100, -30, 70}));
    EXPECT_EQ(squareRange({10, 0, 50, 10}), (std::array<double, 4>{-15, 25, 10, 50}));
    EXPECT_EQ(squareRange({5, -5, 5, -5}), (std::array<double, 4>{-5, 5, -5, 5}));
}

}  // namespace

namespace {

using namespace circuit;

// loadCircuitMap reads core::selection.circuitMapName from the Circuit folder. On success it sets
// circuitLoaded, takes circuitLength from record 1, clears sectorCount and fills mapX. On failure
// it leaves sectorCount as it was.
TEST_F(CircuitFile, TheRunsOwnMapIsReadWhenTheRunLoads) {
    testsupport::PopupScript popups;
    popups.install();
    // Settings are global, so uiFlags is set back to 0 at the end of the test.
    core::settings.uiFlags = 1;  // English
    core::selection.circuitMapName = "Track.map";
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        int loaded;
    };
    // A missing file fails without a message, while a present but unsound file shows "Track.map:
    // File not loaded". That is why exactly two popups are counted at the end.
    const Case cases[] = {
        {"sound", "2\t10\t0\t5\t0\r\n812\t0\t1\t0\t0\r\n0\t0\t0\t0\t0\r\n10\t5\t0\t0\t0\r\n", 1},
        {"missing", nullptr, 0},  // most circuits have no map: nothing to say
        {"truncated", "2\t10\t0\t5\t0\r\n812\t0\t1\t0\t0\r\n0\t0\t0", 0},
        {"a point beyond the map",
         "2\t10\t0\t5\t0\r\n812\t0\t1\t0\t0\r\n0\t0\t0\t0\t0\r\n1e107\t5\t0\t0\t0\r\n", 0},
    };
    for (const Case& c : cases) {
        if (c.text && !c.loaded) popups.expectMessage("Track.map: File not loaded");
        mapState = CircuitMapState{};
        // circuitLoaded and sectorCount are set beforehand so that each case shows whether the
        // load changed them.
        mapState.circuitLoaded = 1;
        mapState.sectorCount = 3;
        platform::deleteFile(kPath);
        if (c.text) writeText(kPath, c.text);
        loadCircuitMap();
        EXPECT_EQ(mapState.circuitLoaded, c.loaded) << c.what;
        EXPECT_EQ(mapState.circuitLength, c.loaded ? 812 : 0) << c.what;
        EXPECT_EQ(mapState.sectorCount, c.loaded ? 0 : 3) << c.what;
        // mapX[1] is the x of the second stored point, the record "10 5".
        EXPECT_EQ(mapState.mapX[1], c.loaded ? 10 : 0) << c.what;
        popups.verifyAllUsed();
    }
    EXPECT_EQ(popups.shown().size(), 2u);
    core::settings.uiFlags = 0;
    popups.uninstall();
}

}  // namespace
