// The data browser over the run store: rings for the year, circuit and day folders, a table of the
// drivers' runs with their lap counts and best laps, the remembered folder (defdir.txt) and the choice
// of the drive the store is read from.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace core {

constexpr int kBrowserListMax = 30;   // folders of one level, driver columns, run numbers
constexpr int kLastRunDirSize = 260;  // defdir.txt image
constexpr int kDriverColumnWidth = 145;
constexpr int kRunCellColour = 0x9999CC;    // rows holding a run number of the column
constexpr int kEmptyCellColour = 0xCCCCFF;  // rows beyond the column's runs
constexpr int kSelectedCellColour = 0xFF9900;

struct BrowserState {
    std::string browsePath;  // the folder a fresh build opens on
    std::string dataDrive;   // "c:", or the drive chosen with the data path
    int driverCount = 0;
    std::array<int, kBrowserListMax> runsPerDriver = {};           // by column - 1
    std::array<int, kBrowserListMax> driverHasTest = {};           // by column - 1
    std::array<std::string, kBrowserListMax + 1> runFileNames;     // slot n: the .tdf of run n, "" none
    int selectedColumn = 0, selectedRow = 0;                       // from 1
    int run1Column = 0, run1Row = 0, run2Column = 0, run2Row = 0;  // 0 none
    int dataPanel = 0;
};

extern BrowserState browser;

// "<drive>\MORVEX\QUORVIST\data" on the browser's drive.
std::string browserRoot();
// The remembered driver folder on drive c:; empty when the file cannot be read.
std::string readLastRunDir();
bool writeLastRunDir(std::string_view runDirPath);

// Fills runFileNames with the .tdf files of a driver folder by their own run numbers (1 to 30; others
// are not listed). Returns the highest run number listed, 0 when none.
int listRunFiles(std::string_view driverFolder);
// The run number of a path: the three digits before its extension; -1 when there are none.
int runNumberOfPath(std::string_view path);

// 0 built and shown; 1 the run store has no year folder (message shown, panel discarded). Mode 0
// loads the panel on browsePath, modes 1, 2 and 3 rebuild it after the year, circuit or day changed.
int buildBrowser(int mode);
// The Data Analysis road from the main menu (the main menu has been discarded by the caller or here).
void openDataBrowser();
// The colour of an unselected cell.
int runCellColour(int column, int row);
void paintRunCell(int column, int row, int colour);  // nothing for a cell (0, x) or (x, 0)
// Run 1's cell red and run 2's in the compare colour, where they are set.
void paintCompareCells();
// The label of a ring's current item ("" when the ring is empty).
std::string browserRingLabel(int ring);
void setBrowserCtrlVisible(int control, bool visible);

int selpath(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int nwyr(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int nwevnt(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int nwdy(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Skipinfo(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Registers every callback of the DATA panel.
void registerDataBrowserCallbacks();

}  // namespace core
