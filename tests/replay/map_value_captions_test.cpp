// The value captions of the circuit-by-channel view, opened with its button on runs driven at Monza and
// Mugello, while the user clicks the lap graph along the whole lap: one channel of one run, two channels (the
// second lane), and two runs compared with the Compare commands, at both screen sizes. Every caption stays
// whole inside the map's plot area, beside its point, clear of the other caption, and reads the run's value;
// the compared run's reads it from the moment each compare starts, and each reads a channel chosen in the
// view's rings, or the second lane switched on or off, at once.
#include <gtest/gtest.h>

#include <QLineF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "analysis/analysis_state.h"
#include "analysis/channel_map.h"
#include "analysis/gear_detection.h"
#include "analysis/view_settings.h"
#include "circuit/channel_map_view.h"
#include "core/compare_state.h"
#include "platform/graph_widget.h"
#include "replay/driven_run.h"
#include "support/screenshot.h"

namespace browsertest {
namespace {

using graph::graphState;
using platform::detail::GraphWidget;

struct Screen {
    const char* name;
    const char* circuit;
    int width, height;
};
const Screen kScreens[] = {{"Monza1366", "monza.geojson", 1366, 768},
                           {"Monza1920", "monza.geojson", 1920, 1080},
                           {"Mugello1366", "mugello.geojson", 1366, 768},
                           {"Mugello1920", "mugello.geojson", 1920, 1080}};

enum class Shown { OneRun, TwoChannels, TwoRuns };
const char* const kShownNames[] = {"OneRun", "TwoChannels", "TwoRuns"};

using Case = std::tuple<Screen, Shown>;
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const auto& [screen, shown] = info.param;
    return std::string(screen.name) + kShownNames[int(shown)];
}

// How near its point a caption stands: the edge of its box nearest the point at most this many pixels off
// (its offsets put it 30 across and 30 up or down, a move clear of the other caption adds a box's height).
constexpr double kBeside = 75.0;

// The value of sample column `column` at offset k of run 2's compared lap, as run 2 holds it.
double run2Value(int k, int column) {
    const core::Run& r = core::run2;
    return r.sample(r.lapBound[graphState.curLap2 - 1] + k, column);
}

// The run opened at lap 2 and the circuit-by-channel view opened with its button, as the user does.
class MapViewTest : public DrivenRunTest {
  protected:
    static GraphWidget& map() {
        return *static_cast<GraphWidget*>(platform::testing::controlWidget(graphPanel(), PANEL_CRC));
    }
    // The number a caption "Name= value" reads.
    static long captionValue(const std::string& caption, const std::string& name) {
        EXPECT_EQ(caption.rfind(name + "= ", 0), 0u) << caption;
        const auto eq = caption.find('=');
        return eq == std::string::npos ? -1 : std::stol(caption.substr(eq + 1));
    }

    // The run driven on the screen's circuit (and, for a compare, a second run of it) opened at lap 2, the
    // view opened with its button on speed, then its second lane on engine speed or the second run compared.
    // The second run is the same drive, or with `secondTopKmh` the line driven at no more than that.
    void open(const Screen& screen, Shown shown, double secondTopKmh = 0.0) {
        std::string tdf;
        testsupport::RunOptions second;
        ASSERT_NO_FATAL_FAILURE(storeDrivenRun(
            screen.circuit, screen.width, screen.height, 0.0, tdf,
            [&](testsupport::RunOptions& o, const trackgeometry::CentreLine& line) {
                second = secondTopKmh > 0.0 ? drivenRun(line, kRate, 0.0, secondTopKmh) : o;
            }));
        if (shown == Shown::TwoRuns) storeRun(2014, "TRACK", "07-OCT", "DRIVER1", 2, second);
        analysis::viewSettings.circuitWinChannel[0] = "Speed";
        analysis::viewSettings.circuitWinChannel[1] = "Rpm  ";
        ASSERT_GE(analysis::saveViewSettings(), 0);
        analysis::resetViewSettings();
        ASSERT_NO_FATAL_FAILURE(openLap2());
        user.click(graphPanel(), PANEL_CRCW);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
        if (shown == Shown::TwoChannels) {
            user.setChecked(graphPanel(), PANEL_DBCH, true);
            ASSERT_EQ(analysis::viewState.mapTwoChannels, 1);
        } else if (shown == Shown::TwoRuns) {
            user.click(graphPanel(), PANEL_COMPFILE);
            chooseCell(1, 2);
            user.doubleClick(panel(), DATA_DRIVERS);
            ASSERT_EQ(core::compare.compareStage, 2);
            ASSERT_EQ(core::compare.twoRunCompare, 1);
            ASSERT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
        }
    }
};

class MapValueCaptions : public MapViewTest, public ::testing::WithParamInterface<Case> {};

TEST_P(MapValueCaptions, StayWholeInsideTheMapBesideTheirPointsAndApart) {
    const auto [screen, shown] = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(screen, shown));
    const std::size_t count = shown == Shown::OneRun ? 1 : 2;
    const int len = graph::lapLength(graphState.refLap > 0 && shown == Shown::TwoRuns ? graphState.refLap
                                                                                      : graphState.curLap);
    int atAnEdge = 0, moved = 0;
    for (int step = 0; step < 50; ++step) {
        const int wanted = std::max(1, len * step / 50);
        SCOPED_TRACE(::testing::Message() << "clicked at " << 2 * step << " % of the lap, sample " << wanted);
        user.clickGraph(graphPanel(), PANEL_GRAPH, graphState.lapX[wanted], 50.0);
        const int k = graphState.cursorIndex;
        ASSERT_NEAR(k, wanted, 2) << "where the click put the cursor";

        const GraphWidget& w = map();
        const auto& annotations = w.model().annotations();
        ASSERT_EQ(annotations.size(), count);
        const std::vector<QRectF> boxes = w.captionBoxes();
        ASSERT_EQ(boxes.size(), count) << "every caption shown";
        const platform::detail::Transform t = w.transform();
        const QRectF area(t.left, t.top, t.width, t.height);
        bool edge = false;
        for (std::size_t i = 0; i < count; ++i) {
            const QRectF& box = boxes[i];
            const QPointF at(t.px(annotations[i].x), t.py(annotations[i].y));
            EXPECT_TRUE(area.contains(box))
                << "caption " << i + 1 << " \"" << annotations[i].caption << "\" at " << box.left() << ", "
                << box.top() << " " << box.width() << " x " << box.height() << " in the plot area "
                << area.left() << ", " << area.top() << " " << area.width() << " x " << area.height();
            EXPECT_FALSE(box.contains(at)) << "caption " << i + 1 << " over its own point";
            const QPointF nearest(std::clamp(at.x(), box.left(), box.right()),
                                  std::clamp(at.y(), box.top(), box.bottom()));
            EXPECT_LT(QLineF(at, nearest).length(), kBeside) << "caption " << i + 1 << " beside its point";
            edge = edge || box.left() <= area.left() || box.right() >= area.right() ||
                   box.top() <= area.top() || box.bottom() >= area.bottom();
        }
        if (count == 2) {
            EXPECT_FALSE(boxes[0].intersects(boxes[1]))
                << "\"" << annotations[0].caption << "\" and \"" << annotations[1].caption << "\" apart";
            const QPointF at(t.px(annotations[1].x), t.py(annotations[1].y));
            EXPECT_FALSE(boxes[0].contains(at)) << "the first caption over the second one's point";
        }
        atAnEdge += edge;

        // The values they read: the run's speed at the cursor, and the second lane's engine speed there or
        // the second run's speed at its own cursor.
        EXPECT_EQ(captionValue(annotations[0].caption, "Speed"), std::lround(sampleValue(k, 2)));
        if (shown == Shown::TwoChannels) {
            EXPECT_EQ(captionValue(annotations[1].caption, "Rpm  "), std::lround(sampleValue(k, 1)));
        } else if (shown == Shown::TwoRuns) {
            EXPECT_EQ(captionValue(annotations[1].caption, "Speed"),
                      std::lround(run2Value(graphState.cursorIndex2, 2)));
        }
        // Pictures of the first captions at an edge and of the last long corner (Monza's at 78 %).
        if ((edge && moved++ < 3) || step == 39)
            testsupport::saveScreenshot(graphPanel(), "map_value_captions_" + caseName({GetParam(), 0}) +
                                                          "_" + std::to_string(2 * step));
    }
    RecordProperty("captionsAtAnEdge", atAnEdge);
}

INSTANTIATE_TEST_SUITE_P(ScreensAndCaptions, MapValueCaptions,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Shown::OneRun, Shown::TwoChannels,
                                                              Shown::TwoRuns)),
                         caseName);

// The compared run's caption from the moment a compare starts, before the cursor moves: the first compare
// after start-up and a second one on a slower run, by speed and by gear, at both screen sizes. Run 2 is the
// same drive as run 1, run 3 the same line driven at no more than 180 km/h, in lower gears on the straights.
struct CompareCase {
    const char* name;
    int width, height;
    const char* channel;  // the view's channel, as its ring shows it
};
const CompareCase kCompareCases[] = {{"Speed1366", 1366, 768, "Speed"},
                                     {"Speed1920", 1920, 1080, "Speed"},
                                     {"Gear1366", 1366, 768, "Gear"},
                                     {"Gear1920", 1920, 1080, "Gear"}};

class ComparedRunCaption : public DrivenRunTest, public ::testing::WithParamInterface<CompareCase> {
  protected:
    // What the view and the compare keep for the whole program run, as a program just started has it: no
    // second run read yet.
    static void asAtStartUp() {
        core::run2 = core::Run{};
        analysis::mapView = {};
        analysis::gears = {};
        circuit::channelMap = {};
    }
    // The Compare commands with the run in row `row` of the browser.
    void compareWith(int row) {
        user.click(graphPanel(), PANEL_COMPFILE);
        chooseCell(1, row);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        ASSERT_EQ(core::compare.compareStage, 2);
        ASSERT_EQ(core::compare.twoRunCompare, 1);
        ASSERT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
    }
    static std::string comparedCaption() {
        const auto& annotations =
            static_cast<GraphWidget*>(platform::testing::controlWidget(graphPanel(), PANEL_CRC))->model().annotations();
        return annotations.size() == 2 ? annotations[1].caption : "<" + std::to_string(annotations.size()) + ">";
    }
    // The drive is in its top gear from two samples before lap sample k to two after: the engine turns at the
    // lap's lowest ratio to the road speed (rpm stored in hundreds: within 3 %; gears lie 11 % or more apart).
    // Gear detection finds that gear on both drives, so the caption names it; elsewhere a gear it misses
    // reads as the gear shown before.
    static bool topGear(const testsupport::RunOptions& drive, int k, int len) {
        const int start = 3 * kRate;  // the lap follows the out lap of 3 s
        const auto ratio = [&](int i) {
            const int word = drive.rpmSpeed[start + i];
            return (word & 0xFF) > 0 ? double(word >> 8) / (word & 0xFF) : 1e9;
        };
        double lowest = 1e9;
        for (int i = 0; i < len; ++i) lowest = std::min(lowest, ratio(i));
        for (int i = k - 2; i <= k + 2; ++i)
            if (std::fabs(ratio(i) - lowest) > 0.03 * lowest) return false;
        return true;
    }
    // The compared run's caption now, against run 2's own data and against what it reads once the cursor
    // has stepped off the sample and back; `shot` names its picture.
    void expectComparedCaption(const std::string& channel, const std::string& shot) {
        const std::string shown = comparedCaption();
        const int k2 = graphState.cursorIndex2;
        ASSERT_EQ(k2, graphState.cursorIndex) << "on the time base the drives' samples fall together";
        // Run 2's speed there; its top gear, which the view numbers 5.
        EXPECT_EQ(shown, channel == "Speed" ? "Speed= " + std::to_string(std::lround(run2Value(k2, 2))) : "Gear= 5");
        testsupport::saveScreenshot(graphPanel(), "compared_caption_" + shot);
        user.pressArrows(graphPanel(), PANEL_GRAPH, 1);
        user.pressArrows(graphPanel(), PANEL_GRAPH, -1);
        ASSERT_EQ(graphState.cursorIndex2, k2) << "the cursor back where the compare found it";
        EXPECT_EQ(shown, comparedCaption()) << "as after a cursor move";
    }
};

TEST_P(ComparedRunCaption, ReadsTheComparedRunFromTheStartOfEachCompare) {
    const CompareCase& c = GetParam();
    std::string tdf;
    testsupport::RunOptions same, slower;
    ASSERT_NO_FATAL_FAILURE(storeDrivenRun("monza.geojson", c.width, c.height, 0.0, tdf,
                                           [&](testsupport::RunOptions& o, const trackgeometry::CentreLine& line) {
                                               same = o;
                                               slower = drivenRun(line, kRate, 0.0, 180.0);
                                           }));
    storeRun(2014, "TRACK", "07-OCT", "DRIVER1", 2, same);
    storeRun(2014, "TRACK", "07-OCT", "DRIVER1", 3, slower);
    // The view's channel as chosen in an earlier session, remembered in the view settings file.
    analysis::viewSettings.circuitWinChannel[0] = c.channel;
    ASSERT_GE(analysis::saveViewSettings(), 0);
    analysis::resetViewSettings();
    asAtStartUp();
    ASSERT_NO_FATAL_FAILURE(openLap2());
    user.click(graphPanel(), PANEL_CRCW);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kCircuitView);
    ASSERT_EQ(text(PANEL_CHNC), c.channel);
    // The cursor, as the user puts it, a kilometre or more into the lap where both drives are in top gear.
    const int len = graph::lapLength(graphState.curLap);
    int k = len / 4;
    while (k < len - 3 && !(topGear(same, k, len) && topGear(slower, k, len))) ++k;
    ASSERT_LT(k, len - 3);
    ASSERT_NO_FATAL_FAILURE(putCursorOn(k));

    SCOPED_TRACE(c.channel);
    {
        SCOPED_TRACE("the first compare after start-up");
        ASSERT_NO_FATAL_FAILURE(compareWith(2));
        expectComparedCaption(c.channel, std::string(c.name) + "_first");
    }
    user.click(graphPanel(), PANEL_CRCW);
    ASSERT_EQ(core::compare.compareStage, 0);
    {
        SCOPED_TRACE("a second compare, on the slower run");
        ASSERT_NO_FATAL_FAILURE(compareWith(3));
        expectComparedCaption(c.channel, std::string(c.name) + "_second");
    }
}

INSTANTIATE_TEST_SUITE_P(SpeedAndGear, ComparedRunCaption, ::testing::ValuesIn(kCompareCases),
                         [](const ::testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

// The captions right after each choice the user makes in the view, before the cursor moves: a channel chosen
// in the first ring, the second lane switched on, a channel chosen in its ring, the lane switched off; for one
// run and for two runs compared with the Compare commands, at both screen sizes. Each time they read the
// stored value of the chosen channel at the cursor's sample of each run, and stand as a cursor step off the
// sample and back leaves them.
class CaptionsAfterAChoice : public MapViewTest, public ::testing::WithParamInterface<Case> {
  protected:
    struct Caption {
        std::string text;
        double x, y;
        int xOffset, yOffset;
        bool visible;
        bool operator==(const Caption&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& os, const Caption& c) {
        return os << "\"" << c.text << "\" at " << c.x << ", " << c.y << " offset " << c.xOffset << ", "
                  << c.yOffset << (c.visible ? "" : " hidden");
    }
    static std::vector<Caption> captions() {
        std::vector<Caption> out;
        for (const auto& a : map().model().annotations())
            out.push_back({a.caption, a.x, a.y, a.xOffset, a.yOffset, a.visible});
        return out;
    }
    // The entry `name` chosen in a ring as the user picks it.
    void choose(int ring, const std::string& name) {
        int count = 0;
        platform::getNumListItems(graphPanel(), ring, count);
        for (int k = 0; k < count; ++k) {
            std::string label;
            platform::getLabelFromIndex(graphPanel(), ring, k, label);
            if (label == name) {
                user.selectRingIndex(graphPanel(), ring, k);
                ASSERT_EQ(text(ring), name);
                return;
            }
        }
        FAIL() << "no \"" << name << "\" in the ring";
    }
    // The captions now: one "Name= value" for each entry of `expected` (the channel's name as its ring shows
    // it and its stored sample column, in run 1 at the cursor's sample or, for the compared caption, in run 2
    // at its own), each shown, and just as a cursor step off and back leaves them.
    void expectCaptions(const std::vector<std::pair<std::string, int>>& expected, bool compared) {
        const std::vector<Caption> now = captions();
        ASSERT_EQ(now.size(), expected.size());
        const int k = graphState.cursorIndex, k2 = graphState.cursorIndex2;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const auto& [name, column] = expected[i];
            const double stored = compared && i == 1 ? run2Value(k2, column) : sampleValue(k, column);
            EXPECT_EQ(now[i].text, name + "= " + std::to_string(std::lround(stored))) << "caption " << i + 1;
            EXPECT_TRUE(now[i].visible) << "caption " << i + 1;
        }
        if (compared) {
            ASSERT_NE(std::lround(sampleValue(k, expected[0].second)), std::lround(run2Value(k2, expected[1].second)))
                << "the runs read alike at the cursor";
        }
        user.pressArrows(graphPanel(), PANEL_GRAPH, 1);
        user.pressArrows(graphPanel(), PANEL_GRAPH, -1);
        ASSERT_EQ(graphState.cursorIndex, k) << "the cursor back on its sample";
        ASSERT_EQ(graphState.cursorIndex2, k2);
        EXPECT_EQ(now, captions()) << "as after a cursor move";
    }
};

TEST_P(CaptionsAfterAChoice, ReadTheChosenChannelAtOnce) {
    const auto [screen, shown] = GetParam();
    // The second run no faster than 180 km/h, so that the two runs' captions differ on the straights.
    ASSERT_NO_FATAL_FAILURE(open(screen, shown, 180.0));
    ASSERT_EQ(text(PANEL_CHNC), "Speed");
    // The cursor a third into the lap or further, where run 1 is past 200 km/h.
    const int len = graph::lapLength(graphState.curLap);
    int k = len / 3;
    while (k < len - 2 && sampleValue(k, 2) < 200.0) ++k;
    ASSERT_NO_FATAL_FAILURE(putCursorOn(k));
    const std::string shot = "captions_after_a_choice_" + caseName({GetParam(), 0});
    const std::pair<std::string, int> speed{"Speed", 2}, rpm{"Rpm  ", 1};
    const bool twoRuns = shown == Shown::TwoRuns;
    {
        SCOPED_TRACE("engine speed chosen in the first ring");
        ASSERT_NO_FATAL_FAILURE(choose(PANEL_CHNC, rpm.first));
        testsupport::saveScreenshot(graphPanel(), shot + "_rpm");
        expectCaptions(twoRuns ? std::vector{rpm, rpm} : std::vector{rpm}, twoRuns);
    }
    if (!twoRuns) {
        {
            SCOPED_TRACE("the second lane switched on, its ring on engine speed as remembered");
            user.setChecked(graphPanel(), PANEL_DBCH, true);
            ASSERT_EQ(text(PANEL_CHNC_2), rpm.first);
            expectCaptions({rpm, rpm}, false);
        }
        {
            SCOPED_TRACE("speed chosen in the second lane's ring");
            ASSERT_NO_FATAL_FAILURE(choose(PANEL_CHNC_2, speed.first));
            testsupport::saveScreenshot(graphPanel(), shot + "_second_lane");
            expectCaptions({rpm, speed}, false);
        }
        {
            SCOPED_TRACE("the second lane switched off");
            user.setChecked(graphPanel(), PANEL_DBCH, false);
            expectCaptions({rpm}, false);
        }
    }
    {
        SCOPED_TRACE("speed chosen again in the first ring");
        ASSERT_NO_FATAL_FAILURE(choose(PANEL_CHNC, speed.first));
        expectCaptions(twoRuns ? std::vector{speed, speed} : std::vector{speed}, twoRuns);
    }
}

INSTANTIATE_TEST_SUITE_P(OneRunAndCompare, CaptionsAfterAChoice,
                         ::testing::Combine(::testing::Values(kScreens[0], kScreens[1]),
                                            ::testing::Values(Shown::OneRun, Shown::TwoRuns)),
                         caseName);

}  // namespace
}  // namespace browsertest
