// The replay of a two-run compare made as the user makes it: run 1 loaded from the browser on a circuit
// with a map, run 2 picked with the compare-files button, the dashboard opened from the graph panel. The
// dashboard reads each car's values and position from what the compare itself prepared.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "core/settings.h"
#include "laps/loaded_run_fixture.h"
#include "platform/files.h"
#include "platform/graph_widget.h"
#include "replay/replay_state.h"
#include "support/screenshot.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/live_replay.h"

namespace browsertest {
namespace {

using replay::liveReplay;

class CompareReplay : public LoadedRunTest {
  protected:
    // The replay's state lives as long as the program: each test starts it afresh.
    void SetUp() override {
        LoadedRunTest::SetUp();
        liveReplay = {};
    }
    // A run of 10 samples a second at a steady speed and engine speed, its timed laps `lap` samples long.
    static testsupport::RunOptions steady(int kmh, int rpm, int lap) {
        testsupport::RunOptions o;
        o.entrySamples = {20, lap, lap, 15};
        o.rpmSpeed = {static_cast<std::uint16_t>(((rpm / 100) << 8) | kmh)};
        return o;
    }
    // The circuit's map: a ring of 120 points whose length is `length` metres.
    static void writeRing(const std::string& circuit, double length) {
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        std::ofstream file(platform::hostPath("c:\\MORVEX\\QUORVIST\\Circuit\\" + circuit + ".map"),
                           std::ios::binary);
        const double r = length / (2 * M_PI);
        file << "120\t" << r << "\t" << -r << "\t" << r << "\t" << -r << "\r\n"
             << length << "\t0\t0\t0\t0\r\n";
        for (int i = 0; i < 120; ++i)
            file << r * std::cos(2 * M_PI * i / 120) << "\t" << r * std::sin(2 * M_PI * i / 120)
                 << "\t0\t0\t0\r\n";
    }
    int live() const { return liveReplay.livePanel; }
    int number(int control) const {
        int v = -1;
        platform::getCtrlVal(live(), control, v);
        return v;
    }
    // How far round the ring (per cent) a car dot stands.
    double dotShare(int dot) const {
        auto* w = static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(live(), ui::PANEL_20_CIRC));
        const auto& a = w->model().annotations().at(static_cast<std::size_t>(dot - 1));
        const double turn = std::atan2(a.y, a.x) / (2 * M_PI);
        return 100.0 * (turn < 0 ? turn + 1.0 : turn);
    }
    void tick(int times) {
        for (int k = 0; k < times; ++k) user.tick(live(), ui::PANEL_20_TIMER);
    }
};

TEST_F(CompareReplay, EachCarShowsItsOwnRunAndGoesItsOwnWay) {
    // Run 1 at 80 km/h and 5000 rpm, run 2 at 120 km/h and 7000 rpm: the same 130 m in 6 s and 4 s.
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1, steady(80, 5000, 60));
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2, steady(120, 7000, 40));
    writeRing("TRACKA", 130.5);
    openBrowser();
    chooseCell(1, 1);
    user.doubleClick(panel(), DATA_DRIVERS);
    ASSERT_TRUE(panelShown(graphPanel()));
    ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
    user.click(graphPanel(), PANEL_COMPFILE);
    chooseCell(1, 2);
    user.doubleClick(panel(), DATA_DRIVERS);
    ASSERT_EQ(core::compare.compareStage, 2);
    ASSERT_EQ(core::compare.twoRunCompare, 1);

    user.click(graphPanel(), PANEL_LAPLIVE);
    ASSERT_GT(live(), 0);
    user.commit(live(), ui::PANEL_20_START);
    const int ticks = 20;
    tick(ticks);
    // Lap 1 followed: run 1's readouts.
    EXPECT_EQ(number(ui::PANEL_20_GA2S), 80);
    EXPECT_EQ(number(ui::PANEL_20_Rpm), 50);
    // Each car as far round as its own lap has gone: 20 of 59 steps and 20 of 39.
    const double step = 100.0 / 120;
    EXPECT_NEAR(dotShare(liveReplay.carDot1), 100.0 * ticks / 59, 1.5 * step);
    EXPECT_NEAR(dotShare(liveReplay.carDot2), 100.0 * ticks / 39, 1.5 * step);

    // Lap 2 followed: run 2's readouts at its next refresh.
    user.setChecked(live(), ui::PANEL_20_SELDRV, true);
    tick(3);
    EXPECT_EQ(number(ui::PANEL_20_GA2S), 120);
    EXPECT_EQ(number(ui::PANEL_20_Rpm), 70);
    testsupport::saveScreenshot(live(), "compare_replay");

    // The slider puts both laps on one offset: each car at its own share of its lap.
    user.enterNumber(live(), ui::PANEL_20_PLAY, 30);
    EXPECT_EQ(number(ui::PANEL_20_GA2S), 120);
    EXPECT_NEAR(dotShare(liveReplay.carDot1), 100.0 * 30 / 59, 1.5 * step);
    EXPECT_NEAR(dotShare(liveReplay.carDot2), 100.0 * 30 / 39, 1.5 * step);
}

// The switch that picks the lap the readouts follow, as the user sees and flips it with the mouse: off it
// names lap 1 on lap 1's red, on it names lap 2 on the compare colour, in the chosen language, and the
// readouts follow the lap it names. A same-run compare started with the Compare commands, and a two-run
// one; each at one of the two screen sizes.
struct FollowCase {
    const char* name;
    bool twoRuns;
    bool english;
    int screenWidth, screenHeight;
    const char* lap1Text;
    const char* lap2Text;
    int lap2Kmh, lap2Rpm;  // lap 1 is always run 1's fast lap: 120 km/h and 7000 rpm
};

class FollowSwitch : public CompareReplay, public ::testing::WithParamInterface<FollowCase> {
  protected:
    void TearDown() override {
        core::settings = saved;
        platform::testing::setScreenArea(0, 0);
        CompareReplay::TearDown();
    }
    // Lap 1 at 120 km/h and 7000 rpm, lap 2 at 80 km/h and 5000 rpm: the same 133 m in 4 s and 6 s.
    static testsupport::RunOptions twoPaces() {
        const auto word = [](int kmh, int rpm) {
            return static_cast<std::uint16_t>(((rpm / 100) << 8) | kmh);
        };
        testsupport::RunOptions o;
        o.entrySamples = {20, 40, 60, 15};
        o.rpmSpeed.assign(20, word(80, 5000));
        o.rpmSpeed.insert(o.rpmSpeed.end(), 40, word(120, 7000));
        o.rpmSpeed.insert(o.rpmSpeed.end(), 60, word(80, 5000));
        return o;
    }
    QAbstractButton* followSwitch() const {
        return static_cast<QAbstractButton*>(platform::testing::controlWidget(live(), ui::PANEL_20_SELDRV));
    }
    // The share of the switch's pixels that the screen shows in `rgb`.
    double shareIn(const QImage& picture, int rgb) const {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += static_cast<int>(picture.pixel(x, y) & 0xFFFFFF) == rgb;
        return double(n) / (picture.width() * picture.height());
    }
    // The switch reads `text` whole, on the followed lap's colour and none of the other's.
    void expectNames(const QString& text, int colour, int otherColour) const {
        const QImage picture = followSwitch()->grab().toImage();
        EXPECT_EQ(followSwitch()->text(), text);
        EXPECT_GT(shareIn(picture, colour), 0.5) << text.toStdString();
        EXPECT_EQ(shareIn(picture, otherColour), 0.0) << text.toStdString();
        int w = 0, h = 0;
        platform::getTextDisplaySize(live(), ui::PANEL_20_SELDRV, text.toStdString(), w, h);
        int room = 0;
        platform::getCtrlAttr(live(), ui::PANEL_20_SELDRV, platform::CtrlAttr::Width, room);
        EXPECT_LT(w, room) << text.toStdString();
    }
    // The readouts at their next refresh: four a second, every third tick at 10 samples a second.
    void expectReadouts(int kmh, int rpm) {
        tick(3);
        EXPECT_EQ(number(ui::PANEL_20_GA2S), kmh);
        EXPECT_EQ(number(ui::PANEL_20_Rpm), rpm / 100);
    }
    core::SystemSettings saved = core::settings;
};

TEST_P(FollowSwitch, ItsTwoStatesNameTheLapTheReadoutsFollow) {
    const FollowCase& c = GetParam();
    platform::testing::setScreenArea(c.screenWidth, c.screenHeight);
    core::settings.uiFlags = c.english ? 1 : 0;
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 1, twoPaces());
    storeRun(2014, "TRACKA", "07-OCT", "DRIVER1", 2, steady(100, 6000, 48));
    writeRing("TRACKA", 133.0);
    openBrowser();
    chooseCell(1, 1);
    user.doubleClick(panel(), DATA_DRIVERS);
    ASSERT_TRUE(panelShown(graphPanel()));
    if (c.twoRuns) {
        user.click(graphPanel(), PANEL_COMPFILE);
        chooseCell(1, 2);
        user.doubleClick(panel(), DATA_DRIVERS);
    } else {
        user.click(graphPanel(), PANEL_COMP);
        user.commit(graphPanel(), PANEL_LAPPLUS);
        user.click(graphPanel(), PANEL_COMP);
    }
    ASSERT_EQ(core::compare.compareStage, 2);
    ASSERT_EQ(core::compare.twoRunCompare, c.twoRuns ? 1 : 0);
    user.click(graphPanel(), PANEL_LAPLIVE);
    ASSERT_GT(live(), 0);
    QAbstractButton* sw = followSwitch();
    ASSERT_TRUE(sw->isVisible());
    EXPECT_EQ(sw->accessibleName(), "Select Compare Data to Display");
    const int red = 0xFF0000, compare = core::compareColour();

    user.commit(live(), ui::PANEL_20_START);
    expectNames(c.lap1Text, red, compare);
    expectReadouts(120, 7000);
    const QImage off = sw->grab().toImage();
    testsupport::saveScreenshot(live(), std::string("follow_switch_") + c.name + "_lap1");

    QTest::mouseClick(sw, Qt::LeftButton);
    EXPECT_EQ(liveReplay.followedLap, 1);
    expectNames(c.lap2Text, compare, red);
    expectReadouts(c.lap2Kmh, c.lap2Rpm);
    const QImage on = sw->grab().toImage();
    ASSERT_EQ(on.size(), off.size());
    int differ = 0;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x) differ += on.pixel(x, y) != off.pixel(x, y);
    EXPECT_GT(differ, on.width() * on.height() / 2);
    testsupport::saveScreenshot(live(), std::string("follow_switch_") + c.name + "_lap2");

    QTest::mouseClick(sw, Qt::LeftButton);
    EXPECT_EQ(liveReplay.followedLap, 0);
    expectNames(c.lap1Text, red, compare);
    expectReadouts(120, 7000);
}

INSTANTIATE_TEST_SUITE_P(
    CompareReplay, FollowSwitch,
    ::testing::Values(
        FollowCase{"same_run_english_1366", false, true, 1366, 768, "Lap 1", "Lap 2", 80, 5000},
        FollowCase{"same_run_italian_1920", false, false, 1920, 1080, "Giro 1", "Giro 2", 80, 5000},
        FollowCase{"two_runs_english_1920", true, true, 1920, 1080, "Lap 1", "Lap 2", 100, 6000},
        FollowCase{"two_runs_italian_1366", true, false, 1366, 768, "Giro 1", "Giro 2", 100, 6000}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace browsertest
