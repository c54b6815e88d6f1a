// Channel names of a loaded run: legacy tyre-temperature names are shown under their current names.
// Only the names in memory change; the run's files keep what they were written with.
#pragma once

#include <array>
#include <string_view>

#include "core/run.h"

namespace core {

struct ChannelRename {
    const char* oldName;
    const char* newName;
};

constexpr std::array<ChannelRename, 8> legacyTyreRenames = {{
    {"Trdx ", "Ttrr "},
    {"Tfdx ", "Ttfr "},
    {"Tfsx ", "Ttfl "},
    {"Trsx ", "Ttrl "},
    {"Trdx2", "Ttrr2"},
    {"Tfdx2", "Ttfr2"},
    {"Tfsx2", "Ttfl2"},
    {"Trsx2", "Ttrl2"},
}};

// Rewrites every name of traces 4..16 equal to oldName (letter case ignored) as newName.
void renameChannel(Run& run, std::string_view oldName, std::string_view newName);
// The whole table, in order.
void applyLegacyTyreRenames(Run& run);

}  // namespace core

namespace core {

// The 17 trace names from the run's header (5 characters each): trace 0 the "Time" field when
// `timeAxisName`, else the "Space" field; trace k (1..16) header field k + 1; then the legacy renames.
void takeChannelNames(Run& run, bool timeAxisName);

}  // namespace core
