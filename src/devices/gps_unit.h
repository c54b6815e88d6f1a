// The GPS unit behind the logger's port: its circuit table read (0x96), a slot write (0x91) and the live
// record (0x95). The port is the logger link's, already open; nothing here opens or closes it.
#pragma once

#include <array>
#include <cstdint>

#include "devices/gps_codec.h"

namespace devices {

// The unit's circuit table as last read whole.
struct GpsUnitState {
    std::array<int, kGpsTableBytes> gpsUnitTable = {};
    // Slot s, point p (from 1): latitude at 6(s-1) + 2(p-1), longitude at the next index.
    std::array<double, 2 * kGpsSlots * kGpsPointsPerSlot> gpsPoints = {};
    // Slot s, point p: heading at 3(s-1) + (p-1).
    std::array<int, kGpsSlots * kGpsPointsPerSlot> gpsHeadings = {};
    std::array<int, 10> gpsSlotPointCount = {};  // valid points of slot s at s - 1
    int gpsUnitNumber = 0;
};

extern GpsUnitState gpsUnit;

// Reads the circuit table, sending the command 1 + furtherAttempts times at most. True when a whole table
// came; it is then decoded into gpsUnit. A missing header or a body cut short fails the attempt, and a
// failed read leaves gpsUnit as it was.
bool readGpsTable(int furtherAttempts);

// Writes one slot's 30 bytes at the slot's offset: 1 when the unit echoed them unchanged, 0 when it did
// not answer the command, 2 when the echo differed or stopped short.
int gpsWriteSlot(int slot, const std::array<std::uint8_t, kGpsSlotBytes>& bytes);

// One live record; false when a byte did not come in time (the rest of the record is not read).
bool readGpsLive(GpsLive& live);

}  // namespace devices
