// System settings, loaded from and saved to Tcp.cfg (system_config.cpp). Every value starts at 0.
#pragma once

#include <string>
#include <string_view>

namespace core {

constexpr int kClientRows = 30;
constexpr int kClientNameLength = 10;
constexpr int kSetupInts = 13;
constexpr int kConfigTextLength = 30;
constexpr const char* kDataFolder = "\\MORVEX\\QUORVIST";  // under drive c:

struct SystemSettings {
    int gpsComPort = 0;
    int jboxComPortSetting = 0;  // below 2: no J-box; otherwise its COM port
    int clientComPort[kClientRows] = {};
    std::string clientName[kClientRows];  // up to 10 characters each
    int comPort = 0;                      // the logger link's port
    int toneFlag = 0;                     // compare colour: 1 blue, 0 green
    int cameraType = 0;                   // 0 none, 1 AVI, 2 MP4
    double cameraDelay = 0.0;             // seconds, 0.0 to 3.5
    int outdoorColours = 0;
    int uiFlags = 0;  // bit 0 English, bit 1 imperial units
    int setupInts[kSetupInts] = {};
    std::string configText30;
    double kmhMsToM = 0.0;
};

extern SystemSettings settings;

inline bool english() { return (settings.uiFlags & 1) != 0; }
inline bool imperial() { return (settings.uiFlags >> 1) != 0; }
// The text in the chosen language.
inline const char* tr(const char* en, const char* it) { return english() ? en : it; }

// A path under the data folder on drive c:, e.g. dataFolderPath("Config\\Tcp.cfg").
inline std::string dataFolderPath(std::string_view relative) {
    std::string path = std::string("c:") + kDataFolder;
    if (!relative.empty()) {
        path += '\\';
        path += relative;
    }
    return path;
}

}  // namespace core
