/*
 * Drives one run's offload over the serial port: a request, then the run header, then the run's
 * bytes page by page into tables.raw. The header's sum is checked up to five times before it is
 * acknowledged, and its fields give the run info, with the length counted from the start and end
 * pages on the flash ring. Each 528-byte page carries a three-byte sum. A bad page is asked for
 * again up to ten times; after that the run adds one abandonment to the caller's failCount, which
 * persists across calls.
 */
#include "devices/offload_protocol.h"

#include <initializer_list>

#include "devices/framing.h"
#include "platform/serial.h"
#include "platform/ui.h"

namespace devices {

namespace {

constexpr int kMissLimit = 10;
constexpr int kHeaderTries = 5;
constexpr int kPageResends = 10;
constexpr int kGiveUps = 5;
constexpr int kHeaderData = 7;

void write(int port, std::initializer_list<int> bytes) {
    for (int b : bytes) platform::ComWrtByte(port, b);
}

// Reads under the miss rule: a time-out is a miss and the read is repeated; -1 after ten in a row.
class CountedReader {
  public:
    explicit CountedReader(int port) : port_(port) {}
    int next() {
        for (;;) {
            const int b = platform::ComRdByte(port_);
            if (b >= 0) {
                misses_ = 0;
                return b;
            }
            if (++misses_ >= kMissLimit) return -1;
        }
    }

  private:
    int port_;
    int misses_ = 0;
};

struct Header {
    int runIndex = 0;
    int bytes[14] = {};
    long sum = 0;
    long received = 0;
};

}  // namespace

int offloadHeaderLength(int fw) {
    const int optional =
        (fwHasInputTypes(fw) ? 4 : 0) + (fwHasExtraByte(fw) ? 1 : 0) + (fwHasGps(fw) ? 3 : 0);
    // For example, firmware with input types and the extra byte but no GPS: 7 + 4 + 1 + 3 = 15
    // bytes, the last three being the sum.
    return kHeaderData + optional + 3;
}

long offloadRunLength(int start, int end) {
    if (start < 0 || end < 0 || start >= kFlashPages || end >= kFlashPages) return -1;
    // Pages are counted forward around the ring: start 8000 and end 100 give 8192 − 8000 + 100 =
    // 292 pages, 154,176 bytes.
    const long pages = end > start ? end - start : kFlashPages - start + end;
    if (pages <= 0 || pages >= kFlashPages) return -1;  // start equal to end would be the whole ring
    return pages * kPageBytes;
}

TransferResult transferRun(int port, int fw, OffloadTables& t, int& failCount,
                           const OffloadProgress& progress) {
    TransferResult r;
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x7A, 0.2);
    if (!waitReplyHeader(port, 0xFA, 0x7A, 0.1, 20, 3)) return r;

    // One miss count spans header and page data: ten time-outs in a row anywhere end the transfer
    // as DataLink.
    CountedReader in(port);
    const int dataLength = offloadHeaderLength(fw) - 3;
    Header h;
    for (int tries = 0;;) {
        h = Header{};
        h.runIndex = platform::ComRdByte(port);  // a missing byte is not noticed here: the sum fails
        progress(-1);
        for (int i = 0; i < dataLength + 3; ++i) {
            const int b = in.next();
            if (b < 0) {
                r.end = TransferEnd::DataLink;
                return r;
            }
            if (i < dataLength)
                h.bytes[i] = b;
            else
                h.received |= static_cast<long>(b) << (8 * (i - dataLength));
        }
        // The sum arrives lowest byte first. It adds the run index, both page numbers as 16-bit
        // values, and the other bytes one by one.
        h.sum = h.runIndex + (h.bytes[0] + 256 * h.bytes[1]) + (h.bytes[2] + 256 * h.bytes[3]);
        for (int i = 4; i < dataLength; ++i) h.sum += h.bytes[i];
        if (h.sum == h.received) break;
        // A stray byte in the queue would put every later copy out of step.
        platform::FlushInQ(port);
        write(port, {0xFE, 0xFD, 0xFC});
        if (++tries >= kHeaderTries) {
            write(port, {0xFD, 0xFA, 0xFE});
            r.end = TransferEnd::Checksum;
            return r;
        }
    }
    write(port, {0xFA, 0xFC, 0xFB});

    r.runIndex = h.runIndex;
    r.endPage = h.bytes[0] + 256 * h.bytes[1];
    r.startPage = h.bytes[2] + 256 * h.bytes[3];
    OffloadRunInfo& run = r.run;
    run.firmware = fw;
    run.flags = h.bytes[4];
    run.axZero = h.bytes[5];
    run.ayZero = h.bytes[6];
    if (fwHasInputTypes(fw))
        for (int k = 0; k < 4; ++k) run.inputTypes[k] = h.bytes[7 + k];
    if (fwHasExtraByte(fw)) run.extraByte = h.bytes[11];
    if (fwHasGps(fw) && r.runIndex >= 1 && r.runIndex <= 24) {
        // With GPS firmware, bytes 11–13 form a mask of runs with GPS, run 1 at bit 0, so run
        // index 3 reads bit 2; byte 11 is also the extra byte.
        const long mask = (static_cast<long>(h.bytes[11]) << 16) | (h.bytes[12] << 8) | h.bytes[13];
        run.runHasGps = ((mask >> (r.runIndex - 1)) & 1) != 0;
    }
    run.length = offloadRunLength(r.startPage, r.endPage);
    if (run.length <= 0) {
        r.end = TransferEnd::NBytes;
        return r;
    }

    const long length = run.length;
    long received = 0;
    long pageSum = 0;
    int pageBytes = 0;
    int resends = 0;
    for (;;) {
        const int b = in.next();
        if (b < 0) {
            r.end = TransferEnd::DataLink;
            break;
        }
        // 0xFE ends the run only once the whole length is in, since a data byte can take any
        // value. One more data byte goes into the tail room; a second ends the transfer as
        // Checksum.
        if (b == 0xFE && received >= 1 && received >= length) {
            r.end = TransferEnd::Received;
            break;
        }
        if (received > length) {
            r.end = TransferEnd::Checksum;
            break;
        }
        t.raw[static_cast<std::size_t>(received++)] = static_cast<std::uint8_t>(b);
        pageSum += b;
        if (++pageBytes < kPageBytes) continue;
        // Read without the miss rule: a time-out gives a negative value and fails the check like a
        // wrong sum.
        const int c0 = platform::ComRdByte(port);
        const int c1 = platform::ComRdByte(port);
        const int c2 = platform::ComRdByte(port);
        const bool good = c0 >= 0 && c1 >= 0 && c2 >= 0 && pageSum == c0 + 256L * c1 + 65536L * c2;
        pageSum = 0;
        pageBytes = 0;
        if (good) {
            write(port, {0xFF, 0xFE, 0xFF});
            if (r.endPage > 0) progress(static_cast<int>(100 * (received - 1) / length));
            resends = 0;
            continue;
        }
        // Rewinding by one page makes the resent page overwrite the bad one. resends counts bad
        // pages in a row and restarts at each good page.
        if (++resends <= kPageResends) {
            received -= kPageBytes;
            platform::delaySeconds(0.2);
            platform::FlushInQ(port);
            write(port, {0xFE, 0xFE, 0xFE});
            continue;
        }
        // For example, with four abandonments already counted, this one makes five and the run is
        // given up.
        if (++failCount < kGiveUps) {
            write(port, {0xFE, 0xFF, 0xFE});
            r.end = TransferEnd::Checksum;
        } else {
            write(port, {0xFF, 0xFF, 0xFE});
            r.end = TransferEnd::GivenUp;
        }
        break;
    }
    r.received = received;
    return r;
}

}  // namespace devices
