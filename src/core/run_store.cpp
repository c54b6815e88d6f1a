/*
 * Builds the run store's folder tree from the logger state and names a run's files.
 * makeRunFilePaths resets runStore and creates each folder level from logger names passed through
 * safeFolderName. It then picks a run number, from the logger's counters or the first free TEST
 * number, and fills one path per file kind.
 */
#include "core/run_store.h"

#include "core/device_state.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/text.h"

namespace core {

LoggerState logger;
RunStorePaths runStore;

namespace {

constexpr const char* kExtensions[kRunFileKinds] = {".dat", ".lin", ".rsi", ".tdf", ".gps"};
constexpr const char* kUnknownName = "UNKNOWN";

// Control characters, DEL, path separators, the drive colon and wildcard or quoting characters
// that a file name may not hold.
bool reservedCharacter(unsigned char c) {
    return c < 32 || c == 127 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

std::string runBasePath(const std::string& folder, const std::string& driverPart, int number) {
    return platform::format("%s\\%s%s%03i", folder.c_str(), safeFolderName(logger.loggerDateShort).c_str(),
                            driverPart.c_str(), number);
}

// The run number from the logger's counters, or the first free TEST number; 0 when there is none.
int runNumber(int lapMarkCount, const std::string& folder, const std::string& driverPart) {
    // With lap marks the number comes from the counters: totalRuns 10 with runsToOffload 3 gives
    // 10 - 3 + 1 = 8; with runsToOffload 0 it is totalRuns itself.
    if (lapMarkCount != 0) {
        const int n =
            logger.runsToOffload >= 1 ? logger.totalRuns - logger.runsToOffload + 1 : logger.totalRuns;
        return n >= 1 && n <= kMaxRunNumber ? n : 0;
    }
    // Without lap marks the first number whose .dat is absent is taken, so a gap left by a removed
    // run is filled first.
    for (int n = 1; n <= kMaxTestRuns; ++n)
        if (!platform::fileExists(runBasePath(folder, driverPart, n) + ".dat")) return n;
    return 0;
}

}  // namespace

std::string runStoreRoot() { return std::string("c:") + kDataFolder + "\\data"; }

std::string safeFolderName(std::string_view name) {
    std::string out;
    for (char c : name) out += reservedCharacter(static_cast<unsigned char>(c)) ? '_' : c;
    // Only blanks are trimmed from the front, but blanks and dots from the back: " .." becomes
    // "..", then empty, then UNKNOWN.
    const auto first = out.find_first_not_of(' ');
    out.erase(0, first == std::string::npos ? out.size() : first);
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out.empty() ? kUnknownName : out;
}

std::string driverShortName() {
    // Cut by characters: a cut inside a character would leave a name that is no text.
    return platform::firstCharacters(safeFolderName(logger.loggerDriver), kDriverPartLength);
}

bool makeRunFilePaths(int lapMarkCount) {
    runStore = RunStorePaths{};
    const std::string driver = safeFolderName(logger.loggerDriver);
    const std::string driverPart = driverShortName();

    std::string folder = runStoreRoot();
    const std::string levels[] = {platform::format("%i", logger.pcDateTime[5]),
                                  safeFolderName(logger.loggerCircuit), safeFolderName(logger.loggerDateText),
                                  driver};
    platform::makeFolders(folder);
    for (const std::string& level : levels) {
        folder = platform::joinPath(folder, level);
        platform::makeFolder(folder);
    }
    if (lapMarkCount == 0) {
        folder = platform::joinPath(folder, "TEST");
        platform::makeFolder(folder);
    }
    // The folder creations above are not checked one by one; this single test of the deepest
    // folder stands for all of them.
    if (!platform::folderExists(folder)) return false;

    const int number = runNumber(lapMarkCount, folder, driverPart);
    if (number == 0) return false;

    runStore.runDriverShort = driverPart;
    runStore.offloadDirPath = folder;
    const std::string base = runBasePath(folder, driverPart, number);
    // The .gps path is left empty unless isGpsFirmware accepts the logger's firmware.
    for (int kind = 0; kind < kRunFileKinds; ++kind)
        if (kind != kRunGps || isGpsFirmware(logger.deviceFirmware))
            runStore.runFilePaths[kind] = base + kExtensions[kind];
    return true;
}

}  // namespace core
