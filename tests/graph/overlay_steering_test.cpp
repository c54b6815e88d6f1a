// The steering overlay: the wheels turned by the steering row, the theoretical and measured yaw rates and
// the understeer/oversteer word, for the shown lap and the compared lap.
#include <gtest/gtest.h>

#include <cmath>

#include "overlay_fixture.h"

namespace graphtest {
namespace {

using graph::graphState;

constexpr int kSteer = 4, kGyro = 5, kSpeed = 2;  // display rows 5 and 6: logger channels 1 and 2
constexpr double kSpeedKmh = 100.0;

class SteeringOverlay : public OverlayTest {
  protected:
    void SetUp() override {
        OverlayTest::SetUp();
        channel(kSpeed, "Speed", kSpeedKmh);
        channel(kSteer, "Steer", 0.0);
        channel(kGyro, "Gyro ", 0.0);
        refill();
        user.click(panel, ui::PANEL_GETVISIO);
        ASSERT_TRUE(platform::panelExists(visioPanel()));
    }
    // The steering angle at which the theoretical yaw rate at kSpeedKmh is `yaw`.
    static double angleFor(double yaw) {
        return 7 * std::asin(yaw / (27.777777777 * kSpeedKmh / 100 * 57.295)) / 0.0174533;
    }
    static void setLap(int k, double v) { graphState.chanVal[k].assign(graph::kLapCapacity, v); }
};

TEST_F(SteeringOverlay, UnderOrOversteerByTheTwoYawRates) {
    struct Case {
        double theoretical, measured;
        const char* word;  // nullptr: the flag is hidden
        int background;
    };
    const Case cases[] = {
        {40, 5, "UNDER", 0x00FFFF},   {40, 15, nullptr, 0},          {20, 55, "OVER", 0xFF0000},
        {40, -5, nullptr, 0},         {-45, -10, "UNDER", 0x00FFFF}, {50, 30, nullptr, 0},
        {10, 40.5, "OVER", 0xFF0000}, {10, 39.5, nullptr, 0},        {-10, -45, "OVER", 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theoretical) + " / " + std::to_string(c.measured));
        setLap(kSteer, angleFor(c.theoretical));
        setLap(kGyro, c.measured);
        refill();
        EXPECT_NEAR(number(visioPanel(), ui::VISIO_TYW), c.theoretical, 1e-6);
        EXPECT_DOUBLE_EQ(number(visioPanel(), ui::VISIO_FYW), c.measured);
        EXPECT_EQ(visible(visioPanel(), ui::VISIO_USOSFLAG), c.word != nullptr);
        if (!c.word) continue;
        EXPECT_EQ(text(visioPanel(), ui::VISIO_USOSFLAG), c.word);
        EXPECT_EQ(attr(visioPanel(), ui::VISIO_USOSFLAG, CtrlAttr::TextBgColour), c.background);
    }
    // Without a gyro row the measured yaw rate reads 0 and there is no flag.
    channels::channelState.rowEnable[kGyro] = 0;
    graphState.gyroChannel = 0;
    setLap(kSteer, angleFor(40));
    refill();
    EXPECT_DOUBLE_EQ(number(visioPanel(), ui::VISIO_FYW), 0.0);
    EXPECT_FALSE(visible(visioPanel(), ui::VISIO_USOSFLAG));
}

TEST_F(SteeringOverlay, TheoreticalYawRate) {
    struct Case {
        double steer, speed, yaw, tolerance;
    };
    for (const Case c : {Case{70, 36, 99.49, 0.005},
                         {70, 100, 276.366, 0.0005},
                         {-70, 100, -276.366, 0.0005},
                         {30, 0, 0.0, 0.0}})
        EXPECT_NEAR(graph::theoreticalYaw(c.steer, c.speed, 100, 7), c.yaw, c.tolerance)
            << c.steer << " " << c.speed;
}

TEST_F(SteeringOverlay, TheWheelTurnsWithTheAngleAtTheCursorAndStaysOffItsRange) {
    struct Case {
        double angle;
        int item;  // the wheel's picture after the refill
    };
    // 61 and -61.5 have no picture: the wheel stays where the case before left it.
    for (const Case c :
         {Case{30.9, 30}, {-0.5, 60}, {61.0, 60}, {60.9, 0}, {-60.9, 120}, {-61.5, 120}, {0, 60}}) {
        setLap(kSteer, c.angle);
        refill();
        EXPECT_EQ(ringIndex(visioPanel(), ui::VISIO_STEER), c.item) << c.angle;
        EXPECT_DOUBLE_EQ(graphState.theoYaw, graph::theoreticalYaw(c.angle, kSpeedKmh, 100, 7)) << c.angle;
    }
    // While the table shows maxima the wheel and the yaw rate still follow the cursor.
    setLap(kSteer, 5.0);
    graphState.chanVal[kSteer][777] = 40.0;
    graphState.chanMaxIndex[kSteer] = 777;
    graphState.readoutIndex = 10;
    refill(0, 0, 1);
    EXPECT_EQ(ringIndex(visioPanel(), ui::VISIO_STEER), 55);
    EXPECT_DOUBLE_EQ(graphState.theoYaw, graph::theoreticalYaw(5.0, kSpeedKmh, 100, 7));
}

TEST_F(SteeringOverlay, ComparedWheelFromTheSameRunOrTheChannelOfTheSecondRun) {
    auto& cmp = graph::compareValues;
    compareAt(2);
    cmp.refTrace[kSteer].assign(graph::kLapCapacity, 20.0);
    refill(2, 0);
    EXPECT_EQ(ringIndex(visioPanel(), ui::VISIO_STEER_2), 40);
    EXPECT_DOUBLE_EQ(graphState.theoYaw2, graph::theoreticalYaw(20.0, kSpeedKmh + 1, 100, 7));
    EXPECT_TRUE(visible(visioPanel(), ui::VISIO_STEER_2));
    cmp.refTrace[kSteer].assign(graph::kLapCapacity, -75.0);  // off the wheel: both kept
    refill(2, 0);
    EXPECT_EQ(ringIndex(visioPanel(), ui::VISIO_STEER_2), 40);
    EXPECT_DOUBLE_EQ(graphState.theoYaw2, graph::theoreticalYaw(20.0, kSpeedKmh + 1, 100, 7));

    // The second run carries the steering angle as its trace 6, run 1 in display row 5.
    compareAt(2, 1);
    cmp.run2ChannelSlot[6] = kSteer - 1;
    cmp.cmpChanVal[6].assign(graph::kLapCapacity, -12.0);
    refill(2, 1);
    EXPECT_EQ(graphState.run2SteerTrace, 6);
    EXPECT_EQ(ringIndex(visioPanel(), ui::VISIO_STEER_2), 72);
    EXPECT_DOUBLE_EQ(graphState.theoYaw2, graph::theoreticalYaw(-12.0, kSpeedKmh + 2, 100, 7));
    cmp.run2ChannelSlot[6] = -1;  // no steering in the second run
    refill(2, 1);
    EXPECT_EQ(graphState.run2SteerTrace, 0);
    EXPECT_EQ(ringIndex(visioPanel(), ui::VISIO_STEER_2), 72);
}

TEST_F(SteeringOverlay, TwoLapsShowBothWheelsAndBothFlags) {
    auto& cmp = graph::compareValues;
    setLap(kSteer, angleFor(40));
    setLap(kGyro, 5);
    cmp.refTrace[kSteer].assign(graph::kLapCapacity, angleFor(20));
    cmp.refTrace[kSpeed].assign(graph::kLapCapacity, kSpeedKmh);
    cmp.refTrace[kGyro].assign(graph::kLapCapacity, 55);
    compareAt(2);
    refill(2, 0);
    const int p = visioPanel();
    EXPECT_EQ(rect(p).width, ui::kVisioWidthTwoLaps);
    EXPECT_EQ(attr(p, ui::VISIO_EXITV, CtrlAttr::Left), ui::kVisioExitLeftTwoLaps);
    for (int control :
         {ui::VISIO_STEER_2, ui::VISIO_LEDSTEER, ui::VISIO_LEDSTEER_2, ui::VISIO_TYWC, ui::VISIO_FYWC})
        EXPECT_TRUE(visible(p, control)) << control;
    EXPECT_EQ(attr(p, ui::VISIO_LEDSTEER_2, CtrlAttr::OnColour), 0x00FF00);
    EXPECT_EQ(text(p, ui::VISIO_USOSFLAG), "UNDER");
    EXPECT_EQ(text(p, ui::VISIO_USOSFLAGC), "OVER");
    EXPECT_NEAR(number(p, ui::VISIO_TYWC), 20, 1e-6);
    EXPECT_DOUBLE_EQ(number(p, ui::VISIO_FYWC), 55);
    testsupport::saveScreenshot(p, "steering_overlay_two_laps");

    compareAt(0);
    refill();
    EXPECT_EQ(rect(p).width, ui::kVisioWidth);
    EXPECT_EQ(attr(p, ui::VISIO_EXITV, CtrlAttr::Left), ui::kVisioExitLeft);
    for (int control : {ui::VISIO_STEER_2, ui::VISIO_LEDSTEER, ui::VISIO_LEDSTEER_2})
        EXPECT_FALSE(visible(p, control)) << control;
    testsupport::saveScreenshot(p, "steering_overlay_one_lap");
}

// An overlay left on screen without its row would show stale values: it goes at every refill that finds
// no steering row, not only the first time.
TEST_F(SteeringOverlay, GoesWheneverItsRowDoes) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        channels::channelState.rowEnable[kSteer] = 1;
        refill();
        if (!platform::panelExists(visioPanel())) {
            graphState.visioShown = 0;
            refill();
            user.click(panel, ui::PANEL_GETVISIO);
        }
        ASSERT_TRUE(platform::panelExists(visioPanel()));
        channels::channelState.rowEnable[kSteer] = 0;
        refill();
        EXPECT_FALSE(platform::panelExists(visioPanel()));
        EXPECT_EQ(liveCopies(ui::VISIO), 0);
        EXPECT_FALSE(visible(panel, ui::PANEL_GETVISIO));
    }
}

}  // namespace
}  // namespace graphtest
