// Opening the J-box tool, the connection record of each J-box version, disconnecting, reconnecting and
// the ways a connection fails.
#include <gtest/gtest.h>

#include "devices/logger.h"
#include "jbox_fixture.h"

namespace {

using namespace testsupport;
using devices::jbox;
using platform::CtrlAttr;
using namespace ui;

// The connect request as the program sends it; tests compare the J-box's whole command log with
// this one frame, so any other byte sent while connecting fails them.
const Bytes kConnectFrame = {0xFF, 0xFD, 0xFA, 0xFC, 0xFB, 0x96};

class JboxConnection : public JboxTest {};

// Each case sets up the simulated J-box, opens the tool through the main menu button and checks
// that the connect record filled the panel; the case names give the record length the simulator
// builds for that version.
TEST_F(JboxConnection, TheRecordOfEachVersionFillsThePanel) {
    // The first five fields configure the simulator; versionText and the fields after it are what
    // the panel and the JboxState must show.
    struct Case {
        const char* name;
        int version, flipByte;
        std::array<Sim::Input, 4> inputs;
        int tpmsFlag;
        // expected
        const char* versionText;
        // flip is the expected jboxFlip; the 106 case sends flip byte 7 and expects 1, so any
        // nonzero flip byte counts as flipped.
        int flip, tpmsShown;
        // Expected jboxInputType per input: sensor(t) sends type byte t*4, and the 105 case shows
        // the two low bits are dropped, since 0x33 gives 12 and 0x02 gives 0.
        std::array<int, 4> types;
    };
    const Case cases[] = {
        {"104, no DET: 13 bytes", 104, 0, {sensor(4), kNone, kNone, kNone}, 0, "JB0104", 0, 0, {4, 0, 0, 0}},
        {"105 with DET: 16 bytes",
         105,
         0,
         {sensor(12, 0, 0, 5), Sim::Input{.status = 1, .typeByte = 0x33},
          Sim::Input{.status = 1, .typeByte = 0x02}, kNone},
         0,
         "JB0105",
         0,
         1,
         {12, 12, 0, 0}},
        {"106 without DET, flip byte 7: 14 bytes",
         106,
         7,
         {kNone, kNone, kNone, sensor(1)},
         1,
         "JB0106",
         1,
         0,
         {0, 0, 0, 1}},
    };
    // All cases share one fixture, so each must end with the tool closed, the simulator idle and
    // its log cleared before the next one opens the tool.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->setVersion(c.version);
        sim->setFlip(c.flipByte);
        // The DET levels are set for every case, but only the 105 record carries them, so they are
        // checked only there.
        sim->setDetLevels(63, 30);
        sim->setTpmsFlag(c.tpmsFlag);
        // The simulator numbers inputs 1 to 4, while the array is indexed from 0.
        for (int n = 1; n <= 4; ++n) sim->setInput(n, c.inputs[n - 1]);
        openTool();
        // ASSERT ends the case here, because the checks below read fields that only a connection
        // fills.
        ASSERT_EQ(jbox.jboxConnected, 1);
        EXPECT_EQ(text(SERIAL_SN), "SN12345");
        EXPECT_EQ(text(SERIAL_VN), c.versionText);
        EXPECT_EQ(jbox.jboxFlip, c.flip);
        EXPECT_EQ(jbox.jboxInputType, c.types);
        EXPECT_EQ(attr(SERIAL_TPMS, CtrlAttr::Visible), c.tpmsShown);
        // The two canvases swap with the flip: canvas 1 shows when flip is 0, canvas 2 when it is
        // 1.
        EXPECT_EQ(attr(SERIAL_CANVAS, CtrlAttr::Visible), 1 - c.flip);
        EXPECT_EQ(attr(SERIAL_CANVAS_2, CtrlAttr::Visible), c.flip);
        EXPECT_EQ(label(SERIAL_SEND), "DISCONNECT");
        // The connected colour; disconnecting turns the button to 0xFF0000, as the disconnect test
        // checks.
        EXPECT_EQ(attr(SERIAL_SEND, CtrlAttr::ButtonColour), 0x00FF00);
        EXPECT_TRUE(timerOn());
        EXPECT_EQ(menuDimmed(MENUBAR_3_MENU2_ITEM2), 0);
        EXPECT_EQ(sim->commands(true), std::vector<Bytes>{kConnectFrame})
            << "the request is all the J-box hears";
        if (c.version == 105) {
            EXPECT_EQ(jbox.detLevelHigh, 63);
            EXPECT_EQ(jbox.detLevelLow, 30);
        }
        // Exiting leaves the port open, and goIdle returns the simulator to waiting, so the next
        // case's openTool can connect again.
        user.commit(panel(), SERIAL_EXIT);
        sim->goIdle();
        sim->clearLog();
    }
}

// With sensors only on inputs 2 and 4, the Program, Save and Copy items are enabled, and the copy
// source submenus and the SERIAL_T controls are dimmed for the inputs without one.
TEST_F(JboxConnection, FileItemsFollowTheInputsThatHaveASensor) {
    sim->setInput(2, sensor(1));
    sim->setInput(4, sensor(3));
    openTool();
    for (int item : {MENUBAR_3_MENU1_Program, MENUBAR_3_MENU1_Save, MENUBAR_3_MENU1_Copy})
        EXPECT_EQ(menuDimmed(item), 0);
    EXPECT_EQ(menuDimmed(copySourceMenu(1)), 1);
    EXPECT_EQ(menuDimmed(copySourceMenu(2)), 0);
    EXPECT_EQ(menuDimmed(copySourceMenu(3)), 1);
    EXPECT_EQ(menuDimmed(copySourceMenu(4)), 0);
    EXPECT_EQ(attr(SERIAL_T1, CtrlAttr::Dimmed), 1);
    EXPECT_EQ(attr(SERIAL_T2, CtrlAttr::Dimmed), 0);

    // Reopening with no sensor at all still connects, but every file item is dimmed.
    user.commit(panel(), SERIAL_EXIT);
    sim->goIdle();
    sim->setInput(2, kNone);
    sim->setInput(4, kNone);
    openTool();
    ASSERT_EQ(jbox.jboxConnected, 1);
    for (int item : {MENUBAR_3_MENU1_Program, MENUBAR_3_MENU1_Save, MENUBAR_3_MENU1_Copy})
        EXPECT_EQ(menuDimmed(item), 1);
}

TEST_F(JboxConnection, TextsAndTipsInItalian) {
    // 0 selects the Italian texts instead of the fixture's English, and it is set before the tool
    // opens its panel and menus.
    core::settings.uiFlags = 0;
    openTool();
    EXPECT_EQ(text(SERIAL_TXT3), "DIETRO");
    std::string name;
    // The copy item's name reads from the target input, and the kind submenu carries the kind's
    // name.
    platform::getMenuBarAttr(bar(), copyMenuItem(2, 2, 1), platform::MenuAttr::ItemName, name);
    EXPECT_EQ(name, "A Ingresso N.1");
    platform::getMenuBarAttr(bar(), copyKindMenu(3, 3), platform::MenuAttr::ItemName, name);
    EXPECT_EQ(name, "Sterzo");
    platform::getMenuBarAttr(bar(), MENUBAR_3_MENU2_ITEM2, platform::MenuAttr::ItemName, name);
    EXPECT_EQ(name, "Rovesciare Posizione");
    std::string tip;
    platform::getCtrlAttr(panel(), SERIAL_TPMS, CtrlAttr::TooltipText, tip);
    EXPECT_EQ(tip, "Clicare per visualizzare il monitor TPMS");
}

TEST_F(JboxConnection, DisconnectSendsNothingAndConnectAgainWaitsForTheBeacon) {
    connectWith(104, {sensor(4, 10, 60), kNone, kNone, kNone});
    tick();
    // Once disconnected, the simulator returns to its beacon after 1 s of virtual time; the second
    // SERIAL_SEND below depends on that beacon to reconnect.
    sim->setIdleAfter(1.0);  // the J-box goes back to its beacon once the polls stop
    sim->clearLog();
    // SERIAL_SEND toggles: while connected it disconnects, clears the panel fields and dims the
    // controls.
    user.commit(panel(), SERIAL_SEND);
    EXPECT_EQ(jbox.jboxConnected, 0);
    EXPECT_EQ(label(SERIAL_SEND), "CONNECT");
    EXPECT_EQ(attr(SERIAL_SEND, CtrlAttr::ButtonColour), 0xFF0000);
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(text(SERIAL_SN), "");
    EXPECT_EQ(attr(SERIAL_TPMS, CtrlAttr::Visible), 0);
    EXPECT_EQ(attr(SERIAL_V1, CtrlAttr::Dimmed), 1);
    EXPECT_EQ(label(SERIAL_V1), " ");
    EXPECT_EQ(value(SERIAL_V1), 0);
    EXPECT_EQ(menuDimmed(MENUBAR_3_MENU2_ITEM2), 1);
    EXPECT_TRUE(sentByProgram().empty());
    EXPECT_TRUE(platform::comIsOpen(kCom)) << "the port stays open";

    // Pressed while disconnected, the same button reconnects, and it does so only by sending the
    // connect frame again.
    user.commit(panel(), SERIAL_SEND);
    EXPECT_EQ(jbox.jboxConnected, 1) << popups.lastText();
    EXPECT_EQ(sim->commands(true), std::vector<Bytes>{kConnectFrame});
}

TEST_F(JboxConnection, ABeaconWithOtherBytesBetweenIsAccepted) {
    // The simulator interleaves other bytes between the beacon bytes, and the tool must still
    // recognise the beacon.
    sim->setBeaconBytes({0xFC, 0x00});  // FC 00 FC ...
    openTool();
    EXPECT_EQ(jbox.jboxConnected, 1);
}

TEST_F(JboxConnection, HelpPicturesOfTheToolAndTheMonitor) {
    openTool();
    // The help menu item and a right-click on SERIAL_TPMS each set a different help picture path.
    user.chooseMenuItem(bar(), MENUBAR_3_MENU1_2);
    EXPECT_EQ(core::app.helpImagePath, "c:\\MORVEX\\QUORVIST\\Help\\UK\\HJB-UK.jpg");
    user.rightClick(panel(), SERIAL_TPMS);
    EXPECT_EQ(core::app.helpImagePath, "c:\\MORVEX\\QUORVIST\\Help\\UK\\TPMSMON.jpg");
}

TEST_F(JboxConnection, NoBeaconLeavesThePanelUnconnected) {
    // Without a beacon the tool shows a message, sends nothing and stays disconnected; unlike the
    // port failure at the end of this file, the connect button stays visible so the user can try
    // again.
    sim->setBeacon(false);
    popups.expectMessage("J-BOX NOT READY FOR CONNECTION. CHECK DASH IS POWERED OFF");
    openTool();
    EXPECT_EQ(jbox.jboxConnected, 0);
    EXPECT_EQ(popups.shown().back().title, "MESSAGE");
    EXPECT_TRUE(sim->commands(true).empty());
    EXPECT_EQ(attr(SERIAL_SEND, CtrlAttr::Visible), 1);
    for (int control : {SERIAL_BT1, SERIAL_V2, SERIAL_T4}) EXPECT_EQ(attr(control, CtrlAttr::Dimmed), 1);
    // Double-clicks on dimmed controls must raise no question, so only the first message is
    // counted.
    user.doubleClick(panel(), SERIAL_V2);
    user.doubleClick(panel(), SERIAL_T4);
    EXPECT_EQ(popups.shown().size(), 1u) << "no question without a connection";
    for (int item :
         {MENUBAR_3_MENU1_Program, MENUBAR_3_MENU1_Save, MENUBAR_3_MENU1_Copy, MENUBAR_3_MENU2_ITEM2})
        EXPECT_EQ(menuDimmed(item), 1);
}

TEST_F(JboxConnection, NoAnswerClosesThePortUntilTheToolIsOpenedAgain) {
    // The J-box receives the request but never answers: an ERROR popup appears, the port is closed
    // and the frame is sent only once.
    sim->setAnswer(Sim::Answer::Connect, false);
    popups.expectMessage("NO ANSWER FROM J-BOX");
    openTool();
    EXPECT_EQ(jbox.jboxConnected, 0);
    EXPECT_EQ(popups.shown().back().title, "ERROR");
    EXPECT_FALSE(platform::comIsOpen(kCom));
    EXPECT_EQ(sim->commands(true), std::vector<Bytes>{kConnectFrame}) << "one request, no retry";

    // Even with answers turned back on, the button cannot connect while the port is closed; only
    // leaving the tool and opening it again reopens the port.
    sim->setAnswer(Sim::Answer::Connect, true);
    popups.expectMessage("J-BOX NOT READY FOR CONNECTION");
    user.commit(panel(), SERIAL_SEND);
    EXPECT_EQ(jbox.jboxConnected, 0);

    user.commit(panel(), SERIAL_EXIT);
    openTool();
    EXPECT_EQ(jbox.jboxConnected, 1) << popups.lastText();
}

TEST_F(JboxConnection, ARecordCutShortIsNoAnswer) {
    sim->setVersion(105);
    sim->setInput(1, sensor(4));
    // Each cut ends the record at that byte, and every one of them must count as no answer: not
    // connected, timer off, serial field empty.
    for (int cut : {3, 12, 13}) {  // in the serial, before the flip, before the tyre-pressure flag
        SCOPED_TRACE(cut);
        sim->cutRecord(cut);
        popups.expectMessage("NO ANSWER FROM J-BOX");
        openTool();
        EXPECT_EQ(jbox.jboxConnected, 0);
        EXPECT_FALSE(timerOn());
        EXPECT_EQ(text(SERIAL_SN), "");
        user.commit(panel(), SERIAL_EXIT);
        sim->goIdle();
    }
}

TEST_F(JboxConnection, ALoggerConnectionDoesNotStopTheToolConnecting) {
    // A leftover logger flag must not block the J-box connection; the global is reset afterwards
    // because the fixture's TearDown does not reset it.
    devices::loggerLink.deviceConnected = 1;  // the logger's link never cleared its flag
    openTool();
    EXPECT_EQ(jbox.jboxConnected, 1);
    devices::loggerLink = devices::LoggerLink{};
}

TEST_F(JboxConnection, LeavingKeepsThePortOpenAndOpeningAgainReconnects) {
    connectWith(104, {sensor(4), kNone, kNone, kNone});
    // These set the pending requests directly; leaving the tool clears the pending save but keeps
    // the pending copy.
    jbox.saveDefaultRequest = 1;
    jbox.copyRequest = 5;
    user.chooseMenuItem(bar(), MENUBAR_3_Exit);
    EXPECT_EQ(jbox.jboxConnected, 0);
    EXPECT_EQ(jbox.saveDefaultRequest, 0);
    EXPECT_EQ(jbox.copyRequest, 5) << "a copy waits for the next connection";
    EXPECT_TRUE(platform::panelExists(core::app.mainPanel));
    EXPECT_TRUE(platform::comIsOpen(kCom));
    sim->goIdle();
    openTool();
    EXPECT_EQ(jbox.jboxConnected, 1);
}

TEST_F(JboxConnection, ThePortThatCannotBeOpenedHidesConnect) {
    // With the port gone, opening the tool fails, and the connect button is hidden rather than
    // left to fail again.
    ports->unlink(kCom);
    popups.expectMessage("J-BOX NOT READY FOR CONNECTION");
    openTool();
    EXPECT_EQ(attr(SERIAL_SEND, CtrlAttr::Visible), 0);
    EXPECT_EQ(jbox.jboxConnected, 0);
}

}  // namespace
