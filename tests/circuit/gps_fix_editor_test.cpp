/*
 * Tests for the GPS fix editor, which edits one unit slot's three points and headings over the
 * hidden GPS tool and shows them on a static satellite map. The `GpsFixEditor` fixture starts the
 * simulated unit and opens the tool before each test; tests then open the editor on a slot, pick
 * and edit cells, drive move timers and zoom, and check the URLs asked of the map endpoint, cell
 * colours and frames the simulator counts. Saves go to the simulated unit and are checked against
 * its table, its echo and missing answers. EXIT asks only when the editor is marked modified, and
 * afterwards either re-reads the unit and shows the tool or keeps the editor open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "circuit/gps_fixture.h"
#include "core/settings.h"
#include "platform/files.h"
#include "support/screenshot.h"

namespace testsupport {
namespace {

using namespace ui;
using platform::CtrlAttr;

const std::string kEndpoint(circuit::mapEndpoint());
// The first request for slot 1: centred on point 1, with markers 1, 2 and 3 at the slot's three
// points and no path.
const std::string kSlot1Request =
    kEndpoint +
    "?center=45.123455,9.281233&zoom=16&size=400x400&maptype=satellite"
    "&markers=color:blue|label:1|45.123455,9.281233&markers=color:yellow|label:2|45.125000,9.283333"
    "&markers=color:green|label:3|45.133333,9.283333&sensor=false";

class GpsFixEditor : public GpsTest {
  protected:
    void SetUp() override {
        GpsTest::SetUp();
        startUnit();
        openTool();
    }
    bool panelShown(int panel) const {
        // Starts at -1 so a failed attribute read counts as not shown.
        int v = -1;
        platform::getPanelAttr(panel, platform::PanelAttr::Visible, v);
        return v == 1;
    }
    // A move is in progress exactly while the editor's move timer is enabled.
    bool moving() const { return platform::testing::timerEnabled(editor(), PANEL_17_LLTIMER); }
    // EXIT, answering its question when it asks, then expecting the message that follows, if any.
    void exitAnswering(int answer, const char* message = nullptr) {
        // EXIT asks only when the editor is marked modified, so the confirm is expected only then.
        if (circuit::fixEditor.fixModified == 1) popups.expectConfirm(answer, "SAVE MODIFIED DATA?");
        if (message) popups.expectMessage(message);
        user.click(editor(), PANEL_17_EXITGPSEDIT);
    }
    static void writeTrack(const std::string& name, int n) {
        // Writes a `.gpc` file of five-column rows: a header row, then `n` points stepping 0.001
        // degree in both axes from longitude 9, latitude 45.
        std::vector<double> values = {double(n), 10, 9, 46, 45, 1000, 0, 0, 0, 0};
        for (int i = 0; i < n; ++i) values.insert(values.end(), {9.0 + i * 0.001, 45.0 + i * 0.001, 0, 0, 0});
        platform::makeFolders(core::dataFolderPath("Circuit"));
        ASSERT_GE(platform::writeNumberArray(core::dataFolderPath("Circuit\\" + name + ".gpc"), values.data(),
                                             static_cast<int>(values.size()), 5),
                  0);
    }
    // Counts the path's points as its `|` separators up to `&sensor=false`;
    // "color:..|weight:5|a|b" holds three bars for two points, hence the minus one.
    static int pathPoints(const std::string& url) {
        const std::size_t at = url.find("&path=");
        if (at == std::string::npos) return 0;
        const std::size_t end = url.find("&sensor=false", at);
        return static_cast<int>(std::count(url.begin() + at, url.begin() + end, '|')) - 1;  // less the weight
    }
};

TEST_F(GpsFixEditor, OpensOverTheHiddenToolWithTheSlotsPointsAndMap) {
    openEditor(1);
    // Opening the editor hides the tool, stops its live timer and clears the connected flag.
    EXPECT_FALSE(panelShown(tool()));
    EXPECT_FALSE(liveTimerOn());
    EXPECT_EQ(circuit::gpsTool.gpsConnected, 0);
    const auto record = platform::testing::webViewRecord(editor(), PANEL_17_WEBBROWSER);
    // The web control is sent home once and stopped once before the single map request.
    EXPECT_EQ(record.goHome, 1);
    EXPECT_EQ(record.stops, 1);
    EXPECT_EQ(record.requests, std::vector<std::string>{kSlot1Request});
    EXPECT_TRUE(visible(editor(), PANEL_17_WEBBROWSER));
    EXPECT_NEAR(cellValue(2, 2), 45.125, 1e-9);
    EXPECT_EQ(cell(editor(), PANEL_17_GPSDET, 4, 3), "180");
    // The heading knob, arrows, zoom and SAVE stay hidden until a point is picked.
    for (int c : {PANEL_17_HEAD, PANEL_17_UP, PANEL_17_ZOOM, PANEL_17_SAVEGPSFIX})
        EXPECT_FALSE(visible(editor(), c)) << "shown once a point is picked";
    pick(1);
    saveScreenshot(editor(), "gps_fix_editor");
}

TEST_F(GpsFixEditor, MarkersGoToTheFirstValidCountOfPoints) {
    openEditor(2);  // points 1 and 3 valid: two markers, on points 1 and 2
    // Slot 2's valid points are 1 and 3, so there are two markers, but on points 1 and 2; point 2
    // is at (0, 0).
    EXPECT_NE(lastRequest().find("label:1|45.123455,9.281233&markers=color:yellow|label:2|0.000000,0.000000"
                                 "&sensor=false"),
              std::string::npos)
        << lastRequest();
    exitAnswering(0);
    ASSERT_TRUE(panelShown(tool()));
    EXPECT_TRUE(liveTimerOn());
    // Clears the stored URL so zoom has no earlier map to fall back on.
    circuit::mapRequests.mapUrl.clear();  // as in a program run that has shown no map yet
    openEditor(3);  // nothing valid: no request, no map
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(visible(editor(), PANEL_17_WEBBROWSER));
    user.click(editor(), PANEL_17_ZOOM);
    EXPECT_TRUE(requests().empty()) << "no request to zoom";
}

TEST_F(GpsFixEditor, TheSlotsTrackIsDrawnWithAtMostSixtyPoints) {
    writeTrack("Monza", 59);
    writeTrack("Spa", 120);
    writeTrack("secret", 10);
    struct Case {
        std::string name;
        int points;
    };
    // 59 points are drawn as they are and 120 come out as 40; empty names and names with path
    // parts, a drive prefix or a tab draw no track.
    const Case cases[] = {{"Monza", 59}, {"Spa", 40}, {"", 0}, {"..\\Circuit\\Spa", 0}, {"Circuit/../Spa", 0},
                          {"c:Spa", 0},  {"Sp\ta", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::setTableCellVal(tool(), GPSTOOL_CIRCLIST, {1, 1}, c.name);
        openEditor(1);
        EXPECT_EQ(pathPoints(lastRequest()), c.points);
        if (c.points > 0) {
            EXPECT_NE(lastRequest().find("&path=color:0x0000ff|weight:5|45.000000,9.000000|"), std::string::npos);
        }
        // The editor shows the name as typed, even when no track is drawn for it.
        EXPECT_EQ(text(editor(), PANEL_17_CNAME), c.name);
        exitAnswering(0);
    }
}

TEST_F(GpsFixEditor, AnEditRedrawsItsPointAndAPickSelectsWithoutARedraw) {
    openEditor(1);
    // The offset is set by hand; the edit below shows it is not added to a typed point's map.
    circuit::fixEditor.fixMapOffsetLat = 0.5;  // as a database circuit's correction would be
    edit(2, 3, 45.2);
    EXPECT_EQ(lastRequest(), kEndpoint + "?center=45.200000,9.283333&zoom=16&size=400x400&maptype=satellite"
                                         "&markers=color:red|label:3|45.200000,9.283333&sensor=false");
    EXPECT_EQ(circuit::fixEditor.fixSelectedRow, 3);
    EXPECT_EQ(circuit::fixEditor.fixModified, 1);
    EXPECT_TRUE(visible(editor(), PANEL_17_SAVEGPSFIX));
    EXPECT_EQ(cellColour(2, 3), 0xFFFFFF) << "an edit marks no row";

    edit(4, 2, 90);
    // A heading edit draws that point with a 0.001 degree line toward the heading: 90 moves
    // longitude from 9.283333 to 9.284333.
    EXPECT_EQ(lastRequest(), kEndpoint + "?center=45.125000,9.283333&zoom=16&size=400x400&maptype=satellite"
                                         "&markers=color:yellow|label:2|45.125000,9.283333"
                                         "&path=color:0x0000ff|weight:5|45.125000,9.283333|45.125000,9.284333"
                                         "&sensor=false");
    EXPECT_EQ(number(editor(), PANEL_17_HEAD), 90);

    const auto before = requests().size();
    pick(1);
    EXPECT_EQ(requests().size(), before);
    EXPECT_EQ(circuit::fixEditor.fixSelectedRow, 1);
    // Picking row 1 shows its heading, 270, in the knob and marks the row's cells.
    EXPECT_EQ(number(editor(), PANEL_17_HEAD), 270);
    for (int column = 2; column <= 4; ++column) {
        EXPECT_EQ(cellColour(column, 1), 0xFF0000);
        EXPECT_EQ(cellColour(column, 2), 0xFFFFFF);
    }
    for (int c : {PANEL_17_HEAD, PANEL_17_UP, PANEL_17_DOWN, PANEL_17_RIGHT, PANEL_17_LEFT, PANEL_17_ZOOM,
                  PANEL_17_ZOOMM, PANEL_17_SAVEGPSFIX})
        EXPECT_TRUE(visible(editor(), c)) << c;

    // The knob draws the selected point with the map correction, and is an edit to be saved.
    circuit::fixEditor.fixModified = 0;
    user.enterNumber(editor(), PANEL_17_HEAD, 180);
    EXPECT_EQ(cell(editor(), PANEL_17_GPSDET, 4, 1), "180");
    EXPECT_EQ(lastRequest(), kEndpoint + "?center=45.623455,9.281233&zoom=16&size=400x400&maptype=satellite"
                                         "&markers=color:blue|label:1|45.623455,9.281233"
                                         "&path=color:0x0000ff|weight:5|45.623455,9.281233|45.622455,9.281233"
                                         "&sensor=false");
    EXPECT_EQ(circuit::fixEditor.fixModified, 1);
}

TEST_F(GpsFixEditor, APickMidMoveMovesTheNewPointAndTheNextArrowStops) {
    openEditor(1);
    circuit::fixEditor.fixMapOffsetLat = 0.5;
    pick(1);
    const auto before = requests().size();
    user.click(editor(), PANEL_17_UP);
    EXPECT_TRUE(moving());
    // Ten ticks of 0.00001 move point 1 from 45.123455 to 45.123555.
    for (int i = 0; i < 10; ++i) moveTick();
    EXPECT_NEAR(cellValue(2, 1), 45.123555, 1e-9);
    EXPECT_EQ(requests().size(), before) << "a move asks for no map until it stops";
    // Picking point 2 mid-move makes the following ticks move it instead: two ticks take 45.125 to
    // 45.12502, and point 1 stays.
    pick(2);
    moveTick();
    moveTick();
    EXPECT_NEAR(cellValue(2, 1), 45.123555, 1e-9);
    EXPECT_NEAR(cellValue(2, 2), 45.12502, 1e-9);
    user.click(editor(), PANEL_17_LEFT);  // any arrow stops it
    EXPECT_FALSE(moving());
    // Stopping sends one request, centred at 45.12502 + 0.5 = 45.62502, with point 2 as a red
    // marker.
    EXPECT_EQ(lastRequest(), kEndpoint + "?center=45.625020,9.283333&zoom=16&size=400x400&maptype=satellite"
                                         "&markers=color:red|label:2|45.625020,9.283333&sensor=false");
    EXPECT_EQ(circuit::fixEditor.fixModified, 1);
    EXPECT_TRUE(visible(editor(), PANEL_17_SAVEGPSFIX));

    // A typed value ends a move: the next arrow starts one.
    user.click(editor(), PANEL_17_UP);
    // A typed value stops the running move and clears the direction, so the next arrow starts a
    // move instead of stopping one.
    edit(3, 2, 9.3);
    EXPECT_FALSE(moving());
    EXPECT_EQ(circuit::fixEditor.fixMoveDir, 0);
    user.click(editor(), PANEL_17_DOWN);
    EXPECT_TRUE(moving());
}

TEST_F(GpsFixEditor, MovesWrapPastThePolesAndTheDateLine) {
    openEditor(1);
    struct Case {
        int arrow, column;
        double start;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {PANEL_17_UP, 2, 89.99998, {89.99999, 90.0, 90.00001, -90, -89.99999}},
        {PANEL_17_DOWN, 2, -89.99999, {-90, -90.00001, 90, 89.99999}},
        {PANEL_17_RIGHT, 3, 179.99999, {180.0, 180.00001, -179.9999}},
        {PANEL_17_LEFT, 3, -179.99999, {-180.0, -180.00001, 179.9999, 179.99989}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        edit(c.column, 1, c.start);
        pick(1);
        user.click(editor(), c.arrow);
        for (double expected : c.ticks) {
            moveTick();
            EXPECT_NEAR(cellValue(c.column, 1), expected, 1e-9);
        }
        // Pressing the same arrow again stops the move before the next case edits a start value.
        user.click(editor(), c.arrow);
    }
}

TEST_F(GpsFixEditor, ZoomStaysWithinTenAndTwentyAndSurvivesEdits) {
    openEditor(1);
    const auto zoomed = [&] { return circuit::mapZoom(lastRequest()); };
    // From 16, four ZOOM clicks reach the upper limit 20.
    for (int i = 0; i < 4; ++i) user.click(editor(), PANEL_17_ZOOM);
    EXPECT_EQ(zoomed(), 20);
    auto count = requests().size();
    user.click(editor(), PANEL_17_ZOOM);
    EXPECT_EQ(requests().size(), count) << "at 20 nothing is sent";
    for (int i = 0; i < 10; ++i) user.click(editor(), PANEL_17_ZOOMM);
    EXPECT_EQ(zoomed(), 10);
    count = requests().size();
    user.click(editor(), PANEL_17_ZOOMM);
    EXPECT_EQ(requests().size(), count);
    // Zoom 11 set here must be kept by the map the edit redraws.
    user.click(editor(), PANEL_17_ZOOM);
    edit(2, 1, 45.3);
    EXPECT_EQ(zoomed(), 11);
    EXPECT_NE(lastRequest().find("label:1|45.300000"), std::string::npos);
}

TEST_F(GpsFixEditor, SaveWritesTheSlotAndColoursTheCellsByTheResult) {
    openEditor(1);
    const int writes = sim->frameCount(0x91);
    // With no changes SAVE sends nothing; the simulator's count for that frame code stays at
    // `writes`.
    user.click(editor(), PANEL_17_SAVEGPSFIX);  // nothing changed: nothing sent
    EXPECT_EQ(sim->frameCount(0x91), writes);

    pick(2);
    edit(2, 2, 33.25);
    edit(3, 2, 70.5);
    edit(4, 2, 359);
    user.click(editor(), PANEL_17_SAVEGPSFIX);
    const Bytes table = sim->gpsTable();
    // Characters 10..19 of the unit's table must hold these bytes after the edits to point 2.
    EXPECT_EQ(Bytes(table.begin() + 10, table.begin() + 20),
              (Bytes{0x21, 0x0F, 0x00, 0x00, 0x46, 0x1E, 0x00, 0x00, 0x01, 0x67}));
    // A successful save colours the saved cells, clears the modified flag and hides SAVE.
    EXPECT_EQ(cellColour(3, 3), 0x00FF00);
    EXPECT_EQ(circuit::fixEditor.fixModified, 0);
    EXPECT_FALSE(visible(editor(), PANEL_17_SAVEGPSFIX));

    // A knob turned after the save is a change to be saved again.
    user.enterNumber(editor(), PANEL_17_HEAD, 10);
    EXPECT_EQ(circuit::fixEditor.fixModified, 1);
    EXPECT_TRUE(visible(editor(), PANEL_17_SAVEGPSFIX));

    // The simulator now echoes data that differs from what was sent, so SAVE reports an error and
    // colours cells red.
    sim->gpsEchoDiffers(true);
    popups.expectMessage("UPDATE DATA ERROR");
    user.click(editor(), PANEL_17_SAVEGPSFIX);
    EXPECT_EQ(cellColour(2, 1), 0xFF0000);
    EXPECT_EQ(cellColour(4, 3), 0xFF0000);
    // After the failed save the editor stays modified even though SAVE is hidden.
    EXPECT_EQ(circuit::fixEditor.fixModified, 1);
    EXPECT_FALSE(visible(editor(), PANEL_17_SAVEGPSFIX));
}

TEST_F(GpsFixEditor, PointsReadFromTheUnitAreWrittenBackWithTheirOwnBytes) {
    // Minutes and ten-thousandths whose decimal degrees lie just below the value they stand for.
    Bytes t(240, 0);
    // The unit's first slot, given as raw bytes; the table is 240 bytes and the rest stays zero.
    const Bytes slot = {0x2D, 0x07, 0x0F, 0xE9, 0x09, 0x10, 0x22, 0x24, 0x01, 0x0E,
                        0x2C, 0x3B, 0x26, 0xF7, 0x0B, 0x05, 0x1A, 0x0B, 0x00, 0x5A,
                        0x07, 0x12, 0x00, 0x00, 0x00, 0x2D, 0x04, 0xD3, 0x00, 0x07};
    std::copy(slot.begin(), slot.end(), t.begin());
    sim->setGpsTable(t);
    openEditor(1);
    // Answered 0, EXIT reads the unit's table again, so the second open shows points decoded from
    // these bytes.
    exitAnswering(0);  // EXIT reads the unit's table again
    openEditor(1);
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        pick(save);  // a point picked, nothing changed
        user.click(editor(), PANEL_17_SAVEGPSFIX);
        // The frame sent is 31 bytes; after its first byte it must equal the slot byte for byte,
        // on each of two saves.
        const Bytes sent = sim->lastGpsWrite();
        ASSERT_EQ(sent.size(), 31u);
        EXPECT_EQ(Bytes(sent.begin() + 1, sent.end()), slot);
        EXPECT_EQ(cellColour(2, 1), 0x00FF00);
    }
}

TEST_F(GpsFixEditor, ASouthernOrWesternFixTypedIsRefusedAndTheSlotKeepsItsPoints) {
    openEditor(1);
    const int writes = sim->frameCount(0x91);
    const Bytes before = sim->gpsTable();
    pick(1);
    ASSERT_EQ(user.typeIntoCell(editor(), PANEL_17_GPSDET, 2, 1, "-33.25"), platform::STATUS_OK);
    // The cell takes -33.25; the refusal comes only at SAVE, which sends nothing and leaves the
    // unit's table as it was.
    EXPECT_DOUBLE_EQ(cellValue(2, 1), -33.25);
    popups.expectMessage("LATITUDE OF POINT 1 OUT OF RANGE 0..90");
    user.click(editor(), PANEL_17_SAVEGPSFIX);
    EXPECT_TRUE(popups.allUsed());
    EXPECT_EQ(sim->frameCount(0x91), writes);
    EXPECT_EQ(sim->gpsTable(), before);

    // EXIT answered yes tries the same save, gets the same message and keeps the editor open with
    // the typed point.
    popups.expectConfirm(1, "SAVE MODIFIED DATA?");
    popups.expectMessage("LATITUDE OF POINT 1 OUT OF RANGE 0..90");
    user.click(editor(), PANEL_17_EXITGPSEDIT);
    EXPECT_TRUE(platform::panelExists(editor())) << "the typed point stays for a correction";
    EXPECT_EQ(sim->frameCount(0x91), writes);
}

TEST_F(GpsFixEditor, PointsTheUnitCannotHoldAreRefusedNamingTheCell) {
    openEditor(1);
    struct Case {
        int column, row;
        const char* typed;
        const char* message;
    };
    // Latitude must lie in 0..90, longitude in 0..180 and a heading be a whole number in 0..359;
    // the message names the field and the point.
    const Case cases[] = {{2, 2, "90.5", "LATITUDE OF POINT 2 OUT OF RANGE 0..90"},
                          {3, 3, "180.01", "LONGITUDE OF POINT 3 OUT OF RANGE 0..180"},
                          {3, 1, "-0.5", "LONGITUDE OF POINT 1 OUT OF RANGE 0..180"},
                          {4, 1, "360", "HEADING OF POINT 1 OUT OF RANGE 0..359"},
                          {4, 3, "7.5", "HEADING OF POINT 3 OUT OF RANGE 0..359"}};
    const int writes = sim->frameCount(0x91);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        double old = 0;
        platform::getTableCellVal(editor(), PANEL_17_GPSDET, {c.column, c.row}, old);
        ASSERT_EQ(user.typeIntoCell(editor(), PANEL_17_GPSDET, c.column, c.row, c.typed), platform::STATUS_OK);
        popups.expectMessage(c.message);
        user.click(editor(), PANEL_17_SAVEGPSFIX);
        platform::Cell active;
        // The refused SAVE makes the offending cell the active one and leaves SAVE shown.
        platform::getActiveTableCell(editor(), PANEL_17_GPSDET, active);
        EXPECT_EQ(active.column, c.column);
        EXPECT_EQ(active.row, c.row);
        EXPECT_TRUE(visible(editor(), PANEL_17_SAVEGPSFIX));
        // Puts the old value back, so each case refuses only its own cell.
        edit(c.column, c.row, old);
    }
    EXPECT_EQ(sim->frameCount(0x91), writes);
}

TEST_F(GpsFixEditor, ExitWritesWhenAskedAndKeepsPointsTheUnitDidNotTake) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* message;
        bool editorStays;
    };
    // The cases run in order on one editor: the first two leave it open with the edit kept, and
    // the third writes and closes it.
    const Case cases[] = {
        {"no answer", [&] { sim->noGpsWriteHeader(1); }, "NO ANSWER FROM GPS", true},
        {"echo differs", [&] { sim->gpsEchoDiffers(true); }, "UPDATE DATA ERROR", true},
        {"written", [&] { sim->gpsEchoDiffers(false); }, nullptr, false},
    };
    openEditor(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit(2, 1, 45.5);
        // The fault is set after the edit, so only the EXIT save meets it.
        c.fault();
        exitAnswering(1, c.message);
        EXPECT_EQ(platform::panelExists(editor()), c.editorStays);
        if (c.editorStays) {
            EXPECT_NEAR(cellValue(2, 1), 45.5, 1e-9);
            EXPECT_EQ(circuit::fixEditor.fixModified, 1);
        }
    }
    // After the editor closes the tool is shown again, connected, with its live timer running.
    EXPECT_TRUE(panelShown(tool()));
    EXPECT_EQ(circuit::gpsTool.gpsConnected, 1);
    EXPECT_TRUE(liveTimerOn());
    // The tool reads the unit again, so its first point holds the 45.5 written by the last case.
    EXPECT_NEAR(devices::gpsUnit.gpsPoints[0], 45.5, 1e-9) << "the tool reads the unit again";

    // No: nothing is written, the unit is read again and the editor closes.
    openEditor(1);
    edit(2, 1, 46.5);
    // `reads` counts one more frame after EXIT; `writes` must not change.
    const int writes = sim->frameCount(0x91), reads = sim->frameCount(0x96);
    exitAnswering(0);
    EXPECT_FALSE(platform::panelExists(editor()));
    EXPECT_EQ(sim->frameCount(0x91), writes);
    EXPECT_EQ(sim->frameCount(0x96), reads + 1);
    // The 46.5 edit was discarded, so the unit's first point is still 45.5.
    EXPECT_NEAR(devices::gpsUnit.gpsPoints[0], 45.5, 1e-9);
}

TEST_F(GpsFixEditor, ExitWithoutAnAnswerFromTheUnitClosesTheTool) {
    openEditor(1);
    pick(1);
    user.click(editor(), PANEL_17_UP);  // a move left running goes with the editor
    // The unit stays silent for one frame, so the re-read after EXIT gets no answer.
    sim->silenceFrames(1);
    exitAnswering(0, "NO ANSWER FROM GPS");
    // With no answer the tool closes as well, the link timer runs and the move direction is reset.
    EXPECT_FALSE(toolOpen());
    EXPECT_TRUE(linkTimerOn());
    EXPECT_EQ(circuit::fixEditor.fixMoveDir, 0);

    openTool();
    openEditor(1);
    pick(1);
    user.click(editor(), PANEL_17_UP);
    EXPECT_TRUE(moving()) << "the first arrow after reopening starts a move";
}

}  // namespace
}  // namespace testsupport
