// Default calibrations: the J-box's 78-byte calibration block kept in deft.txt, saved from the connected
// J-box and programmed into one later.
#pragma once

#include <array>
#include <string>

namespace devices {

constexpr int kCalBlockBytes = 78;
constexpr int kCalFileNumbers = 100;

// The image of deft.txt: the block in entries 0 to 77; the others only pass between file and array.
extern std::array<int, kCalFileNumbers> defaultCalBlock;

// "c:\MORVEX\QUORVIST\deft.txt", on drive c: whatever drive the run store uses.
std::string defaultCalibrationFile();
// Reads the file's 100 numbers into defaultCalBlock; false, and the block unchanged, when the file is
// missing or holds fewer than 100 numbers.
bool readDefaultCalibrations();
// Replaces the file with defaultCalBlock; false when it cannot be written (the old file stays).
bool writeDefaultCalibrations();

void SaveFile(int menuBar, int menuItem, void* callbackData, int panel);
void LoadFile(int menuBar, int menuItem, void* callbackData, int panel);

// The exchanges, served by the poll inside its service frame.
void serveSaveDefaults();
void serveProgramDefaults();

}  // namespace devices
