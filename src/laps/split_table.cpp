/*
 * Builds the Split Lap panel's table and its split comparison graph from run samples and the
 * stored circuit map. Each lap's samples are first turned into a cumulative distance in
 * splitTable.splitDist. The walk over the map points then takes the share of the circuit reached
 * at each sector boundary and finds the first sample that covers the same share of the lap; that
 * sample's time becomes a split. walkRun gathers those splits, the strip-mark sectors and the best
 * of each for one run into splitTable and nav.bestSplit, and writeRunRows and writeIdealRow lay
 * them out. Run 2 is walked only after run 1's block is written, because both walks reuse the same
 * shared arrays. compareLapSplits runs a variant of the walk on two marked laps of run 1 and plots
 * their per-split differences as bars.
 */
#include "laps/split_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "circuit/circuit_map.h"
#include "core/compare_state.h"
#include "core/lap_table.h"
#include "core/settings.h"
#include "graph/run_loading.h"
#include "laps/lap_time_text.h"
#include "laps/table_cells.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/split_lap.h"

namespace laps {

SplitTableState splitTable;

namespace {

// Speed in km/h times a time step in ms, divided by this, gives metres: 36 km/h over 100 ms is 36
// * 100 / 3600 = 1 m.
constexpr double kKmhMsToM = 3600.0;
// Starting value of the best-time searches, so any finite time beats it. It is also the share used
// when the circuit has no length, and firstAtPercent rejects it.
constexpr double kNoTime = std::numeric_limits<double>::infinity();
constexpr int kGrey = 0xC0C0C0;
constexpr int kHeaderGrey = 0x808080;
constexpr int kYellow = 0xFFFF00;
constexpr int kRed = 0xFF0000;
constexpr int kSplitColumnWidth = 50;
constexpr int kWideColumnWidth = 70;
constexpr int kSeparatorWidth = 100;
// More rows than this turn on the table's scroll bars and cap the visible rows.
constexpr int kMaxShownRows = 40;
constexpr double kStripEnd = 5.0;  // strip codes from here on are no strip

// One lap entry's samples: first row and one past the last.
struct LapRows {
    int s = 0;
    int e = 0;
    int n() const { return e - s; }
};

// Clamping keeps both bounds inside the sample buffer and the end never before the start, so a lap
// with bad bounds comes out empty rather than reversed.
LapRows lapRows(const core::Run& run, int entry) {
    LapRows r{run.lapBound[entry - 1], run.lapBound[entry]};
    r.s = std::clamp(r.s, 0, core::kMaxSamples);
    r.e = std::clamp(r.e, r.s, core::kMaxSamples);
    return r;
}

double timeOf(const core::Run& run, int i) { return run.sample(i, 0); }

// The lap's cumulative distance in splitTable.splitDist; returns the lap distance.
double lapDistance(const core::Run& run, LapRows lap) {
    // The buffer is indexed by sample offset in the lap and shared by every walk. It is grown here
    // so that a direct call through walkLapSplits also has room.
    auto& d = splitTable.splitDist;
    if (d.size() < std::size_t(core::kMaxSamples)) d.assign(core::kMaxSamples, 0.0);
    d[0] = 0.0;
    for (int i = lap.s + 1; i < lap.e; ++i)
        d[i - lap.s] = d[i - lap.s - 1] + run.sample(i, 2) * (timeOf(run, i) - timeOf(run, i - 1)) / kKmhMsToM;
    return d[lap.n() - 1];
}

// The first sample offset whose share of the lap distance reaches `percent`, -1 when none (no distance).
int firstAtPercent(LapRows lap, double distance, double percent) {
    // The negated test also rejects a NaN distance. The comparison walk passes an infinite percent
    // when the circuit has no length, so nothing is found in that case.
    if (!(distance > 0) || !std::isfinite(percent)) return -1;
    const auto& d = splitTable.splitDist;
    for (int j = 0; j < lap.n(); ++j)
        if (100.0 * d[j] / distance >= percent) return j;
    return -1;
}

double segmentLength(int i) {
    const auto& m = circuit::mapState;
    // Straight-line length between map points i - 1 and i, so i must be at least 1.
    return std::hypot(m.mapX[i] - m.mapX[i - 1], m.mapY[i] - m.mapY[i - 1]);
}

// The map points of the stored circuit copied into mapX/mapY; the point count.
int circuitPoints() {
    const int n = circuit::storedPointCount();
    auto& m = circuit::mapState;
    for (int i = 0; i < n; ++i) {
        // The points start at row 2 of circuitMap. Row 1's first value holds the circuit length,
        // which turns the walked length into a share.
        m.mapX[i] = m.circuitMap[i + 2][0];
        m.mapY[i] = m.circuitMap[i + 2][1];
    }
    m.circuitLength = m.circuitMap[1][0];
    return n;
}

// The table's walk: an entry and an exit at each marked stretch (found 0.1 % early, the share of the
// circuit capped at 100 %), then the lap end.
template <typename Record>
void walkForTable(const core::Run& run, LapRows lap, int n, Record record) {
    // lapDistance reads d[n - 1], which needs a lap of at least one sample.
    if (lap.n() < 1) return;  // an empty lap has no time to record
    const double distance = lapDistance(run, lap);
    const double length = circuit::mapState.circuitLength;
    double walked = 0.0;
    int entryMark = 0;
    // The loop runs one step past the last point, so the lap end is always recorded as the final
    // split, after any boundary splits.
    for (int i = 1; i <= n; ++i) {
        if (i == n) {
            record(timeOf(run, lap.e - 1));
            break;
        }
        walked += segmentLength(i);
        // Example: with a circuit length of 1000 and 250 walked, the share is 25 % and is searched
        // as 24.9 % of the lap distance. The cap keeps a sum that runs past 100 % findable.
        const double percent = length > 0 ? std::min(100.0, 100.0 * walked / length) : 100.0;
        const double m = circuit::segmentSector(i);
        // A split is taken at each change between an unmarked and a marked stretch, in either
        // direction. When no sample reaches the share, the point is skipped and entryMark stays as
        // it was, so the same change is tried again at the next point.
        if ((m > 0 && entryMark == 0) || (m == 0 && entryMark > 0)) {
            const int j = firstAtPercent(lap, distance, percent - 0.1);
            if (j < 0) continue;
            record(timeOf(run, lap.s + j));
            // Holds the sample offset while inside a marked stretch and 0 outside it.
            entryMark = m > 0 ? j : 0;
        }
    }
}

// The comparison's walk: points 1 to n - 1, the share not capped and not early, and the lap end only
// after a marked stretch was entered.
template <typename Record>
void walkForComparison(const core::Run& run, LapRows lap, int n, Record record) {
    if (lap.n() < 1) return;
    const double distance = lapDistance(run, lap);
    const double length = circuit::mapState.circuitLength;
    double walked = 0.0;
    int entryMark = 0, exitMark = 0;
    for (int i = 1; i < n; ++i) {
        walked += segmentLength(i);
        // Not capped, so a share above 100 finds no sample and the split is skipped.
        const double percent = length > 0 ? 100.0 * walked / length : kNoTime;
        const double m = circuit::segmentSector(i);
        if (m > 0 && entryMark == 0) {
            const int j = firstAtPercent(lap, distance, percent);
            if (j < 0) continue;
            record(timeOf(run, lap.s + j));
            // entryMark and exitMark hold absolute sample rows; only whether they are nonzero
            // matters to the last-point branch.
            entryMark = lap.s + j;
            exitMark = 0;
        } else if (m == 0 && entryMark > 0) {
            const int j = firstAtPercent(lap, distance, percent);
            if (j < 0) continue;
            record(timeOf(run, lap.s + j));
            entryMark = 0;
            exitMark = lap.s + j;
        } else if (i == n - 1 && (entryMark > 0 || exitMark > 0)) {
            record(timeOf(run, lap.e - 1));
            entryMark = 0;
        }
    }
}

// The first and last entries are left out of the best sectors and the fastest-lap search.
bool timedLap(int entry, int count) { return entry >= 2 && entry <= count - 1; }

// Example: 1 min 23 s 456 ms gives 83456.
int lapMs(const core::LapTime& t) { return t.min * 60000 + t.s * 1000 + t.ms; }

std::string idealText(long long ms) {
    // Example: 83456 ms gives minutes 1, seconds 83 - 60 = 23 and millis 23456 - 23000 = 456,
    // shown as "1:23:456".
    const long long minutes = ms / 60000, seconds = ms / 1000 - 60 * minutes, millis = ms % 60000 - 1000 * seconds;
    return platform::format("%1lld:%02lld:%03lld", minutes, seconds, millis);
}

// Infinite or NaN times, such as a best that no lap set, count as 0 ms; other values are truncated
// toward zero.
long long truncMs(double v) { return std::isfinite(v) ? static_cast<long long>(std::trunc(v)) : 0; }

// What one run's pass found, for its block of the table.
struct RunPass {
    int lapCount = 0;
    std::array<int, core::kMaxLaps> splits = {};  // splits recorded per lap entry
    int columns = 0;                              // the most splits of any lap
    long long ideal = 0;
    long long stripIdeal = 0;
};

// The strip marks of every timed lap: the first two strip marks and the lap end close strip sectors 1 to 3.
void scanStripMarks(const core::Run& run) {
    auto& t = splitTable;
    // Each call starts the strip bests over, so run 2's walk does not see run 1's bests.
    t.bestStripSector.fill(kNoTime);
    t.bestStripLap.fill(0);
    t.stripMarks.fill(0);
    t.maxStripMarks = 0;
    for (int entry = 2; entry < run.lapCount; ++entry) {
        const LapRows lap = lapRows(run, entry);
        int k = 0;
        for (int i = lap.s + 1; i < lap.e; ++i) {
            const double c = run.sample(i, 15);
            // A mark is a sample, not the lap's last, where the column 15 code rises from the
            // previous sample, holds on the next and is below kStripEnd. The lap's last sample
            // always records, which closes the sector in progress.
            const bool mark = i < lap.e - 1 && run.sample(i - 1, 15) < c && c == run.sample(i + 1, 15) && c < kStripEnd;
            if (!mark && i != lap.e - 1) continue;
            t.stripMarkTime[entry][k] = timeOf(run, i);
            // Sector 1 is the time of the first record itself; later sectors are differences. With
            // no marks the lap end lands in slot 0, so sector 1 is the whole lap.
            const double d = k == 0 ? t.stripMarkTime[entry][0] : t.stripMarkTime[entry][k] - t.stripMarkTime[entry][k - 1];
            if (d < t.bestStripSector[k]) {
                t.bestStripSector[k] = d;
                t.bestStripLap[k] = entry;
            }
            if (mark) {
                // k stops at 2, so a third or later mark overwrites slot 2 and the lap end's time
                // is what ends up there.
                k = std::min(k + 1, 2);
                t.stripMarks[entry] = k;
                t.maxStripMarks = std::max(t.maxStripMarks, k);
            }
        }
    }
    // Sectors beyond any lap's mark count hold 0 instead of the infinite start.
    for (int b = t.maxStripMarks + 1; b < kStripSectors; ++b) t.bestStripSector[b] = 0.0;
}

// Every lap entry of the run walked: split times, best sectors and the ideal lap.
RunPass walkRun(const core::Run& run) {
    auto& t = splitTable;
    RunPass pass;
    // Capped one below kMaxLaps so that the 1-based entry indexes stay inside arrays sized
    // kMaxLaps.
    pass.lapCount = std::min(run.lapCount, core::kMaxLaps - 1);
    // idealSector is zeroed here but nav.bestSplit is not. A best is taken only when it beats what
    // nav.bestSplit already holds, which is why fillSplitLapTable calls resetBestSplits before
    // walking run 2.
    t.idealSector.fill(0.0);
    scanStripMarks(run);
    const int n = circuitPoints();
    for (int entry = 1; entry <= pass.lapCount; ++entry) {
        t.splitLapIndex = entry;
        t.splitCount = 0;
        const bool timed = timedLap(entry, pass.lapCount);
        // Every entry's splits are stored, but only timed laps compete for bests. Splits past
        // kMaxSplits are dropped without being counted.
        walkForTable(run, lapRows(run, entry), n, [&](double time) {
            const int k = t.splitCount;
            if (k >= kMaxSplits) return;
            t.splitTime[k][entry - 1] = time;
            if (timed) {
                // The sector time is the first split itself, then the time since the previous
                // split.
                const double d = k == 0 ? time : time - t.splitTime[k - 1][entry - 1];
                if (d < nav.bestSplit[k]) {
                    nav.bestSplit[k] = d;
                    t.idealSector[k] = d;
                    t.bestSplitLap[k] = entry;
                }
            }
            ++t.splitCount;
        });
        pass.splits[entry] = t.splitCount;
        pass.columns = std::max(pass.columns, t.splitCount);
    }
    t.splitLapIndex = pass.lapCount + 1;
    // The ideal lap is the sum of the best sector times over every split column, each truncated to
    // whole ms. A column that no timed lap improved adds 0.
    for (int k = 0; k < pass.columns; ++k) pass.ideal += truncMs(t.idealSector[k]);
    for (int b = 0; b <= t.maxStripMarks && b < kStripSectors; ++b) pass.stripIdeal += truncMs(t.bestStripSector[b]);
    return pass;
}

// Writes one run's lap rows from `firstRow` (the row of entry 1) into the table's first `columns` split
// columns; the header cells get `headerColour`.
void writeRunRows(const TableCells& cells, const core::Run& run, const RunPass& pass, int firstRow, int columns,
                  int stripBase, int stripColumns, int headerColour, int bestRow) {
    const auto& t = splitTable;
    for (int entry = 1; entry <= pass.lapCount; ++entry) {
        const int row = firstRow + entry - 1;
        cells.text(row, 1, core::lapEntryText(run, entry));
        // Grey marks entry 1 and the last entry, which are not timed; yellow then overrides it for
        // bestRow.
        if (entry == 1 || entry == pass.lapCount) cells.background(row, 1, kGrey);
        if (entry == bestRow) cells.background(row, 1, kYellow);
        const int splits = std::min(pass.splits[entry], columns);
        for (int k = 1; k <= columns; ++k) {
            if (entry == 1) {
                cells.text(row, k + 1, std::to_string(k));
                cells.bold(row, k + 1);
                cells.background(row, k + 1, headerColour);
            } else if (entry == pass.lapCount || k > splits) {
                cells.text(row, k + 1, "");
            } else {
                // Cells show sector times built from truncated times: splits 31234.7 and 62500.2
                // give 31234, then 62500 - 31234 = 31266.
                const long long v = k == 1 ? truncMs(t.splitTime[0][entry - 1])
                                           : truncMs(t.splitTime[k - 1][entry - 1]) - truncMs(t.splitTime[k - 2][entry - 1]);
                cells.text(row, k + 1, std::to_string(v));
            }
        }
        for (int b = 1; b <= stripColumns; ++b) {
            const int column = stripBase + b;
            if (entry == 1) {
                cells.text(row, column, "Sect " + std::to_string(b));
                cells.bold(row, column);
                cells.background(row, column, headerColour);
            } else if (entry == pass.lapCount || b > t.stripMarks[entry] + 1 || b > t.maxStripMarks + 1) {
                cells.text(row, column, "");
            } else {
                const auto& m = t.stripMarkTime[entry];
                const long long v = b == 1 ? truncMs(m[0]) : truncMs(m[b - 1] - m[b - 2]);
                cells.text(row, column, std::to_string(v));
            }
        }
    }
    // Red marks the lap holding each column's best. A column with no finite best, or whose best
    // lap is outside this block, stays unmarked.
    for (int k = 1; k <= std::min(columns, kMaxSplits); ++k) {
        const int entry = t.bestSplitLap[k - 1];
        if (std::isfinite(nav.bestSplit[k - 1]) && entry >= 1 && entry <= pass.lapCount)
            cells.background(firstRow + entry - 1, k + 1, kRed);
    }
    for (int b = 1; b <= stripColumns && b <= t.maxStripMarks + 1; ++b) {
        const int entry = t.bestStripLap[b - 1];
        if (std::isfinite(t.bestStripSector[b - 1]) && entry >= 1)
            cells.background(firstRow + entry - 1, stripBase + b, kRed);
    }
}

void writeIdealRow(const TableCells& cells, int row, const RunPass& pass, int stripSeparator, int colour) {
    cells.text(row, 1, idealText(pass.ideal));
    cells.bold(row, 1);
    cells.background(row, 1, colour);
    if (stripSeparator > 0) {
        cells.text(row, stripSeparator, idealText(pass.stripIdeal));
        cells.bold(row, stripSeparator);
    }
}

}  // namespace

int fastestTimedLap(const core::Run& run, int count) {
    int best = 0;
    for (int entry = 2; entry < count; ++entry)
        if (best == 0 || lapMs(run.lapTime[entry]) < lapMs(run.lapTime[best])) best = entry;
    return best;
}

void resetBestSplits() { nav.bestSplit.fill(kNoTime); }

std::vector<double> walkLapSplits(const core::Run& run, int entry) {
    std::vector<double> times;
    // Uses the same cap as walkRun; an entry outside it gives an empty list.
    if (entry < 1 || entry > std::min(run.lapCount, core::kMaxLaps - 1)) return times;
    walkForTable(run, lapRows(run, entry), circuitPoints(), [&](double t) {
        if (times.size() < std::size_t(kMaxSplits)) times.push_back(t);
    });
    return times;
}

// With one run the table has the ideal row plus n1 entries. Two runs add an empty row, run 2's
// ideal row and its n2 entries, n1 + n2 + 3 rows in all, with one spare row ensured.
void fillSplitLapTable() {
    auto& t = splitTable;
    const int panel = nav.splitLapPanel;
    const TableCells cells{panel, ui::PANEL_9_LAPMANAGER};
    const bool twoRuns = core::compare.twoRunCompare == 1;
    const int compareColour = core::compareColour();
    t.splitDist.assign(core::kMaxSamples, 0.0);

    const core::Run& run1 = core::run1;
    // Run 1's walk must finish and be written before run 2's walk, which reuses splitTime,
    // idealSector and the strip arrays.
    const RunPass pass1 = walkRun(run1);
    const int stripMarks1 = t.maxStripMarks;
    const int columns = pass1.columns;
    const int stripColumns = stripMarks1 > 0 ? stripMarks1 + 1 : 0;
    const int separator = stripMarks1 > 0 ? columns + 2 : 0;
    // Example: 4 splits and 2 strip marks give split columns 2 to 5, separator 6 holding the strip
    // ideal, and Sect 1 to 3 in columns 7 to 9, so 1 + 4 + 4 = 9 columns.
    const int totalColumns = 1 + columns + (stripMarks1 > 0 ? stripMarks1 + 2 : 0);
    const int n1 = pass1.lapCount;
    const int n2 = twoRuns ? std::min(core::run2.lapCount, core::kMaxLaps - 1) : 0;
    const int rows = twoRuns ? n1 + n2 + 4 : n1 + 1;
    cells.ensure(rows, totalColumns);

    // Run 1: the ideal lap in row 1, lap entry L in row L + 1.
    const int bestRow1 = twoRuns ? fastestTimedLap(run1, n1) : graph::runLoad.bestLapRead + 1;
    writeRunRows(cells, run1, pass1, 2, columns, separator, stripColumns, twoRuns ? kRed : kHeaderGrey, bestRow1);
    writeIdealRow(cells, 1, pass1, separator, twoRuns ? kRed : platform::TRANSPARENT);
    const bool wide = (twoRuns ? n1 + n2 : n1) > 40;
    // With more than 40 entries the last split column is widened from 50 to 70 pixels.
    for (int k = 1; k <= columns; ++k) cells.width(k + 1, wide && k == columns ? kWideColumnWidth : kSplitColumnWidth);
    if (separator > 0) cells.width(separator, kSeparatorWidth);
    for (int b = 1; b <= stripColumns; ++b) cells.width(separator + b, kSplitColumnWidth);

    if (twoRuns) {
        // Run 2 after an empty row: its ideal lap, then its entries, in the columns run 1 made.
        t.run2RowOffset = n1 + 2;
        // Run 2's bests start over so that they are not measured against run 1's.
        resetBestSplits();
        const RunPass pass2 = walkRun(core::run2);
        // t.maxStripMarks now holds run 2's count, and run 2 never gets more strip columns than
        // run 1 made.
        const int stripColumns2 = std::min(stripColumns, t.maxStripMarks > 0 ? t.maxStripMarks + 1 : 0);
        const int first = t.run2RowOffset + 2;
        writeRunRows(cells, core::run2, pass2, first, std::min(columns, pass2.columns), separator, stripColumns2,
                     compareColour, fastestTimedLap(core::run2, n2));
        RunPass shown2 = pass2;
        shown2.ideal = 0;
        // The ideal is summed again over only the columns shown, because run 2 may have more
        // splits than run 1 has columns.
        for (int k = 0; k < std::min(columns, pass2.columns); ++k) shown2.ideal += truncMs(t.idealSector[k]);
        writeIdealRow(cells, t.run2RowOffset + 1, shown2, stripColumns2 > 0 ? separator : 0, compareColour);
    }

    const int shownRows = twoRuns ? n1 + n2 + 3 : n1 + 1;
    platform::setTableAttr(panel, ui::PANEL_9_LAPMANAGER, platform::TableAttr::ScrollBars, shownRows > kMaxShownRows ? 1 : 0);
    platform::setTableAttr(panel, ui::PANEL_9_LAPMANAGER, platform::TableAttr::VisibleColumns, totalColumns);
    // The lap names stay at the left when the split columns scroll sideways.
    platform::setTableAttr(panel, ui::PANEL_9_LAPMANAGER, platform::TableAttr::PinnedColumns, 1);
    platform::setTableAttr(panel, ui::PANEL_9_LAPMANAGER, platform::TableAttr::VisibleRows,
                           std::min(shownRows, kMaxShownRows));
}

void compareLapSplits() {
    auto& t = splitTable;
    const int panel = nav.splitLapPanel;
    const core::Run& run = core::run1;
    const int n = circuitPoints();
    t.splitDist.assign(core::kMaxSamples, 0.0);
    // Slot 0 is the reference lap and slot 1 the compared lap. A lap number outside the run leaves
    // its count at 0.
    const int laps[2] = {nav.markedLap1, nav.markedLap2};
    for (int slot = 0; slot < 2; ++slot) {
        int& count = t.markedSplitCount[slot];
        count = 0;
        if (laps[slot] < 1 || laps[slot] > std::min(run.lapCount, core::kMaxLaps - 1)) continue;
        walkForComparison(run, lapRows(run, laps[slot]), n, [&](double time) {
            if (count < kMaxSplits) t.markedSplitTime[count++][slot] = time;
        });
    }
    // The compared lap's count decides whether anything is drawn and sets the x-axis range. When
    // it is 0 the graph is left as it was.
    t.splitCount = t.markedSplitCount[1];
    if (t.splitCount == 0) {
        platform::messagePopup("INFO", core::tr("No Circuit Splits", "NESSUN SETTORE DEFINITO"));
        return;
    }
    const int graph = ui::PANEL_9_GRAPHCOMP;
    platform::deleteGraphPlot(panel, graph, -1);
    // A bar only where both laps reached the split.
    const int bars = std::min(t.markedSplitCount[0], t.markedSplitCount[1]);
    for (int k = 1; k <= bars; ++k) {
        // A positive delta means the compared lap reached the split later and is drawn red; a
        // negative one uses the compare colour; equal times draw nothing.
        const double delta = t.markedSplitTime[k - 1][1] - t.markedSplitTime[k - 1][0];
        if (delta == 0) continue;
        const int colour = delta > 0 ? kRed : core::compareColour();
        // Bar k spans k ± 0.4, which leaves a gap between neighbouring bars.
        platform::plotRectangle(panel, graph, k - 0.4, 0.0, k + 0.4, delta, colour, colour);
    }
    // An x range from 0 to splitCount + 1 leaves room beside the first and last bars.
    platform::setAxisScalingMode(panel, graph, platform::Axis::X, platform::ScaleMode::Manual, 0.0, t.splitCount + 1.0);
    platform::setAxisScalingMode(panel, graph, platform::Axis::LeftY, platform::ScaleMode::Auto, 0.0, 0.0);
    colourSplitGraph(panel, core::settings.outdoorColours == 1);
    platform::setCtrlAttr(panel, graph, platform::CtrlAttr::Visible, 1);
}

void colourSplitGraph(int panel, bool light) {
    const int graph = ui::PANEL_9_GRAPHCOMP;
    platform::setGraphAttr(panel, graph, platform::GraphAttr::PlotBgColour, light ? platform::makeColor(224, 224, 224) : 0);
    platform::setGraphAttr(panel, graph, platform::GraphAttr::GridColour, light ? 0 : 0x808080);
}

}  // namespace laps
