#include "devices/gps_unit.h"

#include "core/settings.h"
#include "devices/framing.h"
#include "platform/serial.h"
#include "platform/ui.h"

namespace devices {

GpsUnitState gpsUnit;

namespace {

constexpr int kTableHeaderReads = 5, kTableHeaderRounds = 3;
constexpr double kTableFrameTimeout = 0.2, kTableReadTimeout = 0.1;
constexpr double kWriteFrameTimeout = 0.1, kWriteReadTimeout = 0.2;
constexpr double kBodyPause = 0.2;

int port() { return core::settings.comPort; }

void flushBoth() {
    platform::FlushInQ(port());
    platform::FlushOutQ(port());
}

// Reads count bytes; false at the first that did not come.
bool readAll(int* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = platform::ComRdByte(port());
        if (out[i] < 0) return false;
    }
    return true;
}

void decodeTable(const std::array<int, kGpsTableBytes>& table, int unitNumber) {
    gpsUnit.gpsUnitTable = table;
    gpsUnit.gpsUnitNumber = unitNumber;
    gpsUnit.gpsSlotPointCount.fill(0);
    for (int s = 0; s < kGpsSlots; ++s) {
        for (int p = 0; p < kGpsPointsPerSlot; ++p) {
            const GpsPoint point = decodeGpsPoint(&table[s * kGpsSlotBytes + p * kGpsPointBytes]);
            gpsUnit.gpsPoints[6 * s + 2 * p] = point.latitude;
            gpsUnit.gpsPoints[6 * s + 2 * p + 1] = point.longitude;
            gpsUnit.gpsHeadings[3 * s + p] = point.heading;
            if (gpsPointValid(point)) ++gpsUnit.gpsSlotPointCount[s];
        }
    }
}

}  // namespace

bool readGpsTable(int furtherAttempts) {
    flushBoth();
    for (int attempt = 0; attempt <= furtherAttempts; ++attempt) {
        if (attempt > 0) flushBoth();
        sendCommand(port(), 0xFD, 0xFC, 0xFB, 0xFA, 0x96, kTableFrameTimeout);
        if (!waitReplyHeader(port(), 0xFA, 0x96, kTableReadTimeout, kTableHeaderReads, kTableHeaderRounds))
            continue;
        platform::delaySeconds(kBodyPause);
        // A byte that never came is no part of the table: the attempt fails rather than decode a
        // time-out as a coordinate.
        int number[2];
        std::array<int, kGpsTableBytes> table{};
        if (!readAll(number, 2) || !readAll(table.data(), kGpsTableBytes)) continue;
        decodeTable(table, decodeGpsUnitNumber(number[0], number[1]));
        return true;
    }
    return false;
}

int gpsWriteSlot(int slot, const std::array<std::uint8_t, kGpsSlotBytes>& bytes) {
    sendCommand(port(), 0xFD, 0xFC, 0xFB, 0xFA, 0x91, kWriteFrameTimeout);
    if (!waitReplyHeader(port(), 0xFA, 0x91, kWriteReadTimeout, 5, 3)) return 0;
    platform::ComWrtByte(port(), (slot - 1) * kGpsSlotBytes);
    for (std::uint8_t b : bytes) platform::ComWrtByte(port(), b);
    platform::delaySeconds(kBodyPause);
    bool same = true;
    for (std::uint8_t b : bytes)  // every read is made, so a late byte cannot start the next exchange
        if (platform::ComRdByte(port()) != b) same = false;
    return same ? 1 : 2;
}

bool readGpsLive(GpsLive& live) {
    // Whatever a late or cut record left queued would shift this one.
    platform::FlushInQ(port());
    for (int b : {0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x95}) {
        platform::ComWrtByte(port(), b);
        platform::delaySeconds(0.01);
    }
    int record[kGpsLiveBytes];
    if (!readAll(record, kGpsLiveBytes)) return false;
    live = decodeGpsLive(record);
    return true;
}

}  // namespace devices
