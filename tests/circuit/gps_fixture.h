// A program connected to a logger at GPS firmware 400 on COM5, with its GPS unit's circuit table, and the
// user's steps into the GPS tool and its fix editor.
#pragma once

#include <string>
#include <vector>

#include "circuit/gps_fix_editor.h"
#include "circuit/gps_map_request.h"
#include "circuit/gps_tool.h"
#include "devices/gps_codec.h"
#include "devices/gps_unit.h"
#include "devices/logger_fixture.h"
#include "platform/table.h"
#include "platform/web_view.h"
#include "ui/panels/gps_tool.h"

namespace testsupport {

// Slot 1: three valid points (the first the worked record: 45.123455, 9.2812333, heading 270). Slot 2:
// points 1 and 3 valid. Slot 3: a latitude of 95 degrees. Slots 4 to 8: zeros.
inline Bytes gpsSampleTable() {
    Bytes t(240, 0);
    const Bytes slot1 = {0x2D, 0x07, 0x0F, 0xE9, 0x09, 0x10, 0x22, 0x24, 0x01, 0x0E,   // 45.123455 9.281233 270
                         0x2D, 0x07, 0x13, 0x88, 0x09, 0x10, 0x27, 0x10, 0x00, 0x5A,   // 45.125 9.283333 90
                         0x2D, 0x08, 0x00, 0x00, 0x09, 0x11, 0x00, 0x00, 0x00, 0xB4};  // 45.133333 9.283333 180
    std::copy(slot1.begin(), slot1.end(), t.begin());
    std::copy(slot1.begin(), slot1.begin() + 10, t.begin() + 30);
    std::copy(slot1.begin() + 20, slot1.end(), t.begin() + 50);
    t[60] = 0x5F;
    t[64] = 0x09;
    return t;
}

// A live record: status, satellites, N/S, latitude bytes, E/W, longitude bytes, speed, heading, altitude.
inline Bytes gpsLiveRecord(int status, int satellites, char ns = 'N', int speed = 100, int altitude = 300) {
    return {static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(satellites), static_cast<std::uint8_t>(ns),
            0x2D, 0x07, 0x0F, 0xE9, 'E', 0x09, 0x10, 0x22, 0x24, static_cast<std::uint8_t>(speed), 0x01, 0x0E,
            static_cast<std::uint8_t>(altitude >> 8), static_cast<std::uint8_t>(altitude & 0xFF)};
}

class GpsTest : public LoggerTest {
  protected:
    void SetUp() override {
        LoggerTest::SetUp();
        circuit::gpsTool = circuit::GpsToolState{};
        circuit::fixEditor = circuit::FixEditorState{};
        circuit::mapRequests = circuit::MapRequestState{};
        devices::gpsUnit = devices::GpsUnitState{};
    }

    // The logger connected, its unit holding the table; the CONNECT panel up.
    LoggerSim& startUnit(const Bytes& table = gpsSampleTable()) {
        LoggerParams p = today();
        p.firmware = 400;
        startLogger(p);
        sim->setGpsTable(table);
        connect();
        return *sim;
    }
    void pressGps() const { user.click(logger(), ui::PANEL_6_GPST); }
    int tool() const { return circuit::gpsTool.gpsToolPanel; }
    int editor() const { return circuit::fixEditor.gpsFixPanel; }
    bool toolOpen() const { return platform::panelExists(tool()); }
    bool linkTimerOn() const { return platform::testing::timerEnabled(logger(), ui::PANEL_6_UTIMER); }
    bool liveTimerOn() const { return platform::testing::timerEnabled(tool(), ui::GPSTOOL_GPSTIMER); }
    int liveTick() const { return user.tick(tool(), ui::GPSTOOL_GPSTIMER); }
    std::string cell(int panel, int table, int column, int row) const {
        std::string s;
        platform::getTableCellVal(panel, table, {column, row}, s);
        return s;
    }
    double cellValue(int column, int row) const {
        double v = 0;
        platform::getTableCellVal(editor(), ui::PANEL_17_GPSDET, {column, row}, v);
        return v;
    }
    int cellColour(int column, int row) const {
        int v = -1;
        platform::getTableCellAttr(editor(), ui::PANEL_17_GPSDET, {column, row}, platform::CellAttr::BgColour, v);
        return v;
    }

    // A connected tool (the button, which reads the table).
    void openTool() {
        pressGps();
        ASSERT_TRUE(toolOpen());
        ASSERT_EQ(circuit::gpsTool.gpsConnected, 1);
    }
    // The fix editor for a slot, as a commit on its row of the circuit list.
    void openEditor(int slot) {
        platform::setActiveTableCell(tool(), ui::GPSTOOL_CIRCLIST, {1, slot});
        platform::testing::fireCtrlEvent(tool(), ui::GPSTOOL_CIRCLIST, platform::EVENT_COMMIT, slot, 1);
        ASSERT_TRUE(platform::panelExists(editor()));
    }
    // A click on a point's cell: it becomes the selected point.
    void pick(int row) const {
        platform::setActiveTableCell(editor(), ui::PANEL_17_GPSDET, {2, row});
        platform::testing::fireCtrlEvent(editor(), ui::PANEL_17_GPSDET, platform::EVENT_COMMIT, row, 2);
    }
    // A value typed into a cell.
    void edit(int column, int row, double value) const {
        if (column == 4)
            platform::setTableCellVal(editor(), ui::PANEL_17_GPSDET, {column, row}, static_cast<int>(value));
        else
            platform::setTableCellVal(editor(), ui::PANEL_17_GPSDET, {column, row}, value);
        platform::testing::fireCtrlEvent(editor(), ui::PANEL_17_GPSDET, platform::EVENT_VAL_CHANGED, row, column);
    }
    int moveTick() const { return user.tick(editor(), ui::PANEL_17_LLTIMER); }
    std::vector<std::string> requests() const {
        return platform::testing::webViewRecord(editor(), ui::PANEL_17_WEBBROWSER).requests;
    }
    std::string lastRequest() const {
        const auto r = requests();
        return r.empty() ? std::string() : r.back();
    }
};

}  // namespace testsupport
