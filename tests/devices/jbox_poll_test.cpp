// The poll: readings and voltages at the panel positions the flip gives, the type display, replies cut
// short, a J-box falling silent, and the order in which pending requests are served.
#include <gtest/gtest.h>

#include "jbox_fixture.h"
#include "support/screenshot.h"

namespace {

using namespace testsupport;
using devices::jbox;
using platform::CtrlAttr;
using namespace ui;

// The exact frame each plain tick sends; the first test expects one of these per case and nothing
// else.
const Bytes kPollFrame = {0xFF, 0xFD, 0xFC, 0xFA, 0xFB, 0xA0};

class JboxPoll : public JboxTest {};

TEST_F(JboxPoll, ReadingsAndVoltagesByTypeAtTheFlippedPositions) {
    struct Case {
        int type, volts, raw;
        bool imperial;
        int shownVolts, shownReading;
    };
    // The expected voltages fit volts*3000/255 truncated: 128*3000 = 384000, /255 = 1505.88, shown
    // 1505. Detonation raw 0xC5 is 197, and 197 & 63 = 5. Imperial temperature 25 becomes
    // 25*9/5+32 = 77.
    const Case cases[] = {
        {4, 255, 60, false, 3000, 0},                                // steering
        {14, 128, 100, false, 1505, 0},                              // torque
        {15, 0, 123, false, 0, 0},                                   // gyro
        {12, 10, 0xC5, false, 117, 5},                               // detonation keeps the low 6 bits
        {6, 10, 25, false, 117, 25},                                 // temperature
        {6, 10, 25, true, 117, 77},     {1, 51, 42, true, 600, 42},  // pedal
    };
    // Flip 1 puts input n at position 5 - n on the panel, as the type-display cases below also
    // show.
    sim->setFlip(1);
    connectWith(104, {kNone, kNone, kNone, kNone});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // In this test 3 selects imperial units and 1 metric. It is set before the tick, since the
        // tick converts the reading.
        core::settings.uiFlags = c.imperial ? 3 : 1;
        sim->setInput(1, sensor(c.type, c.volts, c.raw));
        tick();
        // Input 1 sits at position 4 with the flip.
        EXPECT_EQ(value(SERIAL_BT4), c.shownVolts);
        EXPECT_EQ(value(SERIAL_V4), c.shownReading);
        // Position 1 belongs to input 4, which connectWith left empty, so it must stay 0.
        EXPECT_EQ(value(SERIAL_V1), 0);
    }
    EXPECT_EQ(sim->commands(true), std::vector<Bytes>(std::size(cases), kPollFrame))
        << "each tick is one poll";
}

TEST_F(JboxPoll, TheTypeDisplayFollowsTheFlipAndTheCodes) {
    sim->setFlip(1);
    connectWith(104, {sensor(4), sensor(0, 0, 0, 1), sensor(13), sensor(18)});
    // 19 ends in binary 11; with the two low bits dropped it is 4, so input 1 must show STEER and
    // not type 19.
    sim->setInput(1, Sim::Input{.status = 1, .typeByte = 4 * 4 + 3});  // the two low bits are not the type
    tick();
    struct Case {
        int position;
        int ringIndex;
        const char* unit;
        int colour;
    };
    const Case cases[] = {
        {4, 4, "deg", 0x00FF00},  // input 1: STEER
        {3, 0, " ", 0xA0A0A0},    // input 2: nothing
        {2, 13, " ", 0xFF0000},   // input 3: DET ?
        {1, 0, " ", 0xFF0000},    // input 4: code 18 has no item; the ring keeps its item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(ringIndex(serialTypeCtrl(c.position)), c.ringIndex);
        EXPECT_EQ(label(serialReadingCtrl(c.position)), c.unit);
        EXPECT_EQ(attr(serialTypeCtrl(c.position), CtrlAttr::TextBgColour), c.colour);
        // Every sensor here reports status 1, so none is dimmed; the dimmed case follows below.
        EXPECT_EQ(attr(serialTypeCtrl(c.position), CtrlAttr::Dimmed), 0);
    }
    EXPECT_EQ(attr(SERIAL_CANVAS_2, CtrlAttr::Visible), 1);
    saveScreenshot(panel(), "jbox_tool_connected");

    // A sensor that reports no status keeps its type shown, dimmed; the File items follow the type codes.
    sim->setInput(1, sensor(7, 0, 0, 0));
    sim->setInput(3, kNone);
    sim->setInput(4, kNone);
    // Imperial, so that type 7's unit label reads degF.
    core::settings.uiFlags = 3;
    tick();
    EXPECT_EQ(ringIndex(SERIAL_T4), 7);
    EXPECT_EQ(label(SERIAL_V4), "degF");
    EXPECT_EQ(attr(SERIAL_T4, CtrlAttr::Dimmed), 1);
    // With type code 7 on input 1, Save is enabled; once every input's code is 0 it is dimmed.
    EXPECT_EQ(menuDimmed(MENUBAR_3_MENU1_Save), 0);
    // Status 1 with no type: all four inputs now carry code 0.
    sim->setInput(1, Sim::Input{.status = 1});
    tick();
    EXPECT_EQ(menuDimmed(MENUBAR_3_MENU1_Save), 1) << "all four type codes 0";
}

TEST_F(JboxPoll, InputsThatDidNotArriveKeepTheirDisplays) {
    connectWith(104, {sensor(1, 51, 10), sensor(1, 51, 20), kNone, kNone});
    tick();
    sim->setInput(1, sensor(1, 102, 11));
    sim->setInput(2, sensor(1, 102, 21));
    // Three bytes: the reply stops before input 1's status, so input 1 counts as not arrived even
    // though its voltage and reading came.
    sim->cutPollReply(3);  // FF and input 1's voltage and reading only
    tick();
    EXPECT_EQ(value(SERIAL_V1), 10) << "input 1's status did not arrive";
    EXPECT_EQ(value(SERIAL_V2), 20);
    EXPECT_EQ(jbox.noAnswerCount, 0) << "an FF is an answer";
    // -1 restores the whole reply for the following ticks.
    sim->cutPollReply(-1);
    sim->setInput(2, sensor(1, 102, 21, 0));
    tick();
    EXPECT_EQ(value(SERIAL_V1), 11);
    EXPECT_EQ(value(SERIAL_V2), 20) << "no sensor: the display keeps what it showed";
}

TEST_F(JboxPoll, AStrayByteNeverShiftsTheReadings) {
    connectWith(104, {sensor(1, 51, 10), kNone, kNone, kNone});
    // An extra 0xFF follows one poll's reply. The next tick must still read the right bytes, so
    // voltage 51 shows 600 (51*3000/255).
    sim->strayByteAfterNextPoll(0xFF);
    tick();
    tick();
    EXPECT_EQ(value(SERIAL_V1), 10);
    EXPECT_EQ(value(SERIAL_BT1), 600);
    EXPECT_EQ(jbox.noAnswerCount, 0);
}

TEST_F(JboxPoll, TwentySilentPollsEndTheConnection) {
    connectWith(104, {sensor(1, 51, 10), kNone, kNone, kNone});
    tick();
    // 19 silent polls stay one short of the limit; the 20th tick is answered.
    sim->silencePolls(19);
    for (int i = 0; i < 19; ++i) tick();
    EXPECT_EQ(jbox.noAnswerCount, 19);
    tick();
    EXPECT_EQ(jbox.noAnswerCount, 0) << "an answer resets the count";
    EXPECT_EQ(jbox.jboxConnected, 1);

    // Four pending requests are set by hand before the silence, to see which ones survive the
    // disconnection.
    jbox.zeroRequest = 2;
    jbox.calibrateRequest = 1;
    jbox.saveDefaultRequest = 1;
    jbox.flipRequest = 1;
    sim->silencePolls(20);
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(jbox.jboxConnected, 0);
    // Disconnection stops the timer, brings back the CONNECT button, and blanks and dims the
    // readings.
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(label(SERIAL_SEND), "CONNECT");
    EXPECT_EQ(value(SERIAL_V1), 0);
    EXPECT_EQ(attr(SERIAL_V1, CtrlAttr::Dimmed), 1);
    EXPECT_EQ(jbox.zeroRequest, 0);
    EXPECT_EQ(jbox.calibrateRequest, 0);
    EXPECT_EQ(jbox.saveDefaultRequest, 1) << "the other requests wait for a later connection";
    EXPECT_EQ(jbox.flipRequest, 1);
    // Losing the link raises no popup.
    EXPECT_TRUE(popups.noneShown());
    EXPECT_TRUE(sim->commands().empty()) << "nothing served while silent";
}

TEST_F(JboxPoll, OneRequestPerAnsweredTickInOrder) {
    sim->setCalibrationBlock({});
    connectWith(104, {sensor(1, 51, 10), kNone, kNone, kNone});
    tick();
    // Confirmations are queued in the order the user actions raise them: zero first, then save.
    popups.expectConfirm(1, "CONFIRM ZERO INPUT 1 ?");
    user.doubleClick(panel(), SERIAL_V1);
    popups.expectConfirm(1, "Save Calibrations as Default?");
    user.chooseMenuItem(bar(), MENUBAR_3_MENU1_Save);
    // The user actions only set the requests; nothing is sent until a tick.
    ASSERT_EQ(jbox.zeroRequest, 1);
    ASSERT_EQ(jbox.saveDefaultRequest, 1);
    // The save is served on a later tick and reports success; this folder exists before that tick.
    platform::makeFolders("c:\\MORVEX\\QUORVIST");

    // One unanswered poll: on that tick the requests are held back.
    sim->silencePolls(1);
    tick();
    EXPECT_TRUE(sim->commands().empty()) << "a request waits for an answered tick";
    // Messages are expected before the tick that raises them.
    popups.expectMessage("ZEROING INPUT COMPLETED");
    tick();
    ASSERT_EQ(sim->commands().size(), 1u);
    // Zero is served first and alone: one command this tick, with the save left pending.
    EXPECT_EQ(sim->commands()[0][5], 0x8C);
    EXPECT_EQ(jbox.saveDefaultRequest, 1);
    // The timer stays on after each served request, so polling goes on.
    EXPECT_TRUE(timerOn());
    popups.expectMessage("CALIBRATION DATA SAVED");
    tick();
    ASSERT_EQ(sim->commands().size(), 2u);
    // The save comes out on the next answered tick, as the second logged command.
    EXPECT_EQ(sim->commands()[1][5], 0xAA);
    EXPECT_TRUE(timerOn());
}

}  // namespace
