/*
 * Turns the bytes of one offloaded run, already in tables.raw, into the run's 16-bit words,
 * counting laps and collecting GPS fixes in the same pass. layoutOf reads the run header into a
 * Layout that fixes each record's size and the words it yields. Walk then steps through the
 * records: all full ones, or in fast mode one full record followed by four short ones, starting
 * again with a full record after each lap. Each record first puts the lap clock, which lapTest
 * advances and resets.
 */
#include "devices/offload_decode.h"

#include <algorithm>
#include <cmath>

#include "core/offload_layout.h"

namespace devices {

namespace {

constexpr int kGpsBlock = 14;
constexpr int kForcedSplit = 59590;
constexpr int kGpsLapLimit = 50;
constexpr int kGpsRejectLimit = 5;
constexpr double kGpsJump = 0.5;

struct Layout {
    int inputs = 0;      // input bytes in a full record
    int extras = 0;      // extra-channel bytes in a full record
    int gps = 0;         // GPS block bytes in a full record
    bool valve = false;  // a valve word in full records
    bool fast = false;
    bool torqueFast = false;  // a torque byte in short records
    int valveShift = 4;
    bool typeMask[4] = {};  // fast mode: an input of type 12 keeps its low 6 bits
    // For example, two inputs, extraByte 0x05 (two extras) and GPS give 7 + 2 + 2 + 14 = 25 bytes.
    int fullSize() const { return 7 + inputs + extras + gps; }
    int shortSize() const { return 4 + (torqueFast ? 1 : 0); }
};

Layout layoutOf(const OffloadRunInfo& r) {
    Layout l;
    const bool types = fwHasInputTypes(r.firmware);
    if (types)
        for (int k = 0; k < 4; ++k) l.inputs += r.inputTypes[k] > 0 ? 1 : 0;
    if (fwHasExtraByte(r.firmware)) {
        // Bit 4 stands for four bytes whatever bits 0–3 say; otherwise each set bit of 0–3 is one
        // byte, so 0x05 gives 2 and 0x13 gives 4.
        if (r.extraByte & 0x10)
            l.extras = 4;
        else
            for (int b = 0; b < 4; ++b) l.extras += (r.extraByte >> b) & 1;
    }
    l.gps = fwHasGps(r.firmware) && r.runHasGps ? kGpsBlock : 0;
    l.valve = (r.flags & core::kFlagValve) != 0;
    l.fast = (r.flags & core::kFlagFastMode) != 0;
    const bool torque = std::any_of(r.inputTypes.begin(), r.inputTypes.end(), [](int t) { return t == 14; });
    l.torqueFast = torque && (r.extraByte & 0x1F) == 0;
    l.valveShift = types ? 3 : 4;
    // Packed in the order of the present inputs, so entry i matches the i-th input byte of a
    // record, not input slot i.
    int i = 0;
    for (int k = 0; k < 4 && types; ++k)
        if (r.inputTypes[k] > 0) l.typeMask[i++] = r.inputTypes[k] == 12;
    return l;
}

double coordinate(const std::uint8_t* b) {
    // Byte 0 is whole degrees, byte 1 minutes with its top bit as the sign of the minutes only,
    // and bytes 2–3 ten-thousandths of a minute: {45, 0x1E, 0x13, 0x88} gives 45 + (5000/10000 +
    // 30)/60 ≈ 45.5083.
    const int minutes = (b[1] & 0x80) ? -(b[1] & 0x7F) : (b[1] & 0x7F);
    const int fraction = b[2] * 256 + b[3];
    return b[0] + (fraction / 10000.0 + minutes) / 60.0;
}

class Walk {
  public:
    Walk(const OffloadRunInfo& info, OffloadTables& t) : l_(layoutOf(info)), t_(t) {}

    DecodeResult run(long length) {
        long offset = 0;
        int phase = 0;
        while (offset <= length && r_.wordCount + 32 <= t_.words.size()) {
            const std::uint8_t* rec = t_.raw.data() + offset;
            const bool full = !l_.fast || phase == 0;
            full ? fullRecord(rec) : shortRecord(rec);
            // The phase advances before the lap test, so in fast mode mayForce is true only after
            // the fourth short record, at a group's end.
            if (l_.fast) phase = (phase + 1) % 5;
            const int status = full ? rec[6] : rec[3];
            if (lapTest(status & 7, !l_.fast || phase == 0)) phase = 0;
            offset += full ? l_.fullSize() : l_.shortSize();
        }
        return r_;
    }

  private:
    void put(int word) { t_.words[r_.wordCount++] = static_cast<std::uint16_t>(word); }

    void fullRecord(const std::uint8_t* b) {
        put(clock_);
        r_.maxRpmByte = std::max(r_.maxRpmByte, static_cast<int>(b[0]));
        put(b[0] * 256 + b[1]);
        lastSpeed_ = b[1];
        if (l_.valve) put((b[6] >> l_.valveShift) & 1);
        const std::uint8_t* p = b + 7;
        for (int i = 0; i < l_.inputs; ++i) put(l_.fast && l_.typeMask[i] ? p[i] & 0x3F : p[i]);
        p += l_.inputs;
        for (int i = 0; i < l_.extras; ++i) put(p[i]);
        p += l_.extras;
        if (l_.gps) gpsBlock(p);
        put(b[2]);
        put(b[3]);
        put(b[4] * 256 + b[5]);
        put(b[6]);
    }

    void shortRecord(const std::uint8_t* b) {
        put(clock_);
        r_.maxRpmByte = std::max(r_.maxRpmByte, static_cast<int>(b[0]));
        put(b[0] * 256 + lastSpeed_);
        if (l_.torqueFast) put(b[4]);
        put(b[1]);
        put(b[2]);
        put(b[3]);
    }

    // True when a lap was counted.
    bool lapTest(int code, bool mayForce) {
        // A lap needs arming by code 0 and is counted on code 5, or on a clock past 59590 at a
        // group end. The first lap never becomes the best.
        if (code == 0 && !armed_) armed_ = true;
        if (armed_ && (code == 5 || (clock_ > kForcedSplit && mayForce))) {
            ++r_.lapCount;
            if (clock_ < r_.bestLap && r_.lapCount > 1) {
                r_.bestLap = clock_;
                r_.bestLapNumber = r_.lapCount;
            }
            clock_ = 0;
            armed_ = false;
            return true;
        }
        clock_ = (clock_ + (l_.fast ? 2 : 10)) & 0xFFFF;
        return false;
    }

    void gpsBlock(const std::uint8_t* g) {
        accept(coordinate(g), lat_, latRejects_);
        accept(coordinate(g + 4), lon_, lonRejects_);
        if (r_.lapCount < kGpsLapLimit && r_.gpsFill + 6 <= t_.gpsTrack.size() &&
            (lat_ != 0.0 || lon_ != 0.0)) {
            double* fix = t_.gpsTrack.data() + r_.gpsFill;
            fix[0] = r_.lapCount;
            fix[1] = lat_;
            fix[2] = lon_;
            fix[3] = g[8] * 256 + g[9];
            fix[4] = g[10] * 256 + g[11];
            fix[5] = g[12] * 256 + g[13];
            r_.gpsFill += 6;
        }
    }

    void accept(double value, double& last, int& rejects) const {
        // Outside fast mode, a jump over 0.5 degrees is dropped, and after five drops in a row the
        // next value is taken. Since both coordinates start at 0, a first position far from 0 is
        // dropped five times, so the first five GPS records give no fix.
        if (l_.fast || std::fabs(value - last) <= kGpsJump || rejects >= kGpsRejectLimit) {
            last = value;
            rejects = 0;
        } else {
            ++rejects;
        }
    }

    Layout l_;
    OffloadTables& t_;
    DecodeResult r_;
    int clock_ = 0;
    bool armed_ = true;
    int lastSpeed_ = 0;
    double lat_ = 0.0, lon_ = 0.0;
    int latRejects_ = 0, lonRejects_ = 0;
};

}  // namespace

bool fwHasInputTypes(int fw) { return core::inputsRecorded(fw); }
bool fwHasExtraByte(int fw) { return core::pressureFirmware(fw); }
bool fwHasGps(int fw) { return (fw >= 115 && fw <= 199) || (fw >= 350 && fw <= 400); }
bool fwIsGyro(int fw) { return core::yawLeanFirmware(fw); }

OffloadTables::OffloadTables()
    : raw(static_cast<std::size_t>(kRingBytes) + kRawTail, 0),
      words(kMaxOffloadWords),
      gpsTrack(kGpsTrackEntries) {}

DecodeResult offloadDecode(const OffloadRunInfo& info, OffloadTables& t) {
    // The clamp keeps the cleared tail inside raw, which is one ring plus kRawTail bytes long.
    const long length = std::clamp(info.length, 0L, kRingBytes);
    std::fill_n(t.raw.begin() + length, kRawTail, std::uint8_t{0});
    return Walk(info, t).run(length);
}

}  // namespace devices
