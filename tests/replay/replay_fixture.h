// A lap (or two compared laps) written straight into the graph's and the comparison's arrays, a circuit
// loaded into the map image, and the dashboard opened from the graph panel as the user opens it.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "circuit/circuit_map.h"
#include "core/compare_state.h"
#include "graph/channel_table.h"
#include "graph/lap_fixture.h"
#include "laps/same_run_compare.h"
#include "platform/graph.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "replay/replay_state.h"
#include "ui/panels/live_replay.h"

namespace replaytest {

using platform::CtrlAttr;
using replay::liveReplay;

class ReplayTest : public graphtest::LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        graphPanel = openGraphPanel();
        graph::compareValues = {};
        graph::compareValues.allocate();
        laps::sameRun = {};
        laps::sameRun.allocate();
        liveReplay = {};
        core::settings.uiFlags = 1;  // English, metric
        core::run1.baseRate = graphtest::kRate;
        core::run2 = core::Run{};
        core::allocateRun(core::run2);
    }

    // Lap 1 of n samples: X in s, distance 1 m a sample, rpm and speed by offset.
    void lap(int n) {
        makeLap(n);
        auto& g = graph::graphState;
        for (int i = 0; i < n; ++i) {
            g.lapX[i] = double(i) / graphtest::kRate;
            g.chanVal[0][i] = i;
            g.lapDist[i] = i;
        }
    }
    // Channel slot k present and named, its values v(i) on the plotted lap.
    void channel(int k, std::string_view name, double v = 0.0) {
        showTrace(k, name);
        graph::graphState.chanVal[k].assign(graph::kLapCapacity, v);
    }
    // A compare of lap 1 (n1 samples, run 1's entry 1) with lap 2 (n2 samples; run 2 when twoRun).
    void compareLaps(int n1, int n2, bool twoRun = false, int rate2 = graphtest::kRate) {
        core::Run& r1 = core::run1;
        r1.lapCount = twoRun ? 1 : 2;
        r1.lapBound = {};
        r1.lapBound[1] = n1;
        if (!twoRun) r1.lapBound[2] = n1 + n2;
        if (twoRun) {
            core::run2.lapCount = 1;
            core::run2.lapBound[1] = n2;
            core::run2.baseRate = rate2;
        }
        auto& g = graph::graphState;
        g.refLap = 1;
        g.curLap = 1;
        g.curLap2 = twoRun ? 1 : 2;
        core::compare.compareStage = 2;
        core::compare.overlayActive = 1;
        core::compare.twoRunCompare = twoRun ? 1 : 0;
        for (int i = 0; i < graph::kLapCapacity; ++i) {
            setPair(0, i, std::min(i, n1 - 1), std::min(i, n2 - 1));  // metres
            g.lapX[i] = double(i) / graphtest::kRate;
            (twoRun ? g.lapX2 : g.lapXRef)[i] = double(i) / (twoRun ? rate2 : graphtest::kRate);
            g.lapDist[i] = std::min(i, n1 - 1);
            g.lapDist2[i] = std::min(i, n2 - 1);
        }
    }
    // Trace k of both compared laps at offset i: the reference lap's value a, the compared lap's b.
    static void setPair(int k, int i, double a, double b) {
        laps::sameRun.refPair[k][i] = a;
        graph::compareValues.refTrace[k][i] = b;
    }
    static void setComparedLap(int k, int i, double b) { graph::compareValues.refTrace[k][i] = b; }
    // A square circuit of `n` points spaced 1 m on the x axis and its length, loaded for the run.
    void circuitLine(int n, double length = -1) {
        auto& m = circuit::mapState;
        m.circuitMap = {};
        m.circuitMap[0] = {double(n), double(n - 1), 0.0, 0.0, 0.0};
        m.circuitLength = length < 0 ? n - 1 : length;
        m.circuitMap[1] = {m.circuitLength, 0, 0, 0, 0};
        for (int i = 0; i < n; ++i) m.circuitMap[i + 2] = {double(i), 0.0, 0.0, 0.0, 0.0};
        m.circuitLoaded = 1;
    }

    // A round circuit of n points, radius 50 m.
    void circuitRing(int n) {
        circuitLine(n);
        auto& m = circuit::mapState;
        m.circuitMap[0] = {double(n), 50.0, -50.0, 50.0, -50.0};
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / (n - 1);
            m.circuitMap[i + 2] = {50 * std::cos(a), 50 * std::sin(a), 0.0, 0.0, 0.0};
        }
        m.circuitLength = 2 * M_PI * 50;
        m.circuitMap[1][0] = m.circuitLength;
    }

    void open() {
        user.click(graphPanel, ui::PANEL_LAPLIVE);
        panel = liveReplay.livePanel;
        ASSERT_TRUE(platform::panelExists(panel));
    }
    void start() { user.commit(panel, ui::PANEL_20_START); }
    void tick(int times = 1) {
        for (int k = 0; k < times; ++k) user.tick(panel, ui::PANEL_20_TIMER);
    }
    void slide(int v) { user.enterNumber(panel, ui::PANEL_20_PLAY, v); }

    std::string text(int control) const {
        std::string t;
        platform::getCtrlVal(panel, control, t);
        return t;
    }
    double number(int control) const {
        double v = NAN;
        platform::getCtrlVal(panel, control, v);
        return v;
    }
    int attr(int control, CtrlAttr a) const {
        int v = -1;
        platform::getCtrlAttr(panel, control, a, v);
        return v;
    }
    double attrD(int control, CtrlAttr a) const {
        double v = NAN;
        platform::getCtrlAttr(panel, control, a, v);
        return v;
    }
    bool visible(int control) const { return attr(control, CtrlAttr::Visible) == 1; }
    int index(int control) const {
        int i = -1;
        platform::getCtrlIndex(panel, control, i);
        return i;
    }
    std::vector<std::string> items(int list) const {
        int n = 0;
        platform::getNumListItems(panel, list, n);
        std::vector<std::string> names(n);
        for (int i = 0; i < n; ++i) platform::getLabelFromIndex(panel, list, i, names[i]);
        return names;
    }
    platform::detail::GraphWidget& circ() const {
        return *static_cast<platform::detail::GraphWidget*>(
            platform::testing::controlWidget(panel, ui::PANEL_20_CIRC));
    }
    // Where a car dot stands.
    std::pair<double, double> dot(int id) const {
        const auto& a = circ().model().annotations().at(static_cast<std::size_t>(id - 1));
        return {a.x, a.y};
    }
    int polygons() const {
        int n = 0;
        for (const auto& p : circ().model().plots())
            n += p.kind == platform::detail::PlotKind::Polygon ? 1 : 0;
        return n;
    }
    bool timerOn() const { return platform::testing::timerEnabled(panel, ui::PANEL_20_TIMER); }

    int graphPanel = 0;
    int panel = 0;
};

}  // namespace replaytest
