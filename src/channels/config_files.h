// The configuration files: the table (.cfg), its companion names file (.nam) and Last.lst, which
// remembers the configuration in use and the X base of the plots.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "channels/channel_state.h"

namespace channels {

using CfgTable = std::array<int, kCfgEntries>;

// c:\MORVEX\QUORVIST\Chncfg, also kept in chnCfgDir.
std::string configFolder();
// c:\MORVEX\QUORVIST\Last.lst, also kept in lastListPath.
std::string lastListFile();

// The first 250 integers of a .cfg into `table`; false (table untouched) when the file is missing or
// holds fewer.
bool readChannelConfigFile(std::string_view path, CfgTable& table);
// chnCfgTable, one entry to a line.
bool writeChannelConfigFile(std::string_view path);

// The companion of a .cfg: the same path with ".nam" in place of its extension.
std::string companionNamesPath(std::string_view cfgPath);
// chnNamText: the 29 primary type texts as they stand, joined by single blanks, zero filled.
void buildNamesText();
// chnNamText as a 200-byte image at chnNamPath (set from the .cfg path).
bool writeNamesFile(std::string_view cfgPath);
// The table to `cfgPath` and the names text to its ".nam" as one change: both are written in full to
// temporaries beside them before either file is replaced, and a failure leaves both as they were.
bool writeConfigAndNamesFiles(std::string_view cfgPath);

// The plain path of the configuration in use (chnCfgPath up to its terminator).
std::string_view configPath();
// Copies a path into chnCfgPath; false, changing nothing, when it would leave no room for the "#" and X
// base that Last.lst adds.
bool setConfigPath(std::string_view path);

// Last.lst from chnCfgPath with "#<x base>" appended; chnCfgPath holds the plain path again afterwards.
bool recordLastConfig();
// The X-base switch of the graph: chnCfgPath becomes the path with its extension replaced by
// ".cfg#<x base>", is written to Last.lst and keeps that suffix.
bool recordXBaseSwitch(int xBase);
// Reads Last.lst into chnCfgPath (a missing file leaves it alone), takes the X base after the first '#'
// and cuts the text there. True when Last.lst was read.
bool readLastConfig();

// chnCfgName from chnCfgPath: the text between a '\' and the first '.' that has a '\' within the 19
// characters before it; kept as it was when no '.' qualifies.
void deriveConfigName();

}  // namespace channels
