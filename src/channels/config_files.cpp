/*
 * Builds the configuration folder and Last.lst paths, reads and writes the 250-entry table and its
 * 200-byte names image, and keeps chnCfgPath, the path in use, in step with Last.lst. Last.lst is
 * the raw 260-byte image of chnCfgPath, written while the buffer holds "path#xbase".
 * recordLastConfig then cuts the suffix off, recordXBaseSwitch keeps it, and readLastConfig reads
 * the image back, takes the X base and cuts at the '#'. writeConfigAndNamesFiles first writes both
 * files to ".new" temporaries, so a failed write leaves the old pair in place.
 */
#include "channels/config_files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "channels/channel_types.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "platform/files.h"
#include "platform/text.h"

namespace channels {

namespace {

constexpr char kLastListName[] = "Last.lst";
constexpr char kConfigFolderName[] = "Chncfg";
constexpr int kCfgValuesPerLine = 1;
constexpr int kNameSearchWindow = 19;  // how far before a '.' the name's '\' may lie

char* pathBuffer() { return channelState.chnCfgPath.data(); }

// Puts a text that fits into chnCfgPath, leaving the bytes after its terminator as they were: Last.lst
// is the image of the whole buffer.
void putPathText(std::string_view text) {
    // Callers keep text at 259 characters or fewer, so the terminator lands no later than the
    // buffer's last byte.
    std::memcpy(pathBuffer(), text.data(), text.size());
    pathBuffer()[text.size()] = '\0';
}

// Two characters stay free for '#' and a one-digit X base: a 257-character path fits, a
// 258-character one does not.
bool fitsWithSuffix(std::string_view text) { return text.size() + 2 <= kLastListReadBytes; }

void cutAtFirstHash() {
    const std::string_view text = configPath();
    const std::size_t hash = text.find('#');
    // Only the first '#' is cut; the bytes after it stay in the buffer and go into the next
    // Last.lst image.
    if (hash != std::string_view::npos) pathBuffer()[hash] = '\0';
}

bool writeLastList() {
    // Only a write of all 260 bytes counts as success.
    return platform::writeByteImage(lastListFile(), pathBuffer(), kPathBuffer) == kPathBuffer;
}

}  // namespace

std::string configFolder() {
    channelState.chnCfgDir = platform::format("c:%s\\%s", core::kDataFolder, kConfigFolderName);
    return channelState.chnCfgDir;
}

std::string lastListFile() {
    channelState.lastListPath = platform::format("c:%s\\%s", core::kDataFolder, kLastListName);
    return channelState.lastListPath;
}

bool readChannelConfigFile(std::string_view path, CfgTable& table) {
    CfgTable read = {};
    // Reading into a local keeps a partial read out of the caller's table: a file with fewer than
    // 250 numbers fails and the table is not touched.
    if (platform::readNumberArray(path, read.data(), kCfgEntries) != kCfgEntries) return false;
    table = read;
    return true;
}

bool writeChannelConfigFile(std::string_view path) {
    return platform::writeNumberArray(path, channelState.chnCfgTable.data(), kCfgEntries,
                                      kCfgValuesPerLine) >= 0;
}

std::string companionNamesPath(std::string_view cfgPath) {
    // Example: "c:\x\Road.cfg" gives "c:\x\Road.nam".
    return std::string(platform::pathWithoutExtension(cfgPath)) + ".nam";
}

void buildNamesText() {
    std::string text;
    for (int type = 0; type < kChannelTypes; ++type) {
        if (type > 0) text += ' ';
        text += channelState.chnTypeName[typeNamePosition(type)];
    }
    auto& image = channelState.chnNamText;
    image.fill('\0');
    // With five-character texts, 29 texts and 28 blanks make 173 characters, which fits the
    // 200-byte image; the fill leaves zeros after them.
    platform::copyBounded(image.data(), image.size(), text);
}

bool writeNamesFile(std::string_view cfgPath) {
    channelState.chnNamPath = companionNamesPath(cfgPath);
    return platform::writeByteImage(channelState.chnNamPath, channelState.chnNamText.data(), kNamFileBytes) ==
           kNamFileBytes;
}

bool writeConfigAndNamesFiles(std::string_view cfgPath) {
    channelState.chnNamPath = companionNamesPath(cfgPath);
    const std::string& namPath = channelState.chnNamPath;
    const std::string cfgTemp = std::string(cfgPath) + ".new";
    const std::string namTemp = namPath + ".new";
    const auto dropTemporaries = [&] {
        platform::deleteFile(cfgTemp);
        platform::deleteFile(namTemp);
    };
    // The && stops at the first failed write, and either failure removes both temporaries before
    // anything is replaced.
    const bool written =
        platform::writeNumberArray(cfgTemp, channelState.chnCfgTable.data(), kCfgEntries, kCfgValuesPerLine) >=
            0 &&
        platform::writeByteImage(namTemp, channelState.chnNamText.data(), kNamFileBytes) == kNamFileBytes;
    if (!written) {
        dropTemporaries();
        return false;
    }
    // The names file as it is, to be put back should the configuration itself then refuse replacing.
    const long long oldSize = platform::fileSize(namPath);
    // A negative fileSize means there is no names file; max keeps the vector's size at zero in
    // that case.
    std::vector<char> oldNames(static_cast<std::size_t>(std::max(oldSize, 0LL)));
    const bool hadNames =
        oldSize >= 0 && platform::readByteImage(namPath, oldNames.data(), static_cast<int>(oldSize)) == oldSize;
    // A names file that exists but cannot be read in full stops the save before anything is
    // replaced, since it could not be put back.
    if (oldSize >= 0 && !hadNames) {
        dropTemporaries();
        return false;
    }
    // The names file is replaced first. If the .cfg copy then fails, the names file is restored
    // from oldNames, or deleted when there was none before.
    if (platform::copyFile(namTemp, namPath) < 0) {
        dropTemporaries();
        return false;
    }
    if (platform::copyFile(cfgTemp, cfgPath) < 0) {
        if (hadNames)
            platform::writeByteImage(namPath, oldNames.data(), static_cast<int>(oldSize));
        else
            platform::deleteFile(namPath);
        dropTemporaries();
        return false;
    }
    // The temporaries are removed on success too; copyFile, not a rename, put their content in
    // place.
    dropTemporaries();
    return true;
}

// The length stops at the first NUL; the buffer starts zeroed and every put leaves a terminator.
std::string_view configPath() { return {pathBuffer(), std::strlen(pathBuffer())}; }

bool setConfigPath(std::string_view path) {
    if (!fitsWithSuffix(path)) return false;
    putPathText(path);
    return true;
}

bool recordLastConfig() {
    // Example: "c:\a.cfg" with xAxisDistance 1 gives "c:\a.cfg#1"; a text over 259 characters
    // returns false with the buffer unchanged.
    const std::string text = platform::format("%.*s#%i", static_cast<int>(configPath().size()),
                                              configPath().data(), graph::graphState.xAxisDistance);
    if (text.size() > kLastListReadBytes) return false;
    putPathText(text);
    const bool written = writeLastList();
    // The cut runs even when the write failed, so the buffer holds the plain path either way.
    cutAtFirstHash();
    return written;
}

bool recordXBaseSwitch(int xBase) {
    // Example: "c:\cfg\Road.cfg" with xBase 1 becomes "c:\cfg\Road.cfg#1".
    const std::string_view base = platform::pathWithoutExtension(configPath());
    const std::string text =
        platform::format("%.*s.cfg#%i", static_cast<int>(base.size()), base.data(), xBase);
    if (text.size() > kLastListReadBytes) return false;
    putPathText(text);
    return writeLastList();
}

bool readLastConfig() {
    std::array<char, kPathBuffer> image = {};
    // Only 259 bytes are read, so byte 259 of the zeroed local stays 0 and the copied text ends
    // inside the buffer.
    const bool read = platform::readByteImage(lastListFile(), image.data(), kLastListReadBytes) >= 0;
    if (read) channelState.chnCfgPath = image;
    const std::string_view text = configPath();
    const std::size_t hash = text.find('#');
    if (hash != std::string_view::npos) {
        int xBase = 0;
        // No number, or a number other than 0 or 1, leaves xAxisDistance alone; the cut at '#'
        // happens anyway.
        if (platform::scanInt(text.substr(hash + 1), xBase) && (xBase == 0 || xBase == 1))
            graph::graphState.xAxisDistance = xBase;
        pathBuffer()[hash] = '\0';
    }
    return read;
}

void deriveConfigName() {
    const std::string_view path = configPath();
    // Example: in "c:\data\Chncfg\Road.cfg" the '.' at 19 has its '\' at 14, within 19 characters,
    // so the name becomes "Road".
    for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', dot + 1)) {
        const std::size_t windowStart = dot > kNameSearchWindow ? dot - kNameSearchWindow : 0;
        const std::size_t slash = path.substr(0, dot).rfind('\\');
        // A '.' with no '\' before it, or whose nearest '\' lies more than 19 characters back, is
        // passed over for the next '.'.
        if (slash == std::string_view::npos || slash < windowStart) continue;
        auto& name = channelState.chnCfgName;
        platform::copyBounded(name.data(), name.size(), path.substr(slash + 1, dot - slash - 1));
        return;
    }
}

}  // namespace channels
