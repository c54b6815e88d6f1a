// The replay of a two-run compare made as the user makes it: run 1 loaded from the browser on a circuit
// with a map, run 2 picked with the compare-files button, the dashboard opened from the graph panel. The
// dashboard reads each car's values and position from what the compare itself prepared.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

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

}  // namespace
}  // namespace browsertest
