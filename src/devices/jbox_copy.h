// Copying one input's pedal, valve or steering calibration to another input inside the J-box, and
// flipping the order in which the panel shows the inputs.
#pragma once

namespace devices {

// A copy menu item's code (1 to 36, in menu order) and its source, kind (1 pedal, 2 valve, 3 steering)
// and target; false for a code outside 1 to 36.
bool decodeCopyCode(int code, int& from, int& kind, int& to);
int copyCode(int from, int kind, int to);
// The byte the J-box knows the copy by: kind, source and target as hundreds, tens and units from 0.
int copyWireCode(int from, int kind, int to);

// 1 when the J-box confirmed the copy; 0 when it did not answer or an argument is out of range.
int copyJboxCalibration(int from, int to, int kind);

// The menu item of code `code`: sets the copy request unless one is pending.
void chooseCopy(int code);
void Flip(int menuBar, int menuItem, void* callbackData, int panel);
// Registers the 36 copy callbacks, "P12" to "S43".
void registerCopyCallbacks();

// The exchanges, served by the poll inside its service frame.
void serveCopy();
void serveFlip();

}  // namespace devices
