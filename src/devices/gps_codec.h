// The GPS unit's records in bytes and back: the 10-byte point (degrees, minutes, ten-thousandths of a
// minute, heading), the unit number and the 17-byte live record. Pure: no port, no panel.
#pragma once

#include <array>
#include <cstdint>

namespace devices {

constexpr int kGpsPointBytes = 10;
constexpr int kGpsSlotBytes = 30;
constexpr int kGpsSlots = 8;
constexpr int kGpsPointsPerSlot = 3;
constexpr int kGpsTableBytes = kGpsSlots * kGpsSlotBytes;  // 240
constexpr int kGpsLiveBytes = 17;

struct GpsPoint {
    double latitude = 0;   // magnitudes in degrees: the record holds no hemisphere
    double longitude = 0;
    int heading = 0;       // whole degrees
};

// Decodes a point from its 10 bytes (each 0..255).
GpsPoint decodeGpsPoint(const int* bytes);
// -90 <= latitude <= 90, latitude != 0, -180 <= longitude <= 180, longitude != 0.
bool gpsPointValid(const GpsPoint& p);
// The unit number, low byte first.
int decodeGpsUnitNumber(int low, int high);

// A coordinate as its degree, minute and two fraction bytes: each part cut toward zero, then cut to its
// low bits (a negative coordinate keeps its two's-complement bits). A value within floating-point noise
// of a whole ten-thousandth of a minute counts as that value, so decoded bytes encode back unchanged.
std::array<std::uint8_t, 4> encodeGpsCoordinate(double degrees);
// Latitude, longitude and heading as the unit's 10-byte point.
std::array<std::uint8_t, kGpsPointBytes> encodeGpsPoint(double latitude, double longitude, int heading);

struct GpsLive {
    int status = 0;  // bit 0: the position is a fix
    int satellites = 0;
    bool north = false;
    double latitude = 0;  // magnitude
    bool east = false;
    double longitude = 0;  // magnitude
    int speed = 0;         // as the unit sends it
    int heading = 0;
    int altitude = 0;  // metres, unsigned
};

// Decodes the live record's 17 bytes (each 0..255).
GpsLive decodeGpsLive(const int* bytes);

}  // namespace devices
