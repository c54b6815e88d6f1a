// The graph panel as a run load leaves it: the panel and its floating circuit map loaded or reused,
// the colours of the scheme, the run's file name, the lap label and time, the controls a freshly loaded
// run shows, the event's circuit map and finally the opening lap.
#pragma once

#include <string>
#include <string_view>

namespace graph {

constexpr int kMapCursorYellow = 0xFFFF00;
constexpr int kMapCursorGreen = 0x008000;
constexpr int kLightPlotColour = 0xE0E0E0;  // plot backgrounds of the outdoor scheme

// What a load knows of the run it puts on the graph panel.
struct LoadedRunView {
    std::string dataFilePath;
    bool hasVideo = false;
    bool hasGps = false;
    bool withMap = true;  // false for a test run: no circuit map panel
};

// The run's file name without folder and extension, as the graph panel shows it.
std::string runFileTitleOf(std::string_view dataFilePath);
extern std::string runFileTitle;

// Before the run is shown: the graph panel (the one there is, or a new one) with its map panel, once,
// placed; the scheme's colours; compare controls and
// the lap label hidden. Without the map (a test run) only the panel and the hidden lap label.
void openGraphPanel(bool withMap);
// The run's file name into PANEL_DATAF, or PANEL_FILENAME_1 while run 1 of a compare is picked again.
void showRunFileName(std::string_view dataFilePath);
// After the lap list: the lap label and time of the opening entry and the controls of a loaded run.
void showLapControls(const LoadedRunView& run, std::string_view lapLabel, int openingEntry);
// The event's circuit file read again and the floating map drawn from it, placed, titled and shown
// (hidden without a circuit or while the video view is open). The lap graph is not touched.
void reloadFloatingMap();
// The circuit map of the event (shown when there is one) and the opening lap.
void finishWithCircuitMap();
// A run without a map: the map panel hidden, then the opening lap.
void finishWithoutCircuitMap();
// The floating map panel where the user left it while it lies inside the graph panel, or at its first
// place near the graph panel's bottom-left corner; a freshly loaded panel takes the stored place.
void placeMapPanel(bool freshPanel = false);
// The map's cursor 2 (the compared lap) out of sight, cursor 1 (the shown lap) in the scheme's colour.
void setMapCursors();

}  // namespace graph
