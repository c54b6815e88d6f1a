// Start-up, the main menu and the way back to it.
#pragma once

#include <functional>

#include "core/help.h"

namespace core {

// The program: 0 after QUIT, -1 when the user-interface run-time or the main menu cannot start. The
// panel definitions and every callback must be registered before.
int main(int argc, char** argv);
// Start-up once the run-time runs: loads and shows the main menu with the settings read and the circuit
// database opened. -1 when the main menu cannot be loaded.
int startMainMenu();

void registerMainMenuCallbacks();
void layoutMainButtons();
void setMainMenuTooltips();
// Loads the main menu again. The full return also sets the title "QUORVIST V2.5", the focus on QUIT and
// the tooltips; the short one leaves the resource's title, focus and no tooltips.
void returnToMainMenu(bool full);

// The main menu's roads to the device screens, which live above core; the program fills them at start-up.
struct MainMenuRoads {
    std::function<void()> logger;  // the logger connection (device list or CONNECT)
    std::function<void()> jbox;    // the J-box tool
};
extern MainMenuRoads roads;

// The roads away from the main menu; each screen discards the main menu when it opens.
void openLoggerConnection();
void openJboxTool();
void openDataAnalysis();
void openSystemSettings();

int Shutdown(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int ecu(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int jbtool(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int datanalys(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cfgcom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace core
