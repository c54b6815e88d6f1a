#include "laps/max_avg_min.h"

#include <algorithm>
#include <string>
#include <vector>

#include "channels/channel_state.h"
#include "core/compare_state.h"
#include "core/lap_table.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/lap_stats.h"
#include "laps/split_table.h"
#include "laps/table_cells.h"
#include "platform/text.h"
#include "ui/panels/split_lap.h"

namespace laps {

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kGrey = 0xC0C0C0;
constexpr int kYellow = 0xFFFF00;
constexpr int kRed = 0xFF0000;
constexpr int kGroupColumnWidth = 45;
constexpr int kWideColumnWidth = 75;
constexpr int kMaxShownRows = 40;
constexpr int kMaxShownColumns = 25;
constexpr double kMphPerKph = 0.62137;

// Trace k's value as shown: with imperial units speed in mph and temperatures in degrees Fahrenheit,
// the temperatures known by the channel's name as in the value table.
double shown(int k, double v) {
    if (!core::imperial()) return v;
    if (k == 2) return v * kMphPerKph;
    if (k == 14 || k == 15) return v * 1.8 + 32.0;
    if (k >= 4 && k <= 11) {
        const graph::RowUnit unit = graph::nameUnit(k + 1, core::run1.chanName[k]);
        return v * unit.gain + unit.offset;
    }
    return v;
}

std::string valueText(int k, double v) {
    return platform::format(k == 1 || k == 14 || k == 15 ? "%.0f" : "%.2f", shown(k, v));
}

// The listed traces, in increasing order.
std::vector<int> listedTraces() {
    std::vector<int> traces;
    for (int k = 1; k <= kStatTraces; ++k)
        if (channels::channelState.rowEnable[k] > 0) traces.push_back(k);
    return traces;
}

struct Block {
    const core::Run* run = nullptr;
    int count = 0;
    int firstRow = 0;  // the row of the names; entry e at firstRow + e
    int bestEntry = 0;
    bool second = false;
};

// One run's block: names, captions, each timed lap's values, the shade running on from `shade`.
void writeBlock(const TableCells& cells, const Block& b, const std::vector<int>& traces, bool& shade,
                int headerColour, bool wide) {
    const int groups = static_cast<int>(traces.size());
    const int lastColumn = 3 * groups + 1;
    for (int e = 1; e <= b.count; ++e) {
        const int row = b.firstRow + e;
        cells.text(row, 1, core::lapEntryText(*b.run, e));
        if (e == 1 || e == b.count) cells.background(row, 1, kGrey);
        if (e == b.bestEntry) cells.background(row, 1, kYellow);
    }
    for (int lap = 1; lap <= b.count - 1; ++lap) {
        splitTable.splitLapIndex = lap;
        if (lap > 1) (b.second ? lapChannelStats2 : lapChannelStats1)(lap);
        const int row = b.firstRow + lap;
        for (int g = 0; g < groups; ++g) {
            const int k = traces[static_cast<std::size_t>(g)];
            const int c = 3 * (g + 1) + 1;
            shade = !shade;
            const int colour = lap == b.bestEntry ? kYellow : shade ? kWhite : kGrey;
            if (lap == 1) {
                std::string name = core::run1.chanName[k];
                name.erase(name.find_last_not_of(' ') + 1);
                cells.text(b.firstRow, c - 1, name);
                for (int r : {b.firstRow, b.firstRow + 1})
                    for (int col = c - 2; col <= c; ++col) {
                        cells.bold(r, col);
                        if (headerColour >= 0) cells.background(r, col, headerColour);
                    }
                cells.text(row, c - 2, "Max");
                cells.text(row, c - 1, "Avg");
                cells.text(row, c, "Min");
            } else {
                // Run 2's group shows its channel of the group's name; a channel a run lacks stays empty.
                const int trace = b.second ? run2TraceOf(k) : k;
                if (trace > 0 && traceRecorded(*b.run, trace)) {
                    const auto& s = (b.second ? lapStats2 : lapStats)[static_cast<std::size_t>(trace - 1)];
                    cells.text(row, c - 2, valueText(k, s[0]));
                    cells.text(row, c - 1, valueText(k, s[2]));
                    cells.text(row, c, valueText(k, s[1]));
                }
            }
            // A two-run table's caption rows keep their run's colour over the shade.
            const bool captionRow = lap == 1 && headerColour >= 0;
            for (int col = c - 2; col <= c; ++col) {
                if (!captionRow) cells.background(row, col, colour);
                cells.width(col, wide && col == lastColumn ? kWideColumnWidth : kGroupColumnWidth);
            }
        }
    }
}

}  // namespace

void fillMaxAvgMinTable(int mode) {
    if (mode != 0 && mode != 1) return;
    const int panel = nav.splitLapPanel;
    const int table = ui::PANEL_9_LAPMANAGER;
    const TableCells cells{panel, table};
    const std::vector<int> traces = listedTraces();
    const int groups = static_cast<int>(traces.size());
    const int n1 = std::min(core::run1.lapCount, core::kMaxLaps - 1);
    const int n2 = mode == 1 ? std::min(core::run2.lapCount, core::kMaxLaps - 1) : 0;
    const int columns = 3 * groups + 1;
    const int rows = mode == 1 ? n1 + 2 + n2 : n1 + 1;
    cells.ensure(rows, columns);
    const bool wide = (mode == 1 ? n1 + n2 : n1) > 40;

    // Every lap's statistics are taken as its row is written; the out lap's row holds the captions.
    bool shade = false;
    const Block run1Block{&core::run1, n1, 1, mode == 0 ? graph::runLoad.bestLapRead + 1 : fastestTimedLap(core::run1, n1), false};
    writeBlock(cells, run1Block, traces, shade, mode == 1 ? kRed : -1, wide);
    if (mode == 1) {
        splitTable.run2RowOffset = n1 + 2;
        const Block run2Block{&core::run2, n2, n1 + 2, fastestTimedLap(core::run2, n2), true};
        writeBlock(cells, run2Block, traces, shade, core::compareColour(), wide);
    }
    splitTable.splitLapIndex = mode == 1 ? n2 : n1;

    const int shownRows = mode == 1 ? n1 + n2 + 3 : n1 + 1;
    const bool tooManyRows = mode == 1 ? n1 + n2 > 40 : n1 > 41;
    const bool tooManyColumns = groups >= 9;
    platform::setTableAttr(panel, table, platform::TableAttr::VisibleColumns,
                           tooManyColumns ? kMaxShownColumns : columns);
    platform::setTableAttr(panel, table, platform::TableAttr::VisibleRows,
                           tooManyRows ? kMaxShownRows : shownRows);
    if (tooManyRows || tooManyColumns)
        platform::setTableAttr(panel, table, platform::TableAttr::ScrollBars,
                               (tooManyRows ? 1 : 0) | (tooManyColumns ? 2 : 0));

    // The laps on show measured again, so that the shared slots describe them.
    const auto& g = graph::graphState;
    if (mode == 0) {
        lapChannelStats1(g.curLap);
    } else {
        lapChannelStats1(g.refLap);
        lapChannelStats2(g.curLap2);
    }
}

}  // namespace laps
