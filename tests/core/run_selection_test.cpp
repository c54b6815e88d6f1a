/*
 * Drives the run browser through the BrowserTest fixture and checks the state each choice leaves.
 * The fixture stores runs under year, circuit, date and driver folders, opens the browser and
 * chooses cells. The checks cover the selection globals, the run summary text controls, cell
 * colours and companion file paths. chooseCell takes a 1-based column, the driver, and a 1-based
 * row, the run number. Path helpers and the compare colour are tested directly.
 */
#include "core/run_selection.h"

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTest>

#include "browser_fixture.h"
#include "platform/files.h"
#include "platform/text.h"

namespace browsertest {
namespace {

using core::selection;

class RunSelection : public BrowserTest {
  protected:
    static std::string driverFolder(const std::string& driver) {
        return folder("2014\\TRACKA\\12-SEP\\" + driver);
    }
    static std::string runBase(int n) {
        // The run number is zero-padded to three digits: 3 gives "12SEPDRIV003".
        return driverFolder("DRIVER1") + platform::format("\\12SEPDRIV%03d", n);
    }
    // Writes one byte; only the file's existence matters to the browser.
    static void touch(const std::string& path) { platform::writeByteImage(path, "x", 1); }
};

TEST_F(RunSelection, ChoosingACellSelectsItsRunAndMovesTheOrange) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 2);
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 3, entries({20, 30, 25, 21, 10}, -1, 14, 30));
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER2", 1);
    openBrowser();

    // Selecting driver 1's run 3 moves the orange from the first run's cell, which goes back to
    // kRunColour, to cell (1, 3).
    chooseCell(1, 3);
    EXPECT_EQ(cellColour(1, 1), kRunColour);
    EXPECT_EQ(cellColour(1, 3), kOrange);
    EXPECT_EQ(browser.selectedColumn, 1);
    EXPECT_EQ(browser.selectedRow, 3);
    EXPECT_EQ(selection.dataFilePath, runBase(3) + ".tdf");
    EXPECT_EQ(core::runSummary.rsiPath, runBase(3) + ".rsi");
    EXPECT_EQ(selection.gpsPath, runBase(3) + ".gps");
    EXPECT_EQ(selection.browserIndex, 3);
    EXPECT_EQ(selection.runDirPath, driverFolder("DRIVER1"));
    EXPECT_EQ(selection.circuitMapName, "TRACKA.map");
    EXPECT_EQ(text(DATA_TEXTMSG1), "3");
    EXPECT_EQ(text(DATA_TEXTMSG2), "0:02:000");
    EXPECT_EQ(text(DATA_TEXTMSG4), "14:30");
    EXPECT_FALSE(dimmed(DATA_TEXTMSG1));
    EXPECT_FALSE(dimmed(DATA_FILECOMMENT));

    // Rows below a driver's last run are not selectable: nothing changes.
    chooseCell(2, 3);
    EXPECT_EQ(browser.selectedRow, 3);
    EXPECT_EQ(browser.selectedColumn, 1);
    EXPECT_EQ(cellColour(1, 3), kOrange);
    EXPECT_EQ(selection.dataFilePath, runBase(3) + ".tdf");
    EXPECT_TRUE(popups.noneShown());
}

TEST_F(RunSelection, ARealClickOnACellSelectsIt) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 2);
    openBrowser();
    auto* table = static_cast<QTableWidget*>(platform::testing::controlWidget(panel(), DATA_DRIVERS));
    ASSERT_NE(table, nullptr);
    // The model index is zero-based, row 1 and column 0, the same cell as chooseCell(1, 2), so the
    // selected row is 2.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 0)).center());
    EXPECT_EQ(browser.selectedRow, 2);
    EXPECT_EQ(selection.dataFilePath, runBase(2) + ".tdf");
    EXPECT_EQ(cellColour(1, 2), kOrange);

    // A right click on a cell sets the help image path but must not change the selection.
    QTest::mouseClick(table->viewport(), Qt::RightButton, {},
                      table->visualRect(table->model()->index(0, 0)).center());
    EXPECT_EQ(core::app.helpImagePath, "c:\\MORVEX\\QUORVIST\\Help\\ITA\\FILEINFO-ITA.jpg");
    EXPECT_EQ(browser.selectedRow, 2) << "the right click leaves the selection";
}

TEST_F(RunSelection, CompanionsAreFoundBesideTheRun) {
    for (int n = 1; n <= 4; ++n) storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", n);
    touch(runBase(1) + ".avi");
    touch(runBase(1) + ".mp4");
    touch(runBase(1) + ".gps");
    touch(runBase(2) + ".MP4");  // found whatever its case
    touch(runBase(4) + ".avi");
    struct Case {
        int run;
        const char* video;
        bool videoShown;
        bool gpsShown;
    };
    // Run 1 has both videos and .avi is chosen. Run 2's only video is .MP4, found although the
    // path is written as .mp4. Run 3 has neither, so the path still ends in .mp4 but videoFile
    // stays negative. Only run 1 has a .gps.
    const Case cases[] = {
        {1, ".avi", true, true},
        {2, ".mp4", true, false},
        {3, ".mp4", false, false},  // neither: the path keeps .mp4
        {4, ".avi", true, false},
    };
    openBrowser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        chooseCell(1, c.run);
        EXPECT_EQ(selection.videoPath, runBase(c.run) + c.video);
        EXPECT_EQ(selection.videoFile >= 0, c.videoShown);
        EXPECT_EQ(visible(DATA_VIDEOINFO), c.videoShown);
        EXPECT_EQ(selection.gpsFile >= 0, c.gpsShown);
        EXPECT_EQ(visible(DATA_GPSINFO), c.gpsShown);
    }
}

TEST_F(RunSelection, ABlankRowOfADriverWithATestFolderOffersTestData) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
    testsupport::RunOptions test;
    test.driver = "DRIVER2";
    testsupport::writeStoredRun(test, 2014, "TRACKA", "12-SEP", 1, true);
    platform::makeFolders(driverFolder("DRIVER3"));  // no runs, no TEST folder
    openBrowser();
    ASSERT_EQ(text(DATA_TEXTMSG1), "2");

    // DRIVER3 has a folder but no runs and no TEST folder: the summary is cleared and dimmed, and
    // no test data is offered.
    chooseCell(3, 1);
    EXPECT_EQ(browser.selectedColumn, 3);
    EXPECT_EQ(text(DATA_TEXTMSG1), "") << "a cell without a run shows no other run's summary";
    EXPECT_TRUE(dimmed(DATA_TEXTMSG1));
    EXPECT_FALSE(visible(DATA_TESTDATA));

    // DRIVER2's blank row offers test data: selectRunCell(0) returns 1 and every summary control
    // is empty and dimmed, while runDirPath points at the driver's folder.
    chooseCell(2, 1);
    EXPECT_EQ(core::selectRunCell(0), 1);
    EXPECT_TRUE(visible(DATA_TESTDATA));
    for (int control :
         {DATA_TEXTMSG1, DATA_TEXTMSG2, DATA_TEXTMSG3, DATA_TEXTMSG4, DATA_TEXTMSG6, DATA_FILECOMMENT})
        EXPECT_EQ(text(control), "") << control;
    EXPECT_TRUE(dimmed(DATA_FILECOMMENT));
    EXPECT_TRUE(dimmed(DATA_TEXTMSG1)) << "no summary of the selected run to edit";
    EXPECT_EQ(selection.runDirPath, driverFolder("DRIVER2"));
    core::deriveRunFiles();
    EXPECT_EQ(selection.runDirPath, driverFolder("DRIVER2")) << "the TEST folder is reached from here";

    chooseCell(1, 1);
    EXPECT_FALSE(visible(DATA_TESTDATA));
    EXPECT_FALSE(dimmed(DATA_TEXTMSG1));
}

TEST_F(RunSelection, TheTargetFollowsTheCompare) {
    for (int n = 1; n <= 3; ++n) storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", n);
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER2", 1);
    core::settings.toneFlag = 1;
    openBrowser();
    const std::string run1 = selection.dataFilePath;
    ASSERT_EQ(run1, runBase(1) + ".tdf");

    // Picking run 2 of a two-run compare: run 1's cell red, run 2's blue, the clicked cell not orange.
    core::compare.twoRunCompare = 1;
    browser.run1Column = 1;
    browser.run1Row = 1;
    browser.run2Column = 2;
    browser.run2Row = 1;
    chooseCell(1, 3);
    EXPECT_EQ(selection.dataFilePath, run1);
    EXPECT_EQ(selection.dataFilePath2, runBase(3) + ".tdf");
    EXPECT_EQ(core::compare.run2BrowserIndex, 3);
    EXPECT_EQ(core::runSummary.rsiPath, runBase(3) + ".rsi") << "the summary shown is run 2's";
    EXPECT_FALSE(dimmed(DATA_TEXTMSG1));
    EXPECT_EQ(cellColour(1, 1), 0xFF0000);
    EXPECT_EQ(cellColour(2, 1), 0x0066FF);
    EXPECT_NE(cellColour(1, 3), kOrange);

    // Picking run 1 again: the cell's run becomes run 1.
    core::compare.browserRequester = 1;
    chooseCell(1, 2);
    EXPECT_EQ(selection.dataFilePath, runBase(2) + ".tdf");
    EXPECT_EQ(selection.dataFilePath2, runBase(3) + ".tdf");

    // Outside a compare any requester selects run 1.
    core::compare = {};
    // The active cell is set directly, so selectRunCell reads (1, 3) without a click; with the
    // compare reset, requester 2 still fills run 1.
    platform::setActiveTableCell(panel(), DATA_DRIVERS, {1, 3});
    EXPECT_EQ(core::selectRunCell(2), 1);
    EXPECT_EQ(selection.dataFilePath, runBase(3) + ".tdf");
}

TEST_F(RunSelection, TheRunCompareColourFollowsTheSettings) {
    struct Case {
        int toneFlag, outdoorColours, colour;
    };
    // With toneFlag 1 the colour is 0x0066FF whatever outdoorColours is; with toneFlag 0,
    // outdoorColours picks 0x008000 over 0x00FF00.
    for (const Case& c :
         {Case{1, 0, 0x0066FF}, Case{1, 1, 0x0066FF}, Case{0, 0, 0x00FF00}, Case{0, 1, 0x008000}}) {
        core::settings.toneFlag = c.toneFlag;
        core::settings.outdoorColours = c.outdoorColours;
        EXPECT_EQ(core::compareColour(), c.colour);
    }
}

TEST_F(RunSelection, PathsAreCutAtTheExtensionsFullStop) {
    struct Case {
        const char* path;
        const char* base;
        int number;
    };
    // Only the file name's full stop counts, so "DRV.2" in a folder is kept. The run number is
    // read as three trailing digits before the extension, in either case, and the other names give
    // -1.
    const Case cases[] = {
        {"c:\\MORVEX\\QUORVIST\\data\\DRV.2\\12SEPDRIV003.tdf",
         "c:\\MORVEX\\QUORVIST\\data\\DRV.2\\12SEPDRIV003", 3},
        {"c:\\MORVEX\\DRV.2\\run", "c:\\MORVEX\\DRV.2\\run", -1},
        {"c:\\x\\AB.tdf", "c:\\x\\AB", -1},
        {"c:\\x\\RUN1A2.tdf", "c:\\x\\RUN1A2", -1},
        {"c:\\x\\07OCTDRIV030.TDF", "c:\\x\\07OCTDRIV030", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(core::runBasePath(c.path), c.base);
        EXPECT_EQ(core::runNumberOfPath(c.path), c.number);
    }

    selection.dataFilePath = "c:\\MORVEX\\QUORVIST\\data\\2014\\TRACKA\\DRV.2\\12SEPDRIV001.tdf";
    // Rewrites the number in both the data path and the .rsi path as 007 and sets browserIndex; a
    // request for 0 leaves the index at 7.
    core::selectRunInPath(7);
    EXPECT_EQ(selection.dataFilePath, "c:\\MORVEX\\QUORVIST\\data\\2014\\TRACKA\\DRV.2\\12SEPDRIV007.tdf");
    EXPECT_EQ(core::runSummary.rsiPath, "c:\\MORVEX\\QUORVIST\\data\\2014\\TRACKA\\DRV.2\\12SEPDRIV007.rsi");
    EXPECT_EQ(selection.browserIndex, 7);
    core::selectRunInPath(0);
    EXPECT_EQ(selection.browserIndex, 7);

    // The map name comes from the folder above the run's folder, TRACKA here. With the run
    // directly under the year folder there is no map name, but the index still comes from the file
    // name, 12.
    core::deriveRunFiles();
    EXPECT_EQ(selection.circuitMapName, "TRACKA.map");
    EXPECT_EQ(selection.runDirPath, "c:\\MORVEX\\QUORVIST\\data\\2014\\TRACKA\\DRV.2");
    selection.dataFilePath = "c:\\MORVEX\\QUORVIST\\data\\2014\\x012.tdf";
    core::deriveRunFiles();
    EXPECT_EQ(selection.circuitMapName, "");
    EXPECT_EQ(selection.browserIndex, 12);
    EXPECT_EQ(selection.runDirPath, "c:\\MORVEX\\QUORVIST\\data\\2014");
}

}  // namespace
}  // namespace browsertest
