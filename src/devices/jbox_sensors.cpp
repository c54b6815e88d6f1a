/*
 * Converts the J-box's sensor type codes and raw bytes to what the panel shows, and back for
 * zeroing: unit labels, ring colours, reading and voltage scales, and the detonation level scale.
 */
#include "devices/jbox_sensors.h"

#include "ui/panels/jbox_tool.h"

namespace devices {

int sensorKindOfType(int type) {
    // Codes outside 0 to kSensorTypes - 1 are never used as an index into kSensorTypeDefs.
    return type >= 0 && type < ui::kSensorTypes ? ui::kSensorTypeDefs[type].kind : KIND_NONE;
}

std::string sensorUnitLabel(int type, const std::string& tempUnit) {
    switch (type) {
        case 1:
        case 2:
        case 3:
            return "%";
        case 4:
            return "deg";
        case 5:
        case 6:
        case 7:
        case 8:
            return tempUnit;
        case 14:
            return "Nm";
        case 15:
            return "deg/sec";
        default:
            return " ";
    }
}

int sensorRingColour(int type) {
    if (type <= 0) return kRingGrey;
    // Green for types 1 to 8, 12, 14 and 15; red for any other positive code; grey for 0 or
    // negative codes.
    if (type <= 8 || type == 12 || type == 14 || type == 15) return kRingGreen;
    return kRingRed;
}

const char* temperatureUnitText(bool imperial) { return imperial ? "degF" : "degC"; }

int jboxReadingShown(int type, int r, bool imperial) {
    switch (type) {
        case 4:
            return r - 60;
        case 5:
        case 6:
        case 7:
        case 8:
            // Fahrenheit is computed from whole degrees and then truncated. For example, r = 100
            // gives 212.
            return imperial ? int(r * 1.8 + 32) : r;
        case 12:
            return r & 0x3F;
        case 14:
            // For example, r = 150 shows 100 Nm, and r = 0 shows -200.
            return r * 2 - 200;
        case 15:
            return r - 123;
        default:
            return r;
    }
}

// Multiplying before dividing keeps integer precision. For example, 128 gives 384000 / 255 = 1505
// mV.
int jboxVoltsShown(int voltsByte) { return voltsByte * 3000 / 255; }

int jboxZeroRawReading(int kind, int shown) {
    switch (kind) {
        case KIND_STEERING:
            return shown + 60;
        case KIND_TORQUE:
            // The inverse of r * 2 - 200. For example, 100 shown gives 150. An odd shown value
            // loses the half in the division.
            return (shown + 200) / 2;
        case KIND_GYRO:
            return shown + 123;
        default:
            return shown;
    }
}

// Level 10 gives int(3.367 * 9) = 30.
int detLevelValue(int level) { return level >= 64 ? kDetDisabled : int(3.367 * (level - 1)); }

void detLevelsShown(int high, int low, int& h, int& l) {
    h = l = 0;
    // Each level from 0 to 63 is tried, and the last level whose value matches wins. A high value
    // of 30 yields h = 10. When a level matches high, the same level is not also tested against
    // low.
    for (int k = 0; k <= 63; ++k) {
        const int value = int(3.367 * (k - 1));
        if (value == high)
            h = k;
        else if (value == low)
            l = k;
    }
}

}  // namespace devices
