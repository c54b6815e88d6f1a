/*
 * Tests for the circuit database panel, the lookup of circuits by position and the satellite map
 * view, all driven through the `GpsDatabase` fixture. Each test writes a database file of
 * `core::kGpsRecords` fixed-size records, opens the GPS tool on a scripted live position and then
 * clicks panels while checking popups, table cells, the file's text and the map URLs sent to a
 * local `MapServer`. The fixture clears the shared panel states and points the map service at that
 * server before each test, and puts the default service back afterwards. The file stores one line
 * per image character, so several tests count and compare its lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "circuit/gps_database.h"
#include "circuit/gps_database_panel.h"
#include "circuit/gps_fixture.h"
#include "circuit/gps_satellite_view.h"
#include "core/app_state.h"
#include "core/gps_database.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/map_server.h"
#include "support/screenshot.h"

namespace testsupport {
namespace {

using namespace ui;
using core::GpsCircuitRecord;
using platform::CtrlAttr;

// A record that holds only a name and an S1 position; every other number and heading stays at its
// default.
GpsCircuitRecord circuitAt(std::string name, double lat, double lon) {
    GpsCircuitRecord r;
    r.name = std::move(name);
    r.numbers[core::kS1Lat] = lat;
    r.numbers[core::kS1Long] = lon;
    return r;
}

// Each test starts with no database open (`gpsDbFile` is -1) and with fresh database-panel and
// satellite-view states, so no test sees another's panels or correction.
class GpsDatabase : public GpsTest {
  protected:
    void SetUp() override {
        GpsTest::SetUp();
        circuit::gpsDatabase = circuit::GpsDatabasePanelState{};
        circuit::satelliteView = circuit::SatelliteViewState{};
        // Map requests go to the local server, so the expected URLs below begin with
        // `server.address()`.
        circuit::setMapService(server.address());
        core::app.gpsDbFile = -1;
    }
    void TearDown() override {
        // The default service is set back before the base teardown, so later fixtures never
        // inherit this test's server address.
        circuit::setMapService(std::string(circuit::kMapServiceDefault));
        GpsTest::TearDown();
    }

    // The database file holding these records first, empty records after them.
    void writeDatabase(std::vector<GpsCircuitRecord> records) {
        // The image is the exact concatenation of `kGpsRecordSize`-character records, in record
        // order.
        std::string image;
        // Pads the list with default records up to the full record count; a longer list would be
        // cut to that count.
        records.resize(core::kGpsRecords);
        for (const auto& r : records) image += core::buildGpsRecord(r);
        // The ASSERT only leaves this helper, so callers continue even when the write fails.
        ASSERT_GE(core::writeGpsDatabase(image), 0);
        // Opens the file just written so lookups and panels see it, as the program would after a
        // start.
        core::app.gpsDbFile = core::openGpsDatabase();
    }
    std::string fileText() const {
        // Reads the raw bytes by host path, in binary mode, so CR LF pairs and any code 0 reach
        // the comparisons unchanged.
        std::ifstream in(platform::hostPath(core::gpsDatabasePath()), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Decodes record `index` from a fresh read of the file, not from any panel state; a damaged
    // file fails the EXPECT here.
    GpsCircuitRecord fileRecord(int index) const {
        std::string image;
        EXPECT_EQ(core::readGpsDatabase(image), core::GpsDbRead::Ok);
        return core::parseGpsRecord(image.substr(index * core::kGpsRecordSize, core::kGpsRecordSize));
    }

    int db() const { return circuit::gpsDatabase.dbPanel; }
    int gmap() const { return circuit::satelliteView.gmapPanel; }
    // Opens the database panel either from the GPS tool's button (the default) or from the fix
    // editor's button; only the latter shows the copy button.
    void openDatabase(int from = GPSTOOL_CIRDATABASE) {
        if (from == GPSTOOL_CIRDATABASE)
            user.click(tool(), GPSTOOL_CIRDATABASE);
        else
            user.click(editor(), PANEL_17_CIRDATABASE);
    }
    // Sets the cell text and then fires the change event by hand, since setting a value by code
    // raises no event; the event takes row before column.
    void editCell(int column, int row, const std::string& text) const {
        platform::setTableCellVal(db(), GPSDATAB_CIRCLIST, {column, row}, text);
        platform::testing::fireCtrlEvent(db(), GPSDATAB_CIRCLIST, platform::EVENT_VAL_CHANGED, row, column);
    }
    // Makes column 2 of the row the active cell and commits it, which is how a row is picked for
    // the copy and map buttons.
    void pickRow(int row) const {
        platform::setActiveTableCell(db(), GPSDATAB_CIRCLIST, {2, row});
        platform::testing::fireCtrlEvent(db(), GPSDATAB_CIRCLIST, platform::EVENT_COMMIT, row, 2);
    }
    std::string gmapRequest() const {
        // Takes the last URL the map view's web control was asked to load, or an empty string when
        // it has loaded nothing.
        const auto r = platform::testing::webViewRecord(gmap(), GMAP_WEBBROWSER1).requests;
        return r.empty() ? std::string() : r.back();
    }
    int gmapRequests() const {
        return static_cast<int>(platform::testing::webViewRecord(gmap(), GMAP_WEBBROWSER1).requests.size());
    }
    std::string viewRequest(double lat, double lon, int zoom = 16) const {
        // `%f` writes six decimals, which is how the view spells positions, e.g. 45.1235 becomes
        // "45.123500".
        const std::string at = platform::format("%f,%f", lat, lon);
        return server.address() + "/maps/api/staticmap?center=" + at + "&zoom=" + std::to_string(zoom) +
               "&size=600x400&maptype=satellite&markers=color:blue|label:x|" + at + "&sensor=false";
    }
    // The live position the tool shows: the sample record's 45.123455, 9.2812333.
    void openToolWithLive() {
        // The live record is scripted after the tool is open, and one tick makes the tool take it
        // and fill its circuit list.
        startUnit();
        openTool();
        sim->scriptGpsLive({gpsLiveRecord(1, 8)});
        liveTick();
    }

    // The panel opened from the tool on a database whose first row is Kart at 45.5, 9.25.
    void openPanelOnKart() {
        // Writes the one-record database before the tool opens, since the tool names its circuits
        // from the file when it reads the live data.
        writeDatabase({circuitAt("Kart", 45.5, 9.25)});
        openToolWithLive();
        openDatabase();
    }

    MapServer server;
};

TEST_F(GpsDatabase, LookupsMatchWithinATenthOfAThousandthAndPickFirstOrLast) {
    std::string name;
    // With no file the lookup returns 200 and sets the name to a single blank.
    EXPECT_EQ(circuit::findDatabaseCircuit(45, 9, name), 200) << "no file";
    EXPECT_EQ(name, " ");
    // Near is 0.0009 away in each axis and Later 0.0005 away, so both are within the tolerance of
    // (45, 9); Far misses (45.1, 9.1) by 0.0011 in latitude.
    writeDatabase({circuitAt("Near", 45.0009, 9.0009), circuitAt("Far", 45.1011, 9.1), circuitAt("Later", 45.0005, 9.0)});
    EXPECT_EQ(circuit::findDatabaseCircuit(45, 9, name), 0);
    EXPECT_EQ(name, "Near") << "the first of two matches";
    EXPECT_EQ(circuit::findDatabaseCircuit(45.1, 9.1, name), 200) << "0.0011 away in latitude";
    EXPECT_EQ(name, " ");
    // Records from index 3 on are empty, at (0, 0) with an empty name, and 0.0005 away is close
    // enough, so an empty record matches too.
    EXPECT_EQ(circuit::findDatabaseCircuit(0.0005, -0.0005, name), 3) << "the first empty record at (0, 0)";
    EXPECT_EQ(name, "");

    // Overwrites the file with two short lines, too short to be a database, so the read reports
    // damage and the lookup gives 200 again.
    std::ofstream(platform::hostPath(core::gpsDatabasePath()), std::ios::binary) << "84\r\n999\r\n";
    EXPECT_EQ(circuit::findDatabaseCircuit(45, 9, name), 200) << "a damaged file is no database";
}

TEST_F(GpsDatabase, TheToolNamesEachUnitCircuitAfterTheLastMatchingRecord) {
    // Both records lie within the tolerance of the live position 45.123455, 9.2812333; the tool
    // takes the later one, unlike `findDatabaseCircuit`, which returns the first.
    writeDatabase({circuitAt("First", 45.1235, 9.2812), circuitAt("Second", 45.1230, 9.2815)});
    openToolWithLive();
    EXPECT_EQ(cell(tool(), GPSTOOL_CIRCLIST, 1, 1), "Second");
    EXPECT_EQ(cell(tool(), GPSTOOL_CIRCLIST, 3, 1), " ") << "no GPS track file";
    // The unit's fourth slot lies at (0, 0), which the empty records match; the name taken is the
    // empty one, not the blank that means no match.
    EXPECT_EQ(cell(tool(), GPSTOOL_CIRCLIST, 1, 4), "") << "a slot at (0, 0) takes the last empty record's name";
    EXPECT_TRUE(visible(tool(), GPSTOOL_CIRDATABASE));
}

TEST_F(GpsDatabase, ACorrectionChangesOnlyItsTwentyTwoLines) {
    GpsCircuitRecord home = circuitAt("Home Track", 45.5, 9.25);
    home.headings = {90, 180, 270};
    writeDatabase({circuitAt("A", 1, 1), home});
    const std::string before = fileText();
    // Saves a correction into record 1 only; the file must be rewritten with every other line
    // unchanged.
    ASSERT_TRUE(circuit::saveFixCorrection(1, 0.00012, -0.00034));
    const std::string after = fileText();
    std::vector<int> changed;
    std::istringstream a(before), b(after);
    std::string la, lb;
    // Compares the files line by line; with one character per line, a line number is an offset
    // into the image.
    for (int line = 0; std::getline(a, la) && std::getline(b, lb); ++line)
        if (la != lb) changed.push_back(line);
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(changed.front(), 134 + 91);
    EXPECT_LE(changed.back(), 134 + 112);
    EXPECT_EQ(fileRecord(1).name, "Home Track");
    EXPECT_NEAR(fileRecord(1).numbers[core::kLatError], 0.00012, 1e-12);
    // 100 records of 134 character lines: the rewrite neither adds nor drops a line.
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 13400);
}

TEST_F(GpsDatabase, AMissingFileIsOfferedAndCreatedOnlyBySave) {
    openToolWithLive();
    // Answering 0 to the create question opens nothing and leaves the tool open.
    popups.expectConfirm(0, "Cannot Find Circuit Database File, create a new one?");
    openDatabase();
    EXPECT_FALSE(platform::panelExists(db()));
    EXPECT_TRUE(platform::panelExists(tool()));

    popups.expectConfirm(1, "create a new one?");
    openDatabase();
    ASSERT_TRUE(platform::panelExists(db()));
    // SAVE stays hidden until an edit, and no file exists until SAVE writes it, whatever the
    // answer to the question.
    EXPECT_FALSE(visible(db(), GPSDATAB_SAVE));
    EXPECT_FALSE(platform::fileExists(core::gpsDatabasePath()));
    editCell(1, 2, "Home Track");
    EXPECT_TRUE(visible(db(), GPSDATAB_SAVE));
    saveScreenshot(db(), "gps_database");
    user.click(db(), GPSDATAB_SAVE);
    // After the first save the panel opens the new file, and `gpsDbFile` changes from -1 to 1.
    EXPECT_EQ(core::app.gpsDbFile, 1);
    EXPECT_EQ(fileRecord(1).name, "Home Track");
    user.click(db(), GPSDATAB_EXIT);  // nothing to ask after SAVE
    EXPECT_FALSE(platform::panelExists(db()));
    EXPECT_TRUE(popups.noneShown() || popups.allUsed());
}

// Answering No to Save Changes discards the edit: the file stays byte for byte, the modified flag
// clears and the tool's names are read again from the file.
TEST_F(GpsDatabase, ExitAfterAnEditAnsweredNoKeepsTheFileAndRefreshesNames) {
    writeDatabase({circuitAt("Kart", 45.1235, 9.2812)});
    openToolWithLive();
    const std::string before = fileText();
    openDatabase();
    ASSERT_TRUE(platform::panelExists(db()));
    EXPECT_EQ(cell(db(), GPSDATAB_CIRCLIST, 1, 1), "Kart");
    editCell(1, 1, "Renamed");
    // Puts a stale name into the tool by hand, so the check below proves EXIT refreshes the names
    // from the file.
    platform::setTableCellVal(tool(), GPSTOOL_CIRCLIST, {1, 1}, "stale");
    popups.expectConfirm(0, "Save Changes?");
    user.click(db(), GPSDATAB_EXIT);
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(circuit::gpsDatabase.dbModified, 0);
    EXPECT_EQ(cell(tool(), GPSTOOL_CIRCLIST, 1, 1), "Kart");
}

TEST_F(GpsDatabase, CellsRefuseWhatTheFileCannotHold) {
    openPanelOnKart();
    const struct {
        int column;
        std::string typed;
        const char* message;
        const char* kept;
    } cases[] = {
        {1, "Pista \xE2\x82\xAC ok", nullptr, "Pista \xE2\x82\xAC ok"},  // the euro sign is in Windows-1252
        {1, "Kart \xE4\xB8\xAD", "cannot be stored", "Pista \xE2\x82\xAC ok"},
        {1, std::string("Ka\0rt", 5), "character NUL cannot be stored", "Pista \xE2\x82\xAC ok"},
        {2, "-1000.5", "does not fit", "45"},
        {10, "360", "OUT OF RANGE", "0"},
        {10, "359", nullptr, "359"},
    };
    for (const auto& c : cases) {
        // Refused values raise one message each, expected before the edit that triggers it.
        if (c.message) popups.expectMessage(c.message);
        editCell(c.column, 1, c.typed);
        EXPECT_TRUE(popups.allUsed()) << c.typed;
        if (c.column == 1) {
            EXPECT_EQ(cell(db(), GPSDATAB_CIRCLIST, 1, 1), c.kept) << c.typed;
        }
    }
    double lat = 0;
    // The latitude stays 45.5 and the heading ends at the accepted 359, so refused numbers left
    // the cells unchanged.
    platform::getTableCellVal(db(), GPSDATAB_CIRCLIST, {2, 1}, lat);
    EXPECT_DOUBLE_EQ(lat, 45.5);
    int heading = 0;
    platform::getTableCellVal(db(), GPSDATAB_CIRCLIST, {10, 1}, heading);
    EXPECT_EQ(heading, 359);
}

TEST_F(GpsDatabase, NumbersTypedIntoAnEmptyRowAreStoredAsTyped) {
    openPanelOnKart();
    const struct {
        int column;
        const char* typed;
        double stored;  // as the file reads back
        const char* message;
    } cases[] = {
        {2, "45.5", 45.5, nullptr},
        {3, "-9.25", -9.25, nullptr},
        {4, "45.123456", 45.123456, nullptr},
        {5, "7", 7, nullptr},
        {8, "0.00012", 0.00012, nullptr},
        {9, "-1000.5", 0, "does not fit"},
        {6, "45.1234567", 0, "more than the 6 decimals"},
        {10, "7.5", 0, "OUT OF RANGE"},
        {11, "90", 90, nullptr},
    };
    for (const auto& c : cases) {
        if (c.message) popups.expectMessage(c.message);
        // Typing goes through the simulated user, so the panel's own validation and change event
        // both run, unlike `editCell`.
        ASSERT_EQ(user.typeIntoCell(db(), GPSDATAB_CIRCLIST, c.column, 2, c.typed), platform::STATUS_OK);
        EXPECT_TRUE(popups.allUsed()) << c.typed;
    }
    EXPECT_TRUE(visible(db(), GPSDATAB_SAVE));
    saveScreenshot(db(), "gps_database_typed");
    user.click(db(), GPSDATAB_SAVE);
    const GpsCircuitRecord saved = fileRecord(1);
    for (const auto& c : cases) {
        // Columns 2..9 map to `numbers[column - 2]` and columns 10 and up to `headings[column -
        // 10]`; e.g. column 11 holds the second heading, 90.
        if (c.column < 10)
            EXPECT_DOUBLE_EQ(saved.numbers[c.column - 2], c.stored) << c.typed;
        else
            EXPECT_EQ(saved.headings[c.column - 10], c.stored) << c.typed;
    }
    // Row 1 is the Kart record, and its latitude must survive the save untouched.
    EXPECT_EQ(fileRecord(0).numbers[core::kS1Lat], 45.5) << "the row nobody typed into";
}

TEST_F(GpsDatabase, SaveWritesEveryRowNobodyEditedAsTheFileHadIt) {
    // Builds the image by hand so that records 0 and 2 can hold text the program itself would not
    // write.
    std::string image;
    for (int i = 0; i < core::kGpsRecords; ++i)
        image += core::buildGpsRecord(i == 0 ? circuitAt("Kart", 45.5, 9.25) : GpsCircuitRecord{});
    // Rows written by hand: more decimals than the program writes, numbers and names spelled otherwise.
    auto put = [&image](int record, int column, std::string_view text) {
        // Overwrites `text.size()` characters of record `record`, starting at character `column`
        // of that record.
        image.replace(record * core::kGpsRecordSize + column, text.size(), text);
    };
    // Eight decimals of S1 latitude, more than the program writes; a value re-encoded on save
    // would change these lines.
    put(0, 25, "45.12345678");
    put(0, 36, "9.2812333  ");
    put(0, 113, "07 ");
    // Leading blanks in the name and a sign and blanks in the number give spellings the program
    // does not produce.
    put(2, 0, "  Home Track");
    put(2, 25, "  +45.5    ");
    put(2, 91, "-0.0000004 ");
    ASSERT_GE(core::writeGpsDatabase(image), 0);
    core::app.gpsDbFile = core::openGpsDatabase();
    const std::string before = fileText();
    auto recordLines = [](const std::string& text, int record) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        // Collects the lines of record `record`, i.e. lines `record * kGpsRecordSize` up to the
        // next record; the loop stops reading after that range.
        for (int k = 0; std::getline(in, line) && k < (record + 1) * core::kGpsRecordSize; ++k)
            if (k >= record * core::kGpsRecordSize) lines.push_back(line);
        return lines;
    };

    openToolWithLive();
    openDatabase();
    ASSERT_EQ(user.typeIntoCell(db(), GPSDATAB_CIRCLIST, 1, 2, "Renamed"), platform::STATUS_OK);
    user.click(db(), GPSDATAB_SAVE);
    const std::string after = fileText();
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 13400);
    // Every record except the edited one must keep its exact lines, including the hand-spelled
    // ones in records 0 and 2.
    for (int i = 0; i < core::kGpsRecords; ++i) {
        if (i == 1) continue;
        EXPECT_EQ(recordLines(after, i), recordLines(before, i)) << "record " << i;
    }
    GpsCircuitRecord renamed;
    renamed.name = "Renamed";
    // The edited record is written as `buildGpsRecord` writes it, so its lines equal those of a
    // freshly built record with the same content.
    EXPECT_EQ(recordLines(after, 1), recordLines(core::gpsImageText(core::buildGpsRecord(renamed)), 0));

    // Saved again after another edit, the rows still nobody touched stay as they were.
    ASSERT_EQ(user.typeIntoCell(db(), GPSDATAB_CIRCLIST, 10, 4, "90"), platform::STATUS_OK);
    user.click(db(), GPSDATAB_SAVE);
    EXPECT_EQ(recordLines(fileText(), 0), recordLines(before, 0));
    EXPECT_EQ(recordLines(fileText(), 2), recordLines(before, 2));
    EXPECT_EQ(fileRecord(3).headings[0], 90);
    EXPECT_EQ(fileRecord(1).name, "Renamed");
}

TEST_F(GpsDatabase, ACorrectionSavedFromTheMapViewOutlivesTheOpenPanelsSave) {
    writeDatabase({circuitAt("Kart", 45.1235, 9.2812)});
    openToolWithLive();
    openDatabase();
    // The pending name edit in row 2 lets the test show that the panel's later SAVE keeps both
    // this edit and the map view's correction.
    editCell(1, 2, "Other");  // an edit of its own waits in the panel

    user.click(tool(), GPSTOOL_GOOGLE);
    // First UP starts a move north, ten timer ticks move it 0.0001 degree, and the second UP stops
    // it.
    user.click(gmap(), GMAP_UP_2);
    for (int k = 0; k < 10; ++k) user.tick(gmap(), GMAP_LLTIMER);
    user.click(gmap(), GMAP_UP_2);
    // Answering 1 stores the nudge as record 0's latitude correction at once, while the database
    // panel is still open.
    popups.expectConfirm(1, "SAVE FIX CORRECTION?");
    user.click(gmap(), GMAP_EXIT);
    ASSERT_NEAR(fileRecord(0).numbers[core::kLatError], 0.0001, 1e-9);
    double shown = 0;
    platform::getTableCellVal(db(), GPSDATAB_CIRCLIST, {8, 1}, shown);
    // The open panel updates its correction cell from the file, so its own SAVE does not write the
    // old value back.
    EXPECT_NEAR(shown, 0.0001, 1e-9) << "the panel shows the correction the file holds";

    user.click(db(), GPSDATAB_SAVE);
    EXPECT_NEAR(fileRecord(0).numbers[core::kLatError], 0.0001, 1e-9);
    EXPECT_EQ(fileRecord(1).name, "Other");
    // Opened again from the tool, the map view starts from the stored correction.
    user.click(db(), GPSDATAB_EXIT);
    user.click(tool(), GPSTOOL_GOOGLE);
    // The view opened from the tool starts with the stored correction as its offset.
    EXPECT_NEAR(circuit::satelliteView.gmapOffsetLat, 0.0001, 1e-9);
    user.click(gmap(), GMAP_EXIT);
}

TEST_F(GpsDatabase, AFieldHoldingOtherThanAPlainNumberOrAStrayCode0MakesTheFileDamaged) {
    GpsCircuitRecord kart = circuitAt("Kart", 45.1235, 9.2812);
    kart.numbers[core::kLatError] = 0.00012;
    std::string good;
    for (int i = 0; i < core::kGpsRecords; ++i) good += core::buildGpsRecord(i == 0 ? kart : GpsCircuitRecord{});
    // Character offsets of fields inside record 0: the name starts at 0, S1 latitude at 25, the
    // lat-error field at 91 (25 + 6 * 11), the first heading at 113; 122 holds the record's one
    // code 0 and the filler starts at 123.
    const int name = 0, s1Lat = 25, latError = 25 + 6 * 11, head1 = 113, nul = 122, filler = 123;
    const struct {
        int at;
        std::string text;
        bool line = false;  // `text` stands for line `at` of the file, not for characters of the image
    } cases[] = {
        {s1Lat, std::string("45.1\0" "235   ", 11)},
        {latError, "nan        "},
        {latError, "-inf       "},
        {s1Lat, "1e11       "},
        {head1, "1e2"},
        {name, std::string("Ka\0t", 4)},
        {name + 4, std::string(1, '\0')},  // after the name, among the blanks
        {name + 24, std::string(1, '\0')},
        {filler, std::string(1, '\0')},
        {filler + 10, std::string(1, '\0')},
        // A code 0 in the file's text: the line holds more than the number before it.
        {s1Lat, {'5', '2', '\0', 'x'}, true},  // the "4" of 45.1235, then text
        {nul, {'\0'}, true},                   // in place of the "0" of column 122
        {name, {'7', '\0', '5'}, true},        // within the 75 of the "K"
    };
    // `gpsImageText` gives the file text the image is written as, used by the line cases.
    const std::string goodText = core::gpsImageText(good);
    const std::string path = platform::hostPath(core::gpsDatabasePath());
    openToolWithLive();
    // The file as written: its one code 0 in column 122 is no damage, and the map view finds Kart.
    ASSERT_GE(core::writeGpsDatabase(good), 0);
    core::app.gpsDbFile = core::openGpsDatabase();
    user.click(tool(), GPSTOOL_GOOGLE);
    EXPECT_EQ(text(gmap(), GMAP_CNAME), "Kart");
    EXPECT_NEAR(circuit::satelliteView.gmapOffsetLat, 0.00012, 1e-12);
    user.click(gmap(), GMAP_EXIT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.line) {
            std::string damaged = goodText;
            std::size_t at = 0;
            // Walks past `c.at` CR LF pairs to reach the start of line `c.at`, then replaces that
            // line's text, leaving its line end in place.
            for (int k = 0; k < c.at; ++k) at = damaged.find("\r\n", at) + 2;
            damaged.replace(at, damaged.find("\r\n", at) - at, c.text);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        } else {
            std::string image = good;
            image.replace(c.at, c.text.size(), c.text);
            ASSERT_GE(core::writeGpsDatabase(image), 0);
        }
        // Reopens after each damaged write, as a program start would.
        core::app.gpsDbFile = core::openGpsDatabase();
        const std::string before = fileText();
        std::string read;
        EXPECT_EQ(core::readGpsDatabase(read), core::GpsDbRead::Damaged);

        // The map view at the circuit finds no record: no correction, and OK stores nothing.
        user.click(tool(), GPSTOOL_GOOGLE);
        EXPECT_EQ(text(gmap(), GMAP_CNAME), " ");
        EXPECT_EQ(circuit::satelliteView.gmapOffsetLat, 0);
        // A short move south, started, ticked once and stopped, gives EXIT a correction to offer;
        // with no record to take it, EXIT closes without a question.
        user.click(gmap(), GMAP_DOWN_2);
        user.tick(gmap(), GMAP_LLTIMER);
        user.click(gmap(), GMAP_DOWN_2);
        user.click(gmap(), GMAP_EXIT);
        EXPECT_FALSE(platform::panelExists(gmap()));
        // Saving a correction into a damaged file refuses and returns false.
        EXPECT_FALSE(circuit::saveFixCorrection(0, 0.001, 0.001));

        // Answering 0 to the damaged-file question opens no panel and leaves the file as it was.
        popups.expectConfirm(0, "damaged");
        openDatabase();
        EXPECT_FALSE(platform::panelExists(db()));
        EXPECT_TRUE(popups.allUsed());
        EXPECT_EQ(fileText(), before);

        // A new database saved over it keeps the damaged file beside it, byte for byte.
        popups.expectConfirm(1, "damaged");
        openDatabase();
        ASSERT_TRUE(platform::panelExists(db()));
        editCell(1, 1, "New");
        user.click(db(), GPSDATAB_SAVE);
        user.click(db(), GPSDATAB_EXIT);
        EXPECT_TRUE(popups.allUsed());
        std::ifstream kept(path + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
                  before);
        EXPECT_EQ(fileRecord(0).name, "New");
        // Removes the kept copy, so the next case starts with no ".damaged" file beside the
        // database.
        std::filesystem::remove(path + ".damaged");
    }
}

TEST_F(GpsDatabase, ADamagedFileIsNamedAndKeptAsideBeforeTheNewOneIsWritten) {
    openToolWithLive();
    const std::string path = platform::hostPath(core::gpsDatabasePath());
    std::ofstream(path, std::ios::binary) << "84\r\n101\r\n";
    // A nonzero `gpsDbFile` makes the panel read the file itself and so find the damage, rather
    // than take the missing-file path.
    core::app.gpsDbFile = 0;
    popups.expectConfirm(1, "damaged");
    openDatabase();
    ASSERT_TRUE(platform::panelExists(db()));
    // The damaged-file question names the file's host path.
    EXPECT_NE(popups.lastText().find(path), std::string::npos) << popups.lastText();
    editCell(1, 1, "New");
    user.click(db(), GPSDATAB_SAVE);
    std::ifstream kept(path + ".damaged", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "84\r\n101\r\n");
    EXPECT_EQ(fileRecord(0).name, "New");
}

TEST_F(GpsDatabase, AFailedWriteKeepsTheOldFileAndSaysSo) {
    openToolWithLive();
    // A folder where the file should be: nothing can replace it.
    std::filesystem::create_directories(platform::hostPath(core::gpsDatabasePath()));
    popups.expectConfirm(1, "create a new one?");
    openDatabase();
    editCell(1, 1, "Lost?");
    popups.expectMessage("File not saved");
    user.click(db(), GPSDATAB_SAVE);
    // A failed save leaves `gpsDbFile` at -1 and the panel still marked modified.
    EXPECT_EQ(core::app.gpsDbFile, -1);
    EXPECT_EQ(circuit::gpsDatabase.dbModified, 1);
    // EXIT offers to save; the yes answer fails again with the same message, so the panel stays
    // open with its edits.
    popups.expectConfirm(1, "Save Changes?");
    popups.expectMessage("File not saved");
    user.click(db(), GPSDATAB_EXIT);
    EXPECT_TRUE(platform::panelExists(db())) << "the edits stay on screen";
}

TEST_F(GpsDatabase, TheCopyButtonBelongsToTheFixEditorsOpening) {
    GpsCircuitRecord kart = circuitAt("Kart", 45.5, 9.25);
    kart.numbers[core::kLatError] = 0.001;
    writeDatabase({kart});
    openToolWithLive();
    openDatabase();
    pickRow(1);
    // From the tool, picking a row does not show the copy button.
    EXPECT_FALSE(visible(db(), GPSDATAB_LFIX));
    user.click(db(), GPSDATAB_EXIT);

    openEditor(1);
    openDatabase(PANEL_17_CIRDATABASE);
    pickRow(1);
    EXPECT_TRUE(visible(db(), GPSDATAB_LFIX));
    // The pending rename makes the copy button ask to save first; answering 1 writes Kart2 before
    // the panel closes and the row is copied.
    editCell(1, 1, "Kart2");
    popups.expectConfirm(1, "Save Changes?");
    user.click(db(), GPSDATAB_LFIX);
    EXPECT_EQ(fileRecord(0).name, "Kart2") << "asked before the panel went";
    EXPECT_FALSE(platform::panelExists(db()));
    EXPECT_EQ(text(editor(), PANEL_17_CNAME), "Kart2");
    EXPECT_DOUBLE_EQ(cellValue(2, 1), 45.5);
    EXPECT_EQ(circuit::fixEditor.fixModified, 1);
    EXPECT_TRUE(visible(editor(), PANEL_17_SAVEGPSFIX));
    // The editor's map centre is the copied S1 plus the record's 0.001 latitude correction: 45.5 +
    // 0.001 = 45.501.
    EXPECT_EQ(lastRequest(), server.address() +
                                 "/maps/api/staticmap?center=45.501000,9.250000&zoom=16&size=400x400&maptype=satellite"
                                 "&markers=color:blue|label:x|45.501000,9.250000&sensor=false");
}

TEST_F(GpsDatabase, CopiedRowsDrawTheirOwnPointsOrNothing) {
    // Fills `numbers` in order from index 0, so the list gives S1 lat, S1 long, S2 lat, S2 long,
    // S3 lat, S3 long.
    auto row = [](std::vector<double> n) {
        GpsCircuitRecord r;
        r.name = "Row";
        for (std::size_t k = 0; k < n.size(); ++k) r.numbers[k] = n[k];
        return r;
    };
    const struct {
        const char* what;
        GpsCircuitRecord r;
        const char* markers;  // empty: the view is emptied
    } cases[] = {
        {"S1 and S2", row({45.5, 9.25, 45.6, 9.35}), "blue|label:1|45.500000,9.250000&markers=color:yellow|label:2|"},
        {"all three", row({45.5, 9.25, 45.6, 9.35, 45.7, 9.45}), "color:green|label:3|45.700000,9.450000&sensor=false"},
        {"S1 and S3 only", row({45.5, 9.25, 0, 0, 45.7, 9.45}), "blue|label:x|45.500000,9.250000&sensor=false"},
        {"no S1", row({0, 0, 45.6, 9.35}), ""},
    };
    startUnit();
    openTool();
    for (const auto& c : cases) {
        writeDatabase({c.r});
        openEditor(1);
        openDatabase(PANEL_17_CIRDATABASE);
        pickRow(1);
        const auto before = requests().size();
        user.click(db(), GPSDATAB_LFIX);
        // An empty `markers` string means a row without S1: no request is sent and the stored map
        // URL is cleared.
        if (*c.markers) {
            ASSERT_EQ(requests().size(), before + 1) << c.what;
            EXPECT_NE(lastRequest().find(c.markers), std::string::npos) << c.what << ": " << lastRequest();
        } else {
            EXPECT_EQ(requests().size(), before) << c.what;
            EXPECT_EQ(circuit::mapRequests.mapUrl, "") << c.what;
        }
        // The copy marks the editor modified, so its EXIT asks; answering 0 discards it, ready for
        // the next case.
        popups.expectConfirm(0, "SAVE MODIFIED DATA?");
        user.click(editor(), PANEL_17_EXITGPSEDIT);
    }
}

TEST_F(GpsDatabase, TheViewFromTheToolShowsTheLivePositionWithItsCorrection) {
    GpsCircuitRecord kart = circuitAt("Kart", 45.1235, 9.2812);
    kart.numbers[core::kLatError] = 0.00012;
    kart.numbers[core::kLongError] = -0.00034;
    writeDatabase({kart});
    openToolWithLive();
    user.click(tool(), GPSTOOL_GOOGLE);
    ASSERT_TRUE(platform::panelExists(gmap()));
    EXPECT_EQ(text(gmap(), GMAP_CNAME), "Kart");
    // The expected centre is the live position plus the stored correction, e.g. latitude + 0.00012
    // and longitude - 0.00034.
    const double lat = circuit::gpsTool.gpsLiveLat + 0.00012, lon = circuit::gpsTool.gpsLiveLong - 0.00034;
    EXPECT_EQ(gmapRequest(), viewRequest(lat, lon));
    // The web view fetches on its own; the pixel check waits until that fetch has ended.
    ASSERT_TRUE(waitFor([&] { return !platform::testing::webViewRecord(gmap(), GMAP_WEBBROWSER1).fetching; }));
    EXPECT_EQ(platform::testing::webViewPixel(gmap(), GMAP_WEBBROWSER1, 300, 200), 0x2080C0);
    saveScreenshot(gmap(), "gps_satellite_map");

    // Ten ticks north move the centre 0.0001 degree; the image changes when the arrow is pressed again.
    user.click(gmap(), GMAP_UP_2);
    user.click(gmap(), GMAP_RIGHT_2);  // another direction while moving: ignored
    for (int k = 0; k < 10; ++k) user.tick(gmap(), GMAP_LLTIMER);
    // Ticks move the centre with no new request; only the first image has been asked for.
    EXPECT_EQ(gmapRequests(), 1);
    EXPECT_EQ(circuit::satelliteView.gmapMoveDir, circuit::kMapNorth);
    user.click(gmap(), GMAP_UP_2);
    // Ten ticks of 0.00001 each, so the centre moved 0.0001 north once the second UP stops the
    // move.
    EXPECT_EQ(gmapRequest(), viewRequest(lat + 0.0001, lon));

    popups.expectConfirm(1, "SAVE FIX CORRECTION?");
    user.click(gmap(), GMAP_EXIT);
    EXPECT_FALSE(platform::panelExists(gmap()));
    // The saved latitude correction is the old 0.00012 plus the 0.0001 nudge; the longitude
    // correction is unchanged.
    EXPECT_NEAR(fileRecord(0).numbers[core::kLatError], 0.00022, 1e-9);
    EXPECT_NEAR(fileRecord(0).numbers[core::kLongError], -0.00034, 1e-9);
}

TEST_F(GpsDatabase, OkWithoutADatabaseSaysSoOnceAndOkAgainCloses) {
    writeDatabase({circuitAt("Kart", 45.1235, 9.2812)});
    openToolWithLive();
    // The database is closed after the tool has named its circuits, so the view still finds Kart
    // but cannot store.
    core::app.gpsDbFile = -1;
    user.click(tool(), GPSTOOL_GOOGLE);
    // DOWN twice without a tick starts and stops a move, which is enough for EXIT to ask.
    user.click(gmap(), GMAP_DOWN_2);
    user.click(gmap(), GMAP_DOWN_2);
    popups.expectConfirm(1, "SAVE FIX CORRECTION?");
    popups.expectMessage("Circuit Database File not available");
    // The first EXIT, answered yes, shows the message and keeps the view open; the second closes
    // it without asking again.
    user.click(gmap(), GMAP_EXIT);
    EXPECT_TRUE(platform::panelExists(gmap()));
    user.click(gmap(), GMAP_EXIT);
    EXPECT_FALSE(platform::panelExists(gmap()));
}

TEST_F(GpsDatabase, TheViewFromARowNudgesAroundItsS1AndStoresNothing) {
    GpsCircuitRecord pole = circuitAt("Pole", 89.99995, 9.25);
    writeDatabase({circuitAt("Kart", 45.1235, 9.2812), pole});
    openToolWithLive();
    openDatabase();
    // Row 2 is the Pole record, whose S1 latitude sits 0.00005 below 90.
    pickRow(2);
    const std::string before = fileText();
    user.click(db(), GPSDATAB_GOOGLE);
    ASSERT_TRUE(platform::panelExists(gmap()));
    EXPECT_EQ(gmapRequest(), viewRequest(89.99995, 9.25));
    // Past latitude 90 the centre continues from -90.
    user.click(gmap(), GMAP_UP_2);
    // Six ticks carry the centre past 90, and the mark plus offset reads -90.
    for (int k = 0; k < 6; ++k) user.tick(gmap(), GMAP_LLTIMER);
    user.click(gmap(), GMAP_UP_2);
    EXPECT_NEAR(circuit::satelliteView.gmapMarkLat + circuit::satelliteView.gmapOffsetLat, -90, 1e-9);
    // A view opened from a row has no record to take its nudge, so EXIT asks nothing and the file
    // is unchanged.
    user.click(gmap(), GMAP_EXIT);  // no record takes the nudge: no question
    EXPECT_FALSE(platform::panelExists(gmap()));
    EXPECT_EQ(fileText(), before);
}

TEST_F(GpsDatabase, ZoomStaysWithinItsLimitsAndSurvivesARebuild) {
    openToolWithLive();
    user.click(tool(), GPSTOOL_GOOGLE);
    // The view opens at zoom 16; four ZP clicks reach 20, giving one request for the opening and
    // one per click, 5 in all.
    for (int k = 0; k < 4; ++k) user.click(gmap(), GMAP_ZP);
    EXPECT_EQ(gmapRequests(), 5);
    EXPECT_NE(gmapRequest().find("&zoom=20&"), std::string::npos);
    user.click(gmap(), GMAP_ZP);
    EXPECT_EQ(gmapRequests(), 5) << "nothing is sent at the limit";
    // From 20, ten ZM clicks reach 10 and send ten requests (15 in all); the eleventh sends
    // nothing.
    for (int k = 0; k < 11; ++k) user.click(gmap(), GMAP_ZM);
    EXPECT_NE(gmapRequest().find("&zoom=10&"), std::string::npos);
    EXPECT_EQ(gmapRequests(), 15);

    // West past 9.999.. makes the longitude one character shorter, and back: the zoom stays.
    circuit::satelliteView.gmapMarkLong = 10.00001;
    user.click(gmap(), GMAP_LEFT_2);
    for (int k = 0; k < 3; ++k) user.tick(gmap(), GMAP_LLTIMER);
    user.click(gmap(), GMAP_LEFT_2);
    EXPECT_NE(gmapRequest().find("&zoom=10&size=600x400"), std::string::npos) << gmapRequest();
    user.click(gmap(), GMAP_EXIT);
}

TEST_F(GpsDatabase, OfflineTheViewSaysSoInItsLanguageAndWorksOn) {
    openToolWithLive();
    // With the server stopped, the fetch fails and the web view reports its status text instead of
    // a popup.
    server.stop();
    user.click(tool(), GPSTOOL_GOOGLE);
    ASSERT_TRUE(waitFor([&] { return !platform::testing::webViewRecord(gmap(), GMAP_WEBBROWSER1).fetching; }));
    EXPECT_EQ(platform::testing::webViewRecord(gmap(), GMAP_WEBBROWSER1).status, "No map image: no network connection");
    user.click(gmap(), GMAP_ZP);
    // ZP still sends a request while offline, the second since the view opened.
    EXPECT_EQ(gmapRequests(), 2);
    user.click(gmap(), GMAP_EXIT);
    EXPECT_TRUE(popups.noneShown());
}

}  // namespace
}  // namespace testsupport
