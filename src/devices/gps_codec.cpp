#include "devices/gps_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace devices {

namespace {

int word(int high, int low) { return 256 * high + low; }

double coordinate(int degrees, int minutes, int fractionHigh, int fractionLow) {
    return degrees + (minutes + word(fractionHigh, fractionLow) / 10000.0) / 60.0;
}

std::uint8_t low8(long long v) { return static_cast<std::uint8_t>(v & 0xFF); }

}  // namespace

GpsPoint decodeGpsPoint(const int* b) {
    return {coordinate(b[0], b[1], b[2], b[3]), coordinate(b[4], b[5], b[6], b[7]), word(b[8], b[9])};
}

bool gpsPointValid(const GpsPoint& p) {
    return p.latitude >= -90 && p.latitude <= 90 && p.latitude != 0 && p.longitude >= -180 &&
           p.longitude <= 180 && p.longitude != 0;
}

int decodeGpsUnitNumber(int low, int high) { return low + 256 * high; }

std::array<std::uint8_t, 4> encodeGpsCoordinate(double v) {
    // The coordinate counted in ten-thousandths of a minute, cut toward zero. A value that lies within
    // floating-point noise of a whole count (every value decoded from the unit's own bytes, and a typed
    // 7.3) is that count: cutting the noise away would move the point by one count at each save.
    // (Beyond any coordinate, and not a number, are held to a count that converts safely.)
    const double ticks = std::isnan(v) ? 0.0 : std::min(std::fabs(v) * 600000.0, 1e15);
    const double nearest = std::round(ticks);
    const long long t = static_cast<long long>(std::fabs(ticks - nearest) < 1e-6 ? nearest : std::floor(ticks));
    const long long sign = v < 0 ? -1 : 1;
    const long long d = sign * (t / 600000), m = sign * (t / 10000 % 60), f = sign * (t % 10000);
    return {low8(d), low8(m), low8(f >> 8), low8(f)};
}

std::array<std::uint8_t, kGpsPointBytes> encodeGpsPoint(double latitude, double longitude, int heading) {
    const auto lat = encodeGpsCoordinate(latitude);
    const auto lon = encodeGpsCoordinate(longitude);
    return {lat[0], lat[1], lat[2], lat[3], lon[0], lon[1], lon[2], lon[3], low8(heading >> 8), low8(heading)};
}

GpsLive decodeGpsLive(const int* b) {
    GpsLive live;
    live.status = b[0];
    live.satellites = b[1];
    live.north = b[2] == 'N';
    live.latitude = coordinate(b[3], b[4], b[5], b[6]);
    live.east = b[7] == 'E';
    live.longitude = coordinate(b[8], b[9], b[10], b[11]);
    live.speed = b[12];
    live.heading = word(b[13], b[14]);
    live.altitude = word(b[15], b[16]);
    return live;
}

}  // namespace devices
