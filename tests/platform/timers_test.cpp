// Timer controls: ticks from the loop only, one at a time per timer, on while hidden, gone with the panel.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <map>

#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

constexpr int TM_PANEL = 9030;
constexpr int TM_FAST = 1;     // 10 ms
constexpr int TM_SLOW = 2;     // 20 ms, off at load
constexpr int WAIT_MS = 3000;  // the most a loaded machine may take for what should come at once

std::map<int, int> ticks;
std::function<void(int panel, int control)> onTick;

class Timers : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ticks.clear();
        onTick = nullptr;
        registerCallback("tmTick", [](int panel, int control, int event, void*, int, int) {
            if (event != EVENT_TIMER_TICK) return 0;
            ++ticks[control];
            if (onTick) onTick(panel, control);
            return 0;
        });
        addPanelDef({TM_PANEL,
                     "Timers",
                     200,
                     100,
                     {
                         {.id = TM_FAST, .kind = Kind::Timer, .callback = "tmTick", .interval = 0.01},
                         {.id = TM_SLOW,
                          .kind = Kind::Timer,
                          .callback = "tmTick",
                          .interval = 0.02,
                          .enabled = false},
                     }});
        panel = loadPanel(0, TM_PANEL);
        ASSERT_GT(panel, 0);
    }
    int panel = 0;
};

TEST_F(Timers, TickOnlyFromTheLoopAndWhileThePanelIsHidden) {
    delaySeconds(0.05);
    EXPECT_EQ(ticks[TM_FAST], 0) << "a delay processes no events";
    EXPECT_TRUE(QTest::qWaitFor([] { return ticks[TM_FAST] >= 2; }, WAIT_MS)) << "the panel was never shown";
    EXPECT_EQ(ticks[TM_SLOW], 0) << "a timer off at load";
    EXPECT_FALSE(pt::timerEnabled(panel, TM_SLOW));
}

TEST_F(Timers, ATickStillRunningGetsNoFurtherTick) {
    // The fast timer's tick opens a dialog; while it is open the slow timer goes on ticking but the fast
    // one, still inside its own tick, gets none: ticks falling due meanwhile are dropped.
    setCtrlAttr(panel, TM_SLOW, CtrlAttr::Enabled, 1);
    int slowDuringDialog = 0;
    int fastDuringDialog = -1;  // set when the dialog closes
    pt::setDialogHandler([&](const pt::DialogRequest&) {
        const int fast = ticks[TM_FAST], slow = ticks[TM_SLOW];
        // The dialog's nested loop, held open until the slow timer has ticked twice in it.
        (void)QTest::qWaitFor([&] { return ticks[TM_SLOW] - slow >= 2; }, WAIT_MS);
        fastDuringDialog = ticks[TM_FAST] - fast;
        slowDuringDialog = ticks[TM_SLOW] - slow;
        return pt::DialogAnswer{1, {}};
    });
    onTick = [&](int, int control) {
        if (control == TM_FAST && ticks[TM_FAST] == 1) confirmPopup("", "Bluetooth code?");
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return fastDuringDialog >= 0; }, WAIT_MS));
    EXPECT_EQ(fastDuringDialog, 0);
    EXPECT_GE(slowDuringDialog, 1) << "other timers tick in the dialog's loop";
    const int after = ticks[TM_FAST];
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks[TM_FAST] > after; }, WAIT_MS))
        << "the timer ticks again once its tick returned";
}

TEST_F(Timers, IntervalAndEnabledChangeFromInsideTheirOwnTick) {
    onTick = [](int p, int control) {
        if (control != TM_FAST) return;
        setCtrlAttr(p, TM_FAST, CtrlAttr::Interval, 0.02);
        setCtrlAttr(p, TM_FAST, CtrlAttr::Enabled, 0);  // a tick switching its own timer off
    };
    ASSERT_TRUE(QTest::qWaitFor([] { return ticks[TM_FAST] >= 1; }, WAIT_MS));
    QTest::qWait(60);  // a timer left running would tick again meanwhile
    EXPECT_EQ(ticks[TM_FAST], 1);
    double interval = 0;
    getCtrlAttr(panel, TM_FAST, CtrlAttr::Interval, interval);
    EXPECT_EQ(interval, 0.02);
    EXPECT_EQ(pt::tickTimer(panel, TM_FAST), 0);
    EXPECT_EQ(ticks[TM_FAST], 1) << "a stopped timer does not tick, not even on demand";
    onTick = nullptr;
    setCtrlAttr(panel, TM_FAST, CtrlAttr::Enabled, 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return ticks[TM_FAST] >= 2; }, WAIT_MS));
    EXPECT_LT(setCtrlAttr(panel, TM_FAST, CtrlAttr::Interval, 0.0), 0) << "no zero interval";
}

TEST_F(Timers, SuspendedTicksAreDroppedAndDiscardStopsThem) {
    suspendTimerCallbacks();
    QTest::qWait(50);
    EXPECT_EQ(ticks[TM_FAST], 0);
    resumeTimerCallbacks();
    EXPECT_TRUE(QTest::qWaitFor([] { return ticks[TM_FAST] >= 1; }, WAIT_MS));

    discardPanel(panel);
    const int before = ticks[TM_FAST];
    QTest::qWait(50);
    EXPECT_EQ(ticks[TM_FAST], before);
    EXPECT_LT(pt::tickTimer(panel, TM_FAST), 0);
}

TEST_F(Timers, ATickDiscardingItsOwnPanel) {
    onTick = [](int p, int) { discardPanel(p); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panelExists(panel); }, WAIT_MS));
    QTest::qWait(30);
    EXPECT_EQ(ticks[TM_FAST], 1);
}

TEST_F(Timers, VirtualClockOnlyAdvances) {
    pt::useVirtualClock(true);
    delaySeconds(2.5);
    delaySeconds(0.5);
    EXPECT_EQ(pt::virtualSeconds(), 3.0);
    EXPECT_EQ(ticks[TM_FAST], 0);
}

}  // namespace
