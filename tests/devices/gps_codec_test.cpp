/*
 * Checks that positions and the ten bytes of a GPS unit's point record convert both ways, along
 * with point validity, the unit number and the live record. encodeGpsPoint builds a std::array of
 * ten bytes from latitude, longitude and heading, and decodeGpsPoint reads ten ints back into a
 * GpsPoint. The round-trip test decodes a grid of generated records and requires encoding to give
 * back the same bytes, so the two functions must stay exact inverses over that grid.
 */
#include "devices/gps_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using devices::decodeGpsPoint;
using devices::encodeGpsPoint;

// Widens the ten bytes to ints so they compare with the expected lists.
std::vector<int> bytesOf(const std::array<std::uint8_t, 10>& a) { return {a.begin(), a.end()}; }

TEST(GpsCodec, PointsEncodeToTheUnitsBytes) {
    struct Case {
        double lat, lon;
        int heading;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {45.123456, 9.281234, 270, {0x2D, 0x07, 0x0F, 0xE9, 0x09, 0x10, 0x22, 0x24, 0x01, 0x0E}},
        {-33.25, -70.5, 359, {0xDF, 0xF1, 0x00, 0x00, 0xBA, 0xE2, 0x00, 0x00, 0x01, 0x67}},
        // The nearest double of 7.3 lies just below it; it still goes out as 7 deg 18 min, not 17.9999.
        {7.3, 0.0, 0, {0x07, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        // Digits past the ten-thousandth of a minute are cut: 45.1234567 is 7.407402 min.
        {45.1234567, 0.0, 0, {0x2D, 0x07, 0x0F, 0xEA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        // A negative fraction keeps its two's-complement bits: F = -60.
        {-33.2501, 0.0, 0, {0xDF, 0xF1, 0xFF, 0xC4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {0.0, 0.0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lat);
        EXPECT_EQ(bytesOf(encodeGpsPoint(c.lat, c.lon, c.heading)), c.bytes);
    }
}

TEST(GpsCodec, EveryPointReadFromTheUnitEncodesBackToItsOwnBytes) {
    int moved = 0, checked = 0;
    for (int d : {0, 1, 7, 33, 45, 89, 90, 179, 180})
        for (int m = 0; m < 60; ++m)
            for (int f = 0; f < 10000; f += 7) {
                // Latitude takes d, m and f, with f split into its high byte and then its low
                // byte. Longitude takes the mirrored 180 - d, 59 - m and 9999 - f, and the last
                // two bytes stay fixed. Nine degree values, 60 minutes and 1429 fractions make
                // 771660 records.
                const int bytes[] = {d, m, f >> 8, f & 0xFF, 180 - d, 59 - m, (9999 - f) >> 8, (9999 - f) & 0xFF, 1, 0x67};
                const devices::GpsPoint p = decodeGpsPoint(bytes);
                const auto again = encodeGpsPoint(p.latitude, p.longitude, p.heading);
                ++checked;
                // A record counts as moved when any of its ten bytes differs after the round trip.
                if (!std::equal(again.begin(), again.end(), bytes)) ++moved;
            }
    EXPECT_EQ(moved, 0) << "of " << checked;
}

TEST(GpsCodec, PointsDecodeAndAreValidOnlyAwayFromZeroAndWithinRange) {
    const int worked[] = {0x2D, 0x07, 0x0F, 0xE9, 0x09, 0x10, 0x22, 0x24, 0x01, 0x0E};
    const devices::GpsPoint p = decodeGpsPoint(worked);
    EXPECT_NEAR(p.latitude, 45.123455, 1e-9);
    EXPECT_NEAR(p.longitude, 9.2812333333, 1e-9);
    EXPECT_EQ(p.heading, 270);
    EXPECT_TRUE(devices::gpsPointValid(p));

    const int zeros[10] = {};
    const devices::GpsPoint z = decodeGpsPoint(zeros);
    EXPECT_EQ(z.latitude, 0);
    EXPECT_EQ(z.longitude, 0);
    EXPECT_EQ(z.heading, 0);
    // A point at exactly zero decodes without trouble but is not valid.
    EXPECT_FALSE(devices::gpsPointValid(z));

    const int latitude95[] = {0x5F, 0, 0, 0, 0x09, 0x10, 0x22, 0x24, 0, 0};
    EXPECT_FALSE(devices::gpsPointValid(decodeGpsPoint(latitude95)));
    // The unit reads its own southern bytes back as a large magnitude: no valid point.
    const int south[] = {0xDF, 0xF1, 0x00, 0x00, 0xBA, 0xE2, 0x00, 0x00, 0x01, 0x67};
    EXPECT_FALSE(devices::gpsPointValid(decodeGpsPoint(south)));
}

// The first byte is the low one: 0x7B + 0x00 * 256 gives 123.
TEST(GpsCodec, UnitNumberComesLowByteFirst) { EXPECT_EQ(devices::decodeGpsUnitNumber(0x7B, 0x00), 123); }

TEST(GpsCodec, LiveRecordFieldsInOrderOfArrival) {
    const int record[] = {0x01, 9, 'N', 0x2D, 0x07, 0x0F, 0xE9, 'W', 0x09, 0x10, 0x22, 0x24, 100, 0x01, 0x0E, 0x01, 0x2C};
    // Fields follow the record's order: status, satellites, a hemisphere letter, four latitude
    // bytes, a second letter, four longitude bytes, then speed, heading and altitude. 'W' reads as
    // east false.
    const devices::GpsLive live = devices::decodeGpsLive(record);
    EXPECT_EQ(live.status, 1);
    EXPECT_EQ(live.satellites, 9);
    EXPECT_TRUE(live.north);
    EXPECT_NEAR(live.latitude, 45.123455, 1e-9);
    EXPECT_FALSE(live.east);
    EXPECT_NEAR(live.longitude, 9.2812333333, 1e-9);
    EXPECT_EQ(live.speed, 100);
    EXPECT_EQ(live.heading, 270);
    EXPECT_EQ(live.altitude, 300);
}

}  // namespace
