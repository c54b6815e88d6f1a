/*
 * Tests the channel type tables. cfgIndex maps a setting block and a type to an entry of the
 * configuration table, and it is checked against a literal copy of the file layout. Further tests
 * cover the five-character type names, name lookup, row colour codes, the rewriting of legacy
 * names and the text switch of two type slots. The ChannelTypes fixture first runs the ChannelTest
 * set-up, which gives a clean channel state, the offload row names and the popup script. It then
 * fills the type names, so every test starts from the standard name list.
 */
#include "channels/channel_types.h"

#include <set>

#include "channel_fixture.h"
#include "channels/config_table.h"

namespace channeltest {
namespace {

using namespace channels;

// The settings table as the configuration files lay it out: type, then the entries of blocks 0 to 6
// (entries 0 and 1 being the enables of rows 1 and 2).
constexpr int kLayout[kChannelTypes][kSettingBlocks + 1] = {
    {0, 0, 23, 46, 69, 92, 115, 138},        {1, 1, 24, 47, 70, 93, 116, 139},
    {2, 2, 25, 48, 71, 94, 117, 140},        {3, 3, 26, 49, 72, 95, 118, 141},
    {4, 4, 27, 50, 73, 96, 119, 142},        {5, 5, 28, 51, 74, 97, 120, 143},
    {6, 6, 29, 52, 75, 98, 121, 144},        {7, 7, 30, 53, 76, 99, 122, 145},
    {8, 8, 31, 54, 77, 100, 123, 146},       {9, 9, 32, 55, 78, 101, 124, 147},
    {10, 10, 33, 56, 79, 102, 125, 148},     {11, 11, 34, 57, 80, 103, 126, 149},
    {12, 12, 35, 58, 81, 104, 127, 150},     {13, 13, 36, 59, 82, 105, 128, 151},
    {14, 14, 37, 60, 83, 106, 129, 152},     {15, 15, 38, 61, 84, 107, 130, 153},
    {16, 16, 39, 62, 85, 108, 131, 154},     {17, 17, 40, 63, 86, 109, 132, 155},
    {18, 18, 41, 64, 87, 110, 133, 156},     {19, 19, 42, 65, 88, 111, 134, 157},
    {20, 20, 43, 66, 89, 112, 135, 158},     {21, 21, 44, 67, 90, 113, 136, 159},
    {22, 22, 45, 68, 91, 114, 137, 160},     {23, 200, 202, 204, 206, 208, 210, 212},
    {24, 201, 203, 205, 207, 209, 211, 213}, {25, 214, 218, 223, 227, 231, 235, 239},
    {26, 215, 219, 224, 228, 232, 236, 240}, {27, 216, 220, 225, 229, 233, 237, 241},
    {28, 217, 221, 226, 230, 234, 238, 242},
};

// Each line of kLayout is checked for blocks 0 to kSettingBlocks-1. The set's insert reports false
// on a second use, so no two pairs may share an entry.
TEST(ConfigTable, IndexMapMatchesTheFileLayoutAndCoversEveryEntryOnce) {
    std::set<int> used;
    for (const auto& line : kLayout) {
        const int type = line[0];
        for (int block = 0; block < kSettingBlocks; ++block) {
            EXPECT_EQ(cfgIndex(block, type), line[block + 1]) << "type " << type << " block " << block;
            EXPECT_TRUE(used.insert(cfgIndex(block, type)).second)
                << "entry used twice: " << cfgIndex(block, type);
        }
    }
    // 29 types times 7 blocks gives 203. With every insert succeeding, this count confirms that
    // all pairs landed on distinct entries.
    EXPECT_EQ(used.size(), 203u);
    // The != of two bools is an exclusive or. Each entry of the table must be either mapped by
    // some pair or flagged by isUnusedCfgEntry, never both and never neither.
    for (int entry = 0; entry < kCfgEntries; ++entry)
        EXPECT_NE(used.count(entry) == 1, isUnusedCfgEntry(entry)) << "entry " << entry;
}

class ChannelTypes : public ChannelTest {
  protected:
    void SetUp() override {
        ChannelTest::SetUp();
        // The names are filled after the base set-up, so each test sees the standard list before
        // it changes any row name.
        initChannelTypeNames();
    }
};

TEST_F(ChannelTypes, NamesHoldTheTypesThenTheAlternates) {
    // Slots 0 to 17 follow the offload row order (Ax at 12, SECT at 17). From 18 come the
    // alternates, such as Yrate, Lean and Det, up to Tprr at 30. Every name is padded with blanks
    // to exactly five characters.
    const auto& names = channelState.chnTypeName;
    EXPECT_EQ(names[0], "Space");
    EXPECT_EQ(names[12], "Ax   ");
    EXPECT_EQ(names[17], "SECT ");
    EXPECT_EQ(names[18], "Yrate");
    EXPECT_EQ(names[19], "Lean ");
    EXPECT_EQ(names[20], "Det  ");
    EXPECT_EQ(names[30], "Tprr ");
    for (const auto& name : names) EXPECT_EQ(name.size(), 5u) << '"' << name << '"';
}

// Case is ignored, but the whole length must match. "Rpm" is three characters and "Rpm   " is six,
// so neither finds "Rpm  ". The search returns a type number, not a name slot: an alternate gives
// the type whose slot it stands in for, as Yrate gives 12 like "Ax   ", while Tprr gives 28 though
// its name sits at slot 30.
TEST_F(ChannelTypes, NameMatchIgnoresCaseButNotTrailingBlanks) {
    struct Case {
        const char* name;
        int type;  // -1: no type
    };
    for (const Case c : {Case{"Speed", 2}, Case{"SPEED", 2}, Case{"sPeEd", 2}, Case{"Rpm  ", 1},
                         Case{"Rpm", -1}, Case{"Rpm   ", -1}, Case{"", -1}, Case{"     ", -1},
                         Case{"Yrate", 12}, Case{"yrate", 12}, Case{"Lean ", 13}, Case{"Lean", -1},
                         Case{"Ax   ", 12}, Case{"Tprr ", 28}, Case{"Ttrr2", 22}, Case{"Trdx ", -1}}) {
        EXPECT_EQ(findChannelType(c.name, 0, kChannelTypes - 1), c.type) << '"' << c.name << '"';
    }
}

// From row 3 on, a row's code is its matched type plus one: Speed (type 2) gives 3 and Tprr (type
// 28) gives 29. A row gets 2 when no type from Speed on matches, as for Rpm, Space, an empty name
// or "Det" without its blanks. Rows 1 and 2 keep 1 and 2 whatever their names.
TEST_F(ChannelTypes, ColourCodesFollowTheRowNames) {
    RowNames names = offloadNames();
    names[0] = "Time ";  // row 1 on a distance base: still 1
    names[1] = "Speed";  // row 2 is 2 whatever its name
    names[3] = "Yrate";  // row 4
    names[4] = "lean ";  // row 5
    names[5] = "Rpm  ";  // row 6: Rpm is not looked for past row 2
    names[6] = "Space";  // row 7
    names[7] = "";       // row 8: no channel
    names[8] = "Tprr ";  // row 9
    names[9] = "Speed";  // row 10: same as row 3
    names[10] = "Det";   // row 11: blanks missing
    setRowNames(names);
    assignChannelColorCodes();
    const std::array<int, kDataRows> expected = {1, 2, 3, 13, 14, 2, 2, 2, 29, 3, 2, 12, 13, 14, 15, 16, 18};
    EXPECT_EQ(channelState.rowColourCode, expected);
}

// Legacy names are rewritten in any case: tRdX2 becomes Ttrr2. Current names keep their own case
// in the string, while chnRowLabel takes the table's spelling, so SPEED is labelled Speed. Unknown
// or unpadded names pass through unchanged and label the row as they are.
TEST_F(ChannelTypes, NormalisingRewritesLegacyNamesAndLabelsTheRow) {
    struct Case {
        const char* name;
        const char* rewritten;
        const char* label;
    };
    for (const Case c :
         {Case{"Trdx2", "Ttrr2", "Ttrr2"}, Case{"tRdX2", "Ttrr2", "Ttrr2"}, Case{"Tfdx ", "Ttfr ", "Ttfr "},
          Case{"TFSX ", "Ttfl ", "Ttfl "}, Case{"Trsx2", "Ttrl2", "Ttrl2"}, Case{"Speed", "Speed", "Speed"},
          Case{"SPEED", "SPEED", "Speed"}, Case{"yrate", "yrate", "Yrate"}, Case{"Foo  ", "Foo  ", "Foo  "},
          Case{"Tfdx", "Tfdx", "Tfdx"}}) {
        std::string name = c.name;
        normalizeChannelName(name);
        EXPECT_EQ(name, c.rewritten) << c.name;
        EXPECT_EQ(channelState.chnRowLabel, c.label) << c.name;
    }
}

// Only rows 13 and 14 (indices 12 and 13) decide. A Yrate on row 13 puts "Yrate" into type slot
// 12, while the Lean on row 5 leaves slot 13 alone. The second pass shows the switch works both
// ways: row 13 back to Ax restores slot 12, and a lower-case lean on row 14 gives "Lean ". The
// alternates at 18 and 19 keep their text.
TEST_F(ChannelTypes, TypeSlotSwitchLooksOnlyAtRows13And14) {
    RowNames names = offloadNames();
    names[12] = "YRATE";
    names[4] = "Lean ";  // row 5: not row 14
    setRowNames(names);
    switchTypeSlotTexts();
    EXPECT_EQ(channelState.chnTypeName[12], "Yrate");
    EXPECT_EQ(channelState.chnTypeName[13], "Ay   ");
    EXPECT_EQ(channelState.chnTypeName[18], "Yrate");
    EXPECT_EQ(channelState.chnTypeName[19], "Lean ");
    names[12] = "Ax   ";
    names[13] = "lean ";
    setRowNames(names);
    switchTypeSlotTexts();
    EXPECT_EQ(channelState.chnTypeName[12], "Ax   ");
    EXPECT_EQ(channelState.chnTypeName[13], "Lean ");
}

}  // namespace
}  // namespace channeltest
