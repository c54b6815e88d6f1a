// Circuit files (".map" computed maps, ".gpc" GPS tracks; one layout): text, one record of five numbers
// a line, tab separated, CR LF ended; n + 2 records for a map of n points (see circuit_map.h).
#pragma once

#include <string_view>

namespace circuit {

constexpr int kCircuitFileMissing = -1;    // missing, unreadable, or fewer than five numbers
constexpr int kCircuitFileBadCount = -2;   // n not a whole number from 2 to 34998
constexpr int kCircuitFileTruncated = -3;  // fewer than (n + 2) x 5 numbers
constexpr int kCircuitFileBadNumber = -4;  // a number that is not finite
// Header extents out of reach or with a minimum above its maximum, or a point outside the extents by
// more than the margin drawn around them: such a map has no drawing range that holds it.
constexpr int kCircuitFileBadRange = -5;

// Reads a circuit file into circuitMap: 0 on success; a negative code, and the map in memory unchanged,
// for a file that is missing or not a whole, sound circuit file.
int readCircuitFile(std::string_view path);

// Writes the computed map (mapX, mapY, the first mapCount - 1 points) as a new file with the given length
// in metres and no sector marks; the plain extents go to the header and to mapAxisRange. 0 on success,
// < 0 when there are fewer than two points to save or the file cannot be written (it is then unchanged).
int writeNewCircuitFile(std::string_view path, double lengthMetres);
// The same for a computed map held elsewhere: `count` is its mapCount, x and y its points.
int writeNewCircuitFile(std::string_view path, const double* x, const double* y, int count, double lengthMetres);

// Writes the first `records` records of circuitSaveBuffer, replacing the file: 0 on success, < 0 on failure.
int writeSaveBuffer(std::string_view path, int records);

// Writes circuitMap as it stands (the n of record 0), replacing the file: 0 on success, < 0 on failure.
int writeCircuitImage(std::string_view path);

}  // namespace circuit
