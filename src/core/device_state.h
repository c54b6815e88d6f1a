// What the logger link learns about the connected logger and its runs; the offload names the run
// store's folders and files from it.
#pragma once

#include <array>
#include <string>

namespace core {

struct LoggerState {
    std::string loggerDriver;            // driver name as stored in the logger, at most 11 characters
    std::string loggerCircuit;           // circuit name as stored in the logger
    std::string loggerDateText;          // date of the runs, "07-OCT"
    std::string loggerDateShort;         // the same without the hyphen, "07OCT"
    std::array<int, 6> pcDateTime = {};  // hour, minute, second, month, day, year when connected
    int totalRuns = 0;                   // runs recorded in the logger
    int runsToOffload = 0;               // runs still to offload
    int deviceFirmware = 0;              // firmware number of the connected logger
};

extern LoggerState logger;

// Loggers with GPS, whose runs get a .gps file.
inline bool isGpsFirmware(int firmware) {
    return (firmware >= 115 && firmware <= 199) || (firmware >= 350 && firmware <= 400);
}

}  // namespace core
