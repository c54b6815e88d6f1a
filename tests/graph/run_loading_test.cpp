/*
 * Tests that load a stored run from the browser's run table into the graph panel and check what
 * the user then finds: the lap list, the lap it opens on, which buttons show, the floating circuit
 * map, and where control returns when a load fails or the user leaves. The RunLoading fixture
 * clears the graph, channel, map and run-load state around each test so no panel handle or loaded
 * flag carries over. Its helpers store runs under year 2014, kCircuit and a day, and read
 * graph-panel controls back. Most tests store runs, open the browser, then double click a cell,
 * where the column picks the driver and the row the run number.
 */
#include "graph/run_loading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

#include "channels/channel_state.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_loading.h"
#include "core/browser_fixture.h"
#include "core/offload_layout.h"
#include "core/run_files.h"
#include "graph/browser_exits.h"
#include "graph/graph_opening.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "laps/laps_registration.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "support/screenshot.h"
#include "ui/ids.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {
namespace {

using ::testing::ElementsAre;

// The day and circuit folders every stored run goes into; with the driver they make the last-run
// folder the tests expect, "2014\\TRACKA\\07-OCT\\DRIVER1".
constexpr const char* kDay = "07-OCT";
constexpr const char* kCircuit = "TRACKA";

class RunLoading : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // Cleared after the base setup so each test starts with no graph panel, no map panel and
        // no run marked loaded.
        resetLoadState();
    }
    void TearDown() override {
        BrowserTest::TearDown();
        // Cleared again after the base teardown, so state left by a test that failed halfway does
        // not reach the next test.
        resetLoadState();
    }
    static void resetLoadState() {
        graph::resetGraphState();
        channels::resetChannelState();
        // Zeroing the map state drops the map panel handle and circuitLoaded, so the next load
        // creates its own map panel.
        circuit::mapState = {};
        graph::runLoad = {};
    }

    // Stores a run of the given driver and number under 2014/kCircuit/day and returns its path,
    // which tests pass to companionPath or overwrite to damage the run.
    static std::string store(const std::string& driver, int number, testsupport::RunOptions options = {},
                             const std::string& day = kDay) {
        return storeRun(2014, kCircuit, day, driver, number, std::move(options));
    }
    // Read from graph state on every call, so it follows the panel a load creates; it reads 0
    // while no graph panel was ever loaded.
    static int graphPanel() { return graph::graphState.graphPanel; }
    static std::string graphText(int control) {
        std::string value;
        platform::getCtrlVal(graphPanel(), control, value);
        return value;
    }
    static bool graphVisible(int control) {
        int value = -1;
        // Starts at -1 so a failed read counts as hidden; only the value 1 counts as visible.
        platform::getCtrlAttr(graphPanel(), control, CtrlAttr::Visible, value);
        return value == 1;
    }
    static std::vector<std::string> lapList() {
        int count = 0;
        // Reads every label of the lap list by index, including the blank and summary lines after
        // the laps; an empty list gives an empty vector.
        platform::getNumListItems(graphPanel(), PANEL_LAPLIST, count);
        std::vector<std::string> labels(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k)
            platform::getLabelFromIndex(graphPanel(), PANEL_LAPLIST, k, labels[k]);
        return labels;
    }
    static std::string lastRunDirFile() { return core::readLastRunDir(); }
    // The main menu as the full return leaves it: shown, with the program's title and QUIT active.
    static void expectFullMainMenu() {
        // An ASSERT inside a void helper only returns from the helper, so the caller's remaining
        // checks still run.
        ASSERT_TRUE(panelShown(core::app.mainPanel));
        std::string title;
        int active = 0;
        platform::getPanelAttr(core::app.mainPanel, platform::PanelAttr::Title, title);
        platform::getActiveCtrl(core::app.mainPanel, active);
        EXPECT_EQ(title, "QUORVIST V2.5");
        EXPECT_EQ(active, PANEL_5_QUIT);
    }

    // The user double clicks the run table's cell through the run-time's dispatch.
    void doubleClickCell(int column, int row) {
        // The cell is chosen first so the double click, sent through the run-time's dispatch, acts
        // on that cell.
        chooseCell(column, row);
        user.doubleClick(panel(), DATA_DRIVERS);
    }
    // Opens the browser and loads the cell's run.
    void loadCell(int column, int row) {
        openBrowser();
        doubleClickCell(column, row);
    }
};

// The words of a stored 10 Hz run with one lap clock value 300 s away from its neighbours.
void breakLapClock(const std::string& tdf, const testsupport::RunOptions& options) {
    // Re-encodes the words from the same options the run was stored with, so they match the stored
    // file before one word is changed and the file is rewritten.
    std::vector<std::uint16_t> words = testsupport::encodeRunWords(options);
    int samples = 0;
    for (int n : options.entrySamples) samples += n;
    // Words per sample: the total word count divided by the total sample count over all entries;
    // for example 600 words over 100 samples gives 6, and word 60, the first of sample 10, is
    // overwritten.
    const std::size_t frame = words.size() / static_cast<std::size_t>(samples);
    // 30000 units of 10 ms is 300 s, far from the neighbouring lap clock values.
    words[10 * frame] = 30000;  // 10 ms units
    platform::writeWords(tdf, words.data(), static_cast<int>(words.size()));
}

TEST_F(RunLoading, ARealDoubleClickOpensTheGraphPanelOnTheBestLap) {
    store("DRIVER1", 1);
    openBrowser();
    auto* table = static_cast<QTableView*>(platform::testing::controlWidget(panel(), DATA_DRIVERS));
    ASSERT_NE(table, nullptr);
    // The double click removes the browser (checked below), which can destroy this viewport; the
    // QPointer becomes null then, so the release is sent only if the widget still exists.
    QPointer<QWidget> view = table->viewport();
    // Qt's model index counts from 0, so (0, 0) is the table's only cell, DRIVER1's run 1.
    const QPoint cell = table->visualRect(table->model()->index(0, 0)).center();
    // A plain click comes before the double click, as a real mouse sends it.
    QTest::mouseClick(view, Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view, Qt::LeftButton, {}, cell);
    if (view) QTest::mouseRelease(view, Qt::LeftButton, {}, cell);

    EXPECT_FALSE(platform::panelExists(browser.dataPanel)) << "the browser goes";
    ASSERT_TRUE(panelShown(graphPanel()));
    EXPECT_EQ(graph::runLoad.runLoaded, 1);
    // Two timed laps of 3.9 s and 3.7 s between the out and in laps; the summary names lap 2 the best.
    EXPECT_THAT(lapList(), ElementsAre("-Out- 0:01:900", " -01-  0:03:900", " -02-  0:03:700",
                                       " -In-   0:01:300", "", "SPLIT LAPS", "MAX-AVG-MIN"));
    int lines = 0;
    platform::getCtrlAttr(graphPanel(), PANEL_LAPLIST, CtrlAttr::VisibleLines, lines);
    EXPECT_EQ(lines, 7);
    // curLap counts the out lap as 1, so the best lap 2 is curLap 3 while the label shows "2/4"
    // against four entries.
    EXPECT_EQ(graphText(PANEL_LAP), "2/4");
    EXPECT_EQ(graph::graphState.curLap, 3);
    // Without any configuration every channel the run has is drawn.
    EXPECT_NE(graph::graphState.tracePlot[1], 0) << "rpm drawn";
    EXPECT_NE(graph::graphState.tracePlot[2], 0) << "speed drawn";
    // The best lap's time is split over three controls; read in the order 3, 1, 2 they join to
    // "0:03:700".
    EXPECT_EQ(graphText(PANEL_LAPTIME3) + graphText(PANEL_LAPTIME1) + graphText(PANEL_LAPTIME2), "0:03:700");
    EXPECT_EQ(graphText(PANEL_DATAF), "07OCTDRIV001");
    EXPECT_EQ(graph::runFileTitle, "07OCTDRIV001");
    EXPECT_EQ(lastRunDirFile(), folder("2014\\TRACKA\\07-OCT\\DRIVER1"));

    // Pairs a graph-panel control with whether the user should see it after the load.
    struct Shown {
        int control;
        bool visible;
    };
    // As the user finds it: the lap plot has shown the single-lap tools on top of the load's own set.
    for (const Shown s : {Shown{PANEL_LAPPLUS, true}, {PANEL_TEXTMSG_6, true},   {PANEL_LAPMIN, true},
                          {PANEL_PLOT, true},         {PANEL_BRKSLIP, true},     {PANEL_LAPTIME1, true},
                          {PANEL_CFG, true},          {PANEL_XY, true},          {PANEL_ADDSTRIP, true},
                          {PANEL_LOADCFG, true},      {PANEL_PWR, true},         {PANEL_DATAFILE, true},
                          {PANEL_DATAF, true},        {PANEL_CONFIGFILE, true},  {PANEL_LAP, true},
                          {PANEL_FILENAME_1, false},  {PANEL_FILENAME_2, false}, {PANEL_CMP1, false},
                          {PANEL_CMP2, false},        {PANEL_LAP_2, false},      {PANEL_EXCEL, true},
                          {PANEL_CIRCUIT, true},      {PANEL_MMA, true},         {PANEL_COMP, false},
                          {PANEL_COMPFILE, false},    {PANEL_VIDEO, false},      {PANEL_GPSCFG, false}})
        EXPECT_EQ(graphVisible(s.control), s.visible) << "control " << s.control;
    // No circuit file: the map panel stays hidden.
    EXPECT_EQ(circuit::mapState.circuitLoaded, 0);
    // The map panel is created with the load even without a circuit file; it only stays hidden.
    EXPECT_TRUE(platform::panelExists(circuit::mapState.cmapPanel));
    EXPECT_FALSE(panelShown(circuit::mapState.cmapPanel));
    // Saved for looking at the panel; nothing is compared against it.
    testsupport::saveScreenshot(graphPanel(), "graph_after_load");
}

TEST_F(RunLoading, MapPanelTakesItsFirstPlaceAndTheSchemesColours) {
    store("DRIVER1", 1);
    struct Case {
        int outdoor;
        int mapBackground;
        int cursor1;
    };
    // Each case pairs the outdoor-colours setting with the map background and first cursor colour
    // it should give; the second cursor is transparent in both.
    for (const Case c : {Case{0, 0x000000, 0xFFFF00}, Case{1, 0xE0E0E0, 0x008000}}) {
        SCOPED_TRACE(c.outdoor);
        // Panels of the previous case are discarded and the state reset so each case loads from
        // nothing and builds a new map panel with that case's colours.
        for (int open : {browser.dataPanel, graphPanel(), core::app.mainPanel}) platform::discardPanel(open);
        resetLoadState();
        openBrowser();
        // Set after the browser opens but before the double click, so the colours are read during
        // the load.
        core::settings.outdoorColours = c.outdoor;
        doubleClickCell(1, 1);
        const int map = circuit::mapState.cmapPanel;
        int value = -1;
        platform::getGraphAttr(map, ui::CMAP_GCIRC, platform::GraphAttr::PlotBgColour, value);
        EXPECT_EQ(value, c.mapBackground);
        platform::getCursorAttr(map, ui::CMAP_GCIRC, 1, platform::CursorAttr::Colour, value);
        EXPECT_EQ(value, c.cursor1);
        platform::getCursorAttr(map, ui::CMAP_GCIRC, 2, platform::CursorAttr::Colour, value);
        EXPECT_EQ(value, platform::TRANSPARENT);
        // The map's first place is left 5, top kCircuitMapTop, size 302 by 223; the same spot is
        // used again when a dragged map leaves the panel.
        const std::array<int, 4> first = {5, ui::kCircuitMapTop, 302, 223};
        EXPECT_EQ(circuit::mapState.cmapGeometry, first);
    }
}

// The floating map opens whole inside the graph panel on any screen, and stays where the user dragged it
// while it is still whole inside the panel.
TEST_F(RunLoading, TheMapOpensInsideTheGraphPanelAndKeepsTheUsersPlace) {
    for (const QSize screen : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(::testing::Message() << screen.width() << " x " << screen.height());
        // Two screen sizes, so the map is checked to fit inside the graph panel whether the screen
        // is small or large.
        platform::testing::setScreenArea(screen.width(), screen.height());
        // Cleared so placeMapPanel(true) computes the first place instead of reusing a stored one.
        circuit::mapState.cmapGeometry = {};
        const int graphPanelHandle = platform::loadPanel(0, ui::PANEL);
        graph::graphState.graphPanel = graphPanelHandle;
        // The map is loaded as a child of the graph panel, so its left and top are relative to
        // that panel.
        const int map = circuit::mapState.cmapPanel = platform::loadPanel(graphPanelHandle, ui::CMAP);
        graph::placeMapPanel(true);
        platform::displayPanel(graphPanelHandle);
        platform::displayPanel(map);
        auto globalRect = [](int panel) {
            auto* w = static_cast<QWidget*>(platform::testing::panelWidget(panel));
            return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        };
        EXPECT_TRUE(globalRect(graphPanelHandle).contains(globalRect(map)));
        testsupport::saveScreenshot(
            graphPanelHandle, "graph_" + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));

        auto place = [&] {
            int left = 0, top = 0;
            platform::getPanelAttr(map, platform::PanelAttr::Left, left);
            platform::getPanelAttr(map, platform::PanelAttr::Top, top);
            return std::pair(left, top);
        };
        // 600, 100 keeps the map whole inside the graph panel, so placeMapPanel leaves it there.
        platform::setPanelAttr(map, platform::PanelAttr::Left, 600);  // where the user dragged it
        platform::setPanelAttr(map, platform::PanelAttr::Top, 100);
        graph::placeMapPanel();
        EXPECT_EQ(place(), std::pair(600, 100));
        // Left 1200 plus the map's width puts it partly outside the panel, so placeMapPanel moves
        // it back to its first place.
        platform::setPanelAttr(map, platform::PanelAttr::Left, 1200);  // half out of the panel
        graph::placeMapPanel();
        EXPECT_EQ(place(), std::pair(5, ui::kCircuitMapTop));
        EXPECT_TRUE(globalRect(graphPanelHandle).contains(globalRect(map)));
        // Each screen size builds and discards its own graph panel, so the next iteration starts
        // with no panel.
        platform::discardPanel(graphPanelHandle);
    }
}

TEST_F(RunLoading, CompanionsDecideTheVideoAndGpsButtons) {
    testsupport::RunOptions gps;
    gps.firmware = 150;
    // Firmware 150 with these fixes gives the stored run a GPS companion; the GPS config button
    // shows only for that run.
    gps.gpsFixes = {0, 45.1, 9.2, 100, 90, 7, 1, 45.2, 9.3, 110, 95, 8};
    const std::string withGps = store("DRIVER1", 1, gps);
    const std::string withVideo = store("DRIVER2", 1);
    const char bytes[] = "video";
    // Only DRIVER2's run gets a video companion, a file of five bytes, so the two loads below show
    // the opposite buttons.
    platform::writeByteImage(core::companionPath(withVideo, "AVI"), bytes, 5);

    loadCell(1, 1);
    EXPECT_TRUE(graphVisible(PANEL_GPSCFG));
    EXPECT_FALSE(graphVisible(PANEL_VIDEO));
    EXPECT_EQ(core::run1.gpsCount, 13);

    // CHDIR hides the graph panel and reopens the browser, so the next double click is a second
    // load into the same session.
    user.click(graphPanel(), PANEL_CHDIR);
    doubleClickCell(2, 1);
    EXPECT_FALSE(graphVisible(PANEL_GPSCFG));
    EXPECT_TRUE(graphVisible(PANEL_VIDEO));
    // The second load clears the first run's fix count rather than keeping it.
    EXPECT_EQ(core::run1.gpsCount, 0);
}

TEST_F(RunLoading, EveryLoadKeepsOneGraphPanelAndOneMapPanel) {
    store("DRIVER1", 1);
    // Run 2 has three entries, so its lap list is out lap, one timed lap and in lap.
    store("DRIVER1", 2, entries({12, 30, 9}));
    loadCell(1, 1);
    const int first = graphPanel();
    const int firstMap = circuit::mapState.cmapPanel;
    user.click(first, PANEL_CHDIR);
    EXPECT_TRUE(platform::panelExists(first)) << "the graph panel is only hidden";
    EXPECT_FALSE(panelShown(first));
    doubleClickCell(1, 2);
    // The second load reuses the hidden graph panel's handle instead of creating another panel.
    EXPECT_EQ(graphPanel(), first) << "the hidden graph panel is used again, not left behind";
    EXPECT_EQ(circuit::mapState.cmapPanel, firstMap) << "its map panel is not loaded twice";
    EXPECT_TRUE(panelShown(graphPanel()));
    EXPECT_THAT(lapList(), ElementsAre("-Out- 0:01:100", " -01-  0:02:900", " -In-   0:00:700", "",
                                       "SPLIT LAPS", "MAX-AVG-MIN"));

    // Run 1 of a compare picked again keeps the panel and its map panel.
    const int second = graphPanel();
    const int secondMap = circuit::mapState.cmapPanel;
    user.click(second, PANEL_CHDIR);
    // The compare flags are set by hand as if the browser had been opened to pick run 1 of a
    // two-run compare.
    core::compare.twoRunCompare = 1;
    core::compare.browserRequester = 1;
    doubleClickCell(1, 1);
    EXPECT_EQ(graphPanel(), second);
    EXPECT_EQ(circuit::mapState.cmapPanel, secondMap);
    // In a compare the run's title goes to the first file-name field, and the browser records the
    // cell as run 1's.
    EXPECT_EQ(graphText(PANEL_FILENAME_1), "07OCTDRIV001");
    EXPECT_EQ(browser.run1Column, 1);
    EXPECT_EQ(browser.run1Row, 1);
}

TEST_F(RunLoading, MalformedLapClockReturnsToTheMainMenuWithNothingHalfLoaded) {
    store("DRIVER1", 1);
    const testsupport::RunOptions options;
    // Run 2 is stored whole, then its file is rewritten with one lap clock value 300 s off.
    breakLapClock(store("DRIVER1", 2, options), options);
    // Run 1 is loaded first so a graph panel exists, hidden by CHDIR, when the broken run fails.
    loadCell(1, 1);
    const int loaded = graphPanel();
    user.click(loaded, PANEL_CHDIR);
    // The expected message is registered before the action that raises it.
    popups.expectMessage("Errore Formato Dati");
    doubleClickCell(1, 2);

    EXPECT_EQ(popups.shown().back().title, "ERRORE");
    expectFullMainMenu();
    // After the failure the hidden panel of run 1 is discarded too, so the user lands on the main
    // menu with nothing loaded.
    EXPECT_FALSE(platform::panelExists(loaded)) << "no hidden graph panel is left";
    EXPECT_FALSE(platform::panelExists(browser.dataPanel));
    EXPECT_EQ(graph::runLoad.runLoaded, 0);
    EXPECT_EQ(circuit::mapState.circuitLoaded, 0);
    // The last-run folder is written before the run is read, so it survives the failed load.
    EXPECT_EQ(lastRunDirFile(), folder("2014\\TRACKA\\07-OCT\\DRIVER1")) << "written before the load failed";

    // The browser's EXIT then goes back to the main menu, not to a run that is gone.
    user.click(core::app.mainPanel, PANEL_5_DATANALYS);
    // With runLoaded 0 the browser's EXIT returns to the main menu, not to the discarded graph
    // panel.
    user.click(panel(), DATA_SKIPINFO);
    EXPECT_TRUE(panelShown(core::app.mainPanel));
}

TEST_F(RunLoading, DamagedRunFilesAreRefusedAndChangeNothing) {
    // Run 1 has three entries and stays whole; only run 2 is damaged in each case.
    store("DRIVER1", 1, entries({12, 30, 9}));
    const std::string bad = store("DRIVER1", 2);
    auto write = [](const std::string& path, const std::string& text) {
        platform::writeByteImage(path, text.data(), static_cast<int>(text.size()));
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* message;
    };
    // An empty run file or an empty or missing companion gives "File Dati Mancante"; contents that
    // cannot be read give "Errore Formato Dati".
    const Case cases[] = {
        {"tdf empty", [&] { write(bad, ""); }, "File Dati Mancante"},
        {"tdf truncated to one frame", [&] { write(bad, std::string(6, '\0')); }, "Errore Formato Dati"},
        {"tdf garbage", [&] { write(bad, "garbage"); }, "Errore Formato Dati"},
        {"lin garbage", [&] { write(core::companionPath(bad, "lin"), "1\t1\tx\n"); }, "Errore Formato Dati"},
        {"lin missing", [&] { platform::deleteFile(core::companionPath(bad, "lin")); }, "File Dati Mancante"},
        {"dat empty", [&] { write(core::companionPath(bad, "dat"), ""); }, "File Dati Mancante"},
    };
    // Every damage is tried twice: once from a fresh browser and once while run 1 is loaded and
    // hidden behind the browser.
    for (const bool runOnScreen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (runOnScreen ? ", a run loaded" : ", nothing loaded"));
            for (int open : {browser.dataPanel, graphPanel(), core::app.mainPanel})
                platform::discardPanel(open);
            // Run 2 is stored whole again so each case damages a clean copy rather than the
            // previous case's damage.
            store("DRIVER1", 2);  // whole again
            c.damage();
            resetLoadState();
            openBrowser();
            if (runOnScreen) {
                doubleClickCell(1, 1);
                user.click(graphPanel(), PANEL_CHDIR);
            }
            // Read before the failing load so the handle can be compared afterwards; it is 0 when
            // nothing was loaded.
            const int graph = graphPanel();
            popups.expectMessage(c.message);
            doubleClickCell(1, 2);
            if (runOnScreen) {
                // The failed load leaves run 1 as it was: same title, same three-entry lap list,
                // three laps.
                EXPECT_TRUE(panelShown(graph)) << "the run loaded before is shown as it was";
                EXPECT_EQ(graphText(PANEL_DATAF), "07OCTDRIV001");
                EXPECT_THAT(lapList(), ElementsAre("-Out- 0:01:100", " -01-  0:02:900", " -In-   0:00:700",
                                                   "", "SPLIT LAPS", "MAX-AVG-MIN"));
                EXPECT_EQ(core::run1.lapCount, 3);
                EXPECT_FALSE(platform::panelExists(browser.dataPanel));
            } else {
                EXPECT_TRUE(panelShown(panel())) << "the browser stays";
                EXPECT_EQ(graph, 0);
                EXPECT_EQ(graphPanel(), 0);
            }
            // Fails the case if the expected message was never shown.
            popups.verifyAllUsed();
        }
    }
}

TEST_F(RunLoading, DamagedGpsLoadsTheRunWithoutFixesAndSaysSoOnce) {
    testsupport::RunOptions gps;
    gps.firmware = 150;
    gps.gpsFixes = {0, 45.1, 9.2, 100, 90, 7};
    const std::string tdf = store("DRIVER1", 1, gps);
    const double lies[] = {99, 1, 2};
    // Three doubles replace the valid GPS companion, so the fixes cannot be read while the run
    // file itself is whole.
    platform::writeDoubles(core::companionPath(tdf, "gps"), lies, 3);
    openBrowser();
    popups.expectMessage("File GPS Danneggiato");
    doubleClickCell(1, 1);
    // The damaged GPS is reported once, and the run still loads with its four laps but no fixes.
    EXPECT_EQ(popups.shown().size(), 1u);
    EXPECT_TRUE(panelShown(graphPanel()));
    EXPECT_EQ(core::run1.gpsCount, 0);
    EXPECT_EQ(core::run1.lapCount, 4);
    EXPECT_FALSE(graphVisible(PANEL_GPSCFG)) << "no GPS view for fixes that were not read";
}

// A 60-lap run at 50 Hz holds more samples than the program can: it loads as far as it fits, says so once
// in the user's language with the laps shown, and its last entry, cut short, is listed as a lap.
TEST_F(RunLoading, ARunLongerThanTheProgramHoldsSaysSoAndListsNoInLap) {
    testsupport::RunOptions longRun;
    longRun.flags |= core::kFlagFastMode;
    // 62 entries of 6800 samples; at 50 Hz each whole lap spans 6799 intervals of 20 ms, 135.98 s,
    // shown as 2:15:980.
    longRun.entrySamples.assign(62, 6800);  // out lap, 60 laps, in lap: 421,600 samples
    store("DRIVER1", 1, longRun);
    struct Case {
        int uiFlags;
        const char* message;
    };
    // uiFlags 0 gives the Italian text and 1 the English; both name lap 51 as the last, cut short.
    const Case cases[] = {
        {0,
         "Turno Troppo Lungo: il turno e' piu' lungo di quanto il programma possa mostrare. Mostrati: il "
         "giro di uscita e i giri da 1 a 51; il giro 51 e' troncato"},
        {1,
         "Run Too Long: the run is longer than the program can show. Shown: the out lap and laps 1 to 51; "
         "lap 51 is cut short"},
    };
    // The program is started once; each case goes from the main menu to the browser and leaves by
    // EXITDATA.
    startProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uiFlags);
        core::settings.uiFlags = c.uiFlags;
        user.click(core::app.mainPanel, PANEL_5_DATANALYS);
        const std::size_t shownBefore = popups.shown().size();
        popups.expectMessage(c.message);
        doubleClickCell(1, 1);
        ASSERT_TRUE(panelShown(graphPanel()));
        // Compared with the count before this case, so the earlier case's popup is not counted.
        EXPECT_EQ(popups.shown().size(), shownBefore + 1) << "said once";
        EXPECT_EQ(popups.lastText(), c.message);
        // The store is full: the out lap and laps 1 to 50 take 51 x 6800 = 346,800 samples, so the
        // cap falls inside lap 51, below 352 x 6800... within its 6800 samples.
        EXPECT_EQ(core::run1.sampleCount, core::kMaxSamples);
        // 52 entries: the out lap, laps 1 to 50 and the cut lap 51; there is no in lap.
        EXPECT_EQ(core::run1.lapCount, 52);
        const std::vector<std::string> list = lapList();
        ASSERT_GE(list.size(), 52u);
        // Index 0 is the out lap, so index 50 is lap 50 and index 51 the cut lap 51.
        EXPECT_EQ(list[50], " -50-  2:15:980") << "a whole lap";
        EXPECT_EQ(list[51].rfind(" -51-  ", 0), 0u) << list[51];
        EXPECT_NE(list[51], " -51-  2:15:980") << "cut short";
        for (const std::string& item : list) EXPECT_EQ(item.find("-In-"), std::string::npos) << item;
        // Stepped to with the lap buttons, the last entry is labelled as lap 51 too.
        for (int step = 0; step < 60 && graph::graphState.curLap != 52; ++step)
            user.click(graphPanel(), PANEL_LAPPLUS);
        ASSERT_EQ(graph::graphState.curLap, 52);
        EXPECT_EQ(graphText(PANEL_LAP), "51/52");
        // One step back and forward again shows the buttons move across the cut lap as across any
        // other.
        user.click(graphPanel(), PANEL_LAPMIN);
        EXPECT_EQ(graph::graphState.curLap, 51);
        user.click(graphPanel(), PANEL_LAPPLUS);
        EXPECT_EQ(graph::graphState.curLap, 52);
        user.click(graphPanel(), PANEL_EXITDATA);
    }
}

// A run cut at the samples the program holds, whose summary names as best a lap the cut lost or the lap
// it left a piece of, opens on the fastest whole lap listed: lap 17, not the fastest lap recorded.
TEST_F(RunLoading, ARunCutBeforeItsBestLapOpensOnTheFastestLapListed) {
    struct Case {
        const char* what;
        int summaryBest;
    };
    // One case puts the fastest lap beyond the cut (lap 55), the other in the cut lap 51; both
    // must open on lap 17.
    const Case cases[] = {{"the best lap lost with the cut", 55}, {"the best lap cut short", 51}};
    startProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RunOptions longRun;
        longRun.flags |= core::kFlagFastMode;
        longRun.entrySamples.assign(62, 6800);  // out lap, 60 laps of 2:15:980, in lap
        // Index 17 is lap 17 because index 0 is the out lap; 6700 samples give 6699 x 20 ms =
        // 133.98 s, shown as 2:13:980.
        longRun.entrySamples[17] = 6700;        // the fastest lap the program can list
        // 6500 samples make this entry faster still, 129.98 s, but the load either drops it or
        // cuts it short.
        longRun.entrySamples[c.summaryBest] = 6500;
        // Stored inside the loop, so each case overwrites run 1 with its own lap times.
        store("DRIVER1", 1, longRun);
        core::settings.uiFlags = 1;
        user.click(core::app.mainPanel, PANEL_5_DATANALYS);
        popups.expectMessage(
            "Run Too Long: the run is longer than the program can show. Shown: the out lap "
            "and laps 1 to 51; lap 51 is cut short");
        doubleClickCell(1, 1);
        ASSERT_TRUE(panelShown(graphPanel()));
        popups.verifyAllUsed();
        ASSERT_EQ(core::run1.lapCount, 52);
        EXPECT_EQ(lapList()[17], " -17-  2:13:980");
        EXPECT_EQ(graphText(PANEL_LAP), "17/52");
        // curLap 18 is lap 17 plus one for the out lap.
        EXPECT_EQ(graph::graphState.curLap, 18);
        EXPECT_EQ(graphText(PANEL_LAPTIME3) + graphText(PANEL_LAPTIME1) + graphText(PANEL_LAPTIME2),
                  "2:13:980");
        user.click(graphPanel(), PANEL_EXITDATA);
    }
}

TEST_F(RunLoading, TestRunOpensOnItsOutLapWithItsOwnCompanions) {
    testsupport::RunOptions listed;
    listed.firmware = 150;  // the browser's run has a .gps and a video; the test run has neither
    listed.gpsFixes = {0, 45.1, 9.2, 100, 90, 7};
    const std::string run = store("DRIVER1", 1, listed);
    const char bytes[] = "video";
    platform::writeByteImage(core::companionPath(run, "avi"), bytes, 5);
    // The test run is written into the driver's TEST folder with three entries and no GPS or video
    // companion.
    testsupport::RunOptions test = entries({25, 30, 12}, 0);
    const std::string testRun = testsupport::writeStoredRun(test, 2014, kCircuit, kDay, 1, true);

    openBrowser();
    ASSERT_TRUE(visible(DATA_TESTDATA));
    // The first click's file dialog is cancelled; the second, below, returns the test run.
    popups.cancelFile("Name of File to Read");
    user.click(panel(), DATA_TESTDATA);
    EXPECT_TRUE(panelShown(panel())) << "a cancelled dialog changes nothing";
    // The dialog opens in the driver's TEST folder and filters for run files.
    EXPECT_EQ(popups.shown().back().startFolder, folder("2014\\TRACKA\\07-OCT\\DRIVER1\\TEST"));
    EXPECT_EQ(popups.shown().back().text, "*.tdf");

    popups.expectFile(testRun, "Name of File to Read");
    user.click(panel(), DATA_TESTDATA);
    ASSERT_TRUE(panelShown(graphPanel()));
    EXPECT_FALSE(platform::panelExists(browser.dataPanel));
    // A test run opens on its out lap, curLap 1, rather than on its best lap.
    EXPECT_EQ(graphText(PANEL_LAP), "Out/3");
    EXPECT_EQ(graph::graphState.curLap, 1);
    EXPECT_EQ(graphText(PANEL_DATAF), graph::runFileTitleOf(testRun));
    // The last-run folder is the driver's folder, not its TEST folder.
    EXPECT_EQ(lastRunDirFile(), folder("2014\\TRACKA\\07-OCT\\DRIVER1")) << "the driver, not its TEST folder";
    EXPECT_EQ(core::run1.gpsCount, 0) << "no fixes of the browser's run";
    EXPECT_FALSE(graphVisible(PANEL_VIDEO));
    EXPECT_FALSE(graphVisible(PANEL_GPSCFG));
    EXPECT_FALSE(panelShown(circuit::mapState.cmapPanel));
    EXPECT_EQ(graph::runLoad.runLoaded, 1) << "the browser's EXIT comes back to it";
    EXPECT_EQ(core::selection.dataFilePath, testRun);
    // Negative indices: no video or GPS file is selected, so the listed run's companions are not
    // used.
    EXPECT_LT(core::selection.videoFile, 0);
    EXPECT_LT(core::selection.gpsFile, 0);
    testsupport::saveScreenshot(graphPanel(), "graph_after_test_run");
}

TEST_F(RunLoading, ChangeOfFolderAndBackKeepsTheRunAsItWas) {
    store("DRIVER1", 1);
    // A second day's run gives the browser another day it could have shown.
    store("DRIVER9", 1, {}, "08-OCT");
    loadCell(1, 1);
    const int graph = graphPanel();
    // The browser had shown another day before; it reopens on the loaded run's day and driver.
    user.click(graph, PANEL_CHDIR);
    EXPECT_FALSE(panelShown(graph));
    // Reopened from the graph panel, the browser selects the loaded run's day and driver column.
    EXPECT_EQ(ringCurrent(DATA_DAY), "07-OCT");
    EXPECT_EQ(columnLabel(browser.selectedColumn), "DRIVER1");
    // The browser's EXIT returns to the loaded run as it was, still on lap 2 of 4.
    user.click(panel(), DATA_SKIPINFO);
    EXPECT_FALSE(platform::panelExists(browser.dataPanel));
    EXPECT_TRUE(panelShown(graph));
    EXPECT_EQ(graphText(PANEL_LAP), "2/4");
}

TEST_F(RunLoading, ExitDataEndsAnalysisAndTheNextBrowserPaintsNoCompare) {
    store("DRIVER1", 1);
    store("DRIVER1", 2);
    loadCell(1, 1);
    // A compare between DRIVER1's runs 1 and 2 is set up by hand.
    browser.run1Column = browser.run1Row = 1;
    browser.run2Column = 1;
    browser.run2Row = 2;
    core::compare.twoRunCompare = 1;
    const int graph = graphPanel();
    // EXITDATA discards the graph panel, clears runLoaded and ends the compare before the main
    // menu shows.
    user.click(graph, PANEL_EXITDATA);
    EXPECT_FALSE(platform::panelExists(graph));
    EXPECT_EQ(graph::runLoad.runLoaded, 0);
    EXPECT_EQ(core::compare.twoRunCompare, 0);
    expectFullMainMenu();

    user.click(core::app.mainPanel, PANEL_5_DATANALYS);
    // Since the compare ended, neither cell of the former compare is painted 0xFF0000 in the new
    // browser.
    EXPECT_NE(cellColour(1, 2), 0xFF0000);
    EXPECT_NE(cellColour(1, 1), 0xFF0000);
}

TEST_F(RunLoading, BrowserExitFollowsWhyTheBrowserWasOpened) {
    store("DRIVER1", 1);
    // Straight from the main menu: back to it.
    openBrowser();
    user.click(panel(), DATA_SKIPINFO);
    EXPECT_TRUE(panelShown(core::app.mainPanel));

    // During a two-run compare: the compare ends and run 1 is shown alone.
    user.click(core::app.mainPanel, PANEL_5_DATANALYS);
    doubleClickCell(1, 1);
    const int graph = graphPanel();
    user.click(graph, PANEL_CHDIR);
    core::compare.twoRunCompare = 1;
    core::compare.compareStage = 1;
    // Marks the browser as opened during a compare, so its EXIT ends the compare and shows run 1
    // alone.
    core::compare.browserRequester = 2;
    user.click(panel(), DATA_SKIPINFO);
    EXPECT_TRUE(panelShown(graph));
    EXPECT_EQ(core::compare.twoRunCompare, 0);
    EXPECT_EQ(core::compare.compareStage, 0);
}

TEST_F(RunLoading, ChangeOfFolderWithoutARunStoreStaysOnTheRun) {
    store("DRIVER1", 1);
    loadCell(1, 1);
    // Deleting the whole year folder on the host leaves the browser with no year directories to
    // open.
    std::filesystem::remove_all(platform::hostPath(folder("2014")));
    popups.expectMessage("Non ci sono Directory Anno");
    user.click(graphPanel(), PANEL_CHDIR);
    // The browser cannot open, so the graph panel stays shown and the run stays loaded.
    EXPECT_TRUE(panelShown(graphPanel())) << "never without a window";
    EXPECT_EQ(graph::runLoad.runLoaded, 1);
}

}  // namespace
}  // namespace browsertest
