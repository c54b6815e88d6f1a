/*
 * Checks the graph's value helpers and colour palettes against fixed numbers: strip scale limits,
 * stepped levels, ranged and linear sensor conversions, band positions, and the trace and table
 * palettes. A raw value is scaled by kRawScale before it is compared with any threshold or limit,
 * so a raw 10 reads 129.4. The palette test writes the global settings.outdoorColours and
 * graphState.printColours and sets both back to 0 at its end, because later tests read the same
 * globals.
 */
#include "graph/conversions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/settings.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "platform/ui.h"

namespace {

using namespace graph;

TEST(Conversions, BandScaleLimits) {
    struct Case {
        int configured;
        double measured;
        int mode;
        double top, bottom;
    };
    // Mode 0 takes the larger of the configured and measured values for the top, mode 1 takes the
    // measured value and mode 2 the configured one. The bottom stays at the configured value in
    // every case, even for a measured -3.5 in mode 1.
    for (const Case& c :
         {Case{100, 120.5, 0, 120.5, 100}, Case{100, 80.0, 0, 100.0, 100}, Case{100, 80.0, 1, 80.0, 100},
          Case{100, 120.5, 2, 100.0, 100}, Case{0, -3.5, 0, 0.0, 0}, Case{0, -3.5, 1, -3.5, 0}}) {
        EXPECT_EQ(stripScaleMax(c.configured, c.measured, c.mode), c.top) << c.measured << " mode " << c.mode;
        EXPECT_EQ(stripScaleMin(c.configured, c.measured, c.mode), c.bottom)
            << c.measured << " mode " << c.mode;
    }
}

TEST(Conversions, SteppedLevels) {
    EXPECT_EQ(stepLevelAsc(10, 100, 200, 300, 1, 2, 3, 4), 2);  // v = 129.4
    EXPECT_EQ(stepLevelAsc(0, 100, 200, 300, 1, 2, 3, 4), 1);
    // A negative raw value gives level 0 in either direction.
    EXPECT_EQ(stepLevelAsc(-1, 100, 200, 300, 1, 2, 3, 4), 0);
    EXPECT_EQ(stepLevelAsc(30, 100, 200, 300, 1, 2, 3, 4), 4);  // 388.2, above the last threshold
    EXPECT_EQ(stepLevelDesc(10, 300, 200, 100, 1, 2, 3, 4), 3);
    EXPECT_EQ(stepLevelDesc(30, 300, 200, 100, 1, 2, 3, 4), 1);
    EXPECT_EQ(stepLevelDesc(-1, 300, 200, 100, 1, 2, 3, 4), 0);
    // Thresholds out of order: the overlapping ranges add their levels.
    EXPECT_EQ(stepLevelAsc(10, 200, 100, 300, 1, 2, 3, 4), 1 + 3);
}

TEST(Conversions, RangedConversionReplacesTheEndsBySensorType) {
    struct Case {
        double limitA, limitB, direction, type, expected;
    };
    const double v = 10 * kRawScale;  // 129.4, beyond the high limit 100
    // Limits given either way round act alike. Past a limit, type 19 gives the high limit or 0 and
    // type 22 gives 60 or -60, following the direction, while type 5 gives 0. Type 23, an empty
    // range, a zero direction and a range 0..200 that holds v all leave v unchanged.
    for (const Case& c : {Case{0, 100, 1, 19, 100}, Case{0, 100, 1, 22, 60}, Case{0, 100, 1, 23, v},
                          Case{0, 100, 1, 5, 0}, Case{0, 100, -1, 19, 0}, Case{0, 100, -1, 22, -60},
                          Case{100, 0, 1, 19, 100}, Case{100, 0, -1, 22, -60}, Case{0, 0, 1, 19, v},
                          Case{0, 100, 0, 19, v}, Case{0, 200, 1, 19, v}, Case{0, v, 1, 21, 100}})
        EXPECT_DOUBLE_EQ(convertRanged(10, c.limitA, c.limitB, c.direction, 1, 0, c.type), c.expected)
            << c.limitA << ".." << c.limitB << " direction " << c.direction << " type " << c.type;
    // The gain divides and the offset adds: 129.4 / 2 + 5 = 69.7.
    EXPECT_DOUBLE_EQ(convertRanged(10, 0, 0, 1, 2, 5, 0), v / 2 + 5);
}

TEST(Conversions, AZeroGainOrAnEmptyRangeStaysFinite) {
    // A zero gain yields 0 for both conversions, even with an offset of 5.
    EXPECT_EQ(convertRanged(10, 0, 0, 1, 0, 5, 0), 0.0);
    EXPECT_EQ(convertLinear(10, 0, 5), 0.0);
    EXPECT_EQ(convertRanged(10, 0, 200, 0, 0, 5, 23), 0.0);
    // bandPosition maps the low end to the last argument and the high end to the one before it: 0
    // in -100..100 lands halfway between 50 and 90, at 70. An empty range returns the last
    // argument.
    EXPECT_EQ(bandPosition(42.0, 7.0, 7.0, 90, 40), 40.0);
    EXPECT_DOUBLE_EQ(bandPosition(0.0, -100, 100, 90, 50), 70.0);
    EXPECT_DOUBLE_EQ(bandPosition(80.0, 20, 80, 100, 0), 100.0);
}

TEST(Palettes, SchemeFollowsOutdoorAndPrintFlags) {
    using platform::makeColor;
    struct Case {
        int outdoor, print;
        int ped1, steer, grid, plotArea;
    };
    for (const Case& c :
         {Case{0, 0, makeColor(255, 255, 255), makeColor(160, 160, 160), makeColor(32, 32, 32), 0},
          Case{1, 0, 0, makeColor(160, 160, 160), makeColor(195, 195, 195), makeColor(224, 224, 224)},
          // On paper the light scheme's grey is too pale to read: darkened to 3:1, still a grey.
          Case{0, 1, 0, makeColor(127, 127, 127), makeColor(195, 195, 195), makeColor(224, 224, 224)}}) {
        core::settings.outdoorColours = c.outdoor;
        graphState.printColours = c.print;
        initTracePalette();
        initTablePalette();
        EXPECT_EQ(traceColour(5), c.ped1);
        EXPECT_EQ(traceColour(8), c.steer);
        EXPECT_EQ(graphState.gridColour, c.grid);
        EXPECT_EQ(graphState.plotAreaColour, c.plotArea);
        // The trace and table palettes agree at every index from 1 to kPaletteSize, and indices
        // outside that range give 0.
        for (int index = 1; index <= kPaletteSize; ++index) EXPECT_EQ(traceColour(index), tableColour(index));
        for (int index : {0, -1, 30, 100}) {
            EXPECT_EQ(traceColour(index), 0);
            EXPECT_EQ(tableColour(index), 0);
        }
    }
    core::settings.outdoorColours = 0;
    graphState.printColours = 0;
}

}  // namespace
