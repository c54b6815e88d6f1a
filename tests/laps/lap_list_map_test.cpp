// The lap lists and the floating circuit map on one graph panel, on a laptop's screen and a monitor's: a
// long list opened over the map can be read and picked to its last entry, the map's first place leaves
// the run names under the graph readable, and a map the user dragged stays where it was put.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <array>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "circuit/map_loading.h"
#include "circuit/track_geometry.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "graph/graph_state.h"
#include "laps/lap_state.h"
#include "loaded_run_fixture.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "support/screenshot.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace browsertest {
namespace {

struct Screen {
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* out) { *out << s.width << " x " << s.height; }

QWidget* widgetOf(int panel, int control) {
    return static_cast<QWidget*>(platform::testing::controlWidget(panel, control));
}
QWidget* panelWidgetOf(int panel) { return static_cast<QWidget*>(platform::testing::panelWidget(panel)); }
QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

class LapListAndMap : public LoadedRunTest, public ::testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        LoadedRunTest::SetUp();
        platform::testing::setScreenArea(GetParam().width, GetParam().height);
        core::settings.uiFlags = 1;
    }
    std::string size() const { return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height); }

    // Monza's centre line as the event's circuit file.
    static void writeMonzaMap() {
        const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
        ASSERT_GT(line.length, 5000.0);
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        std::ofstream(platform::hostPath("c:\\MORVEX\\QUORVIST\\Circuit\\MONZA.map"), std::ios::binary)
            << trackgeometry::mapFileText(line, 1200);
    }
    // A run of `entries` list entries at 10 Hz and 160 km/h: laps of about Monza's length, each a little
    // different.
    static testsupport::RunOptions monzaRun(int entries) {
        testsupport::RunOptions o;
        o.entrySamples.clear();
        for (int k = 0; k < entries; ++k)
            o.entrySamples.push_back(k == 0 || k == entries - 1 ? 400 : 1300 + k % 7);
        o.rpmSpeed = {static_cast<std::uint16_t>((90 << 8) | 160)};
        return o;
    }
    // Run `number` of the circuit opened from the data browser, with its map on the graph panel.
    void openMonzaRun(int number) {
        chooseCell(1, number);
        user.doubleClick(panel(), DATA_DRIVERS);
        ASSERT_TRUE(panelShown(graphPanel()));
        ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
        ASSERT_TRUE(panelShown(circuit::mapState.cmapPanel));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panelWidgetOf(graphPanel())->window()));
    }
    static QRect mapRect() { return globalRect(panelWidgetOf(circuit::mapState.cmapPanel)); }
    // The widget a click at the global point reaches: the topmost one shown there on the graph panel.
    static QWidget* widgetAt(const QPoint& global) {
        QWidget* window = panelWidgetOf(graphPanel())->window();
        return window->childAt(window->mapFromGlobal(global));
    }
    static void expectClearOfTheMap(std::initializer_list<int> controls) {
        for (int control : controls) {
            SCOPED_TRACE(control);
            const QWidget* w = widgetOf(graphPanel(), control);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(globalRect(w).intersects(mapRect())) << "under the floating map";
        }
    }
};

// Thirty-five entries: the list shows 33 lines and reaches down over the map. Scrolled to its end, its
// last entries are the list's wherever the map lies under them, and real clicks there pick them.
TEST_P(LapListAndMap, ALongLapListOpensOverTheMap) {
    writeMonzaMap();
    storeRun(2014, "MONZA", "07-OCT", "DRIVER1", 1, monzaRun(35));
    openBrowser();
    openMonzaRun(1);
    const int n = core::run1.lapCount;
    ASSERT_EQ(n, 35);

    user.click(graphPanel(), PANEL_TEXTMSG_6);
    auto* list = static_cast<QListWidget*>(widgetOf(graphPanel(), PANEL_LAPLIST));
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), n + 3);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());  // the user scrolls down
    testsupport::saveScreenshot(graphPanel(), "lap_list_over_map_" + size());

    QWidget* items = list->viewport();
    auto entryRect = [&](int index) {
        const QRect r = list->visualItemRect(list->item(index));
        return QRect(items->mapToGlobal(r.topLeft()), r.size());
    };
    ASSERT_TRUE(entryRect(n + 2).intersects(mapRect())) << "the list reaches down to the map";
    for (int index : {n + 1, n + 2}) {
        SCOPED_TRACE(list->item(index)->text().toStdString());
        const QRect r = entryRect(index);
        ASSERT_TRUE(globalRect(items).contains(r)) << "scrolled into view";
        for (const QPoint& p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
            EXPECT_TRUE(widgetAt(p) == items) << "covered at " << p.x() << "," << p.y();
    }

    // A click on "SPLIT LAPS" makes it the current entry; a double click on "MAX-AVG-MIN" opens its view.
    auto press = [&](int index, bool twice) {
        const QPoint at = entryRect(index).center();
        QWidget* target = widgetAt(at);
        twice ? QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFromGlobal(at))
              : QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(at));
    };
    press(n + 1, false);
    int current = -1;
    platform::getCtrlIndex(graphPanel(), PANEL_LAPLIST, current);
    EXPECT_EQ(current, n + 1);
    EXPECT_EQ(list->item(current)->text(), "SPLIT LAPS");
    press(n + 2, true);
    const int view = laps::nav.splitLapPanel;
    ASSERT_GT(view, 0) << "the max-avg-min view";
    EXPECT_TRUE(panelShown(view));
    EXPECT_FALSE(list->isVisible());
    platform::removePopup(view);
    platform::discardPanel(view);

    // The map shown anew comes in front; the list opened again is back over it.
    user.click(graphPanel(), PANEL_Histo);
    ASSERT_TRUE(panelShown(circuit::mapState.cmapPanel));
    EXPECT_TRUE(panelWidgetOf(circuit::mapState.cmapPanel)->isAncestorOf(widgetAt(mapRect().center())));
    user.click(graphPanel(), PANEL_TEXTMSG_6);
    ASSERT_TRUE(list->isVisible());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_EQ(widgetAt(entryRect(n + 2).center()), items);
}

// At its first place the map covers neither the data file's name nor, in a two-run compare started with
// the compare-runs button, the key that names each run beside its colour; run 2's list opens over it.
TEST_P(LapListAndMap, TheMapsFirstPlaceLeavesTheRunNamesReadable) {
    writeMonzaMap();
    storeRun(2014, "MONZA", "07-OCT", "DRIVER1", 1, monzaRun(6));
    storeRun(2014, "MONZA", "07-OCT", "DRIVER1", 2, monzaRun(35));
    openBrowser();
    openMonzaRun(1);
    const std::array<int, 4> first = {ui::kCircuitMapLeft, ui::kCircuitMapTop, ui::kCircuitMapWidth,
                                      ui::kCircuitMapHeight};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(circuit::mapState.cmapGeometry[k], first[k], 1) << k << ": at the first place, to a pixel";
    EXPECT_TRUE(globalRect(panelWidgetOf(graphPanel())).contains(mapRect()));
    expectClearOfTheMap({PANEL_DATAFILE, PANEL_DATAF});

    user.click(graphPanel(), PANEL_COMPFILE);
    ASSERT_GT(panel(), 0) << "the browser open for run 2";
    openMonzaRun(2);
    ASSERT_EQ(core::compare.compareStage, 2);
    testsupport::saveScreenshot(graphPanel(), "two_run_key_and_map_" + size());
    expectClearOfTheMap({PANEL_CMP1, PANEL_FILENAME_1, PANEL_CMP2, PANEL_FILENAME_2, PANEL_LAP_2});
    // The key names each run by the colour of its traces.
    for (auto [lamp, colour] : {std::pair{PANEL_CMP1, 0xFF0000}, std::pair{PANEL_CMP2, core::compareColour()}}) {
        const platform::Rect lit = testsupport::paintedBounds(graphPanel(), lamp, colour);
        EXPECT_GE(lit.width, 8) << "lamp " << lamp << " lit in " << std::hex << colour;
        EXPECT_GE(lit.height, 8) << "lamp " << lamp << " lit in " << std::hex << colour;
    }

    user.click(graphPanel(), PANEL_TEXTMSG_7);
    auto* list2 = static_cast<QListWidget*>(widgetOf(graphPanel(), PANEL_LAPLIST2));
    ASSERT_TRUE(list2->isVisible());
    list2->verticalScrollBar()->setValue(list2->verticalScrollBar()->maximum());
    const QRect last = list2->visualItemRect(list2->item(list2->count() - 1));
    const QPoint at = list2->viewport()->mapToGlobal(QPoint(last.left() + 8, last.center().y()));
    ASSERT_TRUE(mapRect().contains(at)) << "run 2's list reaches over the map";
    EXPECT_EQ(widgetAt(at), list2->viewport());
}

INSTANTIATE_TEST_SUITE_P(Screens, LapListAndMap, ::testing::Values(Screen{1366, 768}, Screen{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The user drags the map down over the run names by its title strip: opening the lap list, a two-run
// compare and the way back to one run leave it there.
class MovedMap : public LoadedRunTest {};

TEST_F(MovedMap, AMapTheUserMovedKeepsItsPlace) {
    platform::testing::setScreenArea(1366, 768);
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/mugello.geojson"));
    std::ofstream(platform::hostPath("c:\\MORVEX\\QUORVIST\\Circuit\\MUGELLO.map"), std::ios::binary)
        << trackgeometry::mapFileText(line, 800);
    storeRun(2014, "MUGELLO", "07-OCT", "DRIVER1", 1);
    storeRun(2014, "MUGELLO", "07-OCT", "DRIVER1", 2);
    openBrowser();
    chooseCell(1, 1);
    user.doubleClick(panel(), DATA_DRIVERS);
    const int map = circuit::mapState.cmapPanel;
    ASSERT_TRUE(panelShown(map));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panelWidgetOf(graphPanel())->window()));

    auto* strip = panelWidgetOf(map)->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(strip, nullptr);
    QTest::mousePress(strip, Qt::LeftButton, {}, {10, 5});
    QTest::mouseMove(strip, {110, 45});
    QTest::mouseRelease(strip, Qt::LeftButton, {}, {110, 45});
    const std::array<int, 4> moved = circuit::mapState.cmapGeometry;
    EXPECT_GT(moved[0], ui::kCircuitMapLeft);
    EXPECT_GT(moved[1], ui::kCircuitMapTop);
    auto place = [&] {
        std::array<int, 2> at{};
        platform::getPanelAttr(circuit::mapState.cmapPanel, platform::PanelAttr::Left, at[0]);
        platform::getPanelAttr(circuit::mapState.cmapPanel, platform::PanelAttr::Top, at[1]);
        return at;
    };
    ASSERT_EQ(place(), (std::array<int, 2>{moved[0], moved[1]}));

    user.click(graphPanel(), PANEL_TEXTMSG_6);
    user.click(graphPanel(), PANEL_TEXTMSG_6);
    EXPECT_EQ(place(), (std::array<int, 2>{moved[0], moved[1]})) << "after the lap list";
    user.click(graphPanel(), PANEL_COMPFILE);
    chooseCell(1, 2);
    user.doubleClick(panel(), DATA_DRIVERS);
    ASSERT_EQ(core::compare.compareStage, 2);
    EXPECT_TRUE(panelShown(circuit::mapState.cmapPanel));
    EXPECT_EQ(place(), (std::array<int, 2>{moved[0], moved[1]})) << "in the two-run compare";
    user.click(graphPanel(), PANEL_PLOT);
    ASSERT_EQ(core::compare.twoRunCompare, 0);
    EXPECT_EQ(place(), (std::array<int, 2>{moved[0], moved[1]})) << "back to one run";
}

}  // namespace
}  // namespace browsertest
