// The Split Lap panel: the split table of one or two runs, the split comparison of two marked laps, the
// MAX-AVG-MIN table, the S captions of the circuit, and the panel's layout, exit and print.
#include "ui/panels/split_lap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QRect>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <utility>

#include "circuit/map_clicks.h"
#include "circuit/track_captions.h"
#include "circuit/track_geometry.h"
#include "graph/run_loading.h"
#include "laps/compare_entries.h"
#include "laps/lap_stats.h"
#include "laps/max_avg_min.h"
#include "laps/run_pairing.h"
#include "laps/split_marks.h"
#include "laps/split_table.h"
#include "laps_fixture.h"
#include "platform/graph_model.h"
#include "platform/graph_widget.h"
#include "platform/menu_bar.h"
#include "platform/table.h"
#include "platform/testing.h"
#include "support/caption_layout.h"
#include "support/drives.h"
#include "support/pdf.h"
#include "support/screenshot.h"

namespace lapstest {
namespace {

using platform::detail::PlotKind;

// One lap entry made directly: `samples` rows 100 ms apart at a constant speed, strip codes by row.
struct LapSpec {
    int samples = 101;
    double kmh = 72.0;
    std::vector<double> strip = {};  // column 15 from the lap's first row; 0 after
    std::vector<double> times = {};  // column 0 per row when given (ms)
    std::vector<double> speeds = {};  // column 2 per row when given (km/h)
};

class SplitLap : public LapsTest {
  protected:
    void SetUp() override {
        LapsTest::SetUp();
        core::allocateRuns();
        core::sampleRate = 10;
        laps::splitTable = {};
        graph::runLoad = {};
    }

    static void setRun(core::Run& run, const std::vector<LapSpec>& laps) {
        std::fill(run.sampleMatrix.begin(), run.sampleMatrix.end(), 0.0);
        run.lapBound = {};
        int row = 0;
        for (std::size_t L = 0; L < laps.size(); ++L) {
            const LapSpec& lap = laps[L];
            for (int j = 0; j < lap.samples; ++j) {
                run.sample(row + j, 0) = j < int(lap.times.size()) ? lap.times[j] : 100.0 * j;
                run.sample(row + j, 2) = j < int(lap.speeds.size()) ? lap.speeds[j] : lap.kmh;
                run.sample(row + j, 15) = j < int(lap.strip.size()) ? lap.strip[j] : 0.0;
            }
            row += lap.samples;
            run.lapBound[L + 1] = row;
            const int ms = lap.samples > 0 ? int(run.sample(row - 1, 0)) : 0;
            run.lapTime[L + 1] = core::splitLapTime(ms);
        }
        run.lapCount = int(laps.size());
        run.sampleCount = row;
    }
    static std::vector<LapSpec> lapsOf(std::vector<int> samples) {
        std::vector<LapSpec> laps;
        for (int n : samples) laps.push_back({n});
        return laps;
    }

    // A straight circuit of `points` points 100 m apart; `marks[i]` is the mark of the segment that
    // ends at point i.
    static void setCircuit(int points, std::vector<double> marks = {}, double length = -1) {
        auto& m = circuit::mapState;
        m.circuitMap = {};
        m.circuitMap[0] = {double(points), 100.0 * (points - 1), 0.0, 50.0, -50.0};
        m.circuitMap[1][0] = length >= 0 ? length : 100.0 * (points - 1);
        for (int i = 0; i < points; ++i) {
            m.circuitMap[i + 2][0] = 100.0 * i;
            m.circuitMap[i + 2][1] = 0.0;
        }
        for (std::size_t i = 1; i < marks.size() && int(i) < points; ++i) m.circuitMap[i][2] = marks[i];
        m.circuitLoaded = 1;
    }

    static int splitPanel() { return laps::nav.splitLapPanel; }
    static std::string cell(int row, int column) {
        std::string text;
        platform::getTableCellVal(splitPanel(), PANEL_9_LAPMANAGER, {column, row}, text);
        return text;
    }
    static int cellBg(int row, int column) {
        int value = -1;
        platform::getTableCellAttr(splitPanel(), PANEL_9_LAPMANAGER, {column, row}, platform::CellAttr::BgColour, value);
        return value;
    }
    static int tableAttr(platform::TableAttr a) {
        int value = -1;
        platform::getTableAttr(splitPanel(), PANEL_9_LAPMANAGER, a, value);
        return value;
    }
    static int rows() {
        int n = 0;
        platform::getNumTableRows(splitPanel(), PANEL_9_LAPMANAGER, n);
        return n;
    }
    static int columns() {
        int n = 0;
        platform::getNumTableColumns(splitPanel(), PANEL_9_LAPMANAGER, n);
        return n;
    }
    static int panelAttr(platform::PanelAttr a) {
        int value = -1;
        platform::getPanelAttr(splitPanel(), a, value);
        return value;
    }
    static int ctrl(int control, CtrlAttr a) {
        int value = -1;
        platform::getCtrlAttr(splitPanel(), control, a, value);
        return value;
    }
    static std::string ctrlText(int control) {
        std::string value;
        platform::getCtrlVal(splitPanel(), control, value);
        return value;
    }
    static const platform::detail::GraphModel& model(int control) {
        return static_cast<platform::detail::GraphWidget*>(platform::testing::controlWidget(splitPanel(), control))
            ->model();
    }
    static std::vector<const platform::detail::Plot*> plotsOf(int control, PlotKind kind) {
        std::vector<const platform::detail::Plot*> out;
        for (const auto& p : model(control).plots())
            if (p.kind == kind) out.push_back(&p);
        return out;
    }
    // What the user sees of the panel: every control listed shown and whole inside the panel, none
    // covering another, each run detail's text within its control, the window inside the screen.
    static void expectLaidOut(std::initializer_list<int> controls, QRect screen) {
        auto* window = static_cast<QWidget*>(platform::testing::panelWidget(splitPanel()));
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << window->frameGeometry().top() << " " << window->frameGeometry().bottom();
        std::vector<std::pair<int, QRect>> shown;
        for (int control : controls) {
            auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(splitPanel(), control));
            ASSERT_TRUE(widget->isVisible()) << control;
            shown.emplace_back(control, widget->geometry());
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry())) << control;
        }
        for (std::size_t a = 0; a < shown.size(); ++a)
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a].second.intersects(shown[b].second)) << shown[a].first << " " << shown[b].first;
        for (int control : {PANEL_9_DATE, PANEL_9_CIRCUIT, PANEL_9_DRIVER, PANEL_9_RUN}) {
            auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(splitPanel(), control));
            EXPECT_LE(widget->fontMetrics().horizontalAdvance(QString::fromStdString(ctrlText(control))),
                      widget->width())
                << ctrlText(control);
        }
    }
    // What the table paints over its first column's place, in the table's own pixels.
    static QImage lapNameStrip(QTableWidget* table) {
        return table->grab(QRect(table->viewport()->pos(), QSize(table->columnWidth(0), table->viewport()->height())))
            .toImage();
    }
    // Each row wholly in view names its lap at the table's left edge, on the screen, beside its last split
    // (model column `last`), and the point over the name is that row's name cell; between the names and the
    // first whole split column no part of a split is drawn. Row by row, the splits are the named lap's: the
    // out lap's row numbers the splits, a lap's split times add up to the lap time its name gives, and a row
    // without a name has no splits. Returns the rows checked.
    static int expectRowsNamed(QTableWidget* table, int last, QRect screen) {
        const QRect view = table->viewport()->rect();
        const int names = table->columnWidth(0);
        int firstWhole = view.width();
        for (int k = 1; k <= last; ++k) {
            const int left = table->columnViewportPosition(k);
            if (left >= names) firstWhole = std::min(firstWhole, left);
        }
        EXPECT_EQ(firstWhole, names) << "the first whole split beside the names";
        if (firstWhole > names) {
            const QImage gap =
                table->grab(QRect(table->viewport()->pos() + QPoint(names, 0), QSize(firstWhole - names, view.height())))
                    .toImage();
            for (int y = 0; y < gap.height(); ++y)
                for (int x = 0; x < gap.width(); ++x)
                    if (gap.pixel(x, y) != gap.pixel(0, 0)) {
                        ADD_FAILURE() << "a split's part beside the names at " << x << "," << y;
                        return 0;
                    }
        }
        int checked = 0;
        for (int r = std::max(table->rowAt(0), 0); r < table->rowCount(); ++r) {
            const QModelIndex name = table->model()->index(r, 0);
            const QRect nameRect = table->visualRect(name), lastRect = table->visualRect(table->model()->index(r, last));
            if (nameRect.top() < 0) continue;
            if (nameRect.bottom() > view.bottom()) break;
            SCOPED_TRACE("row " + std::to_string(r + 1));
            ++checked;
            EXPECT_EQ(nameRect.left(), 0) << "the name at the left edge";
            EXPECT_TRUE(view.contains(nameRect) && view.contains(lastRect)) << nameRect.x() << " " << lastRect.x();
            EXPECT_EQ(lastRect.top(), nameRect.top()) << "beside its splits";
            EXPECT_GE(lastRect.left(), nameRect.right()) << "not under the name";
            EXPECT_EQ(table->indexAt(nameRect.center()), name);
            EXPECT_TRUE(screen.contains(QRect(table->viewport()->mapToGlobal(nameRect.topLeft()), nameRect.size())));
            const std::string text = table->item(r, 0)->text().toStdString();
            std::vector<std::string> splits;
            for (int k = 1; k <= last; ++k) splits.push_back(table->item(r, k)->text().toStdString());
            const bool none = std::all_of(splits.begin(), splits.end(), [](const auto& v) { return v.empty(); });
            if (text.find("-Out-") != std::string::npos) {
                for (int k = 1; k <= last; ++k) EXPECT_EQ(splits[k - 1], std::to_string(k));
            } else if (text.empty()) {
                EXPECT_TRUE(none) << "the empty row between the runs";
            } else if (!none) {
                int minutes = 0, seconds = 0, millis = 0;
                const std::string time = text.substr(text.find_last_of(' ') + 1);
                EXPECT_EQ(std::sscanf(time.c_str(), "%d:%d:%d", &minutes, &seconds, &millis), 3) << text;
                long long sum = 0;
                for (const auto& v : splits) sum += v.empty() ? 0 : std::stoll(v);
                EXPECT_EQ(sum, minutes * 60000LL + seconds * 1000LL + millis) << text;
            }
        }
        return checked;
    }
    static QTableWidget* tableWidget() {
        return static_cast<QTableWidget*>(platform::testing::controlWidget(splitPanel(), PANEL_9_LAPMANAGER));
    }
    // The Split Lap view opened from the lap list, on a screen of `width` x `height`: run 1 of `count`
    // entries, a second run of `count2` entries when not 0, a straight circuit marked for `splits` splits.
    void openSplitTable(int width, int height, int splits, int count, int count2) {
        platform::testing::setScreenArea(width, height);
        core::compare = {};
        openRun(count, 2);
        if (count2 > 0) openRun2(count2, 2);
        std::vector<double> marks(std::size_t(splits), 0.0);
        for (int i = 1; i < splits; ++i) marks[std::size_t(i)] = i % 2;
        setCircuit(splits, marks);
        doubleClickEntry(PANEL_LAPLIST, count + 1);
    }
    // The first split column shown whole to the right of the lap names.
    static int firstWholeSplit(QTableWidget* table) {
        for (int k = 1; k < table->columnCount(); ++k)
            if (table->columnViewportPosition(k) >= table->columnWidth(0)) return k;
        return -1;
    }
    // One click on the far right end of a scroll bar (its arrow).
    static void stepRight(QScrollBar* bar) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
    }
    // A fresh table panel, as the views load it, filled by the split table.
    void buildTable() {
        laps::nav.splitLapPanel = platform::loadPanel(0, ui::PANEL_9);
        ASSERT_GT(laps::nav.splitLapPanel, 0);
        laps::resetBestSplits();
        laps::fillSplitLapTable();
    }
};

// ---- The circuit walk ----

TEST_F(SplitLap, WalkFindsTheEntryAndExitOfEachMarkedStretchThenTheLapEnd) {
    setRun(core::run1, lapsOf({101, 101, 101}));
    struct Case {
        const char* name;
        std::vector<double> marks;
        double length;
        std::vector<double> times;
    };
    // 11 points, 1000 m; the lap covers its distance in 100 samples (10 s).
    const Case cases[] = {
        {"no marks: the lap end alone", {}, -1, {10000}},
        {"one stretch, segments 4 and 5", {0, 0, 0, 0, 1, 1, 0}, -1, {4000, 6000, 10000}},
        {"touching sectors form one stretch", {0, 0, 0, 0, 1, 2, 0}, -1, {4000, 6000, 10000}},
        {"a change to another mark is no split", {0, 0, 1, 2, 3, 0}, -1, {2000, 5000, 10000}},
        {"negative marks are neither", {0, 0, -1, -1, 0}, -1, {10000}},
        // With the circuit shorter than its map the share stops at 100 %: the exit falls on 99.9 %.
        {"circuit shorter than its map", {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}, 700, {10000, 10000, 10000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCircuit(11, c.marks, c.length);
        EXPECT_EQ(laps::walkLapSplits(core::run1, 2), c.times);
    }
}

TEST_F(SplitLap, AStretchEnteredAtTheLapsFirstSampleStaysOutside) {
    // The first segment ends within 0.1 % of the circuit's start: the entry is found at offset 0, so
    // the walk stays outside and the next marked point records another split at the lap's start.
    setRun(core::run1, lapsOf({101, 1001, 101}));
    setCircuit(1001, {0, 1, 1, 0}, 1e6);
    const auto times = laps::walkLapSplits(core::run1, 2);
    ASSERT_GE(times.size(), 3u);
    EXPECT_EQ(times[0], 0.0);
    EXPECT_EQ(times[1], 0.0);
    EXPECT_EQ(times.back(), 100000.0);
}

TEST_F(SplitLap, BadLapsAndCircuitsGiveAFinishedTableWithoutWritingOutside) {
    struct Case {
        const char* name;
        std::vector<LapSpec> laps;
        int points;
        double length;
    };
    const Case cases[] = {
        {"a lap of no samples", {{101}, {0}, {101}, {101}}, 11, -1},
        {"a lap without distance", {{101}, {101, 0.0}, {101}, {101}}, 11, -1},
        {"circuit length 0", lapsOf({101, 101, 101}), 11, 0},
        {"a one-point circuit", lapsOf({101, 101, 101}), 1, -1},
        {"a lap of 40000 samples", {{101}, {40000}, {101}}, 11, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRun(core::run1, c.laps);
        setCircuit(c.points, {0, 0, 0, 1, 1, 0}, c.length);
        buildTable();
        EXPECT_EQ(rows(), int(c.laps.size()) + 1);
        const std::string ideal = cell(1, 1);
        EXPECT_EQ(ideal.find("nan"), std::string::npos) << ideal;
        EXPECT_EQ(ideal.find('-'), std::string::npos) << ideal;
        platform::discardPanel(splitPanel());
    }
    // 199 entries, the most a lap table holds.
    setRun(core::run1, lapsOf(std::vector<int>(199, 30)));
    setCircuit(11, {0, 0, 0, 1, 1, 0});
    buildTable();
    EXPECT_EQ(rows(), 200);
    EXPECT_EQ(cell(199, 1).substr(0, 6), " -197-");
}

// ---- The table ----

TEST_F(SplitLap, BestSectorsIdealLapAndTheirColours) {
    // Lap 2 (entry 3) is fastest in the stretch: lap 1 (entry 2) covers it at half speed. Equal first
    // and last sectors: the earlier lap keeps the best.
    auto fast = LapSpec{101};
    auto slow = LapSpec{121};
    slow.speeds.assign(121, 72.0);
    for (int j = 41; j <= 80; ++j) slow.speeds[j] = 36.0;
    setRun(core::run1, {{101}, slow, fast, {101}});
    setCircuit(11, {0, 0, 0, 0, 1, 1, 0});
    graph::runLoad.bestLapRead = 1;  // the summary names lap 1, though lap 2 is faster
    buildTable();
    ASSERT_EQ(columns(), 4);
    EXPECT_EQ(cell(2, 2), "1");
    EXPECT_EQ(cell(2, 4), "3");
    EXPECT_EQ(cellBg(2, 2), 0x808080);
    EXPECT_EQ((std::vector<std::string>{cell(3, 2), cell(3, 3), cell(3, 4)}),
              (std::vector<std::string>{"4000", "4000", "4000"}));
    EXPECT_EQ((std::vector<std::string>{cell(4, 2), cell(4, 3), cell(4, 4)}),
              (std::vector<std::string>{"4000", "2000", "4000"}));
    EXPECT_EQ(cellBg(3, 2), 0xFF0000);  // equal first sectors: the earlier lap
    EXPECT_EQ(cellBg(4, 3), 0xFF0000);
    EXPECT_EQ(cellBg(3, 4), 0xFF0000);
    EXPECT_NE(cellBg(4, 2), 0xFF0000);
    EXPECT_EQ(cell(1, 1), "0:10:000");        // 4000 + 2000 + 4000
    EXPECT_EQ(cellBg(3, 1), 0xFFFF00);        // the summary's best lap
    EXPECT_EQ(cellBg(2, 1), 0xC0C0C0);        // out lap
    EXPECT_EQ(cellBg(5, 1), 0xC0C0C0);        // in lap, its sectors empty
    EXPECT_EQ(cell(5, 2), "");
}

TEST_F(SplitLap, ASectorOf100SecondsOrMoreStillCounts) {
    setRun(core::run1, {{101}, {1501}, {1201}, {101}});
    setCircuit(11);
    buildTable();
    EXPECT_EQ(cell(3, 2), "150000");
    EXPECT_EQ(cell(4, 2), "120000");
    EXPECT_EQ(cellBg(4, 2), 0xFF0000);
    EXPECT_EQ(cell(1, 1), "2:00:000");
}

TEST_F(SplitLap, StripMarksCloseUpToThreeStripSectors) {
    // Lap 1: S1 at row 20, S2 at 50, S3 at 80; lap 2: S1 at 30 only (its third cell stays empty); a
    // one-sample step and a code of 5 are no mark.
    std::vector<double> three(101, 0.0), one(101, 0.0);
    for (int j = 20; j < 101; ++j) three[j] = j < 50 ? 1 : j < 80 ? 2 : 3;
    for (int j = 30; j < 101; ++j) one[j] = 1;
    one[60] = 2;
    one[70] = one[71] = 5;
    setRun(core::run1, {{101}, {101, 72.0, three}, {101, 72.0, one}, {101}});
    setCircuit(11);
    buildTable();
    // One split column, the separator, three strip columns.
    ASSERT_EQ(columns(), 1 + 1 + 4);
    EXPECT_EQ(cell(2, 4), "Sect 1");
    EXPECT_EQ(cell(2, 6), "Sect 3");
    EXPECT_EQ((std::vector<std::string>{cell(3, 4), cell(3, 5), cell(3, 6)}),
              (std::vector<std::string>{"2000", "3000", "5000"}));
    EXPECT_EQ((std::vector<std::string>{cell(4, 4), cell(4, 5), cell(4, 6)}),
              (std::vector<std::string>{"3000", "7000", ""}));
    // The S2-S3 time (3000) competes for the third sector's best.
    EXPECT_EQ(laps::splitTable.bestStripSector[2], 3000.0);
    EXPECT_EQ(cell(1, 3), "0:08:000");  // the best strip sectors: 2000 + 3000 + 3000
}

TEST_F(SplitLap, FortyLapsShowFortyOfFortyOneRowsAndTheLastColumnStaysNarrow) {
    for (int count : {40, 42}) {
        SCOPED_TRACE(count);
        setRun(core::run1, lapsOf(std::vector<int>(count, 51)));
        setCircuit(11, {0, 0, 0, 1, 0});
        buildTable();
        EXPECT_EQ(rows(), count + 1);
        EXPECT_EQ(tableAttr(platform::TableAttr::VisibleRows), 40);
        EXPECT_EQ(tableAttr(platform::TableAttr::ScrollBars), 1);
        int width = 0;
        platform::getTableAttr(splitPanel(), PANEL_9_LAPMANAGER, platform::TableAttr::VisibleColumns, width);
        EXPECT_EQ(width, 4);
        platform::discardPanel(splitPanel());
    }
}

TEST_F(SplitLap, TwoRunTableWritesRun2InRun1sColumnsOnly) {
    setRun(core::run1, lapsOf({101, 101, 101, 101}));
    setRun(core::run2, lapsOf({101, 101, 101}));
    setCircuit(11, {0, 0, 0, 0, 1, 1, 0});
    core::compare.twoRunCompare = 1;
    core::settings.toneFlag = 1;
    buildTable();
    // Run 1: rows 1..5, an empty row, run 2's ideal lap (row 7) and its entries (rows 8..10).
    EXPECT_EQ(laps::splitTable.run2RowOffset, 6);
    EXPECT_EQ(cellBg(1, 1), 0xFF0000);
    EXPECT_EQ(cellBg(2, 2), 0xFF0000);
    EXPECT_EQ(cell(7, 1), "0:10:000");
    EXPECT_EQ(cellBg(7, 1), 0x0066FF);
    EXPECT_EQ(cellBg(8, 2), 0x0066FF);
    EXPECT_EQ(cell(9, 3), "2000");
    EXPECT_EQ(columns(), 4);
    EXPECT_GE(rows(), 10);
}

// ---- The comparison of two marked laps ----

TEST_F(SplitLap, ComparisonBarsShowTheComparedLapsGapAtEachSplit) {
    LapSpec ahead{101};
    ahead.times.resize(101);
    for (int j = 0; j < 101; ++j) ahead.times[j] = 90.0 * j;
    openRun(4, 2);
    setCircuit(11, {0, 0, 0, 0, 1, 1, 0});
    setRun(core::run1, {{101}, {101}, ahead, {101}});
    struct Case {
        int compared;
        int bars;
    };
    for (const Case c : {Case{2, 0}, Case{3, 3}}) {
        SCOPED_TRACE(c.compared);
        laps::nav.markedLap1 = 2;
        laps::nav.markedLap2 = c.compared;
        laps::openMarkedLapsCompareView();
        ASSERT_GT(splitPanel(), 0);
        const auto bars = plotsOf(PANEL_9_GRAPHCOMP, PlotKind::Rectangle);
        EXPECT_EQ(int(bars.size()), c.bars);
        for (const auto* bar : bars) {
            EXPECT_LT(bar->bounds.ymin, 0.0);
            EXPECT_EQ(bar->colour, core::compareColour());
        }
        const auto& x = model(PANEL_9_GRAPHCOMP).axis(platform::Axis::X);
        EXPECT_EQ(x.min, 0.0);
        EXPECT_EQ(x.max, 4.0);  // three splits: entry, exit, lap end
        EXPECT_EQ(panelAttr(platform::PanelAttr::Width), 1027);
        EXPECT_EQ(panelAttr(platform::PanelAttr::Height), 474);
        platform::removePopup(splitPanel());
        platform::discardPanel(splitPanel());
    }
}

TEST_F(SplitLap, ComparisonWithoutSplitsSaysSoAndLeavesNoPanel) {
    openRun(5, 2);
    setCircuit(11);
    laps::nav.markedLap1 = 2;
    laps::nav.markedLap2 = 3;
    popups.expectMessage("No Circuit Splits");
    laps::openMarkedLapsCompareView();
    EXPECT_EQ(splitPanel(), 0);
    int children = 0;
    for (int h = 1; h < 5000; ++h)
        if (platform::panelExists(h) && platform::panelResourceId(h) == ui::PANEL_9) ++children;
    EXPECT_EQ(children, 0);
}

// ---- Layout of the three views ----

// The split-lap view opened from the lap list, at both screen sizes, for few and many laps and for two
// runs: every control it shows lies whole inside the panel and covers no other, each run detail's text
// fits its control, the window lies inside the screen, and the sizes that leave room for all that are
// kept (width the table's plus 239, the circuit 150 square at the table's width plus 39, beside the rows
// at the top the lap count gives it when the details fit below).
TEST_F(SplitLap, SplitLapViewFitsItsPanelAndTheScreen) {
    struct Case {
        int screenWidth, screenHeight;
        int count, count2;
    };
    for (const Case c : {Case{1366, 768, 3, 0}, Case{1366, 768, 10, 0}, Case{1366, 768, 40, 0},
                         Case{1366, 768, 20, 18}, Case{1920, 1080, 10, 0}, Case{1920, 1080, 40, 0}}) {
        const std::string name = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + "_" +
                                 std::to_string(c.count) + "_" + std::to_string(c.count2);
        SCOPED_TRACE(name);
        platform::testing::setScreenArea(c.screenWidth, c.screenHeight);
        core::compare = {};
        openRun(c.count, 2);
        if (c.count2 > 0) openRun2(c.count2, 2);
        setCircuit(11, {0, 0, 0, 1, 1, 0});
        core::selection.dataFilePath = "c:\\runs\\12-05MARC007.tdf";
        core::selection.circuitMapName = "Vallelunga.map";
        doubleClickEntry(PANEL_LAPLIST, c.count + 1);
        ASSERT_GT(splitPanel(), 0);
        expectLaidOut({PANEL_9_LAPMANAGER, PANEL_9_CIRCSPLIT, PANEL_9_DATE, PANEL_9_CIRCUIT, PANEL_9_DRIVER,
                       PANEL_9_RUN, PANEL_9_Exit},
                      QRect(0, 0, c.screenWidth, c.screenHeight));
        EXPECT_EQ(ctrlText(PANEL_9_DRIVER), "Driver:  MARC");
        EXPECT_EQ(ctrlText(PANEL_9_RUN), "Run:  007");

        const int w = ctrl(PANEL_9_LAPMANAGER, CtrlAttr::Width);
        EXPECT_EQ(panelAttr(platform::PanelAttr::Width), w + 239);
        EXPECT_EQ(ctrl(PANEL_9_CIRCSPLIT, CtrlAttr::Left), w + 39);
        EXPECT_EQ(ctrl(PANEL_9_CIRCSPLIT, CtrlAttr::Width), 150);
        const int k = c.count2 > 0 ? c.count2 + 1 : c.count + 1;
        if (c.count == 10) {
            EXPECT_EQ(ctrl(PANEL_9_CIRCSPLIT, CtrlAttr::Top), (20 * k - 145) / 2 + 37);
            EXPECT_EQ(ctrl(PANEL_9_GRAPHCOMP, CtrlAttr::Visible), 0);
        }
        std::string title;
        platform::getPanelAttr(splitPanel(), platform::PanelAttr::Title, title);
        EXPECT_EQ(title, "Split Lap");
        testsupport::saveScreenshot(splitPanel(), "split_lap_view_" + name);
        platform::removePopup(splitPanel());
        platform::discardPanel(splitPanel());
    }
}

// The circuit beside the table stands out from its background on both schemes: the track outside the
// sectors as well as the red sectors.
TEST_F(SplitLap, TheSplitMapShowsItsWholeTrackOnBothSchemes) {
    for (int outdoor : {0, 1}) {
        SCOPED_TRACE(outdoor);
        core::settings.outdoorColours = outdoor;
        openRun(10, 2);
        setCircuit(11, {0, 0, 0, 1, 1, 0});
        doubleClickEntry(PANEL_LAPLIST, 11);
        ASSERT_GT(splitPanel(), 0);
        int background = -1;
        platform::getGraphAttr(splitPanel(), PANEL_9_CIRCSPLIT, platform::GraphAttr::PlotBgColour, background);
        const int plain = outdoor ? platform::makeColor(32, 32, 32) : platform::makeColor(192, 192, 192);
        EXPECT_EQ(background, outdoor ? platform::makeColor(224, 224, 224) : 0x000000);
        // The straight track runs across the map; its sectors take a fifth of it.
        for (auto [colour, least] : {std::pair{plain, 60}, std::pair{0xFF0000, 15}}) {
            const platform::Rect painted = testsupport::paintedBounds(splitPanel(), PANEL_9_CIRCSPLIT, colour);
            EXPECT_GT(painted.width, least) << std::hex << colour;
        }
        platform::removePopup(splitPanel());
        platform::discardPanel(splitPanel());
    }
}

TEST_F(SplitLap, TwoRunViewsUseBothCounts) {
    openRun(20, 2);
    openRun2(18, 2);
    setCircuit(11, {0, 0, 0, 1, 1, 0});
    laps::openSplitLapView();
    // 860 high, or as high as the graph panel holds it.
    int graphHeight = 0;
    platform::getPanelAttr(panel(), platform::PanelAttr::Height, graphHeight);
    EXPECT_EQ(panelAttr(platform::PanelAttr::Height), std::min(860, graphHeight - 50));
    EXPECT_EQ(ctrl(PANEL_9_CIRCSPLIT, CtrlAttr::Top), (20 * 19 - 145) / 2 + 37);
    platform::removePopup(splitPanel());
    platform::discardPanel(splitPanel());
    laps::openMaxAvgMinView(1);
    EXPECT_EQ(panelAttr(platform::PanelAttr::Height), 860);
}

TEST_F(SplitLap, CompareViewLabelsTheMarkedLaps) {
    platform::testing::setScreenArea(1366, 768);
    openRun(6, 2);
    setRun(core::run1, lapsOf({101, 101, 101, 101, 101, 101}));
    core::run1.lapTime[4] = {517, 42, 1};
    setCircuit(11, {0, 0, 0, 1, 1, 0});
    core::selection.dataFilePath = "c:\\runs\\12-05MARC007.tdf";
    core::selection.circuitMapName = "Vallelunga.map";
    laps::nav.markedLap1 = 4;
    laps::nav.markedLap2 = 3;
    laps::openMarkedLapsCompareView();
    ASSERT_GT(splitPanel(), 0);
    EXPECT_EQ(ctrlText(PANEL_9_REFLAP2), "L03- 1:42:517");
    EXPECT_EQ(ctrlText(PANEL_9_COLAP1), "COMPARED LAP");
    EXPECT_EQ(ctrl(PANEL_9_COLAP2, CtrlAttr::TextColour), core::compareColour());
    EXPECT_EQ(ctrlText(PANEL_9_DATE), "Date:  12-05");
    EXPECT_EQ(ctrlText(PANEL_9_DRIVER), "Driver:  MARC");
    EXPECT_EQ(ctrlText(PANEL_9_RUN), "Run:  007");
    EXPECT_EQ(ctrlText(PANEL_9_CIRCUIT), "Track:  Vallelunga");
    EXPECT_EQ(ctrl(PANEL_9_CIRCSPLIT, CtrlAttr::Left), 793);
    expectLaidOut({PANEL_9_GRAPHCOMP, PANEL_9_REFLAP1, PANEL_9_REFLAP2, PANEL_9_COLAP1, PANEL_9_COLAP2,
                   PANEL_9_CIRCSPLIT, PANEL_9_DATE, PANEL_9_CIRCUIT, PANEL_9_DRIVER, PANEL_9_RUN, PANEL_9_Exit},
                  QRect(0, 0, 1366, 768));
    testsupport::saveScreenshot(splitPanel(), "split_lap_compare");
}

// Many sectors, marked by double clicks in Circuit Mapping along the Monza line (an odd count of clicks
// leaves the last sector open to the finish, so 11, 24 and 49 clicks give 12, 25 and 50 splits), at both
// screen sizes, in the split table of one run and of two runs and in the marked laps' Compare view, each
// opened from the lap list: the window lies whole on the screen with its map, run details, Exit and "Print"
// inside it. Split columns that do not fit beside the map scroll sideways, and the user's clicks on the
// scroll bar bring the last split's column into view, its number and a lap's time; the Compare view draws
// a bar at the last split.
TEST_F(SplitLap, ManySplitsKeepTheWindowOnTheScreenAndScrollToTheLastSplit) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    ASSERT_GT(line.length, 5000);
    constexpr int kPoints = 400;
    enum class View { OneRun, TwoRuns, Compare };
    struct Case {
        int width, height, splits;
        View view;
    };
    std::vector<Case> cases;
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}})
        for (int splits : {12, 25, 50})
            for (View view : {View::OneRun, View::TwoRuns, View::Compare}) cases.push_back({w, h, splits, view});
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
                                 std::to_string(c.splits) + "_splits_" +
                                 (c.view == View::OneRun    ? "one_run"
                                  : c.view == View::TwoRuns ? "two_runs"
                                                            : "compare");
        SCOPED_TRACE(name);
        platform::testing::setScreenArea(c.width, c.height);
        core::compare = {};
        // Laps long enough that every split falls on a sample of its own, each of its own length; with 50
        // splits and two runs, laps enough that the rows scroll as well.
        const int count = c.splits == 50 && c.view == View::TwoRuns ? 38 : 6;
        testsupport::RunOptions run = runOf(count);
        for (int k = 0; k < count; ++k) run.entrySamples[k] = k == 0 ? 300 : k == count - 1 ? 200 : 400 + k * 3;
        openRunWith(run, 2);
        core::selection.dataFilePath = "c:\\runs\\12-05MARC007.tdf";
        core::selection.circuitMapName = "Monza.map";
        platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
        const std::vector<int> clicks = circuittest::loadCircuitFor(
            line, kPoints, "c:\\MORVEX\\QUORVIST\\Circuit\\Monza.map", [&](const double*, const double*, int) {
                std::vector<int> points;
                for (int k = 0; k < c.splits - 1; ++k) points.push_back(10 + k * 380 / (c.splits - 2));
                return points;
            });
        circuit::mapState.circuitLoaded = 1;
        ASSERT_NO_FATAL_FAILURE(circuittest::markSectors(panel(), popups, clicks));
        if (c.view == View::TwoRuns) openRun2(5, 2);
        user.click(panel(), PANEL_TEXTMSG_6);
        if (c.view == View::Compare) {
            rightClickEntry(PANEL_LAPLIST, 2);
            rightClickEntry(PANEL_LAPLIST, 4);
        }
        doubleClickEntry(PANEL_LAPLIST, count + 1);  // SPLIT LAPS, or COMPARELAP with two laps marked
        ASSERT_GT(splitPanel(), 0);

        const auto* window = static_cast<QWidget*>(platform::testing::panelWidget(splitPanel()));
        const QRect screen(0, 0, c.width, c.height), frame = window->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height();
        auto globalRect = [](int control) {
            const auto* w = static_cast<QWidget*>(platform::testing::controlWidget(splitPanel(), control));
            return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        };
        const int shown = c.view == View::Compare ? PANEL_9_GRAPHCOMP : PANEL_9_LAPMANAGER;
        for (int control : {shown, int(PANEL_9_CIRCSPLIT), int(PANEL_9_DATE), int(PANEL_9_CIRCUIT),
                            int(PANEL_9_DRIVER), int(PANEL_9_RUN), int(PANEL_9_Exit)}) {
            EXPECT_TRUE(frame.contains(globalRect(control))) << control;
            if (control != shown) {
                EXPECT_FALSE(globalRect(shown).intersects(globalRect(control))) << control;
            }
        }
        const auto* menu = window->findChild<QMenuBar*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        const QRect print = menu->actionGeometry(menu->actions()[0]);
        EXPECT_FALSE(print.isEmpty());
        EXPECT_TRUE(menu->rect().contains(print)) << "Print stands on the menu bar";
        EXPECT_TRUE(frame.contains(QRect(menu->mapToGlobal(print.topLeft()), print.size())));

        if (c.view == View::Compare) {
            EXPECT_EQ(laps::splitTable.splitCount, c.splits);
            EXPECT_EQ(model(PANEL_9_GRAPHCOMP).axis(platform::Axis::X).max, c.splits + 1.0);
            const auto bars = plotsOf(PANEL_9_GRAPHCOMP, PlotKind::Rectangle);
            EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [&](const auto* bar) {
                return std::abs(bar->bounds.xmin - (c.splits - 0.4)) < 1e-9;
            })) << "a bar at the last split";
        } else {
            ASSERT_EQ(columns(), c.splits + 1) << "the lap column and one column a split";
            // The panel's units are scaled to the laptop's screen: a unit may go in the rounding.
            EXPECT_NEAR(panelAttr(platform::PanelAttr::Width), ctrl(PANEL_9_LAPMANAGER, CtrlAttr::Width) + 239, 1);
            testsupport::saveScreenshot(splitPanel(), "split_lap_many_" + name);
            // The user clicks the right end of the table's scroll bar until it goes no further.
            auto* table =
                static_cast<QTableWidget*>(platform::testing::controlWidget(splitPanel(), PANEL_9_LAPMANAGER));
            QScrollBar* bar = table->horizontalScrollBar();
            const bool scrolls = tableAttr(platform::TableAttr::VisibleColumns) < columns();
            EXPECT_EQ(bar->isVisible(), scrolls);
            if (count > 6) {
                EXPECT_TRUE(table->verticalScrollBar()->isVisible()) << "and rows scroll down";
                EXPECT_LE(tableAttr(platform::TableAttr::VisibleRows), 40);
            }
            // Clicks on a scroll bar's far end until it goes no further.
            auto scrollToEnd = [](QScrollBar* b, bool forward) {
                const QPoint end = b->orientation() == Qt::Horizontal
                                       ? QPoint(forward ? b->width() - 4 : 4, b->height() / 2)
                                       : QPoint(b->width() / 2, forward ? b->height() - 4 : 4);
                for (int k = 0; k < 200 && b->value() != (forward ? b->maximum() : b->minimum()); ++k)
                    QTest::mouseClick(b, Qt::LeftButton, {}, end);
            };
            // The lap names as the table first shows them, and at the foot of the rows where they scroll.
            QScrollBar* down = table->verticalScrollBar();
            const QImage namesAtTop = lapNameStrip(table);
            scrollToEnd(down, true);
            const QImage namesAtFoot = lapNameStrip(table);
            if (scrolls) {
                // Scrolled to the last split, the names stay where they were, drawn as they were, at the foot
                // of the rows and back at their top.
                scrollToEnd(bar, true);
                EXPECT_TRUE(lapNameStrip(table) == namesAtFoot) << "the names at the foot of the rows";
                EXPECT_GT(expectRowsNamed(table, c.splits, screen), 0);
                scrollToEnd(down, false);
                EXPECT_TRUE(lapNameStrip(table) == namesAtTop) << "the names at the top of the rows";
                EXPECT_GT(expectRowsNamed(table, c.splits, screen), 0);
            }
            scrollToEnd(down, false);
            scrollToEnd(bar, true);
            const QRect view = table->viewport()->rect();
            // The out lap's row carries the split numbers; the first timed lap's row follows.
            for (int row : {1, 2}) {
                const QRect last = table->visualRect(table->model()->index(row, c.splits));
                EXPECT_TRUE(view.contains(last)) << "row " << row << ": " << last.x() << " " << last.width();
                EXPECT_TRUE(screen.contains(QRect(table->viewport()->mapToGlobal(last.topLeft()), last.size())))
                    << "row " << row << " on the screen";
            }
            EXPECT_EQ(table->item(1, c.splits)->text().toStdString(), std::to_string(c.splits));
            EXPECT_FALSE(table->item(2, c.splits)->text().isEmpty()) << "the first timed lap's last split";
            if (scrolls) testsupport::saveScreenshot(splitPanel(), "split_lap_many_" + name + "_scrolled");
            if (c.splits == 50 && (c.view == View::OneRun || c.width == 1366)) {
                // Printed while scrolled to the last split: the page holds every split column once, in order
                // on the out lap's row, and every lap name once; the window is as it was.
                const int width = panelAttr(platform::PanelAttr::Width);
                const int shownColumns = tableAttr(platform::TableAttr::VisibleColumns);
                const std::string pdf = testsupport::scratchPath("split_lap_many.pdf");
                popups.expectPrint(pdf);
                user.chooseMenuItem(laps::nav.splitLapMenuBar, SPLITLAP_PRINT);
                const std::string page = testsupport::pdfText(pdf);
                std::istringstream text(page);
                std::string printed;
                for (std::string l; std::getline(text, l);)
                    if (l.find("-Out-") != std::string::npos) printed = l;
                ASSERT_FALSE(printed.empty()) << "the out lap's row on the page";
                std::istringstream words(printed.substr(printed.find("-Out-") + 5));
                std::string word;
                words >> word;  // the out lap's time
                std::vector<std::string> numbers, expected;  // what else shares the line is no number
                while (words >> word)
                    if (word.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(word);
                for (int k = 1; k <= c.splits; ++k) expected.push_back(std::to_string(k));
                EXPECT_EQ(numbers, expected) << printed;
                // The rows in view are on the page.
                std::map<std::string, int> names;
                const int lastRow = table->rowAt(table->viewport()->height() - 1);
                for (int r = table->rowAt(0); r <= (lastRow < 0 ? table->rowCount() - 1 : lastRow); ++r) {
                    const std::string name = table->item(r, 0)->text().simplified().toStdString();
                    if (name.find('-') != std::string::npos) ++names[name];
                }
                std::string flat;  // the page's words, one blank apart
                for (std::istringstream all(page); all >> word;) flat += word + " ";
                for (const auto& [name, times] : names) {
                    int found = 0;
                    for (auto at = flat.find(name + " "); at != std::string::npos; at = flat.find(name + " ", at + 1))
                        ++found;
                    EXPECT_EQ(found, times) << name;
                }
                EXPECT_EQ(panelAttr(platform::PanelAttr::Width), width);
                EXPECT_EQ(tableAttr(platform::TableAttr::VisibleColumns), shownColumns);
                EXPECT_EQ(tableAttr(platform::TableAttr::ScrollBars) & 2, 2);
                EXPECT_TRUE(screen.contains(window->frameGeometry()));
            }
        }
        if (c.view == View::Compare) testsupport::saveScreenshot(splitPanel(), "split_lap_many_" + name);
        user.commit(splitPanel(), PANEL_9_Exit);
        EXPECT_EQ(splitPanel(), 0);
    }
    platform::testing::setScreenArea(0, 0);
}

// Scrolled sideways by the scroll bar, one click at a time to its end, the splits move a whole column a click
// and the first split shown stands whole right beside the lap names, the last split whole at the end: one run
// and a two-run table whose second run is long (its last split column the wider one).
TEST_F(SplitLap, ScrolledSidewaysTheFirstSplitShownStandsWholeBesideTheNames) {
    struct Case {
        int width, height, splits, count, count2;
    };
    for (const Case& c : {Case{1366, 768, 25, 6, 0}, Case{1366, 768, 50, 6, 0}, Case{1366, 768, 25, 6, 36},
                          Case{1920, 1080, 50, 6, 0}, Case{1920, 1080, 50, 6, 36}}) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.splits) + " splits " +
                     std::to_string(c.count) + "+" + std::to_string(c.count2) + " laps");
        openSplitTable(c.width, c.height, c.splits, c.count, c.count2);
        ASSERT_GT(splitPanel(), 0);
        ASSERT_EQ(columns(), c.splits + 1);
        QTableWidget* table = tableWidget();
        QScrollBar* bar = table->horizontalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        const int names = table->columnWidth(0);
        const int y = table->rowViewportPosition(1) + table->rowHeight(1) / 2;
        int steps = 0, before = firstWholeSplit(table);
        EXPECT_EQ(before, 1);
        while (bar->value() < bar->maximum()) {
            stepRight(bar);
            SCOPED_TRACE("click " + std::to_string(++steps));
            ASSERT_LT(steps, c.splits);
            const int first = firstWholeSplit(table);
            EXPECT_GT(first, before) << "each click moves on";
            before = first;
            for (int k = 1; k <= c.splits; ++k) {
                const int left = table->columnViewportPosition(k);
                EXPECT_FALSE(left < names && left + table->columnWidth(k) > names) << "split " << k << " cut";
            }
            EXPECT_EQ(table->columnViewportPosition(first), names)
                << "split " << first << " beside the names";
            EXPECT_EQ(table->indexAt(QPoint(names + 1, y)), table->model()->index(1, first));
        }
        const QRect last = table->visualRect(table->model()->index(1, c.splits));
        EXPECT_LE(last.right(), table->viewport()->width() - 1) << "the last split whole at the end";
        EXPECT_GE(last.left(), names);
        testsupport::saveScreenshot(splitPanel(), "split_lap_scrolled_end_" + std::to_string(c.width) + "_" +
                                                      std::to_string(c.splits) + "_" +
                                                      std::to_string(c.count2));
        user.commit(splitPanel(), PANEL_9_Exit);
    }
    platform::testing::setScreenArea(0, 0);
}

// A print made while the table is scrolled sideways (and down, where its rows scroll) leaves it where the
// user left it, on the page every split all the same.
TEST_F(SplitLap, PrintingLeavesTheTableWhereItWasScrolled) {
    struct Case {
        int width, height, splits, count, count2;
        int firstSplit;  // scrolled until this split stands first beside the names; 0: to the end
    };
    for (const Case& c : {Case{1366, 768, 50, 6, 0, 20}, Case{1366, 768, 25, 6, 36, 0},
                          Case{1920, 1080, 50, 6, 0, 0}, Case{1920, 1080, 50, 6, 36, 10}}) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.splits) + " splits " +
                     std::to_string(c.count) + "+" + std::to_string(c.count2) + " laps, at split " +
                     std::to_string(c.firstSplit));
        openSplitTable(c.width, c.height, c.splits, c.count, c.count2);
        ASSERT_GT(splitPanel(), 0);
        QTableWidget* table = tableWidget();
        QScrollBar* bar = table->horizontalScrollBar();
        for (int k = 0; k < 100 && bar->value() < bar->maximum() && firstWholeSplit(table) != c.firstSplit;
             ++k)
            stepRight(bar);
        if (c.firstSplit > 0) {
            ASSERT_EQ(firstWholeSplit(table), c.firstSplit);
        }
        QScrollBar* down = table->verticalScrollBar();
        for (int k = 0; k < 100 && down->isVisible() && down->value() < down->maximum(); ++k)
            QTest::mouseClick(down, Qt::LeftButton, {}, QPoint(down->width() / 2, down->height() - 4));
        const int sideways = bar->value(), rowsDown = down->value();
        const int first = firstWholeSplit(table);
        ASSERT_GT(sideways, 0);
        const QRect split = table->visualRect(table->model()->index(1, first));
        const QImage before = table->grab().toImage();
        std::string topName, word;  // the first lap named in view
        for (int r = table->rowAt(0); r < table->rowCount() && topName.empty(); ++r)
            for (std::istringstream name(table->item(r, 0)->text().toStdString()); name >> word;)
                topName += (topName.empty() ? "" : " ") + word;
        ASSERT_FALSE(topName.empty());

        const std::string pdf = testsupport::scratchPath("split_lap_scrolled.pdf");
        popups.expectPrint(pdf);
        user.chooseMenuItem(laps::nav.splitLapMenuBar, SPLITLAP_PRINT);
        std::string flat;  // the page's words, one blank apart
        for (std::istringstream page(testsupport::pdfText(pdf)); page >> word;) flat += word + " ";
        EXPECT_NE(flat.find(topName + " "), std::string::npos) << "the lap in view on the page: " << flat;

        EXPECT_EQ(bar->value(), sideways) << "the sideways place kept";
        EXPECT_EQ(down->value(), rowsDown);
        EXPECT_EQ(firstWholeSplit(table), first);
        EXPECT_EQ(table->visualRect(table->model()->index(1, first)), split);
        EXPECT_TRUE(table->grab().toImage() == before) << "the table as it was";
        user.commit(splitPanel(), PANEL_9_Exit);
    }
    platform::testing::setScreenArea(0, 0);
}

// The Split Lap and MAX-AVG-MIN tables show results: a double click, F2 or a key over a lap name or a result
// opens no entry, and what is typed changes neither the table nor the page; the table still takes clicks and
// the keys that move its active cell.
TEST_F(SplitLap, ResultTablesTakeNoTyping) {
    enum class Way { DoubleClick, F2, Key };
    for (const bool splits : {true, false}) {
        SCOPED_TRACE(splits ? "Split Lap" : "MAX-AVG-MIN");
        openRun(6, 3);
        if (splits) {
            setCircuit(11, {0, 0, 0, 1, 1, 0, 0, 1, 0});
            doubleClickEntry(PANEL_LAPLIST, 6 + 1);
        } else {
            user.click(panel(), PANEL_TEXTMSG_6);
            doubleClickEntry(PANEL_LAPLIST, 6 + 2);
        }
        ASSERT_GT(splitPanel(), 0);
        QTableWidget* table = tableWidget();
        const int row = 4;
        const std::string name = cell(row, 1), result = cell(row, 2);
        ASSERT_NE(name.find("-02-"), std::string::npos) << name;
        ASSERT_FALSE(result.empty());
        for (const int column : {1, 2})
            for (const Way way : {Way::DoubleClick, Way::F2, Way::Key}) {
                SCOPED_TRACE("column " + std::to_string(column) + ", way " + std::to_string(int(way)));
                const QPoint at = table->visualRect(table->model()->index(row - 1, column - 1)).center();
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
                table->setFocus();
                switch (way) {
                    case Way::DoubleClick:
                        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
                        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
                        break;
                    case Way::F2:
                        QTest::keyClick(table, Qt::Key_F2);
                        break;
                    case Way::Key:
                        QTest::keyClick(table, 'Z');
                        break;
                }
                auto* entry = qobject_cast<QLineEdit*>(table->indexWidget(table->currentIndex()));
                EXPECT_EQ(entry, nullptr) << "no entry opens";
                QWidget* keys = entry ? static_cast<QWidget*>(entry) : table;
                if (entry && way != Way::Key) entry->selectAll();
                QTest::keyClicks(keys, way == Way::Key ? "Z" : "ZZ");
                QTest::keyClick(keys, Qt::Key_Return);
                QCoreApplication::processEvents();
                EXPECT_EQ(cell(row, 1), name);
                EXPECT_EQ(cell(row, 2), result);
                EXPECT_EQ(table->item(row - 1, column - 1)->text().toStdString(),
                          column == 1 ? name : result);
            }
        // Still a table to look through: a click picks a cell, an arrow key moves on.
        platform::Cell active;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(4, 1)).center());
        platform::getActiveTableCell(splitPanel(), PANEL_9_LAPMANAGER, active);
        EXPECT_EQ(std::pair(active.column, active.row), std::pair(2, 5));
        QTest::keyClick(table, Qt::Key_Down);
        platform::getActiveTableCell(splitPanel(), PANEL_9_LAPMANAGER, active);
        EXPECT_EQ(std::pair(active.column, active.row), std::pair(2, 6));

        const std::string pdf = testsupport::scratchPath("split_lap_typed.pdf");
        popups.expectPrint(pdf);
        user.chooseMenuItem(laps::nav.splitLapMenuBar, SPLITLAP_PRINT);
        const std::string page = testsupport::pdfText(pdf);
        EXPECT_EQ(page.find("ZZ"), std::string::npos) << page;
        EXPECT_NE(page.find(name.substr(name.find_last_of(' ') + 1)), std::string::npos) << "the lap's time";
        EXPECT_NE(page.find(result), std::string::npos) << result;
        user.commit(splitPanel(), PANEL_9_Exit);
    }
}

// ---- Captions of the circuit's stretches ----

TEST_F(SplitLap, CaptionsNameEachStretchAtItsMiddle) {
    struct Case {
        const char* name;
        int points;
        std::vector<double> marks;
        std::vector<std::pair<std::string, double>> captions;  // text and anchor x (point index x 100)
    };
    const Case cases[] = {
        {"all clear", 11, {}, {{"S1", 500}}},
        {"first segment marked", 11, {0, 1, 0}, {{"S1", 0}, {"S2", 100}, {"S3", 600}}},
        {"a marked stretch to the end", 11, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, {{"S1", 300}, {"S2", 800}}},
    };
    openRun(5, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCircuit(c.points, c.marks);
        laps::openSplitLapView();
        const auto& annotations =
            const_cast<platform::detail::GraphModel&>(model(PANEL_9_CIRCSPLIT)).annotations();
        ASSERT_EQ(annotations.size(), c.captions.size());
        for (std::size_t i = 0; i < annotations.size(); ++i) {
            EXPECT_EQ(annotations[i].caption, c.captions[i].first);
            EXPECT_EQ(annotations[i].x, c.captions[i].second);
        }
        // The Split Lap look: offsets 10 by the stretch's kind, the grey background.
        EXPECT_EQ(annotations[0].xOffset, 10);
        EXPECT_EQ(annotations[0].captionBgColour, platform::makeColor(176, 176, 176));
        platform::removePopup(splitPanel());
        platform::discardPanel(splitPanel());
    }
}

// A real circuit of `points` points as the loaded circuit, started where none of its four outermost points
// (leftmost, rightmost, lowest, highest) lies near the start, with a stretch of 20 points about each of
// them marked, or all but those stretches marked: a caption of either look names a point at each edge of
// the map. Returns the four points.
std::array<int, 4> edgeCircuit(const trackgeometry::CentreLine& line, int points, bool marked) {
    constexpr int kHalf = 10;
    auto& m = circuit::mapState;
    std::array<int, 4> edges = {};
    for (int shift = 0; shift < 4; ++shift) {
        m.circuitMap = {};
        trackgeometry::storeCentreLine(m.circuitMap, line, points);
        // Started a quarter of the lap further on for each try.
        auto copy = m.circuitMap;
        for (int i = 0; i < points; ++i) m.circuitMap[i + 2] = copy[(i + shift * points / 4) % points + 2];
        auto x = [&](int i) { return m.circuitMap[i + 2][0]; };
        auto y = [&](int i) { return m.circuitMap[i + 2][1]; };
        edges = {0, 0, 0, 0};
        for (int i = 1; i < points; ++i) {
            if (x(i) < x(edges[0])) edges[0] = i;
            if (x(i) > x(edges[1])) edges[1] = i;
            if (y(i) < y(edges[2])) edges[2] = i;
            if (y(i) > y(edges[3])) edges[3] = i;
        }
        std::array<int, 4> sorted = edges;
        std::sort(sorted.begin(), sorted.end());
        bool apart = sorted[0] > 2 * kHalf && sorted[3] < points - 2 * kHalf;
        for (int k = 1; k < 4; ++k) apart = apart && sorted[k] - sorted[k - 1] > 2 * kHalf + 2;
        if (apart) break;
    }
    // Record i carries the mark of the segment that ends at point i.
    for (int i = 1; i < points; ++i) {
        bool near = false;
        for (int e : edges) near = near || (i >= e - kHalf && i < e + kHalf);
        m.circuitMap[i][2] = near == marked ? 1.0 : 0.0;
    }
    m.circuitLoaded = 1;
    return edges;
}

// The captions of the small map of the Split Lap view and of the marked laps' Compare view, both opened from
// the lap list, at both screen sizes: of stretches at the map's four edges, of either look, and of sectors
// the user marked by double clicks in Circuit Mapping where they crowd (at those edges, a corner and three
// marks close together). Each stands whole inside the map and names its own stretch.
TEST_F(SplitLap, CaptionsStayWholeInsideTheMapAndNameTheirStretches) {
    const auto line = trackgeometry::readCentreLine(trackgeometry::fixturePath("circuits/monza.geojson"));
    ASSERT_GT(line.length, 5000);
    constexpr int kCount = 8, kPoints = 400;
    enum class Marks { EdgesMarked, EdgesPlain, ByHand };
    for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}})
        for (Marks marks : {Marks::EdgesMarked, Marks::EdgesPlain, Marks::ByHand}) {
            const std::string name = std::to_string(w) + "x" + std::to_string(h) +
                                     (marks == Marks::EdgesMarked  ? "_marked"
                                      : marks == Marks::EdgesPlain ? "_plain"
                                                                   : "_by_hand");
            SCOPED_TRACE(name);
            platform::testing::setScreenArea(w, h);
            openRun(kCount, 2);
            core::selection.dataFilePath = "c:\\runs\\12-05MARC007.tdf";
            core::selection.circuitMapName = "Monza.map";
            std::vector<int> named;  // points a caption must name
            if (marks == Marks::ByHand) {
                platform::makeFolders("c:\\MORVEX\\QUORVIST\\Circuit");
                const std::vector<int> clicks =
                    circuittest::loadCircuitFor(line, kPoints, "c:\\MORVEX\\QUORVIST\\Circuit\\Monza.map",
                                                [](const double* x, const double* y, int n) {
                                                    return trackgeometry::crowdedMarks(x, y, n);
                                                });
                ASSERT_EQ(clicks.size(), 8u);
                circuit::mapState.circuitLoaded = 1;
                ASSERT_NO_FATAL_FAILURE(circuittest::markSectors(panel(), popups, clicks));
                ASSERT_EQ(circuit::mapState.circuitLoaded, 1);
                for (int k = 0; k < 8; k += 2) ASSERT_GT(circuit::pointMark(clicks[k]), 0) << clicks[k];
            } else {
                const std::array<int, 4> edges = edgeCircuit(line, kPoints, marks == Marks::EdgesMarked);
                named.assign(edges.begin(), edges.end());
            }
            for (bool compare : {false, true}) {
                SCOPED_TRACE(compare ? "Compare" : "Split Lap");
                user.click(panel(), PANEL_TEXTMSG_6);
                if (compare) {
                    rightClickEntry(PANEL_LAPLIST, 2);
                    rightClickEntry(PANEL_LAPLIST, 4);
                }
                doubleClickEntry(PANEL_LAPLIST, kCount + 1);  // SPLIT LAPS, or COMPARELAP with two marked
                ASSERT_GT(splitPanel(), 0);
                auto& map = *static_cast<platform::detail::GraphWidget*>(
                    platform::testing::controlWidget(splitPanel(), PANEL_9_CIRCSPLIT));
                if (marks == Marks::ByHand) {
                    EXPECT_EQ(map.model().annotations().size(), 9u);
                }
                for (int e : named) {
                    const auto& a = map.model().annotations();
                    EXPECT_TRUE(std::any_of(a.begin(), a.end(),
                                            [&](const auto& c) {
                                                return c.x == circuit::mapState.mapX[e] &&
                                                       c.y == circuit::mapState.mapY[e];
                                            }))
                        << "a caption at point " << e;
                }
                trackgeometry::expectCaptionsWhole(map);
                testsupport::expectCaptionsNameTheirMarks(map);
                testsupport::saveScreenshot(
                    splitPanel(), std::string(compare ? "compare" : "split_lap") + "_captions_" + name);
                user.commit(splitPanel(), PANEL_9_Exit);
            }
        }
    platform::testing::setScreenArea(0, 0);
}

TEST_F(SplitLap, AFiftiethStretchRepeatsS49) {
    std::vector<double> marks(121, 0.0);
    for (int i = 1; i < 121; i += 2) marks[i] = 1;  // a stretch ends at every point
    setCircuit(121, marks);
    openRun(5, 2);
    laps::openSplitLapView();
    auto& annotations = const_cast<platform::detail::GraphModel&>(model(PANEL_9_CIRCSPLIT)).annotations();
    ASSERT_GT(annotations.size(), 50u);
    EXPECT_EQ(annotations[48].caption, "S49");
    EXPECT_EQ(annotations[49].caption, "S49");
    EXPECT_EQ(annotations[49].x, annotations[48].x);
    EXPECT_EQ(laps::splitMarks.splitMarkCount, 49);
}

// ---- Per-lap statistics and the MAX-AVG-MIN table ----

class LapStats : public SplitLap {
  protected:
    // Run 1 with a calibrated channel on trace k (3..13).
    static void calibrated(int k, double gain, double offset, double a, double b, double type) {
        auto& lin = core::run1.linTable;
        lin[25 + k] = k - 2;
        lin[k - 1] = gain;
        lin[k + 12] = offset;
        lin[k + 103] = a;
        lin[k + 116] = b;
        lin[k + 129] = type;
        for (int level : {155, 181, 207}) lin[k + level] = gain;  // a stepped sensor's levels
    }
    static void setColumn(int column, std::vector<double> raw) {
        for (std::size_t j = 0; j < raw.size(); ++j) core::run1.sample(core::run1.lapBound[1] + int(j), column) = raw[j];
    }
};

TEST_F(LapStats, MaximumMinimumAndMedianOfTheLap) {
    setRun(core::run1, lapsOf({4, 4, 1, 4}));
    core::run1.linTable = {};
    setColumn(1, {0, 0, 0, 100});  // rpm: the median of 0, 0, 0, 100 is 0
    laps::lapChannelStats1(2);
    EXPECT_EQ(laps::lapStats[0], (std::array<double, 3>{100, 0, 0}));
    // One sample: all three are its value, both offsets 0.
    core::run1.sample(core::run1.lapBound[2], 2) = 55;
    laps::lapChannelStats1(3);
    EXPECT_EQ(laps::lapStats[1], (std::array<double, 3>{55, 55, 55}));
    EXPECT_EQ(graph::graphState.chanMaxIndex[2], 0);
    EXPECT_EQ(graph::graphState.chanMinIndex[2], 0);
}

TEST_F(LapStats, RangeEndsByTheSensorType) {
    // v = 12.94 x raw: below, inside and above the range 100..1000.
    const std::vector<double> raw = {5.0, 40.0, 100.0};  // v = 64.7, 517.6, 1294
    struct Case {
        double type;
        double gain;
        std::array<double, 3> low_mid_high;
    };
    const double mid = 12.94 * 40.0 / 2.0;
    for (const Case c : {Case{5, 2, {0, mid, 0}}, Case{20, 2, {0, mid, 100}}, Case{22, 2, {-60, mid, 60}},
                         Case{30, 2, {64.7 / 2, mid, 1294.0 / 2}}, Case{20, -2, {100, -mid, 0}}}) {
        SCOPED_TRACE(c.type);
        setRun(core::run1, lapsOf({4, 3, 4}));
        core::run1.linTable = {};
        calibrated(5, c.gain, 0, 100, 1000, c.type);
        setColumn(5, raw);
        laps::lapChannelStats1(2);
        const auto& s = laps::lapStats[4];
        const double lo = std::min({c.low_mid_high[0], c.low_mid_high[1], c.low_mid_high[2]});
        const double hi = std::max({c.low_mid_high[0], c.low_mid_high[1], c.low_mid_high[2]});
        EXPECT_NEAR(s[0], hi, 1e-9);
        EXPECT_NEAR(s[1], lo, 1e-9);
        EXPECT_NEAR(s[2], c.low_mid_high[0] + c.low_mid_high[1] + c.low_mid_high[2] - lo - hi, 1e-9);
    }
}

TEST_F(LapStats, StepLevelsBytesAndLeanByName) {
    setRun(core::run1, lapsOf({4, 2, 4}));
    core::run1.linTable = {};
    auto& lin = core::run1.linTable;
    // Trace 6 stepped (T 18), B below A: descending thresholds 3000, 2000, 1000; gains by level.
    calibrated(6, 1, 0, 5000, 100, 18);
    const int c = 5;
    lin[234 + c] = 3000, lin[247 + c] = 2000, lin[260 + c] = 1000;
    lin[156 + c] = 2, lin[182 + c] = 3, lin[208 + c] = 4;
    setColumn(6, {2500 / 12.94, 500 / 12.94});  // level 2 and level 4
    // Bytes of column 14: 4660.9 -> 4660 = 0x1234 -> 18 and 52.
    lin[39] = 12, lin[40] = 13, lin[52] = 12.94, lin[53] = 12.94;
    setColumn(14, {4660.9, 4660.9});
    laps::lapChannelStats1(2);
    EXPECT_NEAR(laps::lapStats[5][0], 2500.0 / 2, 1e-6);
    EXPECT_NEAR(laps::lapStats[5][1], 500.0 / 4, 1e-6);
    EXPECT_NEAR(laps::lapStats[13][0], 18.0, 1e-9);
    EXPECT_NEAR(laps::lapStats[14][0], 52.0, 1e-9);
    // "lean " is the lean angle whatever its own column holds; "Lean" is a calibrated channel.
    calibrated(12, 1, 0, 0, 0, 30);
    calibrated(13, 1, 0, 0, 0, 30);
    setColumn(12, {0, 0});
    setColumn(13, {10, 10});
    for (const char* name : {"lean ", "Lean"}) {
        core::run1.chanName[13] = name;
        laps::lapChannelStats1(2);
        EXPECT_NEAR(laps::lapStats[12][0], std::string(name) == "lean " ? 0.0 : 129.4, 1e-9) << name;
    }
}

TEST_F(LapStats, MaxAvgMinTableShadesHighlightsAndRestoresTheShownLap) {
    openRun(6, 3);
    auto& rows = channels::channelState;
    for (int k = 1; k <= 15; ++k) rows.rowEnable[k] = 0;
    rows.rowEnable[1] = rows.rowEnable[2] = 1;
    graph::runLoad.bestLapRead = 2;
    laps::lapChannelStats1(3);
    const double shownMax = graph::graphState.chanMax[2];
    core::run1.sample(core::run1.lapBound[3] + 1, 2) = 250;  // lap 4 peaks
    laps::openMaxAvgMinView(0);
    ASSERT_GT(splitPanel(), 0);
    EXPECT_EQ(panelAttr(platform::PanelAttr::Height), 20 * 6 + 120);
    EXPECT_EQ(columns(), 7);
    EXPECT_EQ(cell(1, 3), "Rpm");
    EXPECT_EQ((std::vector<std::string>{cell(2, 2), cell(2, 3), cell(2, 4)}),
              (std::vector<std::string>{"Max", "Avg", "Min"}));
    EXPECT_EQ(cell(5, 5), "250.00");
    EXPECT_EQ(cell(7, 2), "");  // the in lap's row
    // Even G: each group keeps its shade down the table; the summary's best lap is yellow.
    EXPECT_EQ(cellBg(3, 2), 0xFFFFFF);
    EXPECT_EQ(cellBg(3, 5), 0xC0C0C0);
    EXPECT_EQ(cellBg(5, 5), 0xC0C0C0);
    EXPECT_EQ(cellBg(4, 2), 0xFFFF00);
    EXPECT_EQ(cellBg(4, 1), 0xFFFF00);
    EXPECT_EQ(graph::graphState.chanMax[2], shownMax);
    std::string title;
    platform::getPanelAttr(splitPanel(), platform::PanelAttr::Title, title);
    EXPECT_EQ(title, "Max-Avg-Min");
    testsupport::saveScreenshot(splitPanel(), "split_lap_max_avg_min");
    platform::removePopup(splitPanel());
    platform::discardPanel(splitPanel());
    // Odd G: a chequer board.
    rows.rowEnable[2] = 0;
    laps::openMaxAvgMinView(0);
    EXPECT_EQ(cellBg(3, 2), 0xC0C0C0);
    EXPECT_EQ(cellBg(5, 2), 0xC0C0C0);
    EXPECT_EQ(cellBg(6, 2), 0xFFFFFF);
}

TEST_F(LapStats, ManyChannelsAndLapsScroll) {
    openRun(60, 3);
    auto& rows = channels::channelState;
    for (int k = 1; k <= 9; ++k) rows.rowEnable[k] = 1;
    laps::openMaxAvgMinView(0);
    EXPECT_LT(panelAttr(platform::PanelAttr::Height), 1080) << "on the 1080-pixel screen, not 20 x 60 + 120";
    EXPECT_EQ(tableAttr(platform::TableAttr::VisibleColumns), 25);
    EXPECT_EQ(tableAttr(platform::TableAttr::VisibleRows), 40);
    EXPECT_EQ(tableAttr(platform::TableAttr::ScrollBars), 3);
}

// Opened from its lap list entry on a laptop and on a desktop screen, with few and many laps and channels:
// the window stays on the screen with Exit in reach, rows and columns beyond it scroll, and "Print"
// stands on the menu bar.
TEST_F(LapStats, MaxAvgMinWindowFitsTheScreenWithExitAndPrintInReach) {
    struct Case {
        int width, height, laps, channels;
    };
    const Case cases[] = {{1366, 768, 4, 1},  {1366, 768, 60, 1},  {1366, 768, 12, 15},
                          {1366, 768, 60, 15}, {1920, 1080, 4, 0}, {1920, 1080, 60, 15}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
                                 std::to_string(c.laps) + "_laps_" + std::to_string(c.channels) + "_channels";
        SCOPED_TRACE(name);
        platform::testing::setScreenArea(c.width, c.height);
        openRun(c.laps, 2);
        for (int k = 1; k <= 15; ++k) channels::channelState.rowEnable[k] = k <= c.channels ? 1 : 0;
        user.click(panel(), PANEL_TEXTMSG_6);
        doubleClickEntry(PANEL_LAPLIST, c.laps + 2);  // "MAX-AVG-MIN"
        ASSERT_GT(splitPanel(), 0);
        const auto* window = static_cast<QWidget*>(platform::testing::panelWidget(splitPanel()));
        const QRect screen(0, 0, c.width, c.height), frame = window->frameGeometry();
        auto globalRect = [](int control) {
            const auto* w = static_cast<QWidget*>(platform::testing::controlWidget(splitPanel(), control));
            return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        };
        const QRect exit = globalRect(PANEL_9_Exit), table = globalRect(PANEL_9_LAPMANAGER);
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height();
        EXPECT_TRUE(frame.contains(exit));
        EXPECT_TRUE(frame.contains(table));
        EXPECT_FALSE(table.intersects(exit));
        const int bars = tableAttr(platform::TableAttr::ScrollBars);
        if (tableAttr(platform::TableAttr::VisibleRows) < rows()) {
            EXPECT_TRUE(bars & 1) << "rows scroll";
        }
        if (tableAttr(platform::TableAttr::VisibleColumns) < columns()) {
            EXPECT_TRUE(bars & 2) << "columns scroll";
        }
        const auto* bar = window->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->actions().size(), 1);
        EXPECT_EQ(bar->actions()[0]->text(), "Print");
        const QRect print = bar->actionGeometry(bar->actions()[0]);
        EXPECT_FALSE(print.isEmpty());
        EXPECT_TRUE(bar->rect().contains(print)) << "not folded behind the bar's extension";
        const auto* extension = bar->findChild<QToolButton*>("qt_menubar_ext_button");
        EXPECT_TRUE(extension == nullptr || !extension->isVisible());
        testsupport::saveScreenshot(splitPanel(), "max_avg_min_" + name);
        platform::removePopup(splitPanel());
        platform::discardPanel(splitPanel());
    }
    platform::testing::setScreenArea(0, 0);
}

TEST_F(LapStats, Run2RowsShowRun2sChannelOfTheGroupsName) {
    openRun(4, 2);
    openRun2(4, 2);
    // Run 1 records "Aaaaa" on trace 3 and "Bbbbb" on trace 4; run 2 the same channels the other way
    // round, and "Bbbbb" once more on trace 5; a channel run 2 lacks is listed on trace 6.
    for (core::Run* run : {&core::run1, &core::run2}) {
        for (int k = 3; k <= 6; ++k) {
            run->linTable[25 + k] = k - 2;
            run->linTable[k - 1] = 12.94;
            run->linTable[k + 129] = 5;
        }
    }
    core::run1.chanName[3] = "Aaaaa", core::run1.chanName[4] = "Bbbbb", core::run1.chanName[6] = "Ccccc";
    core::run2.chanName[3] = "bbbbb", core::run2.chanName[4] = "Aaaaa", core::run2.chanName[5] = "Bbbbb";
    core::run2.chanName[6] = "Ddddd";
    core::run2.linTable[31] = 0;  // run 2 did not record trace 6
    const double raw[] = {0, 0, 0, 11, 22, 33, 44};
    for (int i = core::run2.lapBound[1]; i < core::run2.lapBound[2]; ++i)
        for (int k = 3; k <= 6; ++k) core::run2.sample(i, k) = raw[k];
    laps::matchRun2Channels();
    auto& rows = channels::channelState;
    for (int k = 1; k <= 15; ++k) rows.rowEnable[k] = 0;
    rows.rowEnable[3] = rows.rowEnable[4] = rows.rowEnable[6] = 1;
    laps::openMaxAvgMinView(1);
    const int r = laps::splitTable.run2RowOffset;
    EXPECT_EQ(r, 6);
    EXPECT_EQ(cell(r + 2, 2), "22.00");  // "Aaaaa": run 2's trace 4
    EXPECT_EQ(cell(r + 2, 5), "11.00");  // "Bbbbb": the first of that name, trace 3
    EXPECT_EQ(cell(r + 2, 8), "");       // "Ccccc": not in run 2
    EXPECT_EQ(cellBg(r, 3), core::compareColour());
    EXPECT_EQ(cellBg(1, 3), 0xFF0000);
}

TEST_F(LapStats, ImperialConversionByName) {
    openRun(4, 2);
    core::settings.uiFlags = 3;
    auto& rows = channels::channelState;
    for (int k = 1; k <= 15; ++k) rows.rowEnable[k] = 0;
    rows.rowEnable[2] = 1;
    laps::openMaxAvgMinView(0);
    const double kmh = graph::graphState.chanMax[2];
    char mph[32];
    std::snprintf(mph, sizeof mph, "%.2f", kmh * 0.62137);
    EXPECT_EQ(cell(3, 2), mph);
}

// ---- Exit and print ----

TEST_F(SplitLap, ExitRestoresTheSingleRunViewOnlyOutsideATwoRunCompare) {
    for (int twoRun : {0, 1}) {
        SCOPED_TRACE(twoRun);
        core::compare = {};
        openRun(8, 3);
        setCircuit(11, {0, 0, 0, 1, 1, 0});
        if (twoRun == 1) openRun2(6, 2);
        else core::compare.compareStage = 1;  // a same-run compare left at its first stage
        platform::setCtrlAttr(panel(), PANEL_PRINTGRAPH, CtrlAttr::Visible, 0);
        laps::openSplitLapView();
        const int split = splitPanel();
        user.commit(split, PANEL_9_Exit);
        EXPECT_FALSE(platform::panelExists(split));
        EXPECT_EQ(core::compare.compareStage, twoRun == 1 ? 2 : 0);
        EXPECT_EQ(core::compare.twoRunCompare, twoRun);
        EXPECT_EQ(visible(PANEL_PRINTGRAPH), twoRun == 0);
    }
}

TEST_F(SplitLap, PrintsAtScreenSizeWithoutItsTitleBarAndTheSplitGraphLight) {
    openRun(6, 3);
    setCircuit(11, {0, 0, 0, 1, 1, 0});
    laps::openSplitLapView();
    const std::string pdf = testsupport::scratchPath("split_lap_print.pdf");
    std::remove(pdf.c_str());
    popups.cancelPrint();
    user.chooseMenuItem(laps::nav.splitLapMenuBar, SPLITLAP_PRINT);
    EXPECT_FALSE(std::ifstream(pdf).good());
    EXPECT_EQ(popups.shown().size(), 1u) << "a cancel says nothing";

    popups.expectPrint(pdf);
    user.chooseMenuItem(laps::nav.splitLapMenuBar, SPLITLAP_PRINT);
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_NE(text.find("-Out-"), std::string::npos) << text;
    EXPECT_NE(text.find(cell(3, 1).substr(1, 4)), std::string::npos) << text;
    for (const char* detail : {"Date:", "Track:", "Driver:", "Run:"})
        EXPECT_NE(text.find(detail), std::string::npos) << detail;
    // The page carries the panel's content: no title bar, menu bar or Exit.
    for (const char* chrome : {"Exit", "Print", "Split Lap"}) EXPECT_EQ(text.find(chrome), std::string::npos) << chrome;
    EXPECT_EQ(panelAttr(platform::PanelAttr::TitleBarVisible), 1);
    EXPECT_TRUE(platform::menuBarVisible(splitPanel()));
    EXPECT_EQ(ctrl(PANEL_9_Exit, CtrlAttr::Visible), 1);
    // At its size on the screen: 96 dots an inch on the page as on the screen.
    auto* window = static_cast<QWidget*>(platform::testing::panelWidget(splitPanel()));
    const auto page = testsupport::pdfPicture(pdf, window->logicalDpiX());
    const testsupport::PageBox box = testsupport::printedBox(page);
    EXPECT_NEAR(box.width, window->width(), window->width() / 50 + 2);
    // The circuit on paper: a light map on the white page, its track dark, its sectors red.
    auto* map = static_cast<QWidget*>(platform::testing::controlWidget(splitPanel(), PANEL_9_CIRCSPLIT));
    const QRect mapRect(map->mapTo(map->parentWidget(), QPoint(0, 0)), map->size());
    const double scale = double(box.width) / window->width();
    std::map<int, int> colours;
    for (int y = int(mapRect.top() * scale) + 4; y < int(mapRect.bottom() * scale) - 4; ++y)
        for (int x = int(mapRect.left() * scale) + 4; x < int(mapRect.right() * scale) - 4; ++x)
            ++colours[page.at(box.left + x, box.top + y)];
    auto near = [&](int colour) {
        int n = 0;
        for (auto [c, count] : colours)
            if (std::abs((c >> 16) - (colour >> 16)) <= 24 && std::abs(((c >> 8) & 255) - ((colour >> 8) & 255)) <= 24 &&
                std::abs((c & 255) - (colour & 255)) <= 24)
                n += count;
        return n;
    };
    const int mapArea = int(mapRect.width() * scale) * int(mapRect.height() * scale);
    EXPECT_GT(near(platform::makeColor(224, 224, 224)), mapArea / 2) << "the map's light ground";
    EXPECT_EQ(near(0xFFFFFF), 0) << "nothing of the map is paper white";
    EXPECT_GT(near(platform::makeColor(32, 32, 32)), 40) << "the track outside the sectors";
    EXPECT_GT(near(0xFF0000), 20) << "the sectors";

    // The marked laps' comparison: its split graph light on paper, dark again after.
    platform::removePopup(splitPanel());
    platform::discardPanel(splitPanel());
    laps::nav.markedLap1 = 2;
    laps::nav.markedLap2 = 3;
    laps::openMarkedLapsCompareView();
    ASSERT_GT(splitPanel(), 0);
    const std::string comparePdf = testsupport::scratchPath("split_lap_compare_print.pdf");
    popups.expectPrint(comparePdf);
    user.chooseMenuItem(laps::nav.splitLapMenuBar, SPLITLAP_PRINT);
    const auto compared = testsupport::pdfPicture(comparePdf, 72);
    EXPECT_EQ(testsupport::printedColour(compared, splitPanel(), PANEL_9_GRAPHCOMP, 0.15, 0.5),
              platform::makeColor(224, 224, 224));
    int plotArea = -1, grid = -1;
    platform::getGraphAttr(splitPanel(), PANEL_9_GRAPHCOMP, platform::GraphAttr::PlotBgColour, plotArea);
    platform::getGraphAttr(splitPanel(), PANEL_9_GRAPHCOMP, platform::GraphAttr::GridColour, grid);
    EXPECT_EQ(plotArea, 0x000000);
    EXPECT_EQ(grid, 0x808080);
    EXPECT_EQ(panelAttr(platform::PanelAttr::TitleBarVisible), 1);
    EXPECT_TRUE(popups.allUsed());
}

}  // namespace
}  // namespace lapstest
