// The slip view and the circuit-by-channel view opened with their buttons on runs driven at Monza and Mugello
// and loaded from the browser, after the user moved the lap graph's cursor by each way there is: a click on
// the lap graph, a click on Circuit Mapping's map then Exit, a click on the floating map, the arrow keys.
// Each view opens with its map cursor on the graph cursor's point of the circuit, the slip view's dot there
// too and the channel view's value caption on that point reading that sample; so does each view opened again
// after the cursor moved in the other one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "analysis/analysis_state.h"
#include "analysis/view_settings.h"
#include "circuit/channel_map_view.h"
#include "circuit/circuit_panel.h"
#include "platform/graph_widget.h"
#include "replay/driven_run.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/circuit_mapping.h"

namespace browsertest {
namespace {

using graph::graphState;
using platform::detail::GraphWidget;

enum class Move { GraphClick, MappingClickThenExit, FloatingMapClick, ArrowSteps };
enum class View { Slip, ChannelMap };
const char* const kMoveNames[] = {"GraphClick", "MappingClickThenExit", "FloatingMapClick", "ArrowSteps"};
const char* const kViewNames[] = {"Slip", "ChannelMap"};

struct Screen {
    const char* name;
    const char* circuit;
    int width, height;
};
const Screen kScreens[] = {{"Monza1366", "monza.geojson", 1366, 768},
                           {"Mugello1920", "mugello.geojson", 1920, 1080}};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class ViewOpenCursor : public DrivenRunTest {
  protected:
    // The run driven on the screen's circuit opened at lap 2, speed the channel view's choice kept from an
    // earlier session.
    void load(const Screen& screen) {
        std::string tdf;
        ASSERT_NO_FATAL_FAILURE(storeDrivenRun(screen.circuit, screen.width, screen.height, 0.0, tdf));
        analysis::viewSettings.circuitWinChannel[0] = "Speed";
        ASSERT_GE(analysis::saveViewSettings(), 0);
        analysis::resetViewSettings();
        ASSERT_NO_FATAL_FAILURE(openLap2());
    }

    static int lapLength() { return graph::lapLength(graphState.curLap); }
    static GraphWidget& widget(int control) {
        return *static_cast<GraphWidget*>(platform::testing::controlWidget(graphPanel(), control));
    }
    // How far along the track point p lies from the finish line, in metres.
    static double metresAlong(int p) {
        const auto& m = circuit::mapState;
        double along = 0.0;
        for (int i = 1; i <= p; ++i)
            along += std::hypot(m.mapX[i] - m.mapX[i - 1], m.mapY[i] - m.mapY[i - 1]);
        return along;
    }
    // A click with the mouse on a map's track at the point as far along as lap sample k.
    void clickMapAtSample(int panel, int control, int k) {
        const auto& m = circuit::mapState;
        const int p = pointOfSample(k);
        user.clickGraph(panel, control, m.mapX[p], m.mapY[p]);
    }

    // The lap graph's cursor moved from the lap's start to about `share` of the lap as the user does it.
    void moveCursor(Move move, double share) {
        const int gp = graphPanel();
        const int len = lapLength();
        const int wanted = static_cast<int>(share * len);
        switch (move) {
            case Move::GraphClick:
                user.clickGraph(gp, PANEL_GRAPH, graphState.lapX[wanted], 50.0);
                break;
            case Move::MappingClickThenExit: {
                user.click(gp, PANEL_CIRCUIT);
                const int cp = circuit::panelState.circuitPanel;
                ASSERT_GT(cp, 0) << "Circuit Mapping opened";
                clickMapAtSample(cp, PANEL_8_GRAPH_CRC, wanted);
                user.click(cp, PANEL_8_EXIT_C_1);
                ASSERT_FALSE(platform::panelExists(cp));
                break;
            }
            case Move::FloatingMapClick: {
                const int map = circuit::mapState.cmapPanel;
                ASSERT_TRUE(panelShown(map)) << "the floating map";
                clickMapAtSample(map, CMAP_GCIRC, wanted);
                break;
            }
            case Move::ArrowSteps:
                user.pressArrows(gp, PANEL_GRAPH, wanted - readoutSample());
                break;
        }
        EXPECT_NEAR(readoutSample(), wanted, 3) << "where the cursor went";
    }

    void open(View view) {
        if (view == View::Slip) {
            user.click(graphPanel(), PANEL_BRKSLIP);
            ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
        } else {
            user.click(graphPanel(), PANEL_CRCW);
            ASSERT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
        }
    }

    // The value the channel view's caption reads: "Speed= value".
    static double captionSpeed(const std::string& caption) {
        EXPECT_EQ(caption.rfind("Speed= ", 0), 0u) << caption;
        return caption.find('=') == std::string::npos ? NAN
                                                      : std::stod(caption.substr(caption.find('=') + 1));
    }

    // The open view's map stands on the graph cursor's sample k: its cursor on the sample's point, the slip
    // view's dot there, the channel view's caption there reading the stored run's speed of the sample.
    static void expectViewOn(int k, View view) {
        SCOPED_TRACE("sample " + std::to_string(k));
        ASSERT_EQ(readoutSample(), k);
        const int gp = graphPanel();
        const int p = pointOfSample(k);
        const auto& m = circuit::mapState;
        if (view == View::Slip) {
            expectCursorOn(gp, PANEL_SLIP, p, "the slip map's cursor");
            const platform::detail::Plot* dot = widget(PANEL_SLIP).model().findPlot(m.slipCursorCircle);
            ASSERT_NE(dot, nullptr) << "the slip map's dot";
            const double cx = (dot->xs()[0] + dot->xs()[1]) / 2, cy = (dot->ys()[0] + dot->ys()[1]) / 2;
            EXPECT_LT(std::hypot(cx - m.mapX[p], cy - m.mapY[p]), kNear) << "the dot at " << cx << ", " << cy;
            return;
        }
        expectCursorOn(gp, PANEL_CRC, p, "the channel map's cursor");
        const int id = circuit::channelMap.mapValueLabel;
        ASSERT_GT(id, 0);
        const auto& caption = widget(PANEL_CRC).model().annotations().at(static_cast<std::size_t>(id - 1));
        EXPECT_TRUE(caption.visible) << "the value caption";
        EXPECT_LT(std::hypot(caption.x - m.mapX[p], caption.y - m.mapY[p]), kNear)
            << "the value caption at " << caption.x << ", " << caption.y;
        EXPECT_EQ(captionSpeed(caption.caption), std::lround(sampleValue(k, 2)));
    }
};

using OpenCase = std::tuple<Screen, Move, View>;
std::string openCaseName(const ::testing::TestParamInfo<OpenCase>& info) {
    const auto& [screen, move, view] = info.param;
    return std::string(screen.name) + kMoveNames[int(move)] + kViewNames[int(view)];
}
class ViewOpensOnTheCursor : public ViewOpenCursor, public ::testing::WithParamInterface<OpenCase> {};

// The cursor moved a third into the lap, then the view opened with its button.
TEST_P(ViewOpensOnTheCursor, ItsMapCursorStandsOnTheGraphCursorsSample) {
    const auto [screen, move, view] = GetParam();
    ASSERT_NO_FATAL_FAILURE(load(screen));
    ASSERT_NO_FATAL_FAILURE(moveCursor(move, 1.0 / 3));
    const int k = readoutSample();
    ASSERT_GT(metresAlong(pointOfSample(k)), 1000.0) << "the cursor far from the finish line";
    ASSERT_NO_FATAL_FAILURE(open(view));
    expectViewOn(k, view);
    testsupport::saveScreenshot(graphPanel(), "view_open_cursor_" + openCaseName({GetParam(), 0}));
}

INSTANTIATE_TEST_SUITE_P(MovesViewsAndScreens, ViewOpensOnTheCursor,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Move::GraphClick, Move::MappingClickThenExit,
                                                              Move::FloatingMapClick, Move::ArrowSteps),
                                            ::testing::Values(View::Slip, View::ChannelMap)),
                         openCaseName);

using ReopenCase = std::tuple<Screen, View>;
std::string reopenCaseName(const ::testing::TestParamInfo<ReopenCase>& info) {
    const auto& [screen, view] = info.param;
    return std::string(screen.name) + kViewNames[int(view)];
}
class ViewOpensAgainOnTheCursor : public ViewOpenCursor, public ::testing::WithParamInterface<ReopenCase> {};

// The view opened and its map clicked a seventh into the lap, then the other view opened and its map clicked
// two thirds into the lap, then the first view opened again with its button.
TEST_P(ViewOpensAgainOnTheCursor, ItsMapCursorLeavesWhereItWasLeft) {
    const auto [screen, reopened] = GetParam();
    ASSERT_NO_FATAL_FAILURE(load(screen));
    const View other = reopened == View::Slip ? View::ChannelMap : View::Slip;
    const auto mapOf = [](View v) { return v == View::Slip ? PANEL_SLIP : PANEL_CRC; };
    const int gp = graphPanel();
    const int len = lapLength();

    ASSERT_NO_FATAL_FAILURE(open(reopened));
    clickMapAtSample(gp, mapOf(reopened), len / 7);
    const int left = readoutSample();
    expectViewOn(left, reopened);

    ASSERT_NO_FATAL_FAILURE(open(other));
    clickMapAtSample(gp, mapOf(other), len * 2 / 3);
    const int k = readoutSample();
    ASSERT_GT(metresAlong(pointOfSample(k)) - metresAlong(pointOfSample(left)), 1500.0) << "the car moved on";
    expectViewOn(k, other);

    ASSERT_NO_FATAL_FAILURE(open(reopened));
    expectViewOn(k, reopened);
    testsupport::saveScreenshot(gp, "view_open_cursor_again_" + reopenCaseName({GetParam(), 0}));
}

INSTANTIATE_TEST_SUITE_P(BothViewsAndScreens, ViewOpensAgainOnTheCursor,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(View::Slip, View::ChannelMap)),
                         reopenCaseName);

}  // namespace
}  // namespace browsertest
