// The GPS tool GPSTOOL, opened from the logger's CONNECT panel: it borrows the logger link's port while
// the link timer is stopped, reads the unit's eight circuits, polls the live position and opens the fix
// editor for one slot. One tool panel at a time; leaving it in any way gives the port back.
#pragma once

#include <string>
#include <string_view>

namespace circuit {

constexpr double kGpsClosePause = 0.5;

struct GpsToolState {
    int gpsToolPanel = 0;
    int gpsConnected = 0;  // 1 while the live timer may run
    double gpsLiveLat = 0;  // magnitudes of the last live position
    double gpsLiveLong = 0;
    std::string gpsCircuitPath;  // the last GPS track file tested
};

extern GpsToolState gpsTool;

void registerGpsToolCallbacks();

// Reads the unit's table (1 + furtherAttempts sends) and shows the connected tool; on no answer says so
// and closes the tool.
void gpsConnect(int furtherAttempts);
// > 0 when the GPS track file of the circuit (Circuit\<name>.gpc under the data folder) can be read. A
// name that could leave that folder (a separator, "..", ':' or a control character) is no file.
int openGpsCircuitFile(std::string_view name);
// Closes the tool, if open, and gives the port back: the CONNECT panel is going away.
void closeGpsTool();
// Runs once after the tool panel is shown; nothing to do here.
void gpsToolHook();

int gpstool(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int gpsconnect(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitgpstool(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int gpslist(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int gpscon(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace circuit
