/*
 * Reads and writes circuit files as rows of kRecordFields numbers. Record 0 holds the point count
 * and x max, x min, y max and y min. Record 1 holds the lap length, and each later record holds
 * one map point. readCircuitFile reads the header, checks its count, reads all records into one
 * scratch buffer and validates them before copying into circuitMap, so a rejected file leaves the
 * map unchanged.
 */
#include "circuit/circuit_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "circuit/circuit_map.h"
#include "platform/files.h"

namespace circuit {

namespace {

// One flat buffer of numbers, so a bad file is checked whole before anything reaches circuitMap.
std::vector<double>& scratch() {
    // Static and sized once for kMaxRecords; reads and writes share it without resizing.
    static std::vector<double> buffer(static_cast<std::size_t>(kMaxRecords) * kRecordFields);
    return buffer;
}

bool validCount(double n) {
    // Rejects NaN, infinities and fractions such as 120.5 before the count sizes the read.
    return std::isfinite(n) && n == std::trunc(n) && n >= kMinMapPoints && n <= kMaxMapPoints;
}

// Record 0's x max, x min, y max and y min, each within reach and each minimum at most its maximum, and
// every point inside them or within the margin around them.
bool drawableMap(const double* flat, int points) {
    const double xMax = flat[1], xMin = flat[2], yMax = flat[3], yMin = flat[4];
    for (double v : {xMax, xMin, yMax, yMin})
        if (!(std::fabs(v) <= kMaxMapCoordinate)) return false;
    if (xMin > xMax || yMin > yMax) return false;
    for (int i = 0; i < points; ++i) {
        const double x = flat[(i + 2) * kRecordFields], y = flat[(i + 2) * kRecordFields + 1];
        if (x < xMin - kAxisMargin || x > xMax + kAxisMargin || y < yMin - kAxisMargin ||
            y > yMax + kAxisMargin)
            return false;
    }
    return true;
}

int writeRecords(std::string_view path, const std::array<Record, kMaxRecords>& records, int count) {
    std::vector<double>& flat = scratch();
    for (int r = 0; r < count; ++r)
        std::copy(records[r].begin(), records[r].end(), flat.begin() + r * kRecordFields);
    return platform::writeNumberArray(path, flat.data(), count * kRecordFields, kRecordFields) < 0 ? -1 : 0;
}

}  // namespace

int readCircuitFile(std::string_view path) {
    double header[kRecordFields] = {};
    if (platform::readNumberArray(path, header, kRecordFields) < 0) return kCircuitFileMissing;
    if (!validCount(header[0])) return kCircuitFileBadCount;
    // Two header records come before the points, so a count of 100 reads 102 records.
    const int records = static_cast<int>(header[0]) + 2;
    std::vector<double>& flat = scratch();
    if (platform::readNumberArray(path, flat.data(), records * kRecordFields) < 0)
        return kCircuitFileTruncated;
    if (!std::all_of(flat.begin(), flat.begin() + records * kRecordFields,
                     [](double v) { return std::isfinite(v); }))
        return kCircuitFileBadNumber;
    if (!drawableMap(flat.data(), records - 2)) return kCircuitFileBadRange;
    for (int r = 0; r < records; ++r)
        std::copy_n(flat.begin() + r * kRecordFields, kRecordFields, mapState.circuitMap[r].begin());
    return 0;
}

int writeNewCircuitFile(std::string_view path, double lengthMetres) {
    return writeNewCircuitFile(path, mapState.mapX.data(), mapState.mapY.data(), mapState.mapCount, lengthMetres);
}

int writeNewCircuitFile(std::string_view path, const double* x, const double* y, int count, double lengthMetres) {
    // The last point passed is not stored: a count of 101 keeps 100 points and writes 102 records.
    const int points = count - 1;
    if (points < kMinMapPoints || points > kMaxMapPoints) return -1;
    const auto [xLo, xHi] = std::minmax_element(x, x + points);
    const auto [yLo, yHi] = std::minmax_element(y, y + points);
    // mapAxisRange is set here even if the write then fails.
    mapState.mapAxisRange = {*xLo, *xHi, *yLo, *yHi};
    auto& buffer = mapState.circuitSaveBuffer;
    buffer[0] = {static_cast<double>(points), *xHi, *xLo, *yHi, *yLo};
    buffer[1] = {lengthMetres, 0, 0, 0, 0};
    for (int i = 0; i < points; ++i) buffer[i + 2] = {x[i], y[i], 0, 0, 0};
    return writeRecords(path, buffer, points + 2);
}

int writeSaveBuffer(std::string_view path, int records) {
    // The record count includes the two header records.
    if (records < kMinMapPoints + 2 || records > kMaxRecords) return -1;
    return writeRecords(path, mapState.circuitSaveBuffer, records);
}

int writeCircuitImage(std::string_view path) {
    const int n = storedPointCount();
    // n + 2 adds the header records. Nothing is written when no map is stored.
    if (n == 0) return -1;
    return writeRecords(path, mapState.circuitMap, n + 2);
}

}  // namespace circuit
