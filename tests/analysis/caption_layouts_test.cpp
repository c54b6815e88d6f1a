// Sector captions on real circuits, marked the way the user marks them (double clicks in Circuit Mapping),
// read back from the Split Lap view's map, the Compare view's map and the slip view's map at both screen
// sizes: each caption names its own mark, whatever the layout of the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/view_settings.h"
#include "analysis/views_on_a_loaded_run.h"
#include "circuit/circuit_map.h"
#include "circuit/map_clicks.h"
#include "circuit/track_captions.h"
#include "circuit/track_geometry.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "laps/lap_state.h"
#include "platform/files.h"
#include "platform/graph_widget.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "replay/driven_run.h"
#include "support/caption_layout.h"
#include "support/popups.h"
#include "support/real_display.h"
#include "support/screenshot.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/split_lap.h"

namespace analysistest {
namespace {

using namespace ui;

struct Circuit {
    const char* name;  // the run's event, and its circuit file
    const char* geojson;
};
constexpr Circuit kMonza{"MONZA", "circuits/monza.geojson"};
constexpr Circuit kMugello{"MUGELLO", "circuits/mugello.geojson"};

// Points of the loaded map where the user double-clicks, in order along the lap.
using Clicks = std::vector<int>;

// `count` marks at random points of a map of n points, apart by 8 points at least and clear of the
// finish; with `cluster`, three of them close together (15 to 40 points apart, some 45 to 120 m).
Clicks randomMarks(unsigned seed, int n, int count, bool cluster) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> anywhere(20, n - 20);
    Clicks marks;
    if (cluster) {
        const int step = std::uniform_int_distribution<int>(15, 40)(random);
        const int at = std::uniform_int_distribution<int>(20 + step, n - 20 - step)(random);
        marks = {at - step, at, at + step};
    }
    while (static_cast<int>(marks.size()) < count) {
        const int p = anywhere(random);
        if (std::none_of(marks.begin(), marks.end(), [&](int m) { return std::abs(m - p) < 8; }))
            marks.push_back(p);
    }
    std::sort(marks.begin(), marks.end());
    return marks;
}

Clicks evenMarks(int n, int count) {
    Clicks marks;
    for (int k = 0; k < count; ++k) marks.push_back(static_cast<int>(n * (k + 0.5) / count));
    return marks;
}

// Four marks in the lap's tightest turn (the point that turns most over some 50 m either side), 15 and 45
// points each side of it, and four more spread over the rest of the lap.
Clicks hairpinMarks(const double* x, const double* y, int n) {
    constexpr int kReach = 20;
    auto turn = [&](int p) {
        const double a = std::atan2(y[p] - y[p - kReach], x[p] - x[p - kReach]);
        const double b = std::atan2(y[p + kReach] - y[p], x[p + kReach] - x[p]);
        return std::fabs(std::remainder(b - a, 2 * M_PI));
    };
    int tightest = 100;
    for (int p = 100; p < n - 100; ++p)
        if (turn(p) > turn(tightest)) tightest = p;
    Clicks marks = {tightest - 45, tightest - 15, tightest + 15, tightest + 45};
    for (int k = 1; k <= 4; ++k) marks.push_back((tightest + k * n / 5) % n);
    std::sort(marks.begin(), marks.end());
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](int m) { return m < 20 || m > n - 20; }),
                marks.end());
    return marks;
}

// Sectors given as the lap's fractions where each starts and ends, each end a mark.
Clicks sectorMarks(int n, const std::vector<std::pair<double, double>>& sectors) {
    Clicks marks;
    for (const auto& [from, to] : sectors)
        for (double at : {from, to}) marks.push_back(static_cast<int>(std::lround(n * at)));
    return marks;
}

enum class Layout { Seeded, Crowded, Hairpin, Even12, Even18, FiveShortSectors };

// Layouts where every caption has room to keep all the rules at both sizes, tight as they are. Seeded: on
// Mugello, six captions, three of their marks within 13 px of each other at 1920 and one of those 2 px
// from a sector point. Five short sectors on Mugello: eleven captions, one mark 10 to 11 px from the next
// and within 22 px of four more, so that its caption is nearer its own mark than theirs only with its edge
// at or over that mark.
constexpr std::pair<const Circuit*, unsigned> kRoomy[] = {{&kMugello, 107}};
constexpr Layout kRoomyLayouts[] = {Layout::FiveShortSectors};

class CaptionLayouts : public browsertest::ViewsOnALoadedRun {
  protected:
    static platform::detail::GraphWidget& widget(int panel, int control) {
        return *static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(panel, control));
    }
    // The circuit file of five short sectors made in Circuit Mapping, as Mugello's.
    static void storeFiveShortSectors() {
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        std::ifstream in(trackgeometry::fixturePath("layouts/mugello_five_short_sectors.map"), std::ios::binary);
        std::ofstream out(platform::hostPath("c:\\MORVEX\\QUORVIST\\Circuit\\MUGELLO.map"), std::ios::binary);
        ASSERT_TRUE(in && out);
        out << in.rdbuf();
    }

    // The lap list opened with its button and its entry `label` double-clicked.
    void pickLapListEntry(const std::string& label, const std::vector<int>& marked = {}) {
        const int gp = graphPanel();
        user.click(gp, PANEL_TEXTMSG_6);
        for (int entry : marked) {
            platform::setCtrlIndex(gp, PANEL_LAPLIST, entry);
            user.rightClick(gp, PANEL_LAPLIST);
        }
        int count = 0;
        platform::getNumListItems(gp, PANEL_LAPLIST, count);
        for (int k = 0; k < count; ++k) {
            std::string text;
            platform::getLabelFromIndex(gp, PANEL_LAPLIST, k, text);
            if (text.find(label) == std::string::npos) continue;
            platform::setCtrlIndex(gp, PANEL_LAPLIST, k);
            user.doubleClick(gp, PANEL_LAPLIST);
            return;
        }
        ADD_FAILURE() << "no entry " << label;
    }

    // The captions of one map checked: all the rules, or the first two where the test's own search over
    // the placement's places finds no arrangement keeping them all (every combination tried on few
    // captions; on more, whether each has a place that keeps them by itself) or the map is too crowded.
    // A layout known to leave room checks all the rules, and that the search finds such an arrangement.
    // On a map that shows the marked sectors (Split Lap, Compare), no caption covers one where a place of
    // its own keeps the rules and the sectors clear.
    static void check(const platform::detail::GraphWidget& map, std::size_t captions, bool crowd, int panel,
                     const std::string& shot, bool roomy = false, bool sectors = false) {
        testsupport::saveScreenshot(panel, shot);
        ASSERT_EQ(map.model().annotations().size(), captions);
        const bool searched = (!crowd || roomy) && testsupport::captionsCanNameTheirMarks(map, captions <= 6);
        EXPECT_TRUE(searched || !roomy) << "no arrangement of the placement's places keeps all the rules";
        const bool room = roomy || searched;
        testsupport::expectCaptionsNameTheirMarks(
            map, room ? testsupport::CaptionRules::All : testsupport::CaptionRules::CoverNothing);
        if (sectors) testsupport::expectCaptionsClearOfSectors(map);
    }

    // The circuit stored without sectors, the run loaded, the user's marks of `layout` double-clicked in
    // Circuit Mapping, then the three maps at both sizes.
    void checkLayout(const Circuit& c, Layout layout, unsigned seed = 0) {
        const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath(c.geojson));
        ASSERT_GT(line.length, 4000);
        storeRun(2014, c.name, "07-OCT", "DRIVER1", 1, browsertest::drivenRun(line, 10, 0));
        browsertest::storeCircuit(c.name, line);
        Clicks clicks;
        for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            platform::testing::setScreenArea(w, h);
            ASSERT_NO_FATAL_FAILURE(openRun());
            const int gp = graphPanel();
            if (clicks.empty()) {
                const auto& m = circuit::mapState;
                const int n = circuit::storedPointCount();
                std::mt19937 random(seed);
                switch (layout) {
                    case Layout::Seeded:
                        clicks = randomMarks(seed, n, std::uniform_int_distribution<int>(4, 10)(random),
                                             seed % 2 == 1);
                        break;
                    case Layout::Crowded:
                        clicks = trackgeometry::crowdedMarks(m.mapX.data(), m.mapY.data(), n);
                        break;
                    case Layout::Hairpin:
                        clicks = hairpinMarks(m.mapX.data(), m.mapY.data(), n);
                        break;
                    case Layout::Even12:
                        clicks = evenMarks(n, 12);
                        break;
                    case Layout::Even18:
                        clicks = evenMarks(n, 18);
                        break;
                    case Layout::FiveShortSectors:
                        clicks = sectorMarks(n, {{0.1690, 0.1946}, {0.4934, 0.5179}, {0.5742, 0.6004},
                                                 {0.7881, 0.8030}, {0.8471, 0.8687}});
                        break;
                }
                ASSERT_GE(clicks.size(), 4u);
                std::string marks;
                for (int p : clicks) marks += " " + std::to_string(p);
                SCOPED_TRACE("marks at" + marks);
                ASSERT_NO_FATAL_FAILURE(circuittest::markSectors(gp, popups, clicks));
            }
            const std::size_t captions = clicks.size() + 1;
            const std::string shot = std::string("captions_") + c.name + "_" + std::to_string(int(layout)) + "_" +
                                     std::to_string(seed) + "_" + std::to_string(w);
            // Random layouts of more than six captions may leave no arrangement keeping all the rules, which
            // only a search too long for a test tells: there, the first two.
            const bool crowd = layout == Layout::Even18 || (layout == Layout::Seeded && captions > 6);
            const auto listed = [](const auto& table, const auto& entry) {
                return std::find(std::begin(table), std::end(table), entry) != std::end(table);
            };
            const bool roomy = listed(kRoomyLayouts, layout) ||
                               (layout == Layout::Seeded && listed(kRoomy, std::pair{&c, seed}));
            {
                SCOPED_TRACE("Split Lap");
                pickLapListEntry("SPLIT LAPS");
                const int split = laps::nav.splitLapPanel;
                ASSERT_GT(split, 0);
                check(widget(split, PANEL_9_CIRCSPLIT), captions, crowd, split, shot + "_split_lap", roomy, true);
                user.commit(split, PANEL_9_Exit);
            }
            {
                SCOPED_TRACE("Compare");
                pickLapListEntry("COMPARELAP", {2, 4});
                const int split = laps::nav.splitLapPanel;
                ASSERT_GT(split, 0);
                check(widget(split, PANEL_9_CIRCSPLIT), captions, crowd, split, shot + "_compare", roomy, true);
                user.commit(split, PANEL_9_Exit);
            }
            {
                SCOPED_TRACE("slip view");
                user.click(gp, PANEL_BRKSLIP);
                ASSERT_EQ(analysis::viewState.analysisMode, analysis::kSlipView);
                check(widget(gp, PANEL_SLIP), captions, crowd, gp, shot + "_slip", roomy);
            }
            user.click(gp, PANEL_EXITDATA);
        }
    }
};

// Layouts the user may well mark: at the map's four extremes, a sharp corner and three marks close
// together; four in Mugello's hairpin and four more round the lap; twelve across Monza's lap; the two ends
// of five sectors of 1.5 to 2.6 % of Mugello's lap.
TEST_F(CaptionLayouts, MonzaExtremesACornerAndThreeCloseMarks) { checkLayout(kMonza, Layout::Crowded); }
TEST_F(CaptionLayouts, MugelloFourMarksInTheHairpin) { checkLayout(kMugello, Layout::Hairpin); }
TEST_F(CaptionLayouts, MonzaTwelveMarksAcrossTheLap) { checkLayout(kMonza, Layout::Even12); }
TEST_F(CaptionLayouts, MonzaEighteenMarks) { checkLayout(kMonza, Layout::Even18); }
TEST_F(CaptionLayouts, MugelloFiveShortSectors) { checkLayout(kMugello, Layout::FiveShortSectors); }

// A circuit made in Circuit Mapping from a Mugello run, with five short sectors marked (11 captions, some
// of their points 10 px apart at 1366 x 768), and a run whose timed laps carry strip marks: the lap shown
// puts its split points on the Split Lap map as markers, and the crowd they leave has no room for every
// rule. Opened from the lap list on that lap, no caption lies over the point that another names (where
// it did, S5 hid sector 5 and S10's line ran under it), nor over a marker or another caption. At
// 1366 x 768 the same again in a real window.
TEST_F(CaptionLayouts, SplitLapOverTheLapsSplitPointsCoversNoOtherCaptionsPoint) {
    struct Case {
        int width, height;
        int lap;                      // position in the lap list
        std::array<double, 3> marks;  // S1 to S3, as shares of each timed lap
        int splitPoints;              // magenta markers the map shows
    };
    const Case cases[] = {
        {1366, 768, 5, {0.17, 0.52, 0.80}, 3},  {1366, 768, 5, {0.05, 0.45, 0.85}, 3},
        {1366, 768, 5, {0.10, 0.40, 0.70}, 3},  {1366, 768, 6, {0.17, 0.52, 0.80}, 0},
        {1920, 1080, 5, {0.17, 0.52, 0.80}, 3},
    };
    const bool screen = testsupport::onRealDisplay();
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath(kMugello.geojson));
    for (const Case& c : cases) {
        if (screen && c.width != 1366) continue;  // the X server's screen is 1366 x 768
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size + ", lap " + std::to_string(c.lap) + ", strip marks at " +
                     std::to_string(c.marks[0]) + " " + std::to_string(c.marks[1]) + " " +
                     std::to_string(c.marks[2]));
        testsupport::RunOptions run = browsertest::drivenRun(line, 10, 0);
        const int n = run.entrySamples[1];
        run.stripCodes = true;
        run.sectorMarks.assign(run.entrySamples.size(), {});
        for (std::size_t e = 1; e + 1 < run.entrySamples.size(); ++e)
            for (int k = 0; k < 3; ++k) run.sectorMarks[e][k] = static_cast<int>(c.marks[k] * n);
        storeRun(2014, kMugello.name, "07-OCT", "DRIVER1", 1, run);
        ASSERT_NO_FATAL_FAILURE(storeFiveShortSectors());
        platform::testing::setScreenArea(c.width, c.height);
        ASSERT_NO_FATAL_FAILURE(openRun());
        const int gp = graphPanel();
        while (graph::graphState.curLap < c.lap) user.click(gp, PANEL_LAPPLUS);
        ASSERT_EQ(graph::graphState.curLap, c.lap);
        pickLapListEntry("SPLIT LAPS");
        const int split = laps::nav.splitLapPanel;
        ASSERT_GT(split, 0);
        const auto& map = widget(split, PANEL_9_CIRCSPLIT);
        testsupport::saveScreenshot(split, std::string("split_lap_points_") + (screen ? "screen_" : "") +
                                               size + "_case" + std::to_string(&c - cases));
        int magenta = 0;
        for (const auto& p : map.model().plots())
            magenta += p.kind == platform::detail::PlotKind::Point && p.colour == 0xFF00FF;
        EXPECT_EQ(magenta, c.splitPoints);
        EXPECT_EQ(map.model().annotations().size(), 11u);
        testsupport::expectCaptionsNameTheirMarks(map, testsupport::CaptionRules::CoverNothing);
        user.commit(split, PANEL_9_Exit);
        user.click(gp, PANEL_EXITDATA);
    }
    if (screen) return;
    const testsupport::RealDisplayRun real = testsupport::runThisTestOnRealDisplay(1366, 768);
    if (real.ran) {  // without an X server, headless alone
        EXPECT_EQ(real.exitCode, 0) << real.output;
    }
}

// The circuit file of five short sectors, at both screen sizes: on each lap the user steps to with the lap
// buttons, the Split Lap map opened from the lap list, and the Compare map of two laps, keep each caption
// off the sectors where it has room to, S8 off sector 4, which it used to hide whole, and some of every
// sector in sight.
TEST_F(CaptionLayouts, FiveShortSectorsFileNoCaptionHidesASector) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath(kMugello.geojson));
    storeRun(2014, kMugello.name, "07-OCT", "DRIVER1", 1, browsertest::drivenRun(line, 10, 0));
    ASSERT_NO_FATAL_FAILURE(storeFiveShortSectors());
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        platform::testing::setScreenArea(w, h);
        ASSERT_NO_FATAL_FAILURE(openRun());
        const int gp = graphPanel();
        for (int lap = 2; lap <= 4; ++lap) {
            SCOPED_TRACE("Split Lap on lap " + std::to_string(lap));
            while (graph::graphState.curLap < lap) user.click(gp, PANEL_LAPPLUS);
            ASSERT_EQ(graph::graphState.curLap, lap);
            pickLapListEntry("SPLIT LAPS");
            const int split = laps::nav.splitLapPanel;
            ASSERT_GT(split, 0);
            const auto& map = widget(split, PANEL_9_CIRCSPLIT);
            check(map, 11, false, split, "sectors_clear_" + size + "_lap" + std::to_string(lap), false, true);
            EXPECT_EQ(testsupport::sectorsUnder(map, "S8"), 0);
            testsupport::expectEverySectorShows(map);
            user.commit(split, PANEL_9_Exit);
        }
        {
            SCOPED_TRACE("Compare");
            pickLapListEntry("COMPARELAP", {2, 4});
            const int split = laps::nav.splitLapPanel;
            ASSERT_GT(split, 0);
            const auto& map = widget(split, PANEL_9_CIRCSPLIT);
            check(map, 11, false, split, "sectors_clear_" + size + "_compare", false, true);
            EXPECT_EQ(testsupport::sectorsUnder(map, "S8"), 0);
            testsupport::expectEverySectorShows(map);
            user.commit(split, PANEL_9_Exit);
        }
        user.click(gp, PANEL_EXITDATA);
    }
}

// Four to ten marks at random points, every other layout with three of them close together.
class SeededCaptionLayouts : public CaptionLayouts, public ::testing::WithParamInterface<std::pair<const Circuit*, unsigned>> {};

TEST_P(SeededCaptionLayouts, EachCaptionNamesItsOwnMark) {
    const auto [circuit, first] = GetParam();
    for (unsigned seed = first; seed < first + 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(checkLayout(*circuit, Layout::Seeded, seed));
    }
}

std::string seeds(const ::testing::TestParamInfo<std::pair<const Circuit*, unsigned>>& info) {
    return "Seeds" + std::to_string(info.param.second) + "To" + std::to_string(info.param.second + 3);
}
INSTANTIATE_TEST_SUITE_P(Monza, SeededCaptionLayouts,
                         ::testing::Values(std::pair{&kMonza, 0u}, std::pair{&kMonza, 4u}, std::pair{&kMonza, 8u},
                                           std::pair{&kMonza, 12u}),
                         seeds);
INSTANTIATE_TEST_SUITE_P(Mugello, SeededCaptionLayouts,
                         ::testing::Values(std::pair{&kMugello, 100u}, std::pair{&kMugello, 104u},
                                           std::pair{&kMugello, 108u}, std::pair{&kMugello, 112u}),
                         seeds);

}  // namespace
}  // namespace analysistest
