// The frame decoder: a run's raw words become rows of its sample matrix, one row per sample at the run's
// base rate, following the frame layout that its channel table and header describe.
#pragma once

#include <cstdint>

#include "core/run.h"
#include "core/run_error.h"

namespace core {

// Field extractors of a 16-bit word.
inline std::int16_t hiByte(int v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v) >> 8); }
inline std::int16_t loByte(int v) { return static_cast<std::int16_t>(v & 255); }
inline std::int16_t hiNibble(int v) { return static_cast<std::int16_t>((v & 255) >> 4); }
inline std::int16_t low3Bits(int v) { return static_cast<std::int16_t>(v & 7); }

// Presence flags, tyre switch, slot list and rates from a channel table and header image. A table that
// names a channel outside 0..12, gives a slot a rate of 0 or a rate above the base rate, or does not
// put the rpm/speed word in every frame is refused; `out` is then unchanged.
RunError buildDecodeLayout(const std::array<double, kLinEntries>& linTable,
                           const std::array<char, kDatHeaderSize>& datHeader, DecodeLayout& out);
// The same from the run's own linTable and datHeader, into the run.
RunError setupDecode(Run& run);

// Decodes rawWords with the run's layout into sampleMatrix, sampleCount and rawWordCount, and the lap
// clock (column 0 in seconds) into lapClock. Stops after three samples whose lap clock is 0, or at
// kMaxSamples rows. Rows after the data are 0.
RunError decodeRunWords(Run& run);

}  // namespace core
