// The J-box tool: opening and leaving it, connecting to the J-box and ending the connection, and the
// input display that follows the J-box's state record.
#pragma once

namespace devices {

// Registers every callback of the J-box tool and the tyre-pressure monitor, and sets the main menu's
// road to the tool.
void registerJboxCallbacks();

// The main menu's J-box button: loads the tool in place of the main menu and tries to connect.
void openJboxTool();
// Opens the port, asks for the connection record (retries + 1 requests at most) and, when it came
// whole, shows the connected panel and starts the poll. Always 0: the outcome shows on the panel.
int connectJbox(int retries);
// Back to the unconnected look; nothing is sent and the port stays open.
void jboxDisconnectReset();
// After 20 silent polls: the same look, but only the zeroing and calibration requests are dropped.
void loseJbox();
void setJboxPanelTips();

// The input display: the type rings, unit labels, colours and dimming of the four inputs, the layout
// picture, the TPMS button and the File items that need a sensor.
void refreshJboxInputs();
// The per-input part of it for J-box input n (1 to 4).
void showJboxInputType(int n);
// Every panel position back to 0, type index 0 and dimmed, the labels blank and the rings grey.
void clearJboxInputs();

int jbconnect(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitjbtool(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void QuitJB(int menuBar, int menuItem, void* callbackData, int panel);
void helpjb(int menuBar, int menuItem, void* callbackData, int panel);

}  // namespace devices
