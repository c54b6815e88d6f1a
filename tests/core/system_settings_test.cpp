// The CONFIG SET panel: opening from the main menu with the settings of the file, the device rows kept
// without gaps, the J-box and GPS rings, the port scan over pseudo-terminals linked in as ports, and
// the save question on leaving.
#include "ui/panels/system_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/registration.h"
#include "core/app_state.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "core/system_settings_panel.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/pty_port.h"
#include "support/screenshot.h"
#include "ui/panels/main_menu.h"
#include "ui/resource.h"

namespace {

using core::app;
using core::settings;
using core::settingsPanel;
using platform::Cell;
using platform::CtrlAttr;
using namespace ui;

// Text colours the cells are compared against: rows that hold a device read kBlack, and unused or
// switched-off rows read kGrey.
constexpr int kBlack = 0x000000;
constexpr int kGrey = platform::makeColor(136, 136, 136);

// One device row for writeSettings. Its place in the vector is its row, so devices[0] fills
// clientComPort[0] and clientName[0], which the panel shows in row 1.
struct Device {
    int port;
    const char* name;
};

// Each test starts from default settings, a fresh application state and every COM number linked to
// a missing path. TearDown clears settings and state again, so nothing a test saves or selects
// carries into the next test.
class SystemSettings : public testsupport::AppTest {
  protected:
    // Links a test makes later replace the ones made here, as in the scan test, so only ports a
    // test links on purpose can be found.
    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        core::resetSystemSettings();
        app = core::AppState{};
        // Every port number leads nowhere unless a test links a device to it, whatever the host has.
        for (int n = platform::kComMin; n <= platform::kComMax; ++n) ports.link(n, ports.folder() + "/none");
    }
    void TearDown() override {
        AppTest::TearDown();
        core::resetSystemSettings();
        app = core::AppState{};
    }

    // Writes the devices and the J-box, GPS and flag values to the settings file, then clears the
    // settings in memory. Whatever the panel shows can therefore only have come from reading the
    // file back. In these tests uiFlags 0 puts the language and unit rings at index 0, and 3 puts
    // both at index 1.
    void writeSettings(const std::vector<Device>& devices, int jbox = 0, int gps = 0, int uiFlags = 1) {
        core::resetSystemSettings();
        for (std::size_t i = 0; i < devices.size(); ++i) {
            settings.clientComPort[i] = devices[i].port;
            settings.clientName[i] = devices[i].name;
        }
        settings.jboxComPortSetting = jbox;
        settings.gpsComPort = gps;
        settings.uiFlags = uiFlags;
        // An ASSERT inside a void helper only leaves the helper. A failed write still lets the
        // calling test go on, but that test is already marked failed.
        ASSERT_TRUE(core::writeSystemConfig());
        core::resetSystemSettings();
    }
    // The program starts and the user opens CONFIG SET from the main menu.
    void openPanel() {
        // The panel handle is taken from settingsPanel.configPanel after the click; a handle above
        // 0 means CONFIG SET opened.
        ASSERT_EQ(core::startMainMenu(), 0);
        user.click(app.mainPanel, PANEL_5_CONFIGCOM);
        panel = settingsPanel.configPanel;
        ASSERT_GT(panel, 0);
    }

    // Columns and rows count from 1, as portCells shows by reading rows 1 to n.
    std::string cell(int column, int row) const {
        std::string text;
        platform::getTableCellVal(panel, PANEL_13_CLIENTS, Cell{column, row}, text);
        return text;
    }
    std::string port(int row) const { return cell(kClientPortColumn, row); }
    std::vector<std::string> portCells(int rows) const {
        std::vector<std::string> out;
        for (int row = 1; row <= rows; ++row) out.push_back(port(row));
        return out;
    }
    int colour(int row, int column = kClientPortColumn) const {
        // The -1 start equals neither kBlack nor kGrey, so a read that leaves it untouched fails
        // any colour comparison.
        int value = -1;
        platform::getTableCellAttr(panel, PANEL_13_CLIENTS, Cell{column, row}, platform::CellAttr::TextColour,
                                   value);
        return value;
    }
    int visibleRows() const {
        int rows = -1;
        platform::getTableAttr(panel, PANEL_13_CLIENTS, platform::TableAttr::VisibleRows, rows);
        return rows;
    }
    // Labels come in index order, and chooseRingItem relies on that order to turn a label into the
    // index a user would select.
    std::vector<std::string> ringLabels(int control) const {
        int count = 0;
        platform::getNumListItems(panel, control, count);
        std::vector<std::string> labels(count);
        for (int i = 0; i < count; ++i) platform::getLabelFromIndex(panel, control, i, labels[i]);
        return labels;
    }
    // Counts the ring items as stored, duplicates included. With rows on COM3, COM5 and COM3, a
    // cell ring holds four items while cellRing finds three.
    int cellRingCount(int row) const {
        int count = 0;
        platform::getNumTableCellRingItems(panel, PANEL_13_CLIENTS, Cell{kClientPortColumn, row}, count);
        return count;
    }
    // The distinct items of a row's port ring, found by choosing each possible one from code.
    std::vector<std::string> cellRing(int row) const {
        // Each accepted probe changes the cell, so its text is saved here and restored at the end.
        // A probe is accepted when setTableCellVal returns 0 or more, which happens only for texts
        // in the ring. Items come out in allPortTexts order, so duplicates collapse and the ring's
        // own order is lost.
        const std::string before = port(row);
        std::vector<std::string> items;
        for (const std::string& candidate : allPortTexts())
            if (platform::setTableCellVal(panel, PANEL_13_CLIENTS, Cell{kClientPortColumn, row}, candidate) >=
                0)
                items.push_back(candidate);
        platform::setTableCellVal(panel, PANEL_13_CLIENTS, Cell{kClientPortColumn, row}, before);
        return items;
    }
    // OFF first, then the COM texts from kComMin to kComMax: every text a port ring could hold, in
    // the order cellRing reports them.
    static std::vector<std::string> allPortTexts() {
        std::vector<std::string> texts{"OFF"};
        for (int n = platform::kComMin; n <= platform::kComMax; ++n)
            texts.push_back("COM" + std::to_string(n));
        return texts;
    }
    // A ring on OFF reads 1 in these tests. A GPS port of 0 in the file opens as 1, and the J-box
    // ring reads 1 after the scan drops it to OFF.
    int ringValue(int control) const {
        int value = -1;
        platform::getCtrlVal(panel, control, value);
        return value;
    }
    // The user picks a port in a row's cell and leaves the cell: its commit carries the row.
    void setPort(int row, const std::string& text) {
        // A text not in the row's ring is refused with a negative result. The ASSERT then stops
        // the helper before a commit carries a value the cell never took. The commit passes row
        // and column as event data, which tells the panel's callback which cell changed.
        ASSERT_GE(platform::setTableCellVal(panel, PANEL_13_CLIENTS, Cell{kClientPortColumn, row}, text), 0)
            << text;
        platform::testing::fireCtrlEvent(panel, PANEL_13_CLIENTS, platform::EVENT_COMMIT, row,
                                         kClientPortColumn);
    }
    void setName(int row, const std::string& text) {
        // The result is not checked. A name longer than the cell is cut to ten characters, so "A
        // VERY LONG NAME" becomes "A VERY LON".
        platform::setTableCellVal(panel, PANEL_13_CLIENTS, Cell{kClientNameColumn, row}, text);
        platform::testing::fireCtrlEvent(panel, PANEL_13_CLIENTS, platform::EVENT_COMMIT, row,
                                         kClientNameColumn);
    }
    void chooseRingItem(int control, const std::string& label) {
        // Selecting through user.selectRingIndex runs the ring's own callback, as a user's pick
        // would. A label the ring lacks fails the helper.
        const auto labels = ringLabels(control);
        const auto it = std::find(labels.begin(), labels.end(), label);
        ASSERT_NE(it, labels.end()) << label;
        user.selectRingIndex(panel, control, int(it - labels.begin()));
    }

    // Links COM numbers to paths in its own folder; SetUp and the tests use it to decide which
    // ports lead to a device.
    testsupport::TempPorts ports;
    // Handle of the open CONFIG SET panel; it stays 0 until openPanel sets it.
    int panel = 0;
};

TEST_F(SystemSettings, OpensInPlaceOfTheMainMenuWithTheFileSettings) {
    // Three rows, two of them on COM3, with the J-box on COM5, the GPS off and uiFlags 3. The
    // checks below read uiFlags 3 back as index 1 on both the unit ring and the language ring.
    writeSettings({{3, "KART1"}, {5, "KART2"}, {3, "KART3"}}, 5, 0, 3);
    openPanel();
    // The main menu panel is discarded while CONFIG SET is open. The saving test checks that it
    // comes back.
    EXPECT_FALSE(platform::panelExists(app.mainPanel));
    EXPECT_EQ(portCells(4), (std::vector<std::string>{"COM3", "COM5", "COM3", "OFF"}));
    EXPECT_EQ(cell(kClientNameColumn, 2), "KART2");
    for (int row : {1, 2, 3}) EXPECT_EQ(colour(row), kBlack) << row;
    EXPECT_EQ(colour(4), kGrey);
    EXPECT_EQ(colour(4, kClientNameColumn), kGrey);
    // Three stored rows give four visible rows: the three devices plus one free row, grey in both
    // columns.
    EXPECT_EQ(visibleRows(), 4);
    // Before any scan the rings offer the ports of the device rows, in row order.
    const std::vector<std::string> used{"OFF", "COM3", "COM5", "COM3"};
    EXPECT_EQ(ringLabels(PANEL_13_JBOX), used);
    EXPECT_EQ(ringLabels(PANEL_13_GPS), used);
    // Row 7 holds no device, yet its ring has the same four items; cellRing collapses the repeated
    // COM3.
    EXPECT_EQ(cellRing(7), (std::vector<std::string>{"OFF", "COM3", "COM5"}));
    EXPECT_EQ(cellRingCount(7), 4);
    // The J-box ring holds the stored port number 5. The GPS ring, stored as 0, reads 1.
    EXPECT_EQ(ringValue(PANEL_13_JBOX), 5);
    EXPECT_EQ(ringValue(PANEL_13_GPS), 1);
    int index = -1;
    platform::getCtrlIndex(panel, PANEL_13_MPH, index);
    EXPECT_EQ(index, 1);
    platform::getCtrlIndex(panel, PANEL_13_LANG, index);
    EXPECT_EQ(index, 1);
    // The reset settings hold no camera type, so the delay stays dimmed until a camera is chosen.
    int dimmed = -1;
    platform::getCtrlAttr(panel, PANEL_13_CAMDELAY, CtrlAttr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 1) << "no camera: no delay to set";
    int active = 0;
    platform::getActiveCtrl(panel, active);
    EXPECT_EQ(active, PANEL_13_EXIP);
    std::string tip;
    platform::getCtrlAttr(panel, PANEL_13_GPS, CtrlAttr::TooltipText, tip);
    EXPECT_EQ(tip, "Set COM port for GPS connection");
    int shown = -1;
    platform::getCtrlAttr(panel, PANEL_13_CHK, CtrlAttr::Visible, shown);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(popups.noneShown());
    testsupport::saveScreenshot(panel, "config_set");
}

TEST_F(SystemSettings, TableShowsTheUsedRowsAndOneMoreUpToTen) {
    struct Case {
        int used;
        int rows;
    };
    // Each pair gives the stored devices and the expected visible rows: 0 gives 2, 3 gives 4, 9
    // gives 10, and 12 is held at 10.
    for (const Case c : {Case{0, 2}, Case{3, 4}, Case{9, 10}, Case{12, 10}}) {
        SCOPED_TRACE(c.used);
        // The runtime is reset for each case, so every pass opens the panel and its table from
        // nothing.
        platform::testing::resetRuntime();
        std::vector<Device> devices;
        for (int i = 0; i < c.used; ++i) devices.push_back({10 + i, "K"});
        writeSettings(devices);
        // The warning shows while the panel opens, so it must be queued before openPanel.
        // verifyAllUsed then checks that it was shown.
        if (c.used == 0) popups.expectMessage("CHECK COM SETUP");
        openPanel();
        EXPECT_EQ(visibleRows(), c.rows);
        popups.verifyAllUsed();
    }
}

// cchange keeps the used rows together from row 1 on.
TEST_F(SystemSettings, DeviceRowsStayWithoutGaps) {
    struct Edit {
        int row;
        const char* port;  // nullptr: a name is typed instead
    };
    // Each case applies its edits in order, then checks the ports of rows 1 to 6 and their
    // colours. When error is true, the order warning must appear along the way.
    struct Case {
        const char* what;
        int used;  // rows 1..used on COM2..
        std::vector<Edit> edits;
        std::vector<std::string> after;  // rows 1 to 6
        bool error;
    };
    const std::vector<Case> cases = {
        {"turning row 3 off turns the later rows off",
         5,
         {{3, "OFF"}},
         {"COM2", "COM3", "OFF", "OFF", "OFF", "OFF"},
         false},
        {"a port on the next free row is taken",
         3,
         {{4, "COM2"}},
         {"COM2", "COM3", "COM4", "COM2", "OFF", "OFF"},
         false},
        {"a port after an off row turns every row from that one off",
         4,
         {{2, "OFF"}, {5, "COM3"}},
         {"COM2", "OFF", "OFF", "OFF", "OFF", "OFF"},
         true},
        {"a name in an unused row greys it and leaves the later rows off",
         3,
         {{6, nullptr}},
         {"COM2", "COM3", "COM4", "OFF", "OFF", "OFF"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::testing::resetRuntime();
        std::vector<Device> devices;
        // Row i+1 gets COM(2+i), so five used rows run from COM2 to COM6.
        for (int i = 0; i < c.used; ++i) devices.push_back({2 + i, "K"});
        writeSettings(devices);
        openPanel();
        // The warning shows during the edit that breaks the order, so it is queued before any
        // edit.
        if (c.error) popups.expectMessage("ENABLE FIRST PREVIOUS CONNECTIONS");
        for (const Edit& e : c.edits) {
            if (e.port)
                setPort(e.row, e.port);
            else
                setName(e.row, "NEW");
        }
        EXPECT_EQ(portCells(6), c.after);
        for (int row = 1; row <= 6; ++row)
            EXPECT_EQ(colour(row), c.after[row - 1] == "OFF" ? kGrey : kBlack) << row;
        // Row 30, far past the used rows, must stay OFF whatever was edited.
        EXPECT_EQ(port(30), "OFF");
        popups.verifyAllUsed();
    }
}

TEST_F(SystemSettings, SavingWritesThePanelAndTheMainMenuFollows) {
    // Two devices, no J-box, no GPS and uiFlags 0, so every value checked after saving can only
    // have come from the panel.
    writeSettings({{3, "KART1"}, {5, "KART2"}}, 0, 0, 0);
    openPanel();
    chooseRingItem(PANEL_13_JBOX, "COM5");
    chooseRingItem(PANEL_13_GPS, "COM3");
    // Camera index 2 undims the delay, which stays dimmed while there is no camera.
    user.selectRingIndex(panel, PANEL_13_CAMERA, 2);
    int dimmed = -1;
    platform::getCtrlAttr(panel, PANEL_13_CAMDELAY, CtrlAttr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 0);
    user.enterNumber(panel, PANEL_13_CAMDELAY, 9.0);  // beyond the range: held at its top
    user.setChecked(panel, PANEL_13_OUTDOOR, true);
    user.setChecked(panel, PANEL_13_TONE, true);
    user.selectRingIndex(panel, PANEL_13_LANG, 1);
    user.selectRingIndex(panel, PANEL_13_MPH, 1);
    setName(2, "A VERY LONG NAME");
    EXPECT_EQ(cell(kClientNameColumn, 2), "A VERY LON");
    // Row 3 is the next free row after the two stored ones, so a port there is accepted.
    setPort(3, "COM3");

    popups.expectConfirm(1, "SAVE SETTING ?");  // English at once: the language ring speaks
    // Answering 1 writes the file, closes the panel and sets settingsPanel.configPanel back to 0.
    user.commit(panel, PANEL_13_EXIP);
    EXPECT_FALSE(platform::panelExists(panel));
    EXPECT_EQ(settingsPanel.configPanel, 0);

    // The settings are cleared and read back, so the checks see the file and not values left in
    // memory.
    core::resetSystemSettings();
    core::readSystemConfig();
    EXPECT_EQ(settings.jboxComPortSetting, 5);
    EXPECT_EQ(settings.gpsComPort, 3);
    EXPECT_EQ(settings.cameraType, 2);
    // The 9.0 entered on the panel comes back as 3.5.
    EXPECT_DOUBLE_EQ(settings.cameraDelay, 3.5);
    EXPECT_EQ(settings.outdoorColours, 1);
    EXPECT_EQ(settings.toneFlag, 1);
    // Moving both rings from index 0 to index 1 turns uiFlags from 0 to 3.
    EXPECT_EQ(settings.uiFlags, 3);
    // Index 2 is row 3 and index 1 is row 2, since rows count from 1 and the arrays from 0.
    EXPECT_EQ(settings.clientComPort[2], 3);
    EXPECT_EQ(settings.clientName[1], "A VERY LON");
    // The main menu is back, laid out for the J-box and titled.
    int visible = 0;
    // The J-box button shows because COM5 was saved for the J-box; saving 1 hides it, as the COM1
    // test shows.
    platform::getCtrlAttr(app.mainPanel, PANEL_5_JBT, CtrlAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
    std::string title;
    platform::getPanelAttr(app.mainPanel, platform::PanelAttr::Title, title);
    EXPECT_EQ(title, "QUORVIST V2.5");
}

TEST_F(SystemSettings, LeavingWithoutSavingBringsBackTheSettingsOfBefore) {
    for (const bool firstUse : {false, true}) {
        SCOPED_TRACE(firstUse ? "no settings file yet" : "settings file");
        if (firstUse) {
            core::resetSystemSettings();
            // With no file the panel opens on the reset settings, which hold no device port. That
            // is why the warning is queued before opening.
            platform::deleteFile("c:\\MORVEX\\QUORVIST\\Config\\Tcp.cfg");
            popups.expectMessage("VERIFICA SETTAGGIO PORTA COM");  // no device row has a port
        } else {
            writeSettings({{3, "KART1"}}, 0, 0, 0);
        }
        openPanel();
        user.selectRingIndex(panel, PANEL_13_LANG, 1);
        user.selectRingIndex(panel, PANEL_13_MPH, 1);
        // The rings change the settings as soon as they move, before any save.
        EXPECT_EQ(settings.uiFlags, 3) << "in force while the panel is open";
        // Answering 0 discards the panel's changes. uiFlags goes back to 0, and the main menu's
        // tooltip returns to the language in force before.
        popups.expectConfirm(0, "SAVE SETTING ?");
        user.commit(panel, PANEL_13_EXIP);
        EXPECT_EQ(settings.uiFlags, 0) << "Italian and metric again";
        std::string tip;
        platform::getCtrlAttr(app.mainPanel, PANEL_5_QUIT, CtrlAttr::TooltipText, tip);
        EXPECT_EQ(tip, "Esci da Quorvist");
        // Leaving without saving creates no settings file on first use.
        if (firstUse) {
            EXPECT_FALSE(platform::fileExists("c:\\MORVEX\\QUORVIST\\Config\\Tcp.cfg"));
        }
    }
}

// COM1 is offered like any other port, before a scan (from the device rows) and after it (found). The file
// codes "no J-box" as 1, so COM1 chosen for the J-box is saved as 1 and the main menu shows no J-box.
TEST_F(SystemSettings, ComOneIsOfferedForJboxAndGpsLikeEveryPortFound) {
    writeSettings({{1, "KART1"}, {4, "KART2"}});
    openPanel();
    EXPECT_EQ(ringLabels(PANEL_13_JBOX), (std::vector<std::string>{"OFF", "COM1", "COM4"}));
    EXPECT_EQ(ringLabels(PANEL_13_GPS), (std::vector<std::string>{"OFF", "COM1", "COM4"}));

    // Pseudo-terminals are linked as COM1 and COM2. COM4 stays on the missing path from SetUp, so
    // the scan drops it.
    testsupport::PtyPort first(1), second(2);
    ASSERT_TRUE(first.ok() && second.ok());
    // The scan replaces the lists built from the rows with the ports found, in port order.
    user.commit(panel, PANEL_13_UPCOMS);
    const std::vector<std::string> found{"OFF", "COM1", "COM2"};
    EXPECT_EQ(ringLabels(PANEL_13_JBOX), found);
    EXPECT_EQ(ringLabels(PANEL_13_GPS), found);
    EXPECT_EQ(cellRing(1), found) << "as the device rows offer them";

    chooseRingItem(PANEL_13_GPS, "COM2");
    chooseRingItem(PANEL_13_JBOX, "COM1");
    popups.expectConfirm(1, "SAVE SETTING ?");
    user.commit(panel, PANEL_13_EXIP);
    // These values are read from memory right after an exit whose save question was answered 1.
    EXPECT_EQ(settings.gpsComPort, 2);
    EXPECT_EQ(settings.jboxComPortSetting, 1);
    int visible = 1;
    platform::getCtrlAttr(app.mainPanel, PANEL_5_JBT, CtrlAttr::Visible, visible);
    EXPECT_EQ(visible, 0);
}

TEST_F(SystemSettings, ScanOffersExactlyThePortsFound) {
    // COM4 and COM7 get devices. COM5 and COM3, also stored, stay on the missing path.
    testsupport::PtyPort first(4), second(7);
    ASSERT_TRUE(first.ok() && second.ok());
    // COM9 and COM11 lead to the device of COM4, which COM11 holds open during the scan: busy, but there.
    ports.link(9, first.slaveName());
    ports.link(11, first.slaveName());
    writeSettings({{7, "KART1"}, {5, "KART2"}, {3, "KART3"}}, 0, 0, 1);
    openPanel();
    chooseRingItem(PANEL_13_JBOX, "COM5");  // chosen on the panel, not found: back to OFF after the scan
    // An unsaved name edit; the scan discards it when it reloads the rows from the file.
    setName(1, "EDITED");

    // COM11 is opened before the scan and held through it; 0 means the open succeeded.
    ASSERT_EQ(platform::OpenComConfig(11, "", 9600, 0, 8, 1), 0);
    user.commit(panel, PANEL_13_UPCOMS);

    // comPortPresent is indexed by port number: 4, 7 and 9 are present, and 5 is not.
    EXPECT_EQ(settingsPanel.comPortPresent[4], 1);
    EXPECT_EQ(settingsPanel.comPortPresent[7], 1);
    EXPECT_EQ(settingsPanel.comPortPresent[9], 1);
    EXPECT_EQ(settingsPanel.comPortPresent[5], 0);
    const std::vector<std::string> found{"OFF", "COM4", "COM7", "COM9", "COM11"};
    EXPECT_EQ(ringLabels(PANEL_13_JBOX), found);
    EXPECT_EQ(ringLabels(PANEL_13_GPS), found);
    EXPECT_EQ(cellRing(1), found);
    // Row 30 offers the same five items as row 1, each of them once.
    EXPECT_EQ(cellRing(30), found);
    EXPECT_EQ(cellRingCount(30), 5);
    // The J-box choice of COM5 was not found, so the ring is back on OFF and reads 1.
    EXPECT_EQ(ringValue(PANEL_13_JBOX), 1);
    // Rows come back from the file: the stored port found is black, one not found is off and grey.
    EXPECT_EQ(cell(kClientNameColumn, 1), "KART1");
    EXPECT_EQ(portCells(3), (std::vector<std::string>{"COM7", "OFF", "OFF"}));
    EXPECT_EQ(colour(1), kBlack);
    EXPECT_EQ(colour(2), kGrey);
    // Four rows still show, as for three stored rows, although rows 2 and 3 are now OFF.
    EXPECT_EQ(visibleRows(), 4);
    int shown = -1;
    platform::getCtrlAttr(panel, PANEL_13_UPCOMS, CtrlAttr::Visible, shown);
    EXPECT_EQ(shown, 1);
    platform::getCtrlAttr(panel, PANEL_13_CHK, CtrlAttr::Visible, shown);
    EXPECT_EQ(shown, 0);

    // A J-box on a port no device uses can be chosen after the scan.
    chooseRingItem(PANEL_13_JBOX, "COM9");
    // The choice reaches the settings in memory at once, without a save.
    EXPECT_EQ(settings.jboxComPortSetting, 9);
}

}  // namespace
