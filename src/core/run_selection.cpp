#include "core/run_selection.h"

#include <algorithm>

#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/help.h"
#include "core/run_summary.h"
#include "platform/files.h"
#include "platform/table.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/data_browser.h"

namespace core {

RunSelection selection;

namespace {

constexpr int kRunNumberDigits = 3;
constexpr int kMaxPathRunNumber = 999;
constexpr int kCircuitBackslash = 5;  // root\year\circuit: the circuit follows the fifth '\'

// Sets the summary, GPS and video paths of a run from its base path and tests their presence.
void setCompanions(std::string_view base) {
    const std::string b(base);
    runSummary.rsiPath = b + ".rsi";
    selection.gpsPath = b + ".gps";
    selection.videoPath = b + ".avi";
    selection.videoFile = openVideoFile();
    selection.gpsFile = openGpsTrackFile();
    if (selection.videoFile < 0) {
        selection.videoPath = b + ".mp4";
        selection.videoFile = openVideoFile();
    }
}

// Writes n in three digits over the run number of a path; false when the path has no extension.
bool renumberPath(std::string& path, int n) {
    if (n <= 0 || n > kMaxPathRunNumber || !hasExtension(path)) return false;
    const std::size_t dot = runBasePath(path).size();
    const std::size_t slash = path.rfind('\\', dot);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (dot >= nameStart + kRunNumberDigits)
        path.replace(dot - kRunNumberDigits, kRunNumberDigits, platform::format("%03i", n));
    return true;
}

// The selected cell holds no run: nothing of the run shown before stays on screen or editable, and its
// summary can no longer be written. A driver with a TEST folder is offered it in place of a run.
int showNoRun(bool offerTest) {
    dropRunSummary();
    clearRunSummaryFields();
    setBrowserCtrlVisible(ui::DATA_TESTDATA, offerTest);
    setBrowserCtrlVisible(ui::DATA_VIDEOINFO, false);
    setBrowserCtrlVisible(ui::DATA_GPSINFO, false);
    return offerTest ? 1 : 0;
}

}  // namespace

std::string_view runBasePath(std::string_view path) { return platform::pathWithoutExtension(path); }

bool hasExtension(std::string_view path) { return runBasePath(path).size() < path.size(); }

int openVideoFile() { return platform::testOpenRead(selection.videoPath); }
int openGpsTrackFile() { return platform::testOpenRead(selection.gpsPath); }

// The requester would only matter where it disagrees with browserRequester; there the companions follow
// the run whose data path was set, so that the summary shown and its paths always belong to one run.
int selectRunCell([[maybe_unused]] int requester) {
    platform::Cell cell;
    std::string text;
    platform::getActiveTableCell(browser.dataPanel, ui::DATA_DRIVERS, cell);
    platform::getTableCellVal(browser.dataPanel, ui::DATA_DRIVERS, cell, text);
    if (text.empty()) return showNoRun(false);
    const int c = cell.column, r = cell.row;
    paintCompareCells();
    browser.selectedRow = r;
    browser.selectedColumn = c;

    std::string driver;
    platform::getTableColumnLabel(browser.dataPanel, ui::DATA_DRIVERS, c, driver);
    const std::string folder = browserRoot() + "\\" + browserRingLabel(ui::DATA_YR) + "\\" +
                               browserRingLabel(ui::DATA_EVNT) + "\\" + browserRingLabel(ui::DATA_DAY) +
                               "\\" + driver;
    const bool hasTest = c >= 1 && c <= kBrowserListMax && browser.driverHasTest[c - 1] == 1;
    if (listRunFiles(folder) == 0 && !hasTest) return showNoRun(false);
    const bool listed = r >= 1 && r <= kBrowserListMax && !browser.runFileNames[r].empty();
    const std::string name = listed ? browser.runFileNames[r] : std::string(" ");
    selection.runDirPath = folder;

    const bool run1Target = compare.twoRunCompare == 0 || compare.browserRequester == 1;
    const std::string path = folder + "\\" + name;
    (run1Target ? selection.dataFilePath : selection.dataFilePath2) = path;
    if (!listed || !platform::fileExists(path)) return showNoRun(run1Target && hasTest);

    if (readRunInfo(std::string(runBasePath(path)) + ".rsi") == 1)
        showRunSummaryFields();
    else
        clearRunSummaryFields();  // an unreadable summary shows nothing rather than another run's
    setBrowserCtrlVisible(ui::DATA_TESTDATA, hasTest);

    // The companions always follow the run whose path was just set.
    if (run1Target) {
        selectRunInPath(r);
    } else {
        selectRunInPath2(r);
        compare.run2BrowserIndex = selection.browserIndex;
    }
    refreshSummaryEditors();
    return 1;
}

void selectRunInPath(int n) {
    if (!renumberPath(selection.dataFilePath, n)) return;
    selection.browserIndex = n;
    setCompanions(runBasePath(selection.dataFilePath));
    setBrowserCtrlVisible(ui::DATA_VIDEOINFO, selection.videoFile >= 0);
    setBrowserCtrlVisible(ui::DATA_GPSINFO, selection.gpsFile >= 0);
}

void selectRunInPath2(int n) {
    if (!renumberPath(selection.dataFilePath2, n)) return;
    selection.browserIndex = n;
    runSummary.rsiPath = std::string(runBasePath(selection.dataFilePath2)) + ".rsi";
}

void deriveRunFiles() {
    const std::string& path = selection.dataFilePath;
    selection.circuitMapName.clear();
    std::size_t start = 0;
    for (int k = 0; k < kCircuitBackslash && start != std::string::npos; ++k) {
        start = path.find('\\', start);
        if (start != std::string::npos) ++start;
    }
    if (start != std::string::npos) {
        const std::size_t end = path.find('\\', start);
        if (end != std::string::npos) selection.circuitMapName = path.substr(start, end - start) + ".map";
    }
    if (hasExtension(path)) {
        const int number = runNumberOfPath(path);
        if (number >= 0) selection.browserIndex = number;
        setCompanions(runBasePath(path));
    }
    selection.runDirPath = std::string(platform::pathDirectory(path));
    refreshSummaryEditors();
}

int Read(int panel, int control, int event, void*, int, int) {
    if (event == platform::EVENT_RIGHT_CLICK) {
        showHelpPicture("Help\\UK\\FILEINFO-UK.jpg", "Help\\ITA\\FILEINFO-ITA.jpg");
        return 0;
    }
    if (event != platform::EVENT_COMMIT && event != platform::EVENT_ACTIVE_CELL_CHANGE) return 0;
    platform::Cell cell;
    platform::getActiveTableCell(panel, control, cell);
    if (cell.column < 1 || cell.column > std::min(browser.driverCount, kBrowserListMax) || cell.row < 1 ||
        cell.row > browser.runsPerDriver[cell.column - 1])
        return 0;
    paintRunCell(browser.selectedColumn, browser.selectedRow,
                 runCellColour(browser.selectedColumn, browser.selectedRow));
    if (compare.twoRunCompare == 0)
        paintRunCell(cell.column, cell.row, kSelectedCellColour);
    else
        paintCompareCells();
    selectRunCell(0);
    return 0;
}

}  // namespace core
