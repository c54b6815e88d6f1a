// The base of the data browser tests: a run store on a fresh drive c: made with the run builder, the
// program started on its main menu, and readers of what the DATA panel shows.
#pragma once

#include <string>
#include <vector>

#include "app/registration.h"
#include "core/app_state.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/main_menu.h"
#include "core/run_selection.h"
#include "core/run_summary.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/run_builder.h"
#include "ui/panels/data_browser.h"
#include "ui/panels/main_menu.h"
#include "ui/resource.h"

namespace browsertest {

using namespace ui;
using core::browser;
using platform::CtrlAttr;

inline constexpr const char* kRoot = "c:\\MORVEX\\QUORVIST\\data";
inline constexpr int kRunColour = 0x9999CC;
inline constexpr int kEmptyColour = 0xCCCCFF;
inline constexpr int kOrange = 0xFF9900;

class BrowserTest : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        app::registerProgram();
        resetState();
    }
    void TearDown() override {
        AppTest::TearDown();
        resetState();
    }
    static void resetState() {
        core::resetSystemSettings();
        core::app = {};
        core::browser = {};
        core::compare = {};
        core::selection = {};
        core::runSummary = {};
    }

    // Stores run `number` of a driver with the builder's defaults (two timed laps, best 0:03:700).
    static std::string storeRun(int year, const std::string& circuit, const std::string& day,
                                const std::string& driver, int number, testsupport::RunOptions options = {}) {
        options.driver = driver;
        return testsupport::writeStoredRun(options, year, circuit, day, number);
    }
    // A run of these list entries (samples at 10 Hz), lap mark count and start time.
    static testsupport::RunOptions entries(std::vector<int> samples, int lapMarks = -1, int hour = 9,
                                           int minute = 5) {
        testsupport::RunOptions o;
        o.entrySamples = std::move(samples);
        o.lapMarks = lapMarks;
        o.hour = hour;
        o.minute = minute;
        return o;
    }
    static std::string folder(const std::string& relative) { return std::string(kRoot) + "\\" + relative; }

    void startProgram() { ASSERT_EQ(core::startMainMenu(), 0); }
    // The Data Analysis button of the main menu.
    void openBrowser() {
        startProgram();
        user.click(core::app.mainPanel, PANEL_5_DATANALYS);
    }

    static int panel() { return browser.dataPanel; }
    static std::string text(int control) {
        std::string value;
        platform::getCtrlVal(panel(), control, value);
        return value;
    }
    static int attr(int control, CtrlAttr a) {
        int value = -999;
        platform::getCtrlAttr(panel(), control, a, value);
        return value;
    }
    static bool visible(int control) { return attr(control, CtrlAttr::Visible) == 1; }
    static bool dimmed(int control) { return attr(control, CtrlAttr::Dimmed) == 1; }
    static std::vector<std::string> ringLabels(int ring) {
        int count = 0;
        platform::getNumListItems(panel(), ring, count);
        std::vector<std::string> labels(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) platform::getLabelFromIndex(panel(), ring, k, labels[k]);
        return labels;
    }
    static std::string ringCurrent(int ring) { return core::browserRingLabel(ring); }
    static std::string cell(int column, int row) {
        std::string value = "<none>";
        platform::getTableCellVal(panel(), DATA_DRIVERS, {column, row}, value);
        return value;
    }
    static int cellColour(int column, int row) {
        int colour = -1;
        platform::getTableCellAttr(panel(), DATA_DRIVERS, {column, row}, platform::CellAttr::BgColour,
                                   colour);
        return colour;
    }
    static std::string columnLabel(int column) {
        std::string label;
        platform::getTableColumnLabel(panel(), DATA_DRIVERS, column, label);
        return label;
    }
    static int tableAttr(platform::TableAttr a) {
        int value = -1;
        platform::getTableAttr(panel(), DATA_DRIVERS, a, value);
        return value;
    }
    // The user moves the table's active cell to (column, row), with the mouse or the keys.
    static void chooseCell(int column, int row) {
        platform::setActiveTableCell(panel(), DATA_DRIVERS, {column, row});
        platform::testing::fireCtrlEvent(panel(), DATA_DRIVERS, platform::EVENT_ACTIVE_CELL_CHANGE, row,
                                         column);
    }
    static bool panelShown(int handle) {
        int shown = 0;
        return platform::getPanelAttr(handle, platform::PanelAttr::Visible, shown) >= 0 && shown == 1;
    }
};

}  // namespace browsertest
