// The channel table (.lin) and header (.dat) that the offload writes for a run, from what the logger
// reports about it: its firmware, the run's flag byte, the types of the four analog inputs, the extra
// channels and the acceleration zeros.
#pragma once

#include <array>
#include <string>

#include "core/run.h"

namespace core {

constexpr int kFlagTemperatureTypes = 0x0F;  // two 2-bit temperature types of channel 11
constexpr int kFlagValve = 0x10;
constexpr int kFlagFastMode = 0x40;  // 50 Hz instead of 10 Hz

struct OffloadChannels {
    int firmware = 0;
    int flags = 0;
    std::array<int, 4> inputTypes = {};  // 0 none, 1 Ped1 ... 14 torque, 15 gyro, others "Det"
    std::array<bool, 4> extraChannels = {};
    bool tyrePressures = false;  // channels 5-8 carry tyre pressures
    int axZero = 0;
    int ayZero = 0;
};

bool inputsRecorded(int firmware);    // analog inputs 1-4 go into the run
bool pressureFirmware(int firmware);  // gains for channels 5-8
bool yawLeanFirmware(int firmware);   // channels 9 and 10 are yaw rate and lean instead of Ax and Ay
int offloadBaseRate(const OffloadChannels& run);

std::array<double, kLinEntries> offloadChannelTable(const OffloadChannels& run);
std::string offloadHeader(const OffloadChannels& run);  // 108 characters

}  // namespace core
