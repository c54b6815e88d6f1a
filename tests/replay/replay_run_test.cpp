// Playing a lap: the start interval and the speed buttons, the tick's stepping and refresh, the compare's
// rates, ends and live gap, the slider, the readouts' rules, and the guards against laps, rates and
// circuits that give nothing to divide by.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <cmath>

#include "replay/dashboard_readouts.h"
#include "replay/replay_tick.h"
#include "platform/testing.h"
#include "replay_fixture.h"
#include "support/screenshot.h"

namespace replaytest {
namespace {

// Colours as read back through the ButtonColour and TextColour attributes: red marks a speed
// button at its limit and a gap the compared lap loses, while the other value is a speed button's
// normal colour.
constexpr int kRed = 0xFF0000, kNormal = 0x9999FF;

TEST_F(ReplayTest, IntervalsAndSpeedButtons) {
    lap(500);
    open();
    start();
    EXPECT_DOUBLE_EQ(liveReplay.liveInterval, 0.01);
    EXPECT_EQ(attr(ui::PANEL_20_PLUS, CtrlAttr::ButtonColour), kRed);
    user.commit(panel, ui::PANEL_20_PLUS);
    EXPECT_DOUBLE_EQ(liveReplay.liveInterval, 1.0 / 99);
    start();  // stop
    start();
    // Each press of Minus doubles the interval from 0.01 s. Doubling 0.32 would give 0.64, so the
    // sixth press stops at the 0.4 s ceiling, and Minus turns red there.
    for (double expected : {0.02, 0.04, 0.08, 0.16, 0.32, 0.4}) {
        user.commit(panel, ui::PANEL_20_MINUS);
        EXPECT_DOUBLE_EQ(liveReplay.liveInterval, expected);
    }
    EXPECT_EQ(attr(ui::PANEL_20_MINUS, CtrlAttr::ButtonColour), kRed);
    // A stop and a fresh start put the interval back to 0.01 s, but the red that Minus took at the
    // limit is still set.
    start();
    start();
    EXPECT_DOUBLE_EQ(liveReplay.liveInterval, 0.01);
    EXPECT_EQ(attr(ui::PANEL_20_MINUS, CtrlAttr::ButtonColour), kRed);  // until Fast is pressed
    // Two presses of Minus give 0.04 s, and Plus halves that to 0.02 s, which takes Minus off its
    // limit colour.
    user.commit(panel, ui::PANEL_20_MINUS);
    user.commit(panel, ui::PANEL_20_MINUS);
    user.commit(panel, ui::PANEL_20_PLUS);  // 0.02 s, short of the limit
    EXPECT_EQ(attr(ui::PANEL_20_MINUS, CtrlAttr::ButtonColour), kNormal);
}

// Play is a toggle: pressed while the replay runs, up when it stops. The speed buttons open in their
// normal colour; a replay played to its end is stopped, so one press of Play plays it again.
TEST_F(ReplayTest, PlayShowsTheReplaysStateAndOnePressPlaysAgainAfterTheEnd) {
    // Sets Play's checked state to the opposite of what it now reads, as a user's click on a
    // toggle does.
    const auto press = [&] { user.setChecked(panel, ui::PANEL_20_START, number(ui::PANEL_20_START) == 0); };
    const auto speedColours = [&] {
        return std::pair{attr(ui::PANEL_20_MINUS, CtrlAttr::ButtonColour), attr(ui::PANEL_20_PLUS, CtrlAttr::ButtonColour)};
    };
    struct Case {
        const char* what;
        bool compare;
        int ticks;  // to the end
    };
    // A single lap of 50 samples ends on its 50th tick; a compare runs until its longer lap of 60
    // samples ends.
    for (const Case c : {Case{"one lap", false, 50}, {"a compare", true, 60}}) {
        SCOPED_TRACE(c.what);
        lap(50);
        if (c.compare) compareLaps(50, 60);
        open();
        EXPECT_EQ(speedColours(), (std::pair{kNormal, kNormal}));
        press();
        EXPECT_TRUE(timerOn());
        EXPECT_EQ(number(ui::PANEL_20_START), 1);
        tick(c.ticks - 1);
        EXPECT_TRUE(timerOn());
        tick();
        EXPECT_FALSE(timerOn());
        EXPECT_EQ(number(ui::PANEL_20_START), 0);
        EXPECT_EQ(attr(ui::PANEL_20_G1, CtrlAttr::CtrlMode), 1);  // the lists free again
        EXPECT_EQ(speedColours(), (std::pair{kNormal, kNormal}));
        press();
        EXPECT_TRUE(timerOn());
        EXPECT_EQ(number(ui::PANEL_20_START), 1);
        // A replay started again after its end begins at offset 0, so one tick moves both the
        // index and the slider to 1.
        tick();
        EXPECT_EQ(liveReplay.replayIndex1, 1);
        EXPECT_EQ(number(ui::PANEL_20_PLAY), 1);
        press();
        EXPECT_FALSE(timerOn());
        EXPECT_EQ(number(ui::PANEL_20_START), 0);
        // The panel is closed and the compare state is cleared, so the next case opens a fresh
        // dashboard on a single lap.
        user.click(panel, ui::PANEL_20_EXIT2);
        core::compare = {};
    }
}

// A value beyond the gauge's scale is shown as it is; only the needle stops, at the end of the scale.
TEST_F(ReplayTest, AGaugeBeyondItsScaleShowsTheValueWithTheNeedleAtTheScalesEnd) {
    lap(10);
    channel(8, "Ax   ");
    graph::graphState.traceScaleMax[8] = 1.0;
    graph::graphState.traceScaleMin[8] = 0.0;
    open();
    // With these traces, the first gauge picks slot 8 when the dashboard opens; the checks below
    // depend on that choice.
    ASSERT_EQ(liveReplay.gauge1Channel, 8);
    auto* dial = static_cast<QAbstractSlider*>(platform::testing::controlWidget(panel, ui::PANEL_20_GA1));
    // A fixed size makes the sampled pixels land in the same places on every run.
    dial->resize(150, 140);
    // Whether the painted needle points at angle `deg` (225 the scale's start, -45 its end).
    const auto needleAt = [&](double deg) {
        const QImage image = dial->grab().toImage();
        // At 150 by 140 pixels, r is 69 and the sample sits 41.4 px from the centre. At 225° that
        // is pixel (45, 99).
        const double r = (std::min(image.width(), image.height()) - 2) / 2.0, a = deg * M_PI / 180;
        const QColor c = image.pixelColor(int(image.width() / 2.0 + 0.6 * r * std::cos(a)),
                                          int(image.height() / 2.0 - 0.6 * r * std::sin(a)));
        return c.red() > 150 && c.green() < 100 && c.blue() < 100;
    };
    struct Case {
        double value;
        const char* text;
        bool atStart, atEnd;
    };
    // The scale runs from 0 to 1. A value of -1.02 is shown as "-1.0" with the needle at the
    // start, 1.37 as "1.4" with the needle at the end, and 0.5 leaves the needle at neither end.
    for (const Case c : {Case{-1.02, "-1.0", true, false}, {1.37, "1.4", false, true}, {0.5, "0.5", false, false}}) {
        SCOPED_TRACE(c.value);
        // The value is written at offset 3, then the slider is moved there so the readouts read
        // that sample.
        graph::graphState.chanVal[8][3] = c.value;
        slide(3);
        EXPECT_DOUBLE_EQ(number(ui::PANEL_20_GA1), c.value);
        EXPECT_EQ(dial->property("quorvistNumberText").toString().toStdString(), c.text);
        EXPECT_EQ(needleAt(225), c.atStart);
        EXPECT_EQ(needleAt(-45), c.atEnd);
    }
    testsupport::saveScreenshot(panel, "replay_gauge_beyond_scale");
}

TEST_F(ReplayTest, RatesBelowOneSampleASecondDoNotStart) {
    lap(50);
    open();
    // A base rate of zero must refuse to start: no running flag and no timer.
    core::run1.baseRate = 0;
    start();
    EXPECT_EQ(liveReplay.liveRunning, 0);
    EXPECT_FALSE(timerOn());
    core::run1.baseRate = 100;
    start();
    ASSERT_TRUE(timerOn());
    // With core::sampleRate at 1 during the run, a press of Plus must leave the interval at 0.01
    // s.
    core::sampleRate = 1;
    user.commit(panel, ui::PANEL_20_PLUS);
    EXPECT_DOUBLE_EQ(liveReplay.liveInterval, 0.01);
}

TEST_F(ReplayTest, SingleLapStepsRefreshesAndEnds) {
    lap(500);
    channel(1, "Rpm  ");
    // The rpm at offset i is 1000 + i.
    for (int i = 0; i < 500; ++i) graph::graphState.chanVal[1][i] = 1000 + i;
    open();
    start();
    tick(24);
    EXPECT_EQ(number(ui::PANEL_20_Rpm), 0);  // no refresh before the 25th step
    tick();
    // Offset 25 reads 1025 rpm: hundreds 10 on the gauge, last two digits "25", and the clock at
    // 250 ms.
    EXPECT_EQ(number(ui::PANEL_20_Rpm), 10);
    EXPECT_EQ(text(ui::PANEL_20_Rpm2), "25");
    EXPECT_EQ(text(ui::PANEL_20_CHRONO), "0:00:250");
    // 25 + 474 ticks reach offset 499, the lap's last sample. The next tick ends the replay,
    // returns the index to 0 and blanks the digits.
    tick(474);
    EXPECT_EQ(liveReplay.replayIndex1, 499);
    EXPECT_EQ(number(ui::PANEL_20_PLAY), 499);
    tick();
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(liveReplay.replayIndex1, 0);
    EXPECT_EQ(text(ui::PANEL_20_Rpm2), "  ");
    EXPECT_EQ(liveReplay.liveRunning, 0);

    // At 0.02 s a tick the refresh comes at the 13th step.
    start();
    user.commit(panel, ui::PANEL_20_MINUS);
    // Zeroing the count first lets the check below see exactly 12 steps, with the 13th wrapping it
    // back to 0.
    liveReplay.refreshTick1 = 0;
    tick(12);
    EXPECT_EQ(liveReplay.refreshTick1, 12);
    tick();
    EXPECT_EQ(liveReplay.refreshTick1, 0);
}

TEST_F(ReplayTest, CarDotWalksTheCircuitAndNeverPastItsLastPoint) {
    lap(101);  // 100 m
    circuitLine(11, 10.0);
    // Giving every point y 5 tells a placed dot apart from one left at the origin.
    for (int i = 0; i < 11; ++i) circuit::mapState.circuitMap[i + 2][1] = 5.0;  // y 5 all along
    open();
    start();
    tick(55);
    // After 55 ticks the lap is at 55 m of 100 m. 55 % of the 10 m circuit is 5.5 m, first reached
    // at the point with x 6.
    EXPECT_EQ(dot(liveReplay.carDot1), (std::pair<double, double>{6.0, 5.0}));  // 55 % of the lap
    tick(45);
    EXPECT_EQ(liveReplay.carPoint1, 10);
    EXPECT_EQ(dot(liveReplay.carDot1), (std::pair<double, double>{10.0, 5.0}));  // the last point, not (0, 0)
    EXPECT_DOUBLE_EQ(liveReplay.trackLen, 10.0);
}

TEST_F(ReplayTest, NothingToDivideByMovesNoDotAndShowsNoNaN) {
    struct Case {
        int samples;
        double length;
        bool zeroDistance;
    };
    // The cases are a circuit of zero length, a lap whose distances are all zero, and a lap of a
    // single sample. Each gives a zero divisor somewhere.
    for (const Case c : {Case{50, 0.0, false}, {50, 10.0, true}, {1, 10.0, false}}) {
        lap(c.samples);
        channel(3, "Ped1 ", 7.0);
        if (c.zeroDistance) {
            graph::graphState.chanVal[0].assign(graph::kLapCapacity, 0.0);
            graph::graphState.lapDist.assign(graph::kLapCapacity, 0.0);
        }
        circuitLine(11, c.length);
        for (int i = 0; i < 11; ++i) circuit::mapState.circuitMap[i + 2][1] = 3.0;
        open();
        start();
        tick(c.samples);
        EXPECT_EQ(dot(liveReplay.carDot1), (std::pair<double, double>{0.0, 3.0}));
        EXPECT_FALSE(std::isnan(liveReplay.trackShare[0]));
        // A one-sample lap has only offset 0 to slide to.
        slide(c.samples > 1 ? 30 : 0);
        EXPECT_EQ(dot(liveReplay.carDot1), (std::pair<double, double>{0.0, 3.0}));
        EXPECT_FALSE(std::isnan(number(ui::PANEL_20_GA1)));
        // Each case closes the dashboard and clears the running flag, so the next case starts from
        // a stopped replay.
        user.click(panel, ui::PANEL_20_EXIT2);
        liveReplay.liveRunning = 0;
    }
}

TEST_F(ReplayTest, CompareAtTwoRatesAndTheEnds) {
    lap(100);
    // Lap 2 comes from run 2 at half lap 1's rate, so it steps once every two ticks.
    compareLaps(100, 60, true, 50);
    open();
    start();
    EXPECT_DOUBLE_EQ(liveReplay.liveInterval, 0.01);
    EXPECT_EQ(liveReplay.rateRatio1, 0);
    EXPECT_EQ(liveReplay.rateRatio2, 2);
    tick(10);
    EXPECT_EQ(liveReplay.replayIndex1, 10);
    // Ten ticks move lap 1 ten samples but lap 2 only five.
    EXPECT_EQ(liveReplay.replayIndex2, 5);
    EXPECT_EQ(liveReplay.refreshTick2, 5);
    tick(90);
    EXPECT_EQ(liveReplay.replayIndex1, 100);
    // Lap 1's last sample, offset 99, sits at 990 ms.
    EXPECT_EQ(text(ui::PANEL_20_CHRONO_3), "0:00:990");
    EXPECT_TRUE(timerOn());  // lap 2 goes on
    // After 100 ticks lap 2 is at offset 50. Eighteen more ticks add 9, which brings it to its
    // last sample, 59.
    tick(18);
    EXPECT_EQ(liveReplay.replayIndex2, 59);
    EXPECT_TRUE(timerOn());
    tick();
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(liveReplay.replayIndex2, 0);  // a press of Play replays both laps from their start
    // Lap 2's end is shown as 59 samples at 50 a second: 1.18 s.
    EXPECT_EQ(text(ui::PANEL_20_CHRONO_2), "0:01:180");
    EXPECT_EQ(text(ui::PANEL_20_ST), "");
}

TEST_F(ReplayTest, LapTwoEndingFirstEmptiesTheGapAndParksBothDots) {
    lap(60);
    compareLaps(60, 30);
    circuitLine(61);
    open();
    start();
    // Lap 2 has only 30 samples, so by tick 31 it has ended while lap 1 plays on.
    tick(31);
    EXPECT_EQ(text(ui::PANEL_20_ST), "");
    // The line circuit's first point is (0, 0), so both dots are back at the start.
    EXPECT_EQ(dot(liveReplay.carDot1), (std::pair<double, double>{0.0, 0.0}));
    EXPECT_EQ(dot(liveReplay.carDot2), (std::pair<double, double>{0.0, 0.0}));
    EXPECT_TRUE(timerOn());
}

TEST_F(ReplayTest, GapTakenAtCheckpointsShowsWhoGotThereFirst) {
    lap(10);
    compareLaps(10, 10);
    open();
    liveReplay.gauge1Channel = 0;
    // A gap of -350 is shown without its sign, in red.
    replay::showGap(20000.0 - 20350.0);
    EXPECT_EQ(text(ui::PANEL_20_ST), "350");
    EXPECT_EQ(attr(ui::PANEL_20_ST, CtrlAttr::TextColour), kRed);
    replay::showGap(120.7);
    // The fraction is dropped: 120.7 shows "120".
    EXPECT_EQ(text(ui::PANEL_20_ST), "120");
    EXPECT_EQ(attr(ui::PANEL_20_ST, CtrlAttr::TextColour), core::compareColour());
    replay::showGap(0.4);
    EXPECT_EQ(attr(ui::PANEL_20_ST, CtrlAttr::TextColour), 0x000000);
    // 83456.7 ms becomes 1 minute, 23 s and 456 ms, with the fraction dropped.
    EXPECT_EQ(replay::chronoText(83456.7), "1:23:456");
}

TEST_F(ReplayTest, StageOneAdvancesNothing) {
    lap(50);
    // At compare stage 1 with the overlay on, ticks must not move the replay.
    core::compare.compareStage = 1;
    core::compare.overlayActive = 1;
    open();
    start();
    tick(5);
    EXPECT_EQ(liveReplay.replayIndex1, 0);
    EXPECT_EQ(text(ui::PANEL_20_CHRONO), "0:00:000");
}

TEST_F(ReplayTest, SliderStopsPlacesAndStartsFromThere) {
    lap(200);
    circuitLine(21, 20.0);
    open();
    start();
    tick(3);
    // Moving the slider during play stops the replay and places it at offset 100, which is 1.000 s
    // on the clock.
    slide(100);
    EXPECT_EQ(liveReplay.liveRunning, 0);
    EXPECT_FALSE(timerOn());
    EXPECT_EQ(text(ui::PANEL_20_CHRONO), "0:01:000");
    // 100 of 199 m: 50.25 %, reached at point 11 of 20 m.
    EXPECT_EQ(dot(liveReplay.carDot1), (std::pair<double, double>{11.0, 0.0}));
    slide(199);
    // The last metre puts the dot on the circuit's last point, x 20.
    EXPECT_EQ(dot(liveReplay.carDot1), (std::pair<double, double>{20.0, 0.0}));
    slide(100);
    start();
    tick();
    // Play resumes from the slider's place, so one tick reaches 101.
    EXPECT_EQ(liveReplay.replayIndex1, 101);
}

TEST_F(ReplayTest, SliderInACompareSearchesTheGapAndReadsPastTheShorterLap) {
    lap(100);
    compareLaps(100, 100);
    // Lap 2 starts 2 m behind and ends at 97 m.
    for (int i = 0; i < 100; ++i) setComparedLap(0, i, std::max(i - 2, 0));
    for (int i = 0; i < 100; ++i) setPair(1, i, 1000.0 + i, 2000.0 + i);
    open();
    slide(40);
    // Lap 1 at 40.4 %, lap 2 at 39.2 %: lap 2 passes 40.4 % at offset 42.
    EXPECT_DOUBLE_EQ(liveReplay.checkpointTime1, 400.0);
    EXPECT_DOUBLE_EQ(liveReplay.checkpointTime2, 420.0);
    EXPECT_EQ(text(ui::PANEL_20_ST), "20");
    EXPECT_EQ(attr(ui::PANEL_20_ST, CtrlAttr::TextColour), kRed);
    EXPECT_EQ(text(ui::PANEL_20_CHRONO), "0:00:000");  // both laps end at the same distance (one table)
    // With the second driver selected, the readouts read the compared lap. Trace 1 there is 2000 +
    // 40, giving hundreds 20 and digits "40".
    user.setChecked(panel, ui::PANEL_20_SELDRV, true);
    slide(40);
    EXPECT_EQ(number(ui::PANEL_20_Rpm), 20);
    EXPECT_EQ(text(ui::PANEL_20_Rpm2), "40");
    // Equal shares: 0 in black.
    for (int i = 0; i < 100; ++i) setComparedLap(0, i, i);
    slide(40);
    EXPECT_EQ(text(ui::PANEL_20_ST), "0");
    EXPECT_EQ(attr(ui::PANEL_20_ST, CtrlAttr::TextColour), 0x000000);

    // Two runs, lap 2 shorter: offsets past it read its last sample.
    compareLaps(100, 60, true);
    // The compared lap's trace 1 stops growing at offset 59, its last sample.
    for (int i = 0; i < graph::kLapCapacity; ++i) setPair(1, i, 1000.0 + i, 2000.0 + std::min(i, 59));
    circuitRing(60);
    graph::graphState.steerChannel = 1;
    // Closing and reopening makes the dashboard take up the new two-run compare, the ring circuit
    // and the steering slot.
    user.click(panel, ui::PANEL_20_EXIT2);
    open();
    user.setChecked(panel, ui::PANEL_20_SELDRV, true);
    slide(90);
    EXPECT_EQ(text(ui::PANEL_20_Rpm2), "59");
    EXPECT_FALSE(std::isnan(liveReplay.checkpointTime2));
    testsupport::saveScreenshot(panel, "replay_compare");
}

TEST_F(ReplayTest, ReadoutRules) {
    lap(10);
    core::settings.uiFlags = 3;  // English, imperial
    channel(1, "Rpm  ");
    channel(2, "Speed", 100.0);
    channel(5, "Ttfl ", 50.0);
    channel(9, "Oil  ", 100.0);
    graph::graphState.steerChannel = 1;  // trace 4
    channel(4, "Steer");
    graph::graphState.traceScaleMax[1] = 10000;
    open();
    struct RpmCase {
        double rpm;
        int hundreds;
        const char* digits;
        bool top;
    };
    // The gauge shows whole hundreds and Rpm2 the last two digits, with 0 showing blanks. AL2
    // lights only above 8500: 8500 leaves it off, while 8500.5 sets it.
    for (const RpmCase c : {RpmCase{12345.6, 123, "45", true},
                            {1203, 12, "03", false},
                            {0, 0, "  ", false},
                            {8500, 85, "00", false},
                            {8500.5, 85, "00", true}}) {
        graph::graphState.chanVal[1][3] = c.rpm;
        slide(3);
        EXPECT_EQ(number(ui::PANEL_20_Rpm), c.hundreds) << c.rpm;
        EXPECT_EQ(text(ui::PANEL_20_Rpm2), c.digits) << c.rpm;
        EXPECT_EQ(number(ui::PANEL_20_AL2), c.top ? 1 : 0) << c.rpm;
    }
    // 100 km/h in imperial units is 62 mph.
    EXPECT_EQ(number(ui::PANEL_20_GA2S), 62);  // mph
    struct GaugeCase {
        int index;  // in the lists: Ttfl (slot 5), Oil (slot 9); -1 Gear; -2 slot 1
        double shown;
    };
    const auto gaugeAt = [&](int slot) {
        liveReplay.gauge1Channel = slot;
        replay::showGauges(replay::gaugeValueOf(replay::Source::Plotted, slot, 3), 0);
        return number(ui::PANEL_20_GA1);
    };
    graph::graphState.traceScaleMax = {};
    // Wide scales, and a gauge maximum of 10000, keep any shown value from being clipped.
    for (int k = 0; k < 17; ++k) graph::graphState.traceScaleMax[k] = 1000;
    platform::setCtrlAttr(panel, ui::PANEL_20_GA1, CtrlAttr::MaxValue, 10000.0);
    // 100 °C becomes 212 °F, and 50 °C becomes 122 °F.
    EXPECT_DOUBLE_EQ(gaugeAt(9), 212.0);  // slot 9: always a temperature
    EXPECT_DOUBLE_EQ(gaugeAt(5), 122.0);  // slot 5 only by its tyre name
    EXPECT_DOUBLE_EQ(gaugeAt(-1), 32.0 * 0);
    EXPECT_DOUBLE_EQ(gaugeAt(1), 0.0);
    // Renamed away from a tyre name, slot 5 is no longer converted and reads its raw 50.
    core::run1.chanName[5] = "Ped1 ";
    EXPECT_DOUBLE_EQ(gaugeAt(5), 50.0);
    // The steering list index is 60 minus the angle: 0° gives item 60, 60° gives 0 and -60° gives
    // 120.
    for (auto [steer, item] : {std::pair{0.0, 60}, {60.0, 0}, {-60.0, 120}}) {
        graph::graphState.chanVal[4][3] = steer;
        slide(3);
        EXPECT_EQ(index(ui::PANEL_20_STEER), item) << steer;
    }
}

TEST_F(ReplayTest, GaugeChannelRangesAndPrecision) {
    lap(10);
    channel(4, "Ttfr ");
    channel(7, "Ped1 ");
    channel(8, "Ax   ");
    auto& g = graph::graphState;
    g.traceScaleMax[4] = 150;
    g.traceScaleMin[4] = 0;
    g.traceScaleMax[7] = 5;
    g.traceScaleMin[7] = -5;
    g.traceScaleMax[8] = 10;
    g.traceScaleMin[8] = 0;
    open();
    // The unit setting is read when a channel is selected, so changing it after opening still
    // applies.
    core::settings.uiFlags = 3;
    user.selectRingIndex(panel, ui::PANEL_20_G1, 0);
    EXPECT_DOUBLE_EQ(attrD(ui::PANEL_20_GA1, CtrlAttr::MinValue), 32);
    // A range of 0 to 150 °C shows in imperial as 32 to 302 °F (150 × 1.8 + 32).
    EXPECT_DOUBLE_EQ(attrD(ui::PANEL_20_GA1, CtrlAttr::MaxValue), 302);
    core::settings.uiFlags = 1;
    user.selectRingIndex(panel, ui::PANEL_20_G2, 1);
    EXPECT_EQ(liveReplay.gauge2Channel, 7);
    EXPECT_EQ(text(ui::PANEL_20_GM2), "Ped1 ");
    EXPECT_EQ(attr(ui::PANEL_20_GA2, CtrlAttr::Precision), 1);
    g.chanVal[4][3] = 95.0;
    g.chanVal[7][3] = -2.5;
    g.chanVal[1][3] = 8000.0;
    slide(3);
    testsupport::saveScreenshot(panel, "replay_gauges");
    user.selectRingIndex(panel, ui::PANEL_20_G2, 2);
    EXPECT_EQ(attr(ui::PANEL_20_GA2, CtrlAttr::Precision), 0);
    // "Gear" gets the range 0 to 0.
    platform::insertListItem(panel, ui::PANEL_20_G2, -1, "Gear", "Gear");
    user.selectRingIndex(panel, ui::PANEL_20_G2, 3);
    EXPECT_EQ(liveReplay.gauge2Channel, -1);
    EXPECT_DOUBLE_EQ(attrD(ui::PANEL_20_GA2, CtrlAttr::MaxValue), 0);
    EXPECT_DOUBLE_EQ(attrD(ui::PANEL_20_GA2, CtrlAttr::MinValue), 0);
}

}  // namespace
}  // namespace replaytest
