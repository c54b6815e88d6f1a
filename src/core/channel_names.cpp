/*
 * Takes the 17 trace names out of a run's header fields, then rewrites the legacy tyre-temperature
 * names found among traces 4 onward to their current names. Only the names held in memory change.
 */
#include "core/channel_names.h"

#include "platform/text.h"

namespace core {

namespace {
constexpr int kFirstRenamedTrace = 4;  // the X companion, rpm, speed and the first logger channel stay
}

void renameChannel(Run& run, std::string_view oldName, std::string_view newName) {
    // Traces 0..3 are never compared, so only a logger channel from trace 4 on can take a new
    // name.
    for (int k = kFirstRenamedTrace; k < kChannelNames; ++k)
        if (platform::equalsNoCase(run.chanName[k], oldName)) run.chanName[k] = std::string(newName);
}

void applyLegacyTyreRenames(Run& run) {
    for (const ChannelRename& rename : legacyTyreRenames) renameChannel(run, rename.oldName, rename.newName);
}

}  // namespace core

namespace core {

void takeChannelNames(Run& run, bool timeAxisName) {
    constexpr int kNameLength = 5;
    auto field = [&](int f) {
        // Only the first 5 bytes of each field are taken, cut at the first zero byte. Trailing
        // spaces stay, which is why the table's old names carry theirs.
        std::string name(run.datHeader.data() + f * kDatFieldWidth, kNameLength);
        return name.substr(0, name.find('\0'));
    };
    // With timeAxisName false, trace 0 takes field 1 and trace 1 takes field 2, so field 0 is
    // skipped.
    run.chanName[0] = field(timeAxisName ? 0 : 1);
    for (int k = 1; k < kChannelNames; ++k) run.chanName[k] = field(k + 1);
    applyLegacyTyreRenames(run);
}

}  // namespace core
