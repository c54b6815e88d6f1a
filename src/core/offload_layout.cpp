/*
 * Derives an offloaded run's channel table and its 108-character header from OffloadChannels. The
 * firmware number decides whether analog inputs are recorded, whether pressure gains apply, and
 * whether yaw rate and lean replace Ax and Ay; the flag byte gives the valve, the 50 Hz fast mode
 * and the two temperature types. An input counts as present only when its type is nonzero and the
 * firmware records inputs, and both outputs use that same test, so table and header agree channel
 * for channel.
 */
#include "core/offload_layout.h"

#include <algorithm>

namespace core {

namespace {

constexpr double kGain = 12.94;
constexpr double kEgtGain = 1.294;
constexpr int kTorque = 14;

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool fast(const OffloadChannels& r) { return (r.flags & kFlagFastMode) != 0; }
bool valve(const OffloadChannels& r) { return (r.flags & kFlagValve) != 0; }
bool inputPresent(const OffloadChannels& r, int k) {
    return r.inputTypes[k] > 0 && inputsRecorded(r.firmware);
}
bool extraPresent(const OffloadChannels& r, int k) { return r.extraChannels[k] || r.tyrePressures; }
bool anyExtra(const OffloadChannels& r) {
    return r.tyrePressures ||
           std::any_of(r.extraChannels.begin(), r.extraChannels.end(), [](bool b) { return b; });
}
// Type of the high (half 0) or low (half 1) temperature of channel 11: 0 none, 1 TH20, 2 EGT, 3 CHT.
int temperatureType(const OffloadChannels& r, int half) {
    // E.g. flags 0x09: the low four bits are 9, so half 0 is 9 & 3 = 1 (TH20) and half 1 is 9 / 4
    // = 2 (EGT).
    const int v = r.flags & kFlagTemperatureTypes;
    return half == 0 ? v & 3 : v / 4;
}

// Each name is six characters, one header field wide; types 9 to 13 and any above 15 fall to "Det
// ".
const char* inputName(int type) {
    switch (type) {
        case 0:
            return "      ";
        case 1:
            return "Ped1  ";
        case 2:
            return "Ped2  ";
        case 3:
            return "Valvp ";
        case 4:
            return "Steer ";
        case 5:
            return "Ttrl  ";
        case 6:
            return "Ttfl  ";
        case 7:
            return "Ttfr  ";
        case 8:
            return "Ttrr  ";
        case 14:
            return "Trq   ";
        case 15:
            return "Gyro  ";
        default:
            return "Det   ";
    }
}

double inputOffset(int type) { return type == 4 ? -60 : type == kTorque ? -200 : type == 15 ? -123 : 0; }

}  // namespace

// E.g. firmware 150 and 207 record inputs; 200 to 206 do not.
bool inputsRecorded(int fw) { return inRange(fw, 107, 199) || fw >= 207; }
bool pressureFirmware(int fw) { return inRange(fw, 109, 114) || inRange(fw, 209, 214); }
bool yawLeanFirmware(int fw) { return inRange(fw, 300, 349); }
int offloadBaseRate(const OffloadChannels& r) { return fast(r) ? 50 : 10; }

std::array<double, kLinEntries> offloadChannelTable(const OffloadChannels& r) {
    std::array<double, kLinEntries> t = {};
    const int rate = offloadBaseRate(r);
    const bool yawLean = yawLeanFirmware(r.firmware);
    t[0] = t[1] = 1;
    t[2] = valve(r) ? kGain : 0;
    for (int k = 0; k < 4; ++k) {
        if (inputsRecorded(r.firmware)) t[3 + k] = r.inputTypes[k] == kTorque ? 6.47 : kGain;
        t[7 + k] = pressureFirmware(r.firmware) ? kGain : 0;
        t[16 + k] = inputOffset(r.inputTypes[k]);
    }
    // Yaw/lean firmware flips the signs: 10 and -10 in entries 11 and 12 and d = -10; otherwise
    // -470, 470 and d = 470. E.g. axZero 47 without yaw/lean gives t[24] = 12.94 * 47 / 470 =
    // 1.294.
    const double d = yawLean ? -10 : 470;
    t[11] = yawLean ? 10 : -470;
    t[12] = yawLean ? -10 : 470;
    t[24] = kGain * r.axZero / d;
    t[25] = -kGain * r.ayZero / d;
    t[26] = t[27] = 1;  // presence codes of rows 2 to 17 at 24 + row
    t[28] = valve(r) ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        // Present input k gets code 2 + k and present extra channel k code 6 + k; absent ones 0.
        t[29 + k] = inputPresent(r, k) ? 2 + k : 0;
        t[33 + k] = extraPresent(r, k) ? 6 + k : 0;
    }
    for (int k = 0; k < 5; ++k) t[37 + k] = 10 + k;
    t[52] = temperatureType(r, 0) == 2 ? kEgtGain : kGain;
    t[53] = temperatureType(r, 1) == 2 ? kEgtGain : kGain;
    t[54] = kGain;
    t[78] = t[79] = 10;
    t[80] = rate;
    t[143] = rate;
    t[144] = 10;
    t[145] = valve(r) ? 10 : 0;
    for (int k = 0; k < 4; ++k) {
        // A torque input is rated 50 only in fast mode with no extra channel and no tyre
        // pressures; any other present input is rated 10, and absent ones keep 0.
        if (inputPresent(r, k)) t[146 + k] = r.inputTypes[k] == kTorque && fast(r) && !anyExtra(r) ? 50 : 10;
        t[150 + k] = extraPresent(r, k) ? 10 : 0;
    }
    t[154] = t[155] = rate;
    return t;
}

std::string offloadHeader(const OffloadChannels& r) {
    // Six-character fields: four fixed, valve, four inputs, four extras, a two-field pair, two
    // temperatures and SECT make 18 fields, 108 characters.
    std::string h = "Time  Space Rpm   Speed ";
    h += valve(r) ? "Valve " : "      ";
    for (int k = 0; k < 4; ++k) h += inputName(inputPresent(r, k) ? r.inputTypes[k] : 0);
    static const char* extras[4] = {"Ttrl2 ", "Ttfl2 ", "Ttfr2 ", "Ttrr2 "};
    static const char* pressures[4] = {"Tpfl  ", "Tpfr  ", "Tprl  ", "Tprr  "};
    // Tyre pressures take each of the four places before an extra channel does; with neither, the
    // field is blank.
    for (int k = 0; k < 4; ++k)
        h += r.tyrePressures ? pressures[k] : r.extraChannels[k] ? extras[k] : "      ";
    h += yawLeanFirmware(r.firmware) ? "Yrate Lean  " : "Ax    Ay    ";
    static const char* temperatures[4] = {"      ", "TH20  ", "EGT   ", "CHT   "};
    h += temperatures[temperatureType(r, 0)];
    h += temperatures[temperatureType(r, 1)];
    h += "SECT  ";
    return h;
}

}  // namespace core
