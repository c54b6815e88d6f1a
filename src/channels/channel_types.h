// The 29 channel types, their name texts, the match of a run row's name to a type, the rows' colour
// codes and the normalising of a row's name for the configuration panel.
#pragma once

#include <string>
#include <string_view>

namespace channels {

constexpr int kTypeAx = 12;  // also answers to "Yrate"
constexpr int kTypeAy = 13;  // also answers to "Lean "
constexpr int kTypeSect = 17;
constexpr int kFirstSpareType = 18;  // "Det  " to "Ttrr2" also feed the five spare slots
constexpr int kAltYratePosition = 18;
constexpr int kAltLeanPosition = 19;

// The fixed text of type j (0..28), as initChannelTypeNames writes it.
std::string_view channelTypeText(int type);
// Position of type j's primary text in chnTypeName.
constexpr int typeNamePosition(int type) { return type < kFirstSpareType ? type : type + 2; }

// Writes the 31 texts of chnTypeName: the 29 type names and the alternates "Yrate" and "Lean ".
void initChannelTypeNames();
// Before packing: type 12 is stored as "Yrate" when row 13 carries that name, else "Ax   "; type 13 as
// "Lean " when row 14 carries that name, else "Ay   ".
void switchTypeSlotTexts();

// The name of display row 1..17 in the loaded run.
const std::string& rowName(int row);

// Whole text, case ignored, trailing blanks significant; types 12 and 13 also match their alternates.
bool nameMatchesType(std::string_view name, int type);
// The first type in firstType..lastType that the name matches, or -1.
int findChannelType(std::string_view name, int firstType, int lastType);
// Only the type's current primary text (packing never looks at the alternates).
bool nameMatchesPrimaryText(std::string_view name, int type);

// rowColourCode of rows 1 to 17: 1, 2, then the matched type number + 1 (types 2..28), else 2.
void assignChannelColorCodes();

// Rewrites a legacy tyre-temperature name in place and sets chnRowLabel to the type text it matches
// (the row's own name when it matches none).
void normalizeChannelName(std::string& name);

}  // namespace channels
