/*
 * Tests the data browser panel end to end. Runs are stored as year, circuit, day and driver
 * folders on simulated drives, then the browser is opened and driven through rings, table cells,
 * wheel events and directory dialogs. The checks cover ring contents, table layout and colours,
 * the selected run's paths and summary, the remembered-folder file, and which drive is browsed.
 * The user and popup helpers script each click, and popup expectations are queued before the
 * action that raises them. Tests with several cases reset the runtime and state between cases.
 */
#include "core/data_browser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <filesystem>

#include "browser_fixture.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/screenshot.h"

namespace browsertest {
namespace {

using ::testing::ElementsAre;

// Adds to the browser fixture a two-year store shared by several tests.
class DataBrowser : public BrowserTest {
  protected:
    // Two years; in 2014 two drivers on 12-SEP at TRACKA, runs 1, 2 and 4 for DRIVER1, a run without a
    // valid summary for DRIVER2; a second day and a second circuit.
    void storeTwoYears() {
        storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
        // Custom lap entries give run 2 a best lap unlike the other runs', so its cell can be told
        // apart.
        storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 2, entries({20, 30, 25, 10}));
        // Run 3 is left out, so the first driver's column has a blank row between runs 2 and 4.
        storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 4);
        storeRun(2014, "TRACKA", "12-SEP", "DRIVER2", 1, entries({50}, 0));
        storeRun(2014, "TRACKA", "13-SEP", "DRIVER3", 1);
        storeRun(2014, "TRACKB", "01-OCT", "DRIVER4", 1);
        // The circuit name is in lower case, so a year change can keep the circuit across a case
        // difference.
        storeRun(2015, "tracka", "02-MAY", "DRIVER5", 1);
        storeRun(2015, "tracka", "03-MAY", "DRIVER6", 1);
    }
};

TEST_F(DataBrowser, OpensOnTheFirstFoldersAndListsEachDriversRuns) {
    storeTwoYears();
    openBrowser();
    ASSERT_GT(panel(), 0);
    EXPECT_TRUE(panelShown(panel()));
    EXPECT_FALSE(platform::panelExists(core::app.mainPanel)) << "the main menu goes when the browser opens";
    EXPECT_EQ(text(DATA_DPATH), kRoot);
    EXPECT_THAT(ringLabels(DATA_YR), ElementsAre("2014", "2015"));
    EXPECT_THAT(ringLabels(DATA_EVNT), ElementsAre("TRACKA", "TRACKB"));
    EXPECT_THAT(ringLabels(DATA_DAY), ElementsAre("12-SEP", "13-SEP"));
    EXPECT_EQ(ringCurrent(DATA_YR), "2014");

    // Only driver folders under the current day become columns: two on 12-SEP.
    ASSERT_EQ(browser.driverCount, 2);
    EXPECT_EQ(columnLabel(1), "DRIVER1");
    EXPECT_EQ(columnLabel(2), "DRIVER2");
    // The row count follows the highest run number, 4, not the number of stored runs, 3.
    EXPECT_EQ(browser.runsPerDriver[0], 4);
    EXPECT_EQ(browser.runsPerDriver[1], 1);
    // Run 2's best lap is entry 3: 24 samples at 10 Hz.
    EXPECT_EQ(cell(1, 1), "2 Laps   0:03:700");
    EXPECT_EQ(cell(1, 2), "2 Laps   0:02:400");
    // A missing run inside a driver's range shows a single blank. A row past that driver's last
    // run holds an empty string, as for the second driver's row 2.
    EXPECT_EQ(cell(1, 3), " ");
    EXPECT_EQ(cell(1, 4), "2 Laps   0:03:700");
    EXPECT_EQ(cell(2, 1), "Out/In");
    EXPECT_EQ(cell(2, 2), "");
    for (int row = 1; row <= 4; ++row) {
        std::string label;
        platform::getTableRowLabel(panel(), DATA_DRIVERS, row, label);
        EXPECT_EQ(label, platform::format("RUN %2i", row));
    }

    // The selected cell is orange. Other run cells, blank ones included, take the run colour, and
    // rows past a driver's runs take the empty colour.
    EXPECT_EQ(cellColour(1, 1), kOrange);
    EXPECT_EQ(cellColour(1, 3), kRunColour);
    EXPECT_EQ(cellColour(2, 1), kRunColour);
    EXPECT_EQ(cellColour(2, 2), kEmptyColour);
    EXPECT_TRUE(visible(DATA_DRIVERS));

    // The first run is selected: its summary is shown and its paths derived.
    EXPECT_EQ(core::selection.dataFilePath, folder("2014\\TRACKA\\12-SEP\\DRIVER1\\12SEPDRIV001.tdf"));
    EXPECT_EQ(core::selection.runDirPath, folder("2014\\TRACKA\\12-SEP\\DRIVER1"));
    // The map name is the circuit folder's name plus .map.
    EXPECT_EQ(core::selection.circuitMapName, "TRACKA.map");
    EXPECT_EQ(text(DATA_TEXTMSG1), "2");
    EXPECT_EQ(text(DATA_TEXTMSG2), "0:03:700");
    // Matches the four driver letters that also appear in the data file name.
    EXPECT_EQ(text(DATA_TEXTMSG3), "DRIV");
    EXPECT_EQ(text(DATA_TEXTMSG4), "9:05");
    EXPECT_FALSE(visible(DATA_SAVECOMMENT));
    EXPECT_FALSE(visible(DATA_TESTDATA));
    EXPECT_TRUE(popups.noneShown());
}

TEST_F(DataBrowser, OpensOnTheRememberedFolderWhenItIsComplete) {
    storeTwoYears();
    platform::makeFolders(folder("2014\\TRACKA\\12-SEP\\DRIVER2\\TEST"));
    struct Case {
        const char* remembered;  // nullptr: no defdir.txt
        const char* year;
        const char* circuit;
        const char* day;
        const char* driver;
    };
    const Case cases[] = {
        {"c:\\MORVEX\\QUORVIST\\data\\2014\\TRACKA\\12-SEP\\DRIVER2\\TEST", "2014", "TRACKA", "12-SEP",
         "DRIVER2"},
        {"c:\\MORVEX\\QUORVIST\\data\\2015\\tracka\\03-MAY\\DRIVER6", "2015", "tracka", "03-MAY", "DRIVER6"},
        // Three levels only: the first folders of the whole store.
        {"c:\\MORVEX\\QUORVIST\\data\\2015\\tracka\\03-MAY", "2014", "TRACKA", "12-SEP", "DRIVER1"},
        {"c:\\MORVEX\\QUORVIST\\data\\2016\\GONE\\01-JAN\\NOBODY", "2014", "TRACKA", "12-SEP", "DRIVER1"},
        {nullptr, "2014", "TRACKA", "12-SEP", "DRIVER1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered ? c.remembered : "no defdir.txt");
        // Each case starts from a fresh runtime and state and deletes the remembered file, so an
        // earlier case's write cannot carry into the next.
        platform::testing::resetRuntime();
        resetState();
        platform::deleteFile("c:\\MORVEX\\QUORVIST\\defdir.txt");
        if (c.remembered) {
            ASSERT_TRUE(core::writeLastRunDir(c.remembered));
        }
        openBrowser();
        ASSERT_GT(panel(), 0);
        EXPECT_EQ(ringCurrent(DATA_YR), c.year);
        EXPECT_EQ(ringCurrent(DATA_EVNT), c.circuit);
        EXPECT_EQ(ringCurrent(DATA_DAY), c.day);
        // The remembered driver becomes the selected column, and its first run cell is
        // highlighted.
        EXPECT_EQ(columnLabel(browser.selectedColumn), c.driver);
        EXPECT_EQ(cellColour(browser.selectedColumn, 1), kOrange);
    }
}

TEST_F(DataBrowser, ChangingARingRebuildsTheLevelsBelowIt) {
    storeTwoYears();
    openBrowser();
    // 2015 holds "tracka": the circuit is kept in its other case, the day moves to its first day.
    chooseCell(1, 4);
    // Index 1 is 13-SEP, where the only driver has one run, so the kept row 4 is pulled back to 1.
    user.selectRingIndex(panel(), DATA_DAY, 1);
    EXPECT_EQ(columnLabel(1), "DRIVER3");
    EXPECT_EQ(browser.selectedRow, 1) << "the cell kept from the larger table moves into this one";
    EXPECT_EQ(cellColour(1, 1), kOrange);
    EXPECT_EQ(core::selection.dataFilePath, folder("2014\\TRACKA\\13-SEP\\DRIVER3\\13SEPDRIV001.tdf"));
    user.selectRingIndex(panel(), DATA_YR, 1);
    EXPECT_EQ(ringCurrent(DATA_EVNT), "tracka");
    EXPECT_THAT(ringLabels(DATA_DAY), ElementsAre("02-MAY", "03-MAY"));
    EXPECT_EQ(ringCurrent(DATA_DAY), "02-MAY");
    EXPECT_EQ(columnLabel(1), "DRIVER5");
    EXPECT_EQ(core::selection.dataFilePath, folder("2015\\tracka\\02-MAY\\DRIVER5\\02MAYDRIV001.tdf"));

    user.selectRingIndex(panel(), DATA_YR, 0);
    // Back in 2014, index 1 is TRACKB. Its only day, 01-OCT, becomes current, and the map name
    // follows the new circuit.
    user.selectRingIndex(panel(), DATA_EVNT, 1);
    EXPECT_EQ(ringCurrent(DATA_DAY), "01-OCT");
    EXPECT_EQ(columnLabel(1), "DRIVER4");
    EXPECT_EQ(core::selection.circuitMapName, "TRACKB.map");
    EXPECT_TRUE(visible(DATA_DRIVERS));
    EXPECT_TRUE(popups.noneShown());
}

TEST_F(DataBrowser, ADayWithoutDriversHidesTheTable) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
    // An empty day folder that sorts after 12-SEP, so ring index 1 reaches it.
    platform::makeFolders(folder("2014\\TRACKA\\14-SEP"));
    openBrowser();
    user.selectRingIndex(panel(), DATA_DAY, 1);
    EXPECT_EQ(ringCurrent(DATA_DAY), "14-SEP");
    EXPECT_FALSE(visible(DATA_DRIVERS));
    EXPECT_TRUE(panelShown(panel()));
    EXPECT_TRUE(popups.noneShown()) << "no message when a ring leads to an empty day";

    // Opening on an empty first day says so, and still shows the panel.
    platform::testing::resetRuntime();
    resetState();
    // 2013 sorts before 2014, so the browser opens on this empty year, circuit and day.
    platform::makeFolders(folder("2013\\TRACKZ\\01-JAN"));
    popups.expectMessage("Non ci sono Dati");
    openBrowser();
    EXPECT_TRUE(panelShown(panel()));
    EXPECT_FALSE(visible(DATA_DRIVERS));
    EXPECT_EQ(ringCurrent(DATA_YR), "2013");
}

TEST_F(DataBrowser, AStoreWithoutYearsGoesBackToTheMainMenuWithAMessage) {
    struct Case {
        int uiFlags;
        const char* text;
    };
    // uiFlags 1 selects the English message and 0 the Italian one.
    for (const Case& c : {Case{1, "No Year Directory Available"}, Case{0, "Non ci sono Directory Anno"}}) {
        platform::testing::resetRuntime();
        resetState();
        core::settings.uiFlags = c.uiFlags;
        // The language setting is written to the system config before the browser opens.
        ASSERT_TRUE(core::writeSystemConfig());
        // A data root with no year folders in it.
        platform::makeFolders(kRoot);
        popups.expectMessage(c.text);
        openBrowser();
        // No browser panel is left open: panel() reads 0 and the main menu is shown again.
        EXPECT_EQ(panel(), 0);
        EXPECT_TRUE(panelShown(core::app.mainPanel));
        std::string title;
        platform::getPanelAttr(core::app.mainPanel, platform::PanelAttr::Title, title);
        EXPECT_EQ(title, "QUORVIST V2.5");
    }
}

TEST_F(DataBrowser, TheTableIsSizedAndPlacedByItsDriversAndRuns) {
    struct Case {
        int drivers;
        int longestColumn;
        int visibleColumns;
        int visibleRows;
        int leftFromCentre;  // W/2 - left
    };
    // Visible columns stop at 4 and visible rows at 10. The table's left edge lies 175 from the
    // panel's centre with two visible columns and 320 with four.
    for (const Case& c : {Case{2, 3, 2, 3, 175}, Case{5, 12, 4, 10, 320}, Case{4, 1, 4, 1, 320}}) {
        SCOPED_TRACE(c.drivers);
        platform::testing::resetRuntime();
        resetState();
        // Clears the whole store so that drivers from an earlier case are not counted.
        std::filesystem::remove_all(drives.host('c') + "/MORVEX");
        for (int d = 1; d <= c.drivers; ++d)
            storeRun(2014, "TRACKA", "12-SEP", platform::format("DRV%d", d), 1);
        // A run numbered longestColumn stretches the first driver's column, and so the row count,
        // to that length. With 1 it rewrites run 1.
        storeRun(2014, "TRACKA", "12-SEP", "DRV1", c.longestColumn);
        openBrowser();
        EXPECT_EQ(tableAttr(platform::TableAttr::VisibleColumns), c.visibleColumns);
        EXPECT_EQ(tableAttr(platform::TableAttr::VisibleRows), c.visibleRows);
        int rows = 0;
        // Every row exists even when fewer are visible, and the last one is labelled with the
        // highest run number.
        platform::getNumTableRows(panel(), DATA_DRIVERS, rows);
        EXPECT_EQ(rows, c.longestColumn);
        std::string last;
        platform::getTableRowLabel(panel(), DATA_DRIVERS, rows, last);
        EXPECT_EQ(last, platform::format("RUN %2i", c.longestColumn));
        int width = 0;
        platform::getPanelAttr(panel(), platform::PanelAttr::Width, width);
        EXPECT_EQ(width / 2 - attr(DATA_DRIVERS, CtrlAttr::Left), c.leftFromCentre);
    }
}

TEST_F(DataBrowser, ListsRunNumbersOneToThirtyAndTestOnlyDrivers) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1, entries({20, 40, 38, 15}, 151));
    const std::string second = storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 2);
    // Removing run 2's summary file leaves its data file listed without a summary.
    platform::deleteFile(std::string(core::runBasePath(second)) + ".rsi");
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 4);
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 31);  // stored, never listed
    testsupport::RunOptions test;
    test.driver = "DRIVER2";
    // The last argument marks this run as a test. The second driver has no other run and is
    // counted as a driver with test data.
    testsupport::writeStoredRun(test, 2014, "TRACKA", "12-SEP", 1, true);
    openBrowser();
    EXPECT_EQ(browser.runsPerDriver[0], 4);
    EXPECT_EQ(cell(1, 1), "150 Laps   0:03:700") << "a count of three digits is shown whole";
    EXPECT_EQ(cell(1, 2), "Out/In") << "no summary to read";
    EXPECT_EQ(cell(1, 3), " ");
    EXPECT_EQ(cell(1, 4), "2 Laps   0:03:700");
    EXPECT_EQ(browser.runsPerDriver[1], 1);
    EXPECT_EQ(browser.driverHasTest[1], 1);
    EXPECT_EQ(browser.driverHasTest[0], 0);
    // The test-only driver still gets a row-1 cell, holding a single blank.
    EXPECT_EQ(cell(2, 1), " ");
}

TEST_F(DataBrowser, NamesLongerThanTheOldSlotsAreListedWhole) {
    const std::string circuit = "AUTODROMO_INTERNAZIONALE_DEL_MUGELLO";
    const std::string driver = "A_VERY_LONG_DRIVER_FOLDER_NAME";
    const std::string tdf = storeRun(2014, circuit, "12-SEP", driver, 2);
    // A run file whose name is far longer than 20 characters.
    const std::string longRun =
        folder("2014\\" + circuit + "\\12-SEP\\" + driver) + "\\SESSION_AFTERNOON_DRY_005";
    testsupport::RunOptions o;
    o.driver = driver;
    // Written beside run 2 in the same driver folder. It is listed at row 5, and choosing it gives
    // paths and a browser index built from its full name.
    testsupport::writeRunFiles(o, longRun);
    openBrowser();
    EXPECT_THAT(ringLabels(DATA_EVNT), ElementsAre(circuit));
    EXPECT_EQ(columnLabel(1), driver);
    EXPECT_EQ(cell(1, 2), "2 Laps   0:03:700");
    EXPECT_EQ(cell(1, 5), "2 Laps   0:03:700");
    chooseCell(1, 5);
    EXPECT_EQ(core::selection.dataFilePath, longRun + ".tdf");
    EXPECT_EQ(core::runSummary.rsiPath, longRun + ".rsi");
    EXPECT_EQ(core::selection.browserIndex, 5);
}

TEST_F(DataBrowser, TheDataPathChoosesTheDriveAndKeepsTheRings) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
    drives.addDrive('d');
    platform::makeFolders("d:\\MORVEX\\QUORVIST\\data\\2020\\OTHER\\01-JAN\\X");
    drives.addDrive('e');
    openBrowser();

    // Cancelling the directory dialog leaves the drive as it was.
    popups.cancelDir("Data Directory");
    user.click(panel(), DATA_DPATH);
    EXPECT_EQ(browser.dataDrive, "c:");

    // A folder on a drive that has no data root is refused with a message, and the browser stays
    // on c:.
    popups.expectDir("e:\\Backup", "Data Directory")
        .expectMessage("DIRECTORY DATA ASSENTE NEL DRIVE SELEZIONATO");
    user.click(panel(), DATA_DPATH);
    EXPECT_EQ(browser.dataDrive, "c:");
    EXPECT_EQ(text(DATA_DPATH), kRoot);

    // Any folder on a drive that holds the data root moves the browser to that drive's data root,
    // whatever subfolder was picked.
    popups.expectDir("d:\\Backup\\Old", "Data Directory");
    user.click(panel(), DATA_DPATH);
    EXPECT_EQ(browser.dataDrive, "d:");
    EXPECT_EQ(browser.browsePath, "d:\\MORVEX\\QUORVIST\\data");
    EXPECT_EQ(text(DATA_DPATH), "d:\\MORVEX\\QUORVIST\\data");
    EXPECT_THAT(ringLabels(DATA_YR), ElementsAre("2014")) << "the rings wait for a ring change";
    // The first change lists the new drive's years under the old year's name, the next one its folders.
    user.selectRingIndex(panel(), DATA_YR, 0);
    EXPECT_THAT(ringLabels(DATA_YR), ElementsAre("2020"));
    EXPECT_FALSE(visible(DATA_DRIVERS));
    user.selectRingIndex(panel(), DATA_YR, 0);
    EXPECT_EQ(ringCurrent(DATA_EVNT), "OTHER");
    EXPECT_EQ(columnLabel(1), "X");
}

TEST_F(DataBrowser, TheRememberedFolderRoundTripsOnDriveC) {
    drives.addDrive('d');
    const std::string remembered = "d:\\MORVEX\\QUORVIST\\data\\2020\\OTHER\\01-JAN\\X";
    platform::makeFolders(remembered);
    ASSERT_TRUE(core::writeLastRunDir(remembered));
    // The buffer is larger than the file, so the read returns the file's own size. The folder is
    // stored as a fixed 260-byte image padded with zero bytes.
    std::array<char, 300> image = {};
    EXPECT_EQ(platform::readByteImage("c:\\MORVEX\\QUORVIST\\defdir.txt", image.data(), 300), 260);
    EXPECT_EQ(std::string(image.data()), remembered);
    EXPECT_TRUE(std::all_of(image.begin() + static_cast<long>(remembered.size()), image.begin() + 260,
                            [](char ch) { return ch == '\0'; }));
    EXPECT_EQ(core::readLastRunDir(), remembered);

    // Opening from the remembered path switches the browser to that path's drive.
    openBrowser();
    EXPECT_EQ(browser.dataDrive, "d:");
    EXPECT_EQ(text(DATA_DPATH), "d:\\MORVEX\\QUORVIST\\data");
    EXPECT_EQ(columnLabel(1), "X");

    // A folder too long for the image is not remembered; a full image without a terminator still reads.
    EXPECT_FALSE(core::writeLastRunDir(std::string(260, 'x')));
    EXPECT_EQ(core::readLastRunDir(), remembered);
    const std::string full(260, 'y');
    platform::writeByteImage("c:\\MORVEX\\QUORVIST\\defdir.txt", full.data(), 260);
    EXPECT_EQ(core::readLastRunDir(), full);
}

TEST_F(DataBrowser, LeavingWithoutARunReturnsToTheMainMenu) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
    openBrowser();
    const int data = panel();
    // Committing the skip control closes the browser without choosing a run.
    user.commit(data, DATA_SKIPINFO);
    EXPECT_FALSE(platform::panelExists(data));
    EXPECT_EQ(browser.dataPanel, 0);
    EXPECT_TRUE(panelShown(core::app.mainPanel));
    std::string title;
    platform::getPanelAttr(core::app.mainPanel, platform::PanelAttr::Title, title);
    EXPECT_EQ(title, "QUORVIST V2.5");
    int active = 0;
    platform::getActiveCtrl(core::app.mainPanel, active);
    // Focus returns to the main menu's quit control.
    EXPECT_EQ(active, PANEL_5_QUIT);
}

TEST_F(DataBrowser, TheTableScrollsToDriversAndRunsBeyondWhatItShows) {
    struct Case {
        int drivers, runs;
        int scrollBars;
    };
    // scrollBars is a mask: 1 for the vertical bar and 2 for the horizontal one. The cases show
    // more than 4 drivers needs the horizontal bar and more than 10 runs the vertical one, so 6
    // drivers and 12 runs give 3.
    for (const Case c : {Case{6, 12, 3}, Case{2, 3, 0}, Case{5, 2, 2}, Case{1, 11, 1}}) {
        SCOPED_TRACE(std::to_string(c.drivers) + " drivers, " + std::to_string(c.runs) + " runs");
        platform::testing::resetRuntime();
        resetState();
        // Clears the store so each case lists only its own drivers.
        std::filesystem::remove_all(platform::hostPath("c:\\MORVEX"));
        for (int d = 1; d <= c.drivers; ++d)
            storeRun(2014, "TRACKA", "12-SEP", "DRIVER" + std::to_string(d), 1);
        storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", c.runs);
        openBrowser();
        EXPECT_EQ(tableAttr(platform::TableAttr::ScrollBars), c.scrollBars);

        auto* table = static_cast<QTableWidget*>(platform::testing::controlWidget(panel(), DATA_DRIVERS));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->verticalScrollBar()->isVisibleTo(table), (c.scrollBars & 1) != 0);
        EXPECT_EQ(table->horizontalScrollBar()->isVisibleTo(table), (c.scrollBars & 2) != 0);
        // The columns and rows shown at a time fit whole, next to the row labels, inside the panel.
        const int columns = std::min(c.drivers, 4), rows = std::min(c.runs, 10);
        // The viewport must hold the at most 4 columns and 10 rows shown at a time.
        EXPECT_GE(table->viewport()->width(), columns * core::kDriverColumnWidth);
        EXPECT_GE(table->viewport()->height(), rows * table->rowHeight(0));
        const QFontMetrics labels(table->verticalHeader()->font());
        // The row label area must be wide enough for the longest label, that of the highest run
        // number.
        EXPECT_GE(table->verticalHeader()->width(), labels.horizontalAdvance(QString("RUN %1").arg(c.runs)));
        EXPECT_LE(attr(DATA_DRIVERS, CtrlAttr::Left) + table->width(), 800);
        // A screenshot is saved only for the largest case.
        if (c.drivers == 6) testsupport::saveScreenshot(panel(), "fix-browser-6-drivers-12-runs");
    }
}

TEST_F(DataBrowser, APassingWheelOverARingChangesNothing) {
    storeTwoYears();
    openBrowser();
    // Each ring gets one wheel notch down and one up at its centre, as a wheel passing over it
    // would send, and must keep its current item.
    for (int ring : {DATA_YR, DATA_EVNT, DATA_DAY}) {
        const std::string before = ringCurrent(ring);
        auto* widget = static_cast<QComboBox*>(platform::testing::controlWidget(panel(), ring));
        const QPointF at = widget->rect().center();
        for (int steps : {-1, 1}) {
            QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &wheel);
        }
        EXPECT_EQ(ringCurrent(ring), before) << ring;
    }
    EXPECT_EQ(cell(1, 1).substr(0, 7), "2 Laps ") << "no rebuild: the table still lists 12-SEP";
}

TEST_F(DataBrowser, NamesInAnyLanguageAreListedShownAndOpened) {
    // A driver folder whose name has a non-ASCII letter. storeRun returns the path of the data
    // file.
    const std::string tdf = storeRun(2014, "MUGELLO", "12-SEP", "NICOLÒ", 1);
    openBrowser();
    EXPECT_EQ(ringCurrent(DATA_EVNT), "MUGELLO");
    EXPECT_EQ(columnLabel(1), "NICOLÒ");
    auto* table = static_cast<QTableWidget*>(platform::testing::controlWidget(panel(), DATA_DRIVERS));
    // The header item must carry the name decoded as UTF-8, not byte by byte.
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QString::fromUtf8("NICOLÒ"));
    chooseCell(1, 1);
    EXPECT_EQ(core::selection.dataFilePath, tdf);
    EXPECT_EQ(core::selection.runDirPath, folder("2014\\MUGELLO\\12-SEP\\NICOLÒ"));
    EXPECT_EQ(text(DATA_TEXTMSG1), "2") << "its summary is read through the folder's own name";
    // The host folder exists under the same UTF-8 name.
    EXPECT_TRUE(std::filesystem::is_directory(platform::driveRoot('c') +
                                              "/MORVEX/QUORVIST/data/2014/MUGELLO/12-SEP/NICOLÒ"));
}

// One run of driver STICKDRV on the stick that a link in the drives folder maps as d:.
void storeStickRun() {
    testsupport::RunOptions run;
    run.driver = "STICKDRV";
    platform::makeFolders("d:\\MORVEX\\QUORVIST\\data\\2014\\TRACKA\\12-SEP\\STICKDRV");
    // The run files follow storeRun's naming: day, four driver letters, run number.
    testsupport::writeRunFiles(run,
                               "d:\\MORVEX\\QUORVIST\\data\\2014\\TRACKA\\12-SEP\\STICKDRV\\12SEPSTIC001");
}

TEST_F(DataBrowser, ADriveLinkedInTheDrivesFolderIsBrowsed) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
    QTemporaryDir stick;
    // A link named D in the drives folder makes the temporary folder appear as drive d:.
    std::filesystem::create_directory_symlink(stick.path().toStdString(), drives.driveLinks() + "/D");
    storeStickRun();
    openBrowser();

    // The system temp folder lies outside every mapped drive, so the pick is refused with a
    // message naming the drives folder.
    popups.expectDir(QDir::tempPath().toStdString(), "Data Directory").expectMessage(".quorvist/drives");
    user.click(panel(), DATA_DPATH);
    EXPECT_EQ(popups.shown().back().title, "Data Directory") << "the refusal says which choice it refuses";
    EXPECT_EQ(browser.dataDrive, "c:");

    // Picking the root of d: is enough to move to that drive's data root.
    popups.expectDir("d:\\", "Data Directory");
    user.click(panel(), DATA_DPATH);
    EXPECT_EQ(browser.dataDrive, "d:");
    EXPECT_EQ(text(DATA_DPATH), "d:\\MORVEX\\QUORVIST\\data");
    // A pick on the day ring rebuilds the table from the new drive's folders.
    user.selectRingIndex(panel(), DATA_DAY, 0);
    EXPECT_EQ(columnLabel(1), "STICKDRV");
    chooseCell(1, 1);
    EXPECT_EQ(core::selection.dataFilePath,
              "d:\\MORVEX\\QUORVIST\\data\\2014\\TRACKA\\12-SEP\\STICKDRV\\12SEPSTIC001.tdf");
    EXPECT_EQ(text(DATA_TEXTMSG3), "STIC");
}

// The links folder lies under the home folder (c:); picking the data folder through the link itself
// moves the browser to the linked drive, and one ring pick lists that drive's runs.
TEST_F(DataBrowser, AFolderPickedThroughTheDriveLinkMapsToThatDrive) {
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
    const std::string links = drives.host() + "/.quorvist/drives";
    std::filesystem::create_directories(links);
    // The links folder is set under the home folder, so the dialog can reach the link by its host
    // path.
    platform::setDriveLinksFolder(links);
    QTemporaryDir stick;
    std::filesystem::create_directory_symlink(stick.path().toStdString(), links + "/D");
    storeStickRun();
    openBrowser();

    // The chosen path runs through the link itself. It is mapped to d: rather than read as a
    // folder on c:.
    popups.expectDir(links + "/D/MORVEX", "Data Directory");
    user.click(panel(), DATA_DPATH);
    EXPECT_EQ(browser.dataDrive, "d:");
    EXPECT_EQ(text(DATA_DPATH), "d:\\MORVEX\\QUORVIST\\data");
    user.selectRingIndex(panel(), DATA_DAY, 0);
    EXPECT_EQ(columnLabel(1), "STICKDRV");
}

}  // namespace
}  // namespace browsertest
