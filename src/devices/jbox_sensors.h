// The J-box's sensor types and how their values are shown and sent: unit labels, ring colours, the
// conversions of raw readings, and the detonation levels in the user's and the J-box's scales.
#pragma once

#include <string>

namespace devices {

enum SensorKind {
    KIND_NONE = 0,
    KIND_PEDAL = 1,
    KIND_VALVE = 2,
    KIND_STEERING = 3,
    KIND_TEMPERATURE = 4,
    KIND_DETONATION = 5,
    KIND_TORQUE = 6,
    KIND_GYRO = 7,
};

constexpr int kRingGreen = 0x00FF00;
constexpr int kRingRed = 0xFF0000;
constexpr int kRingGrey = 0xA0A0A0;

// The kind of a type code; KIND_NONE for codes without a ring item.
int sensorKindOfType(int type);
// The reading's unit label for a type code; tempUnit for the temperature types, " " for codes without one.
std::string sensorUnitLabel(int type, const std::string& tempUnit);
// The ring's text background colour for a type code.
int sensorRingColour(int type);

// The temperature unit text: "degF" in imperial units, else "degC".
const char* temperatureUnitText(bool imperial);
// The reading shown for a raw reading byte r of an input of the given type.
int jboxReadingShown(int type, int r, bool imperial);
// The voltage shown in mV for a voltage byte (0..255 for 0..3000 mV).
int jboxVoltsShown(int voltsByte);
// The raw reading that a zeroing sends for the reading shown on an input of the given kind: the display
// conversion undone.
int jboxZeroRawReading(int kind, int shown);

// A detonation level typed by the user (1 to 63) in the J-box's scale; 64 and above disable the upper
// level.
constexpr int kDetDisabled = 250;
int detLevelValue(int level);
// The user's levels shown for the J-box's upper and lower level values; a value that no level gives
// (a disabled upper level) shows 0, and so does a lower value equal to the upper one.
void detLevelsShown(int high, int low, int& h, int& l);

}  // namespace devices
