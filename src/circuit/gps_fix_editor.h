// The GPS fix editor PANEL_17: the three points of one unit slot in a table, a heading knob, arrows that
// nudge the selected point 0.00001 degree every 0.1 s, a satellite map of the point and SAVE and EXIT,
// which write the slot back to the unit.
#pragma once

#include <string>

namespace circuit {

constexpr double kFixStep = 0.00001;
constexpr int kFixRows = 3;

enum FixMoveDir { kFixIdle = 0, kFixNorth = 1, kFixSouth = 2, kFixEast = 3, kFixWest = 4 };

struct FixEditorState {
    int gpsFixPanel = 0;
    int fixBrowser = 0;  // the map view's browser handle
    int fixSelectedRow = 1;
    int fixMoveDir = kFixIdle;
    double fixPointLat = 0;
    double fixPointLong = 0;
    int fixModified = 0;
    int gpsEditSlot = 1;
    double fixMapOffsetLat = 0;
    double fixMapOffsetLong = 0;
};

extern FixEditorState fixEditor;

// Opens the editor over the GPS tool for unit slot `slot` (1 to 8), named `name` in the tool's list.
void openFixEditor(int slot, const std::string& name);
// The closing part of a request that draws the GPS track of circuit `name` (Circuit\<name>.gpc), shifted
// by the offsets; "&sensor=false" alone when the track cannot be read.
std::string trackClosing(const std::string& name, double latOffset, double longOffset);
// The editor went with the tool panel: no move is left pending.
void fixEditorClosed();

int chgfix(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int up(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int down(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int right(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int lefts(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int plus(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int minus(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int llchange(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int chghead(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int savefix(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitedit(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace circuit
