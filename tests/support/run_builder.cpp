#include "support/run_builder.h"

#include <algorithm>
#include <cstring>

#include "core/device_state.h"
#include "core/run_store.h"
#include "platform/files.h"
#include "platform/text.h"

namespace testsupport {

namespace {

constexpr double kGain = 12.94;
constexpr int kSummarySize = 2000;

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool inputsRecorded(int fw) { return inRange(fw, 107, 199) || fw >= 207; }
bool pressureFirmware(int fw) { return inRange(fw, 109, 114) || inRange(fw, 209, 214); }
bool yawLeanFirmware(int fw) { return inRange(fw, 300, 349); }
bool valve(const RunOptions& o) { return (o.flags & 0x10) != 0; }
bool inputPresent(const RunOptions& o, int k) { return o.inputTypes[k] > 0 && inputsRecorded(o.firmware); }
bool extraPresent(const RunOptions& o, int k) { return o.extraChannels[k] || o.tyrePressures; }
bool anyExtra(const RunOptions& o) {
    return o.tyrePressures || std::any_of(o.extraChannels.begin(), o.extraChannels.end(), [](bool b) { return b; });
}

int temperatureType(const RunOptions& o, int half) {
    const int v = o.flags & 15;
    return half == 0 ? v & 3 : v / 4;
}

std::string inputName(int type) {
    switch (type) {
    case 0: return "      ";
    case 1: return "Ped1  ";
    case 2: return "Ped2  ";
    case 3: return "Valvp ";
    case 4: return "Steer ";
    case 5: return "Ttrl  ";
    case 6: return "Ttfl  ";
    case 7: return "Ttfr  ";
    case 8: return "Ttrr  ";
    case 14: return "Trq   ";
    case 15: return "Gyro  ";
    default: return "Det   ";
    }
}

std::uint16_t wordAt(const std::vector<std::uint16_t>& words, int sample) {
    if (words.empty()) return 0;
    return words[std::min<std::size_t>(sample, words.size() - 1)];
}

// Rate of logger channel c (0-12) as the table gives it.
int channelRateOf(const std::array<double, core::kLinEntries>& lin, int c) {
    if (c <= 10) return static_cast<int>(lin[145 + c]);
    if (c == 11) return static_cast<int>(std::max(lin[78], lin[79]));
    return static_cast<int>(lin[80]);
}

void putField(std::string& image, int offset, const std::string& text) {
    const std::string field = text.substr(0, 5);
    std::memcpy(image.data() + offset, field.data(), field.size());
    if (field.size() < 5) image[offset + field.size()] = '\0';
}

}  // namespace

bool fastMode(const RunOptions& o) { return (o.flags & 0x40) != 0; }
int baseRateOf(const RunOptions& o) { return fastMode(o) ? 50 : 10; }

std::array<double, core::kLinEntries> channelTableFor(const RunOptions& o) {
    std::array<double, core::kLinEntries> t = {};
    const int fw = o.firmware;
    const bool fast = fastMode(o);
    t[0] = t[1] = 1;
    t[2] = valve(o) ? kGain : 0;
    for (int k = 0; k < 4; ++k) {
        if (inputsRecorded(fw)) t[3 + k] = o.inputTypes[k] == 14 ? -6.47 : kGain;
        t[7 + k] = pressureFirmware(fw) ? kGain : 0;
        const int type = o.inputTypes[k];
        t[16 + k] = type == 4 ? -60 : type == 14 ? -200 : type == 15 ? -123 : 0;
    }
    const double d = yawLeanFirmware(fw) ? -10 : 470;
    t[11] = yawLeanFirmware(fw) ? 10 : -470;
    t[12] = yawLeanFirmware(fw) ? -10 : 470;
    t[24] = kGain * o.axZero / d;
    t[25] = -kGain * o.ayZero / d;
    t[26] = t[27] = 1;
    t[28] = valve(o) ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        t[29 + k] = inputPresent(o, k) ? 2 + k : 0;
        t[33 + k] = extraPresent(o, k) ? 6 + k : 0;
    }
    for (int k = 0; k < 5; ++k) t[37 + k] = 10 + k;
    t[52] = temperatureType(o, 0) == 2 ? 1.294 : kGain;
    t[53] = temperatureType(o, 1) == 2 ? 1.294 : kGain;
    t[54] = kGain;
    t[78] = t[79] = 10;
    t[80] = fast ? 50 : 10;
    t[143] = fast ? 50 : 10;
    t[144] = 10;
    t[145] = valve(o) ? 10 : 0;
    for (int k = 0; k < 4; ++k) {
        if (inputPresent(o, k)) t[146 + k] = o.inputTypes[k] == 14 && fast && !anyExtra(o) ? 50 : 10;
        t[150 + k] = extraPresent(o, k) ? 10 : 0;
    }
    t[154] = t[155] = fast ? 50 : 10;
    return t;
}

std::string headerFor(const RunOptions& o) {
    std::string h = "Time  Space Rpm   Speed ";
    h += valve(o) ? "Valve " : "      ";
    for (int k = 0; k < 4; ++k) h += inputPresent(o, k) ? inputName(o.inputTypes[k]) : inputName(0);
    static const char* extras[4] = {"Ttrl2 ", "Ttfl2 ", "Ttfr2 ", "Ttrr2 "};
    static const char* pressures[4] = {"Tpfl  ", "Tpfr  ", "Tprl  ", "Tprr  "};
    for (int k = 0; k < 4; ++k) h += o.tyrePressures ? pressures[k] : o.extraChannels[k] ? extras[k] : "      ";
    h += yawLeanFirmware(o.firmware) ? "Yrate  Lean " : "Ax    Ay    ";
    static const char* temperatures[4] = {"      ", "TH20  ", "EGT   ", "CHT   "};
    h += temperatures[temperatureType(o, 0)];
    h += temperatures[temperatureType(o, 1)];
    h += "SECT  ";
    return h;
}

std::vector<std::uint16_t> encodeRunWords(const RunOptions& o) {
    const auto lin = channelTableFor(o);
    const int base = baseRateOf(o);
    std::vector<int> slotChannels;
    for (int row = 4; row <= 14; ++row)
        if (lin[24 + row] > 0) slotChannels.push_back(static_cast<int>(lin[24 + row]) - 1);
    slotChannels.push_back(11);  // the temperature pair, then the status word: in every offloaded run
    slotChannels.push_back(12);
    std::vector<std::uint16_t> words;
    int sample = 0;
    for (int entrySamples : o.entrySamples) {
        for (int j = 0; j < entrySamples; ++j, ++sample) {
            words.push_back(static_cast<std::uint16_t>(j * (100 / base)));
            words.push_back(wordAt(o.rpmSpeed, sample));
            for (int c : slotChannels)
                if (j % (base / channelRateOf(lin, c)) == 0) words.push_back(wordAt(o.channels[c], sample));
        }
    }
    return words;
}

int entryClockMs(const RunOptions& o, int entry) {
    return (o.entrySamples[entry - 1] - 1) * (100 / baseRateOf(o)) * 10;
}

std::string summaryFor(const RunOptions& o) {
    std::string image(kSummarySize, '\0');
    const int entries = static_cast<int>(o.entrySamples.size());
    const int marks = o.lapMarks >= 0 ? o.lapMarks : entries - 1;
    int best = -1, bestHundredths = 0;
    for (int k = 2; k < entries; ++k) {
        const int hundredths = entryClockMs(o, k) / 10;
        if (best < 0 || hundredths < bestHundredths) {
            best = k - 1;
            bestHundredths = hundredths;
        }
    }
    int maxRpm = 0;
    for (std::uint16_t w : o.rpmSpeed) maxRpm = std::max(maxRpm, (w >> 8) * 100);
    const int minutes = bestHundredths / 6000;
    putField(image, 0, std::to_string(marks));
    putField(image, 200, std::to_string(minutes));
    putField(image, 400, platform::format("%02i", bestHundredths / 100 - 60 * minutes));
    putField(image, 600, platform::format("%02i0", bestHundredths % 100));
    putField(image, 800, o.driver.substr(0, 4));
    putField(image, 1000, std::to_string(maxRpm));
    putField(image, 1200, std::to_string(o.hour));
    putField(image, 1400, std::to_string(o.minute));
    putField(image, 1600, std::to_string(best));
    putField(image, 1606, std::to_string(o.firmware));
    putField(image, 1612, platform::format("%.2f", o.cameraDelay).substr(0, 4));
    std::memcpy(image.data() + 1800, o.comment.data(), std::min<std::size_t>(o.comment.size(), 200));
    return image;
}

std::string writeRunFiles(const RunOptions& o, const std::string& basePath) {
    const auto lin = channelTableFor(o);
    platform::writeNumberArray(basePath + ".lin", lin.data(), core::kLinEntries, core::kLinColumns);
    const std::string header = headerFor(o);
    platform::writeByteImage(basePath + ".dat", header.data(), static_cast<int>(header.size()));
    const auto words = encodeRunWords(o);
    const std::string tdf = basePath + ".tdf";
    platform::writeWords(tdf, words.data(), static_cast<int>(words.size()));
    if (core::isGpsFirmware(o.firmware) && o.carriesGps) {
        std::vector<double> gps = {1.0 + static_cast<double>(o.gpsFixes.size())};
        gps.insert(gps.end(), o.gpsFixes.begin(), o.gpsFixes.end());
        platform::writeDoubles(basePath + ".gps", gps.data(), static_cast<int>(gps.size()));
    }
    const std::string summary = summaryFor(o);
    platform::writeByteImage(basePath + ".rsi", summary.data(), kSummarySize);
    return tdf;
}

std::string writeStoredRun(const RunOptions& o, int year, const std::string& circuit, const std::string& day,
                           int number, bool test) {
    std::string folder = core::runStoreRoot() + platform::format("\\%i\\", year) + circuit + "\\" + day + "\\" + o.driver;
    if (test) folder += "\\TEST";
    platform::makeFolders(folder);
    std::string prefix = day;
    prefix.erase(std::remove(prefix.begin(), prefix.end(), '-'), prefix.end());
    return writeRunFiles(o, platform::format("%s\\%s%s%03i", folder.c_str(), prefix.c_str(), o.driver.substr(0, 4).c_str(),
                                             number));
}

}  // namespace testsupport
