// A run's companion files: the raw words (.tdf), the header (.dat), the channel table (.lin) and the GPS
// fixes (.gps). Every reader checks the file before it changes the run, so a refused file leaves the
// run as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/run.h"
#include "core/run_error.h"

namespace core {

constexpr int kDatFileSize = kDatFields * kDatFieldWidth;  // 108 bytes as the offload writes it

// The .tdf: 16-bit little-endian words; a file whose first word is not 0 holds the words as decimal
// text. On success rawWords holds the words followed by zeros and tdfFileSize the file's size.
RunError readRawWords(std::string_view path, Run& run);
// The .dat image into datHeader (bytes past the file's end are 0).
RunError readRunHeader(std::string_view path, Run& run);
// The 273 numbers of the .lin into linTable.
RunError readChannelTable(std::string_view path, Run& run);
// The .gps: its count N (1 + 6 x fixes, which must match the file's size) into gpsCount and the fixes
// into gpsTrack from position 0, zeros after them.
RunError readGpsFile(std::string_view path, Run& run);

// Writers; each returns the count written, < 0 on failure. A run's words replace its file whole through
// a temporary file, never in place, so a failed write leaves the file as it was.
int writeInt16File(const std::uint16_t* words, int n, std::string_view path);
int writeDoubleFile(const double* values, int n, std::string_view path);

// The companion path of a run file: the same base name with another extension ("dat", "lin", ...).
std::string companionPath(std::string_view runFilePath, std::string_view extension);

}  // namespace core
