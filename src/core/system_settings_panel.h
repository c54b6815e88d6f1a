// The system settings panel CONFIG SET: every setting of Tcp.cfg edited on one panel, the device rows
// kept without gaps, a scan for the COM ports that exist, and the save question on leaving.
#pragma once

#include <array>

#include "core/settings.h"
#include "platform/serial.h"

namespace core {

struct SystemSettingsPanelState {
    int configPanel = 0;                                         // the panel's handle while it is open
    std::array<int, platform::kComMax + 1> comPortPresent = {};  // [n]: the last scan found COMn
    SystemSettings atOpening;  // the settings in force when the panel opened, for leaving without saving
};

extern SystemSettingsPanelState settingsPanel;

// Opens the panel in place of the main menu (the main menu's road to the system settings).
void openSystemSettingsPanel();
// Tries every port COM1..COM99; a port counts as present when it opens or exists but is busy.
void scanComPorts();
void setConfigPanelTips();

void registerSystemSettingsCallbacks();

int cchange(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int jbselect(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int gpsselect(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int camselect(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int mphselect(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int language(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int updatecomlst(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exip(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace core
