/*
 * Tests how legacy tyre channel names are renamed and how channel names are cut from a run's text
 * header. Both functions write into Run::chanName.
 */
#include "core/channel_names.h"

#include <gtest/gtest.h>

// A name is renamed only when it has its trailing blank and its trace is 4 or higher. Trace 9
// lacks the blank and trace 3 is below the range, so both stay as they are. A second pass over the
// renamed names must change nothing.
TEST(ChannelNames, LegacyTyreNamesAreRenamedFromTraceFourOn) {
    struct Case {
        int trace;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {7, "Tfsx ", "Ttfl "},  {8, "TFSX ", "Ttfl "}, {9, "Trdx", "Trdx"},    {10, "Trdx ", "Ttrr "},
        {11, "Trdx ", "Ttrr "}, {3, "Trdx ", "Trdx "}, {16, "Trsx2", "Ttrl2"}, {12, "Tfdx2", "Ttfr2"},
        {13, "Tfdx ", "Ttfr "}, {4, "Trsx ", "Ttrl "}, {5, "Trdx2", "Ttrr2"},  {6, "Tfsx2", "Ttfl2"},
    };
    core::Run run;
    for (const Case& c : cases) run.chanName[c.trace] = c.name;
    core::applyLegacyTyreRenames(run);
    for (const Case& c : cases) EXPECT_EQ(run.chanName[c.trace], c.shown) << c.trace;
    const auto once = run.chanName;
    core::applyLegacyTyreRenames(run);
    EXPECT_EQ(run.chanName, once);
}

TEST(ChannelNames, TakenFromTheHeaderByAxis) {
    core::Run run;
    // Fields are six characters wide and names take five. With false the first field is skipped,
    // so Space lands at index 0 and Trdx at index 4, where it is renamed.
    const std::string header = "Time  Space Rpm   Speed       Trdx  Ped2  ";
    std::copy(header.begin(), header.end(), run.datHeader.begin());
    core::takeChannelNames(run, false);
    EXPECT_EQ(run.chanName[0], "Space");
    EXPECT_EQ(run.chanName[3], "     ");
    EXPECT_EQ(run.chanName[4], "Ttrr ");
    EXPECT_EQ(run.chanName[6], "");  // past the file's end
    core::takeChannelNames(run, true);
    EXPECT_EQ(run.chanName[0], "Time ");
}
