// Regrouping a run's records into its words, with laps, best lap, highest engine speed and GPS fixes.
#include "devices/offload_decode.h"

#include <gtest/gtest.h>

#include <memory>

#include "devices/offload_protocol.h"

namespace {

using devices::DecodeResult;
using devices::OffloadRunInfo;
using devices::OffloadTables;
using Bytes = std::vector<std::uint8_t>;

OffloadTables& tables() {
    static auto* t = new OffloadTables();
    return *t;
}

DecodeResult decode(OffloadRunInfo info, const Bytes& data) {
    OffloadTables& t = tables();
    std::copy(data.begin(), data.end(), t.raw.begin());
    info.length = static_cast<long>(data.size());
    return devices::offloadDecode(info, t);
}

std::vector<int> words(const DecodeResult&, std::size_t from, std::size_t count) {
    return {tables().words.begin() + static_cast<long>(from),
            tables().words.begin() + static_cast<long>(from + count)};
}

Bytes fullRecords(const std::vector<int>& statuses, int rpm = 0x50) {
    Bytes b;
    for (int s : statuses)
        b.insert(b.end(),
                 {static_cast<std::uint8_t>(rpm), 100, 0x80, 0x7F, 0x40, 0x41, static_cast<std::uint8_t>(s)});
    return b;
}

TEST(OffloadDecode, AFullRateRecordBecomesSixWordsAndALapMarkRestartsTheClock) {
    Bytes data;
    for (int i = 0; i < 623; ++i) data.insert(data.end(), {0x10, 0x20, 0x80, 0x7F, 0x40, 0x41, 0x00});
    data.insert(data.end(), {0x5A, 0x64, 0x80, 0x7F, 0x40, 0x41, 0x05});
    data.insert(data.end(), {0x10, 0x20, 0x80, 0x7F, 0x40, 0x41, 0x00});
    const DecodeResult d = decode({.firmware = 100}, data);
    EXPECT_EQ(words(d, 0, 6), (std::vector<int>{0, 0x1020, 0x80, 0x7F, 0x4041, 0}));
    EXPECT_EQ(words(d, 6, 1), std::vector<int>{10});
    EXPECT_EQ(words(d, 623 * 6, 6), (std::vector<int>{6230, 0x5A64, 0x0080, 0x007F, 0x4041, 0x0005}));
    EXPECT_EQ(words(d, 624 * 6, 1), std::vector<int>{0});
    EXPECT_EQ(d.lapCount, 1);
    EXPECT_EQ(d.maxRpmByte, 0x5A);
    // The walk reads one record past the last whole one, from the cleared tail.
    EXPECT_EQ(d.wordCount, 626u * 6);
}

TEST(OffloadDecode, LapsCountOncePerMarkAndTheBestSkipsTheOutLap) {
    auto lap = [](int units) {
        std::vector<int> s(static_cast<std::size_t>(units / 10), 0);
        s.back() = 5;
        return s;
    };
    std::vector<int> statuses = lap(3000);
    for (int units : {6230, 6010, 6120}) {
        const auto l = lap(units + 10);
        statuses.insert(statuses.end(), l.begin(), l.end());
    }
    statuses.insert(statuses.end(), {5, 5, 0});  // a mark held over records counts once
    const DecodeResult d = decode({.firmware = 100}, fullRecords(statuses));
    EXPECT_EQ(d.lapCount, 4);
    EXPECT_EQ(d.bestLap, 6010);
    EXPECT_EQ(d.bestLapNumber, 3);
}

TEST(OffloadDecode, ALongRunWithoutMarksIsSplitAt59600) {
    const DecodeResult d = decode({.firmware = 100}, fullRecords(std::vector<int>(5970, 0)));
    EXPECT_EQ(d.lapCount, 1);
    EXPECT_EQ(d.bestLap, devices::kBestLapStart);
    EXPECT_EQ(words(d, 5961 * 6, 1), std::vector<int>{0});  // the clock restarted after 59600
}

TEST(OffloadDecode, FastModeGroupsAFullRecordWithFourShortOnes) {
    // A type-12 input 1 and a torque input 2; no extra channel.
    OffloadRunInfo info{.firmware = 207, .flags = 0x40, .inputTypes = {12, 14, 0, 0}};
    Bytes data = {0x30, 77, 0x80, 0x7F, 0x40, 0x41, 0x00, 0xC5, 0x99};  // full: two input bytes
    for (int i = 0; i < 2; ++i)
        for (const int b : {0x31 + i, 0x81, 0x7E, i == 1 ? 5 : 0, 0x55})
            data.push_back(static_cast<std::uint8_t>(b));
    for (const int b : {0x40, 88, 0x80, 0x7F, 0x40, 0x41, 0x00, 0x05, 0x06})
        data.push_back(static_cast<std::uint8_t>(b));
    const DecodeResult d = decode(info, data);
    // Full record: time, rpm/speed, inputs (type 12 keeps 6 bits), X, Y, temperatures, status.
    EXPECT_EQ(words(d, 0, 8), (std::vector<int>{0, 0x304D, 0x05, 0x99, 0x80, 0x7F, 0x4041, 0}));
    // Short records: time, rpm with the full record's speed, torque, X, Y, status.
    EXPECT_EQ(words(d, 8, 6), (std::vector<int>{2, 0x314D, 0x55, 0x81, 0x7E, 0}));
    EXPECT_EQ(words(d, 14, 6), (std::vector<int>{4, 0x324D, 0x55, 0x81, 0x7E, 5}));
    // The lap mark in the second short record makes the next record a full one.
    EXPECT_EQ(words(d, 20, 8), (std::vector<int>{0, 0x4058, 0x05, 0x06, 0x80, 0x7F, 0x4041, 0}));
    EXPECT_EQ(d.lapCount, 1);
}

TEST(OffloadDecode, ExtraChannelsFollowTheInputs) {
    const struct {
        int extra;
        int words;
    } cases[] = {{0x03, 2}, {0x10, 4}, {0x00, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        OffloadRunInfo info{.firmware = 210, .flags = 0x10, .inputTypes = {1, 0, 0, 0}, .extraByte = c.extra};
        Bytes rec = {0x20, 30, 0x80, 0x7F, 0x40, 0x41, 0x08, 0x11, 0xA1, 0xA2, 0xA3, 0xA4};
        rec.resize(static_cast<std::size_t>(8 + c.words));
        const DecodeResult d = decode(info, rec);
        std::vector<int> expected = {0, 0x201E, 1, 0x11};
        for (int i = 0; i < c.words; ++i) expected.push_back(0xA1 + i);
        expected.insert(expected.end(), {0x80, 0x7F, 0x4041, 0x08});
        EXPECT_EQ(words(d, 0, expected.size()), expected);
    }
}

TEST(OffloadDecode, GpsFixesPassTheJumpFilter) {
    OffloadRunInfo info{.firmware = 150, .runHasGps = true};
    auto record = [](std::uint8_t latDeg) {
        return Bytes{0x20, 30,   0x80, 0x7F, 0x40, 0x41, 0x00, latDeg, 0x8C, 0x27, 0x10,
                     0x09, 0x1E, 0x13, 0x88, 0,    1,    0,    2,      0,    3};
    };
    Bytes data;
    for (int i = 0; i < 6; ++i) {  // away from 0 degrees, the sixth fix is the first accepted
        const Bytes r = record(45);
        data.insert(data.end(), r.begin(), r.end());
    }
    for (int i = 0; i < 3; ++i) {  // a jump of two degrees for three records is refused
        const Bytes r = record(47);
        data.insert(data.end(), r.begin(), r.end());
    }
    const DecodeResult d = decode(info, data);
    const auto& g = tables().gpsTrack;
    ASSERT_EQ(d.gpsFill, 1u + 6 * 5);  // the sixth record, the three jumps and the tail record
    EXPECT_NEAR(g[2], 45 + (1 - 12) / 60.0, 1e-9);
    EXPECT_NEAR(g[3], 9 + (0.5 + 30) / 60.0, 1e-9);
    EXPECT_EQ(g[4], 1);
    EXPECT_EQ(g[6], 3);
    EXPECT_NEAR(g[8], g[2], 1e-12);  // the jumps repeat the last accepted position
    EXPECT_EQ(d.wordCount, 10u * 6);
}

TEST(OffloadDecode, LeftoversOfAnEarlierRunNeverReachTheLastRecord) {
    OffloadTables& t = tables();
    std::fill_n(t.raw.begin(), 64, std::uint8_t{0xEE});
    const DecodeResult d = decode({.firmware = 100}, fullRecords({0, 0}));
    EXPECT_EQ(words(d, 12, 6), (std::vector<int>{20, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.maxRpmByte, 0x50);
}

// The valve bit sits at bit 4 of the status for firmware without input types, at bit 3 from 107 on.
TEST(OffloadDecode, TheValveBitMovesWithTheFirmware) {
    const struct {
        int firmware;
        int status;
        int valve;
    } cases[] = {{100, 0x10, 1}, {100, 0x08, 0}, {106, 0x10, 1},
                 {107, 0x08, 1}, {107, 0x10, 0}, {207, 0x08, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        SCOPED_TRACE(c.status);
        const DecodeResult d = decode({.firmware = c.firmware, .flags = 0x10}, fullRecords({c.status}));
        // Time, rpm and speed, the valve, X, Y, temperatures, status.
        EXPECT_EQ(words(d, 0, 7), (std::vector<int>{0, 0x5064, c.valve, 0x80, 0x7F, 0x4041, c.status}));
    }
}

// In fast mode a run without lap marks is split only where a group of one full and four short records
// ends, so the next lap starts with a full record.
TEST(OffloadDecode, AFastRunWithoutMarksIsSplitBetweenGroups) {
    constexpr int kGroups = 5961;
    Bytes data;
    for (int g = 0; g < kGroups; ++g) {
        data.insert(data.end(), {0x30, 77, 0x80, 0x7F, 0x40, 0x41, 0x00});
        for (int i = 0; i < 4; ++i) data.insert(data.end(), {0x31, 0x81, 0x7E, 0x00});
    }
    const DecodeResult d = decode({.firmware = 100, .flags = 0x40}, data);
    constexpr std::size_t kGroupWords = 6 + 4 * 5;
    // Records are 20 ms apart: the clock passes 59,590 ms within group 5959, whose last record still
    // counts on; group 5960 starts the next lap.
    EXPECT_EQ(words(d, 5959 * kGroupWords + 6 + 3 * 5, 1), std::vector<int>{2 * (5959 * 5 + 4)});
    EXPECT_EQ(words(d, 5960 * kGroupWords, 2), (std::vector<int>{0, 0x304D}));
    EXPECT_EQ(d.lapCount, 1);
}

// GPS fixes are kept for the first fifty laps only.
TEST(OffloadDecode, GpsFixesStopAfterFiftyLaps) {
    auto record = [](int status) {
        return Bytes{0x20, 30,   0x80, 0x7F, 0x40, 0x41, static_cast<std::uint8_t>(status),
                     45,   0x8C, 0x27, 0x10, 0x09, 0x1E, 0x13,
                     0x88, 0,    1,    0,    2,    0,    3};
    };
    Bytes data;
    auto add = [&](int status) {
        const Bytes r = record(status);
        data.insert(data.end(), r.begin(), r.end());
    };
    for (int i = 0; i < 6; ++i) add(0);  // the sixth is the first fix past the jump filter
    for (int lap = 0; lap < 55; ++lap) {
        add(0);
        add(5);
    }
    const DecodeResult d = decode({.firmware = 150, .runHasGps = true}, data);
    EXPECT_EQ(d.lapCount, 55);
    ASSERT_EQ(d.gpsFill, 1u + 6 * (1 + 2 * 50));
    const auto& g = tables().gpsTrack;
    EXPECT_EQ(g[1 + 6 * 100], 49) << "the mark that ends lap fifty is the last fix";
}

TEST(OffloadProtocol, RunLengthsComeFromThePagesOfTheRing) {
    const struct {
        int start, end;
        long length;
    } cases[] = {{256, 291, 18480}, {8190, 3, 2640}, {5, 5, -1},
                 {8193, 1, -1},     {8192, 0, -1},   {8500, 8400, -1}};
    for (const auto& c : cases) EXPECT_EQ(devices::offloadRunLength(c.start, c.end), c.length) << c.start;
    EXPECT_EQ(devices::offloadHeaderLength(100), 10);
    EXPECT_EQ(devices::offloadHeaderLength(207), 14);
    EXPECT_EQ(devices::offloadHeaderLength(210), 15);
    EXPECT_EQ(devices::offloadHeaderLength(150), 17);
}

}  // namespace
