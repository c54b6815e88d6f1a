// The J-box's sensor conversions: readings and voltages shown, zero readings sent, detonation levels.
#include "devices/jbox_sensors.h"

#include <gtest/gtest.h>

namespace {

using namespace devices;

TEST(JboxSensors, ReadingsShownByType) {
    struct Case {
        int type, raw;
        bool imperial;
        int shown;
    };
    // The expected values fit these rules: steering raw-60, torque (raw-100)*2 so 255 gives 310,
    // gyro raw-123, type 12 raw&63 so 0xC5 gives 5, and imperial temperature raw*9/5+32 truncated,
    // so 3 gives 37. Pedal and the other listed types pass raw through.
    const Case cases[] = {
        {4, 60, false, 0},    {4, 0, false, -60},       // steering
        {14, 100, false, 0},  {14, 255, false, 310},    // torque
        {15, 123, false, 0},  {15, 0, false, -123},     // gyro
        {12, 0xC5, false, 5}, {13, 0xC5, false, 0xC5},  // only DET keeps the low 6 bits
        {6, 25, false, 25},   {6, 25, true, 77},       {5, 3, true, 37},  {8, 0, true, 32},
        {1, 42, true, 42},    {0, 7, false, 7},        {40, 9, false, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jboxReadingShown(c.type, c.raw, c.imperial), c.shown)
            << "type " << c.type << " raw " << c.raw;
}

TEST(JboxSensors, VoltagesInMillivoltsByIntegerDivision) {
    // Consistent with raw*3000/255 truncated: 128 gives 384000/255 = 1505.88, kept as 1505.
    EXPECT_EQ(jboxVoltsShown(255), 3000);
    EXPECT_EQ(jboxVoltsShown(128), 1505);
    EXPECT_EQ(jboxVoltsShown(0), 0);
}

TEST(JboxSensors, ZeroingSendsTheReadingInTheJboxsUnits) {
    struct Case {
        int kind, shown, raw;
    };
    // These undo the display: steering -5+60 = 55 = 0x37, torque 10/2+100 = 105, gyro -3+123 =
    // 120. Torque -201 lands on 0.
    const Case cases[] = {
        {KIND_STEERING, -5, 0x37}, {KIND_TORQUE, 10, 105}, {KIND_TORQUE, -201, 0},
        {KIND_GYRO, -3, 120},      {KIND_PEDAL, 0, 0},     {KIND_DETONATION, 12, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(jboxZeroRawReading(c.kind, c.shown), c.raw) << "kind " << c.kind;
    // Each conversion undoes the display's.
    for (int r = 0; r < 256; r += 2) {
        EXPECT_EQ(jboxZeroRawReading(KIND_STEERING, jboxReadingShown(4, r, false)), r);
        EXPECT_EQ(jboxZeroRawReading(KIND_TORQUE, jboxReadingShown(14, r, false)), r);
        EXPECT_EQ(jboxZeroRawReading(KIND_GYRO, jboxReadingShown(15, r, false)), r);
    }
}

TEST(JboxSensors, UnitLabelsAndRingColours) {
    struct Case {
        int type;
        const char* unit;
        int colour;
    };
    // Type 7 returns the label passed in. Types 0 and -24 are grey, while 9, 11, 13, 16, 17, 18
    // and 63 are red and carry no unit.
    const Case cases[] = {
        {0, " ", kRingGrey},     {1, "%", kRingGreen},   {3, "%", kRingGreen},        {4, "deg", kRingGreen},
        {7, "degF", kRingGreen}, {9, " ", kRingRed},     {11, " ", kRingRed},         {12, " ", kRingGreen},
        {13, " ", kRingRed},     {14, "Nm", kRingGreen}, {15, "deg/sec", kRingGreen}, {16, " ", kRingRed},
        {17, " ", kRingRed},     {18, " ", kRingRed},    {63, " ", kRingRed},         {-24, " ", kRingGrey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sensorUnitLabel(c.type, "degF"), c.unit) << "type " << c.type;
        EXPECT_EQ(sensorRingColour(c.type), c.colour) << "type " << c.type;
    }
    // 18 has no kind, while 13 maps to detonation even though its ring is red.
    EXPECT_EQ(sensorKindOfType(18), KIND_NONE);
    EXPECT_EQ(sensorKindOfType(13), KIND_DETONATION);
}

TEST(JboxSensors, DetonationLevels) {
    // Levels 64 and above map to kDetDisabled.
    const int levels[][2] = {
        {1, 0}, {2, 3}, {5, 13}, {10, 30}, {20, 63}, {63, 208}, {64, kDetDisabled}, {99, kDetDisabled}};
    for (const auto& l : levels) EXPECT_EQ(detLevelValue(l[0]), l[1]) << "level " << l[0];
    // Starting at -1 makes an output that is never written show up.
    int h = -1, l = -1;
    // Stored values are mapped back to levels, 63 to 20 and 30 to 10, the inverse of detLevelValue
    // above.
    detLevelsShown(63, 30, h, l);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(l, 10);
    detLevelsShown(kDetDisabled, 30, h, l);
    EXPECT_EQ(h, 0) << "a disabled upper level shows 0";
    EXPECT_EQ(l, 10);
}

}  // namespace
