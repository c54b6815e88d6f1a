#include "core/system_config.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_text.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace core {

SystemSettings settings;

namespace {

// The record last read or formatted; it outlives each call, so that a file that cannot be read gives
// back the last values known in this run.
std::array<char, kTcpCfgSize> tcpCfgText = {};

std::string tcpCfgPath() { return dataFolderPath("Config\\Tcp.cfg"); }

// Each field at its own column. Numbers are right-aligned in their width except the GPS port, which
// starts the record and may take two columns: the J-box field always begins with a blank up to COM99.
struct IntField {
    int* value;
    int column;
    int width;
    bool leftAligned = false;
};

struct TextField {
    std::string* value;
    int column;
    int width;
    bool keepLeftBlanks;  // the reserved text keeps its 30 columns as they are
};

constexpr int kDelayColumn = 522;
constexpr double kMaxCameraDelay = 3.5;
constexpr int kDelayWrittenWidth = 6;  // "2.5000": six digits after the point, cut at the record's end
constexpr int kDelayReadWidth = 5;

std::vector<IntField> intFields(SystemSettings& s) {
    std::vector<IntField> fields = {{&s.gpsComPort, 0, 2, true}, {&s.jboxComPortSetting, 2, 3}};
    for (int k = 0; k < kClientRows; ++k) fields.push_back({&s.clientComPort[k], 6 + 3 * k, 2});
    fields.push_back({&s.setupInts[0], 426, 3});
    fields.push_back({&s.setupInts[1], 430, 3});
    fields.push_back({&s.toneFlag, 434, 1});
    for (int j = 0; j < kSetupInts - 2; ++j) fields.push_back({&s.setupInts[2 + j], 436 + 4 * j, 3});
    fields.push_back({&s.cameraType, 480, 2});
    fields.push_back({&s.outdoorColours, 483, 3});
    fields.push_back({&s.uiFlags, 518, 3});
    return fields;
}

std::vector<TextField> textFields(SystemSettings& s) {
    std::vector<TextField> fields;
    for (int k = 0; k < kClientRows; ++k)
        fields.push_back({&s.clientName[k], 96 + 11 * k, kClientNameLength, false});
    fields.push_back({&s.configText30, 487, kConfigTextLength, true});
    return fields;
}

// Puts text at column, cut to width so that it never reaches the next field.
void putField(std::array<char, kTcpCfgSize>& record, int column, int width, std::string_view text) {
    const auto n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(width));
    std::copy_n(text.begin(), n, record.begin() + column);
}

// A delay the panel cannot offer (or no number at all) stands for the default of no delay.
double validDelay(double delay) {
    return std::isfinite(delay) && delay >= 0.0 && delay <= kMaxCameraDelay ? delay : 0.0;
}

// The record of the settings; nothing when a text holds a character its field cannot (the user is told).
std::optional<std::array<char, kTcpCfgSize>> formatRecord(SystemSettings& s) {
    std::array<char, kTcpCfgSize> record;
    record.fill(' ');
    for (const IntField& f : intFields(s))
        putField(record, f.column, f.width,
                 platform::format(f.leftAligned ? "%-*i" : "%*i", f.width, *f.value));
    for (const TextField& f : textFields(s)) {
        // A name longer than its field keeps its first characters.
        std::string bytes;
        if (!fileTextAccepted(*f.value) || !fieldBytes(*f.value, static_cast<std::size_t>(f.width), bytes))
            return std::nullopt;
        putField(record, f.column, f.width, platform::format("%*s", f.width, bytes.c_str()));
    }
    putField(record, kDelayColumn, kDelayWrittenWidth, platform::format("%5f", validDelay(s.cameraDelay)));
    return record;
}

// The text of a field up to its first NUL; false when it holds nothing but blanks.
bool scanTextField(std::string_view record, const TextField& f, std::string& out) {
    std::string_view text = platform::fieldAt(record, f.column, f.width);
    text = text.substr(0, text.find('\0'));
    if (text.find_first_not_of(' ') == std::string_view::npos) return false;
    // The reserved text keeps its columns, also where a short record ends inside it.
    out = f.keepLeftBlanks ? platform::padRight(text, f.width) : platform::trimLeft(text);
    out = fieldText(out);
    return true;
}

void parseRecord(std::string_view record, SystemSettings& s) {
    for (const IntField& f : intFields(s)) platform::scanIntField(record, f.column, f.width, *f.value);
    for (const TextField& f : textFields(s)) scanTextField(record, f, *f.value);
    if (platform::scanDoubleField(record, kDelayColumn, kDelayReadWidth, s.cameraDelay))
        s.cameraDelay = validDelay(s.cameraDelay);
}

// The logger link follows the device list only when it names exactly one device.
void applySingleDevicePort(SystemSettings& s) {
    int used = 0;
    int port = 0;
    for (int p : s.clientComPort) {
        if (p > 0) {
            ++used;
            port = p;
        }
    }
    if (used == 1) s.comPort = port;
}

}  // namespace

void readSystemConfig() {
    platform::readByteImage(tcpCfgPath(), tcpCfgText.data(), kTcpCfgSize);
    parseRecord(std::string_view(tcpCfgText.data(), tcpCfgText.size()), settings);
    applySingleDevicePort(settings);
    settings.kmhMsToM = 3600.0;
    platform::setDialogLanguageEnglish(english());
}

bool writeSystemConfig() {
    const auto record = formatRecord(settings);
    if (!record) return false;
    tcpCfgText = *record;
    platform::makeFolders(dataFolderPath("Config"));
    if (platform::writeByteImage(tcpCfgPath(), tcpCfgText.data(), kTcpCfgSize) >= 0) return true;
    platform::messagePopup(tr("ERROR", "ERRORE"),
                           tr("SYSTEM SETTINGS NOT SAVED", "IMPOSTAZIONI DI SISTEMA NON SALVATE"));
    return false;
}

void resetSystemSettings() {
    settings = SystemSettings{};
    tcpCfgText.fill('\0');
}

}  // namespace core
