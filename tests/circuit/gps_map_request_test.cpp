/*
 * Checks the static-map URL helpers on their own: the request grammar with its fixed satellite map
 * type and default zoom 16, the thinning of long track paths, reading and rewriting the two-digit
 * zoom inside a request string, and where a heading line ends.
 */
#include "circuit/gps_map_request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace circuit;

TEST(GpsMapRequest, FreshRequestFollowsTheGrammar) {
    const std::string url =
        mapRequest({45.5, 9.25}, "600x400", {{"blue", "x", 45.5, 9.25}}, "&sensor=false");
    EXPECT_EQ(url, std::string(mapEndpoint()) +
                       "?center=45.500000,9.250000&zoom=16&size=600x400&maptype=satellite"
                       "&markers=color:blue|label:x|45.500000,9.250000&sensor=false");
    EXPECT_EQ(mapEndpoint().substr(mapEndpoint().size() - 19), "/maps/api/staticmap");
    EXPECT_EQ(mapPathClosing({{-9.25, 1}, {2, 3}}),
              "&path=color:0x0000ff|weight:5|-9.250000,1.000000|2.000000,3.000000&sensor=false");
}

// The expected values fit a step of n/60 + 1 and ceil(n/step) points: 179 gives step 3 and indexes
// 0, 3, …, 177, sixty in all, while 60 already doubles the step to give 30.
TEST(GpsMapRequest, TrackPathsHoldAtMostSixtyPoints) {
    struct Case {
        int n, points, step;
    };
    for (const Case c : {Case{59, 59, 1}, Case{60, 30, 2}, Case{120, 40, 3}, Case{179, 60, 3}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.n);
        const auto k = trackPathIndexes(c.n);
        ASSERT_EQ(static_cast<int>(k.size()), c.points);
        if (c.points > 1) {
            EXPECT_EQ(k[1] - k[0], c.step);
        }
    }
}

TEST(GpsMapRequest, ZoomIsReadWrittenAndKeptInPlace) {
    std::string url = mapRequest({1, 2}, "400x400", {}, "&sensor=false");
    EXPECT_EQ(mapZoom(url), 16);
    // setMapZoom writes the zoom padded to two digits, so 9 becomes 09 and the string keeps its
    // length.
    ASSERT_TRUE(setMapZoom(url, 9));
    EXPECT_NE(url.find("&zoom=09&size"), std::string::npos);
    // A rebuild with longer coordinates still carries the zoom right after its own key.
    const std::string rebuilt = keepMapZoom(url, mapRequest({-45.123456, -120.5}, "400x400", {}, "&sensor=false"));
    EXPECT_NE(rebuilt.find("-120.500000&zoom=09&size"), std::string::npos);

    // No request to read: the fresh zoom, and nothing written anywhere.
    std::string none;
    EXPECT_EQ(mapZoom(none), 16);
    EXPECT_FALSE(setMapZoom(none, 17));
    EXPECT_TRUE(none.empty());
    // A single digit after the key is not read as a zoom, so the default 16 comes back.
    EXPECT_EQ(mapZoom("x&zoom=1"), 16);
    EXPECT_NE(keepMapZoom("", url).find("&zoom=16"), std::string::npos);
}

TEST(GpsMapRequest, HeadingLineIsAThousandthOfADegreeInDegreeSpace) {
    struct Case {
        int heading;
        double dLat, dLong;
    };
    // At latitude 60 the longitude offset is still 0.001, not scaled by the cosine of the
    // latitude, so the line has a fixed length in degrees.
    for (const Case c : {Case{0, 0.001, 0}, Case{90, 0, 0.001}, Case{180, -0.001, 0}}) {
        const MapPoint end = headingLineEnd({60, 10}, c.heading);
        EXPECT_NEAR(end.latitude - 60, c.dLat, 1e-12) << c.heading;
        EXPECT_NEAR(end.longitude - 10, c.dLong, 1e-12) << c.heading;
    }
}

}  // namespace
