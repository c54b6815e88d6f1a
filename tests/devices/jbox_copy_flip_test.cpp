// Copying calibrations between inputs and flipping the panel's order of the inputs, through the menu.
#include <gtest/gtest.h>

#include "devices/jbox_copy.h"
#include "jbox_fixture.h"

namespace {

using namespace testsupport;
using devices::jbox;
using platform::CtrlAttr;
using namespace ui;

class JboxCopyFlip : public JboxTest {};

// With the panel flipped, each copy item still sends the wire byte for J-box input numbers; a
// second choice made while one is pending is ignored, and the tick serves the pending one.
TEST_F(JboxCopyFlip, CopyItemsSendTheirWireCodeOnePendingAtATime) {
    sim->setFlip(1);
    connectWith(104, {sensor(1), sensor(3), sensor(4), sensor(4)});
    tick();
    struct Case {
        int from, kind, to;
        int code, wire;
    };
    const Case cases[] = {{1, 1, 2, 1, 0x01}, {4, 3, 3, 36, 0xE8}, {2, 2, 1, 13, 0x6E}};
    for (const Case& c : cases) {
        user.chooseMenuItem(bar(), copyMenuItem(c.from, c.kind, c.to));
        // The copy already pending must survive this choice, as the copyRequest check below shows.
        user.chooseMenuItem(bar(), copyMenuItem(3, 1, 4));  // ignored while one is pending
        EXPECT_EQ(jbox.copyRequest, c.code);
        popups.expectMessage("CALIBRATIONS COPIED");
        tick();
        EXPECT_EQ(jbox.copyRequest, 0);
        EXPECT_TRUE(timerOn());
    }
    // The simulator records the copy wire bytes in the order it received them.
    EXPECT_EQ(sim->copies(), (std::vector<int>{0x01, 0xE8, 0x6E}))
        << "inputs by J-box number, whatever the flip";
    // The first command ends with the first copy's wire byte, 0x01.
    EXPECT_EQ(sim->commands()[0], (Bytes{0xFF, 0xFD, 0xFC, 0xFB, 0xFD, 0x01}));
}

TEST_F(JboxCopyFlip, ACopyOutOfRangeSendsNothing) {
    connectWith(104, {sensor(1), kNone, kNone, kNone});
    // A source of 0, a kind of 5 and the arguments 1,2,4 each return 0, and none of them puts a
    // byte on the port.
    for (auto args : {std::array{0, 2, 1}, std::array{1, 5, 1}, std::array{1, 2, 4}})
        EXPECT_EQ(devices::copyJboxCalibration(args[0], args[1], args[2]), 0);
    EXPECT_TRUE(sentByProgram().empty());
}

TEST_F(JboxCopyFlip, FlipTwiceSendsOneThenZeroAndThePanelFollows) {
    // A 104 with a sensor on input 1 only; before the flip its value shows in V1.
    connectWith(104, {sensor(4, 0, 70), kNone, kNone, kNone});
    tick();
    EXPECT_EQ(value(SERIAL_V1), 10);
    // Each flip is served by the next tick, and the tick after that draws the panel in the new
    // order: input 1's value and type move to V4 and T4.
    user.chooseMenuItem(bar(), MENUBAR_3_MENU2_ITEM2);
    tick();
    EXPECT_EQ(jbox.jboxFlip, 1);
    tick();
    EXPECT_EQ(value(SERIAL_V4), 10);
    EXPECT_EQ(ringIndex(SERIAL_T4), 4);
    EXPECT_EQ(attr(SERIAL_CANVAS_2, CtrlAttr::Visible), 1);
    user.chooseMenuItem(bar(), MENUBAR_3_MENU2_ITEM2);
    tick();
    // Two flips send 1 and then 0, with no popup, and the timer keeps polling.
    EXPECT_EQ(sim->flipsReceived(), (std::vector<int>{1, 0}));
    EXPECT_EQ(sim->commands()[0], (Bytes{0xFF, 0xFD, 0xFC, 0xFB, 0xE9, 0xF3, 0x01}));
    EXPECT_TRUE(popups.noneShown());
    EXPECT_TRUE(timerOn());
}

}  // namespace
