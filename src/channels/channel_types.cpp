/*
 * Fills the type-name texts, matches a run row's name to one of the 29 channel types, and from
 * that sets the rows' colour codes and the configuration panel's row label. initChannelTypeNames
 * must run before any match, because the matching functions read chnTypeName rather than the fixed
 * table. switchTypeSlotTexts may then put the alternates "Yrate" and "Lean " in place of types 12
 * and 13.
 */
#include "channels/channel_types.h"

#include <array>

#include "channels/channel_state.h"
#include "core/channel_names.h"
#include "core/run.h"
#include "platform/text.h"

namespace channels {

namespace {

// Every text is five characters, padded with blanks, and matches compare the whole text, so a run
// name "Rpm" without its blanks matches no type.
constexpr std::array<std::string_view, kChannelTypes> kTypeTexts = {
    "Space", "Rpm  ", "Speed", "Valve", "Ped1 ", "Ped2 ", "Valvp", "Steer", "Ttrr ", "Ttfr ",
    "Ttfl ", "Ttrl ", "Ax   ", "Ay   ", "TH20 ", "CHT  ", "EGT  ", "SECT ", "Det  ", "Ttrl2",
    "Ttfl2", "Ttfr2", "Ttrr2", "Trq  ", "Gyro ", "Tpfl ", "Tpfr ", "Tprl ", "Tprr "};
constexpr std::string_view kYrate = "Yrate";
constexpr std::string_view kLean = "Lean ";

constexpr int kFirstLabelPosition = 2;  // labels are looked up from "Speed" on, alternates included
constexpr int kUnmatchedRowCode = 2;    // rows 3..17 that match no type share row 2's code

}  // namespace

// at() throws std::out_of_range for a type outside 0..28.
std::string_view channelTypeText(int type) { return kTypeTexts.at(static_cast<std::size_t>(type)); }

void initChannelTypeNames() {
    auto& names = channelState.chnTypeName;
    for (int type = 0; type < kChannelTypes; ++type)
        names[typeNamePosition(type)] = std::string(kTypeTexts[type]);
    names[kAltYratePosition] = std::string(kYrate);
    names[kAltLeanPosition] = std::string(kLean);
}

void switchTypeSlotTexts() {
    auto& names = channelState.chnTypeName;
    names[typeNamePosition(kTypeAx)] =
        std::string(platform::equalsNoCase(rowName(13), kYrate) ? kYrate : kTypeTexts[kTypeAx]);
    names[typeNamePosition(kTypeAy)] =
        std::string(platform::equalsNoCase(rowName(14), kLean) ? kLean : kTypeTexts[kTypeAy]);
}

// Row is 1-based; at() throws when the run holds fewer names than that.
const std::string& rowName(int row) { return core::run1.chanName.at(static_cast<std::size_t>(row - 1)); }

bool nameMatchesPrimaryText(std::string_view name, int type) {
    return platform::equalsNoCase(name, channelState.chnTypeName[typeNamePosition(type)]);
}

bool nameMatchesType(std::string_view name, int type) {
    if (nameMatchesPrimaryText(name, type)) return true;
    if (type == kTypeAx) return platform::equalsNoCase(name, channelState.chnTypeName[kAltYratePosition]);
    if (type == kTypeAy) return platform::equalsNoCase(name, channelState.chnTypeName[kAltLeanPosition]);
    return false;
}

int findChannelType(std::string_view name, int firstType, int lastType) {
    for (int type = firstType; type <= lastType; ++type)
        if (nameMatchesType(name, type)) return type;
    return -1;
}

void assignChannelColorCodes() {
    auto& codes = channelState.rowColourCode;
    codes[rowSlot(1)] = 1;
    codes[rowSlot(2)] = 2;
    for (int row = 3; row <= kDataRows; ++row) {
        // The search starts at type 2, so a row named "Space" or "Rpm  " stays unmatched. Example:
        // row 5 named "Ttrr " matches type 8 and gets code 9.
        const int type = findChannelType(rowName(row), 2, kChannelTypes - 1);
        codes[rowSlot(row)] = type < 0 ? kUnmatchedRowCode : type + 1;
    }
}

void normalizeChannelName(std::string& name) {
    // At most one rename applies, and the renamed text is then matched below.
    for (const core::ChannelRename& rename : core::legacyTyreRenames) {
        if (platform::equalsNoCase(name, rename.oldName)) {
            name = rename.newName;
            break;
        }
    }
    // Positions from 2 on include the alternates at 18 and 19, so "Yrate" becomes its own label
    // even while position 12 holds "Ax   "; the first match wins.
    for (int position = kFirstLabelPosition; position < kTypeNameTexts; ++position) {
        const std::string& text = channelState.chnTypeName[position];
        if (platform::equalsNoCase(name, text)) {
            channelState.chnRowLabel = text;
            return;
        }
    }
    channelState.chnRowLabel = name;
}

}  // namespace channels
