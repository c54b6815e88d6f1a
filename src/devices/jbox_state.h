// What the program knows of the connected J-box, and the requests the J-box tool's poll timer serves.
// One instance, all zero at start, for the whole run of the program.
#pragma once

#include <array>
#include <cstdint>

namespace devices {

constexpr int kJboxInputs = 4;
constexpr int kTpmsWheels = 4;  // FL, FR, RL, RR
constexpr int kJboxSilentPollsForLoss = 20;

struct JboxState {
    int jboxComPort = 0;
    int jboxPanel = 0;
    int jboxMenuBar = 0;
    // The J-box's own connection flag and version: a logger connection has its own, so one never
    // stops the other connecting.
    int jboxConnected = 0;
    int deviceFirmware = 0;
    std::array<int, kJboxInputs> jboxInputStatus = {};  // 0: no sensor; 5: a detonation sensor
    std::array<int, kJboxInputs> jboxTypeByte = {};
    std::array<int, kJboxInputs> jboxInputType = {};  // type byte / 4
    int jboxFlip = 0;                                 // 1: inputs shown in reverse order
    int detLevelHigh = 0;
    int detLevelLow = 0;
    int jboxTpmsFlag = 0;  // 0: the J-box sends tyre-pressure data
    std::array<std::int16_t, kJboxInputs> jboxReading = {};
    std::array<std::int16_t, kJboxInputs> jboxVolts = {};  // 0..255 for 0..3000 mV; < 0 not received
    int noAnswerCount = 0;

    // Pending requests, set by the callbacks and cleared by the poll once served.
    int zeroRequest = 0;  // 1..4 zero the sensor at that panel position; 5..8 reset input (value - 4)
    int calibrateRequest = 0;
    int saveDefaultRequest = 0;
    int programDefaultRequest = 0;
    int copyRequest = 0;  // 1..36
    int flipRequest = 0;
    int tpmsLearnState = 0;  // 0 idle, 1 start, 2 learning, 3 stop
    int tpmsUnitRequest = 0;

    // A zeroing request carries its own sensor kind, J-box input index and reading, so a later double
    // click elsewhere cannot change what it sends.
    std::array<std::int16_t, kJboxInputs> zeroReading = {};  // by panel position
    int zeroSensorKind = 0;
    int zeroInputIndex = 0;
    // The calibration request's kind, input index, five values and direction.
    int calSensorKind = 0;
    int calInputIndex = 0;
    std::array<std::int16_t, 5> calPoints = {};
    int calDescending = 0;

    // The tyre-pressure block of the last poll that carried one.
    std::array<int, kTpmsWheels> tpmsPressureByte = {};
    std::array<int, kTpmsWheels> tpmsTemperatureByte = {};
    std::array<int, kTpmsWheels> tpmsLedOn = {};
    std::array<int, kTpmsWheels> tpmsLedShown = {};
    std::int16_t tpmsMonitorShown = 0;
    int tpmsBlinkCount = 0;
    int tpmsDbPanel = 0;
};

extern JboxState jbox;

// The J-box input number (1 to 4) shown at panel position p (1 to 4), and back: the flip reverses them.
inline int jboxInputAtPosition(int p, int flip) { return flip ? 5 - p : p; }
inline int jboxPositionOfInput(int n, int flip) { return flip ? 5 - n : n; }

}  // namespace devices
