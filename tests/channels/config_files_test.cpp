/*
 * Tests the channel configuration files on the test drive. These are the table written one number
 * to a line, the 200-byte names file, and the 260-byte Last.lst record, which holds the
 * configuration path followed by "#" and an X base. The fixture's helpers read and write the host
 * files behind logical paths without going through the code under test. A test can thus check
 * exact bytes or plant a broken image. setPath asserts that setConfigPath took the path, since
 * later checks compare against it.
 */
#include "channels/config_files.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "channel_fixture.h"
#include "channels/channel_types.h"
#include "graph/graph_state.h"
#include "platform/files.h"
#include "platform/text.h"

namespace channeltest {
namespace {

using namespace channels;

constexpr char kRaceCfg[] = "c:\\MORVEX\\QUORVIST\\Chncfg\\Race1.cfg";

class ConfigFiles : public ChannelTest {
  protected:
    std::string hostText(const std::string& logical) {
        // The file is read in binary, so carriage returns and NUL bytes survive for exact
        // comparison.
        std::ifstream in(platform::hostPath(logical), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeHost(const std::string& logical, const std::string& bytes) {
        // The parent folder is made first, so a test can plant a file where nothing else created a
        // folder.
        platform::makeFolders(std::string(platform::pathDirectory(logical)));
        std::ofstream(platform::hostPath(logical), std::ios::binary) << bytes;
    }
    std::string lastListText() {
        const std::string image = hostText("c:\\MORVEX\\QUORVIST\\Last.lst");
        // Last.lst is a fixed 260-byte image. Its text is what comes before the first NUL, or the
        // whole image if there is none.
        EXPECT_EQ(image.size(), 260u);
        return image.substr(0, image.find('\0'));
    }
    void setPath(const std::string& path) { ASSERT_TRUE(setConfigPath(path)); }
};

TEST_F(ConfigFiles, TableRoundTripsOneNumberALine) {
    for (int entry = 0; entry < kCfgEntries; ++entry)
        channelState.chnCfgTable[entry] = entry % 3 == 0 ? -entry : entry;
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Chncfg");
    ASSERT_TRUE(writeChannelConfigFile(kRaceCfg));
    std::istringstream lines(hostText(kRaceCfg));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // A trailing carriage return is dropped, so the check passes with either line ending.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ASSERT_LT(count, kCfgEntries);
        EXPECT_EQ(line, std::to_string(channelState.chnCfgTable[count])) << "line " << count;
        ++count;
    }
    EXPECT_EQ(count, kCfgEntries);

    CfgTable read = {};
    ASSERT_TRUE(readChannelConfigFile(kRaceCfg, read));
    EXPECT_EQ(read, channelState.chnCfgTable);
}

TEST_F(ConfigFiles, ReaderTakesTheFirst250NumbersOrNothing) {
    std::string spaced;
    for (int entry = 0; entry < kCfgEntries; ++entry)
        spaced += std::to_string(entry) + (entry % 2 ? "\t" : "  \n");
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"any white space", spaced, true},
        {"numbers after the 250th ignored", spaced + "7 8 9\n", true},
        {"249 numbers", spaced.substr(0, spaced.rfind("249")), false},
        {"a word among them", "abc\n" + spaced, false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        writeHost(kRaceCfg, c.text);
        CfgTable table;
        // The table starts at -5, so a refused read shows it left both the first and the last
        // entry untouched: no partial table is kept.
        table.fill(-5);
        EXPECT_EQ(readChannelConfigFile(kRaceCfg, table), c.accepted) << c.what;
        EXPECT_EQ(table[249], c.accepted ? 249 : -5) << c.what;
        EXPECT_EQ(table[0], c.accepted ? 0 : -5) << c.what;
    }
    CfgTable table = {};
    // A file that does not exist is refused as well.
    EXPECT_FALSE(readChannelConfigFile("c:\\MORVEX\\QUORVIST\\Chncfg\\none.cfg", table));
}

TEST_F(ConfigFiles, NamesFileListsTheTypesAsStored) {
    RowNames names = offloadNames();
    names[12] = "Yrate";
    setRowNames(names);
    initChannelTypeNames();
    // Row 13 named Yrate switches type slot 12, so the names text carries Yrate where Ax stood.
    switchTypeSlotTexts();
    buildNamesText();
    const std::string cfg = "c:\\sets.old\\race.cfg";
    platform::makeFolders("c:\\sets.old");
    ASSERT_TRUE(writeNamesFile(cfg));
    EXPECT_EQ(channelState.chnNamPath, "c:\\sets.old\\race.nam");
    const std::string image = hostText("c:\\sets.old\\race.nam");
    // The 29 five-character names are joined by single blanks into 173 bytes, and NULs pad the
    // rest up to 200.
    ASSERT_EQ(image.size(), 200u);
    EXPECT_EQ(
        image.substr(0, 173),
        "Space Rpm   Speed Valve Ped1  Ped2  Valvp Steer Ttrr  Ttfr  Ttfl  Ttrl  Yrate Ay    TH20  CHT   "
        "EGT   SECT  Det   Ttrl2 Ttfl2 Ttfr2 Ttrr2 Trq   Gyro  Tpfl  Tpfr  Tprl  Tprr ");
    EXPECT_EQ(image.substr(173), std::string(27, '\0'));
    EXPECT_FALSE(platform::fileExists("c:\\sets.nam"));
}

TEST_F(ConfigFiles, RecordWritesThePathAndXBaseThenKeepsThePlainPath) {
    platform::makeFolders("c:\\MORVEX\\QUORVIST");
    setPath(kRaceCfg);
    for (int xBase : {0, 1}) {
        graph::graphState.xAxisDistance = xBase;
        ASSERT_TRUE(recordLastConfig());
        // The record gets the suffix "#" and the X base, but configPath itself stays the plain
        // path.
        EXPECT_EQ(lastListText(), std::string(kRaceCfg) + "#" + std::to_string(xBase));
        EXPECT_EQ(configPath(), kRaceCfg);
    }
    EXPECT_EQ(channelState.lastListPath, "c:\\MORVEX\\QUORVIST\\Last.lst");
}

TEST_F(ConfigFiles, XBaseSwitchCutsAtTheExtensionAndKeepsItsSuffix) {
    platform::makeFolders("c:\\MORVEX\\QUORVIST");
    setPath("c:\\sets.old\\race.cfg");
    // The switch cuts the path after its extension before adding the suffix. So #1 followed by #0
    // gives "race.cfg#0", not "#1#0".
    ASSERT_TRUE(recordXBaseSwitch(1));
    EXPECT_EQ(configPath(), "c:\\sets.old\\race.cfg#1");
    EXPECT_EQ(lastListText(), "c:\\sets.old\\race.cfg#1");
    ASSERT_TRUE(recordXBaseSwitch(0));
    EXPECT_EQ(configPath(), "c:\\sets.old\\race.cfg#0");

    // An Apply after the switch adds a second suffix; the first one counts.
    graph::graphState.xAxisDistance = 1;
    ASSERT_TRUE(recordLastConfig());
    // recordLastConfig appends its own suffix to an already suffixed path. On reading, the X base
    // comes from the first suffix (0), and every suffix is cut from the path.
    EXPECT_EQ(lastListText(), "c:\\sets.old\\race.cfg#0#1");
    EXPECT_EQ(configPath(), "c:\\sets.old\\race.cfg");
    graph::graphState.xAxisDistance = 1;
    EXPECT_TRUE(readLastConfig());
    EXPECT_EQ(graph::graphState.xAxisDistance, 0);
    EXPECT_EQ(configPath(), "c:\\sets.old\\race.cfg");
}

TEST_F(ConfigFiles, LastListVariants) {
    struct Case {
        const char* what;
        std::string image;
        std::string path;
        int xBase;
    };
    const std::string old = "c:\\MORVEX\\QUORVIST\\Chncfg\\old.cfg";
    const std::string stale = std::string(kRaceCfg) + "#1" + '\0' + "ong\\leftover.cfg#0";
    const std::vector<Case> cases = {
        {"one suffix", std::string(kRaceCfg) + "#1" + std::string(240, '\0'), kRaceCfg, 1},
        {"several suffixes", "c:\\Chncfg\\race.cfg#1#0" + std::string(10, '\0'), "c:\\Chncfg\\race.cfg", 1},
        {"no suffix", std::string(kRaceCfg) + '\0', kRaceCfg, 7},
        {"stale bytes after the text", stale, kRaceCfg, 1},
        {"dotted folders", "D:\\sets.old\\v1.2\\race.cfg#1", "D:\\sets.old\\v1.2\\race.cfg", 1},
        {"no number after the hash", std::string(kRaceCfg) + "#x", kRaceCfg, 7},
        {"an X base that does not exist", std::string(kRaceCfg) + "#5", kRaceCfg, 7},
        {"no terminator in 260 bytes", std::string(260, 'a'), std::string(259, 'a'), 7},
    };
    // Each case plants an image, resets the path to old.cfg and the X base to 7, so values left
    // unchanged stand out. The path is the text before the first NUL with every "#" suffix cut.
    // Bytes after the NUL are ignored, and dots in folders cut nothing. The X base is taken only
    // from a first suffix that is a valid base (0 or 1 here), so "#x", "#5" and a missing suffix
    // keep 7. An image with no NUL gives its first 259 bytes.
    for (const Case& c : cases) {
        writeHost("c:\\MORVEX\\QUORVIST\\Last.lst", c.image);
        setPath(old);
        graph::graphState.xAxisDistance = 7;
        EXPECT_TRUE(readLastConfig()) << c.what;
        EXPECT_EQ(configPath(), c.path) << c.what;
        EXPECT_EQ(graph::graphState.xAxisDistance, c.xBase) << c.what;
    }
}

TEST_F(ConfigFiles, MissingLastListKeepsPathAndXBase) {
    setPath("c:\\a\\b.cfg");
    graph::graphState.xAxisDistance = 1;
    // Without Last.lst the read returns false and changes neither the path nor the X base.
    EXPECT_FALSE(readLastConfig());
    EXPECT_EQ(configPath(), "c:\\a\\b.cfg");
    EXPECT_EQ(graph::graphState.xAxisDistance, 1);
}

TEST_F(ConfigFiles, OverlongPathsAreNotTaken) {
    setPath(kRaceCfg);
    // 3 + 254 + 4 = 261 characters is refused and leaves the previous path. 3 + 250 + 4 = 257 is
    // taken.
    EXPECT_FALSE(setConfigPath("c:\\" + std::string(254, 'x') + ".cfg"));
    EXPECT_EQ(configPath(), kRaceCfg);
    EXPECT_TRUE(setConfigPath("c:\\" + std::string(250, 'x') + ".cfg"));  // 257 + "#1" fits in 259
}

TEST_F(ConfigFiles, ConfigNameIsTheBaseNameNearTheFirstQualifyingDot) {
    struct Case {
        std::string path;
        std::string name;
    };
    const std::string before = "previous";
    const std::vector<Case> cases = {
        {kRaceCfg, "Race1"},
        {"c:\\MORVEX\\QUORVIST\\Chncfg\\" + std::string(18, 'n') + ".cfg", std::string(18, 'n')},
        {"c:\\MORVEX\\QUORVIST\\Chncfg\\" + std::string(19, 'n') + ".cfg", before},
        {"c:\\data\\sets.old\\race.cfg", "sets"},
        {"c:\\" + std::string(30, 'f') + ".d\\race.cfg", "race"},
        {"race.cfg", before},
        {"c:\\x\\.cfg", ""},
    };
    for (const Case& c : cases) {
        // The name is preset to "previous", so a case that derives no name shows it unchanged.
        platform::copyBounded(channelState.chnCfgName.data(), channelState.chnCfgName.size(), before);
        setPath(c.path);
        deriveConfigName();
        // Base names of up to 18 characters are taken, and 19 keeps the previous name. With
        // "sets.old" the first dot lies in a folder, which gives "sets". A dot whose base name
        // would be too long, as after 30 f's, is passed over for the next one, giving "race". A
        // path with no backslash keeps the previous name, and "\.cfg" gives an empty one.
        EXPECT_EQ(std::string(channelState.chnCfgName.data()), c.name) << c.path;
    }
}

}  // namespace
}  // namespace channeltest
