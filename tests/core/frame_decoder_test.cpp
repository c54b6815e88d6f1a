/*
 * Tests the decoding of a run's raw 16-bit words into sample columns. setupDecode first builds the
 * layout from a channel table and header: slots, rates, presence and base rate. decodeRunWords
 * then walks the words frame by frame into samples, filling slow channels along lines between due
 * rows. The helpers share one static Run, and the run builder encodes tables, headers and words
 * from RunOptions.
 */
#include "core/frame_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/run_builder.h"

using testsupport::RunOptions;

namespace {

// Flag set in RunOptions::flags for the fast-mode runs below.
constexpr int kFast = 0x40;

// Always returns the same static Run after calling allocateRun on it. A reference kept from an
// earlier call therefore sees the next decode.
core::Run& decodeRun() {
    static core::Run run;
    core::allocateRun(run);
    return run;
}

// The header is zeroed before the copy, so bytes past the header text are 0. An ASSERT failure
// here ends only this helper, not the calling test.
void setTables(core::Run& run, const std::array<double, core::kLinEntries>& lin, const std::string& header) {
    run.linTable = lin;
    run.datHeader = {};
    std::memcpy(run.datHeader.data(), header.data(), header.size());
    ASSERT_EQ(core::setupDecode(run), core::RunError::None);
}

// rawWords is zero-filled first, so every word after the given ones is 0. Zero words end the
// decode after three empty samples.
void decodeWords(core::Run& run, const std::vector<std::uint16_t>& words) {
    std::fill(run.rawWords.begin(), run.rawWords.end(), 0);
    std::copy(words.begin(), words.end(), run.rawWords.begin());
    ASSERT_EQ(core::decodeRunWords(run), core::RunError::None);
}

core::Run& decode(const RunOptions& options) {
    core::Run& run = decodeRun();
    setTables(run, testsupport::channelTableFor(options), testsupport::headerFor(options));
    decodeWords(run, testsupport::encodeRunWords(options));
    return run;
}

// Returns n values start + step * i, cast to 16 bits, so a negative step below 0 would wrap.
std::vector<std::uint16_t> ramp(int n, int start, int step) {
    std::vector<std::uint16_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<std::uint16_t>(start + step * i));
    return v;
}

}  // namespace

TEST(FrameDecoder, OffloadLayoutGivesSlotsRatesAndPresence) {
    RunOptions options;
    options.flags = 0x10 | kFast | 0x05;
    options.inputTypes = {1, 4, 0, 14};
    // Channel k lives in sample column 3 + k, after time, rpm and speed in columns 0 to 2.
    // decodeRate uses the same index, so decodeRate[14] is channel 11.
    const core::Run& run = decode(options);
    EXPECT_EQ(run.baseRate, 50);
    // The slot list holds, in order, the channels that have a word in each frame.
    const std::vector<int> slots(run.decodeSlotChannel.begin(),
                                 run.decodeSlotChannel.begin() + run.decodeSlotCount);
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 4, 9, 10, 11, 12}));
    EXPECT_EQ(run.decodeRate[3 + 1], 10);  // an input at 10 Hz
    EXPECT_EQ(run.decodeRate[3 + 4], 50);  // torque in fast mode without extra channels
    EXPECT_EQ(run.decodeRate[3 + 9], 50);
    EXPECT_EQ(run.decodeRate[14], 10);
    for (int row : {2, 3, 4, 5, 6, 8, 13, 17}) EXPECT_EQ(run.chanPresent[row], 1) << row;
    for (int row : {7, 9, 12}) EXPECT_EQ(run.chanPresent[row], 0) << row;
    EXPECT_EQ(run.presentChannelTotal, 1 + 11);
    EXPECT_NE(run.tyrePressureNames, 0);
}

TEST(FrameDecoder, SlotListEndsByTheTemperatureAndStatusEntries) {
    struct Case {
        double e39, e40, e41;
        std::vector<int> tail;
    };
    const Case cases[] = {
        {12, 13, 14, {11, 12}}, {0, 13, 0, {11, 12}},  {0, 0, 0, {12}},
        {12, 13, 0, {11}},      {12, 0, 14, {11, 12}}, {-1, 13, 14, {}},
    };
    // Entries 39 to 41 decide which of channels 11 and 12 close the slot list. All three at 0 keep
    // only 12; 39 and 40 set with 41 at 0 keep only 11; a negative 39 drops both.
    for (const Case& c : cases) {
        RunOptions options;
        auto lin = testsupport::channelTableFor(options);
        lin[39] = c.e39;
        lin[40] = c.e40;
        lin[41] = c.e41;
        core::Run& run = decodeRun();
        setTables(run, lin, testsupport::headerFor(options));
        const std::vector<int> slots(run.decodeSlotChannel.begin(),
                                     run.decodeSlotChannel.begin() + run.decodeSlotCount);
        std::vector<int> expected = {1, 2, 9, 10};  // inputs 1 and 2, then the accelerations
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(slots, expected) << c.e39 << " " << c.e40 << " " << c.e41;
    }
}

TEST(FrameDecoder, AllTenHertzTakesEveryWordAndRedrawsTheSpeed) {
    RunOptions options;
    options.entrySamples = {30};
    options.channels[1] = ramp(30, 100, 7);
    options.channels[9] = ramp(30, 2000, -3);
    // Speed 10, 90, 10, 90 ...; rpm 3000.
    for (int i = 0; i < 30; ++i)
        options.rpmSpeed.push_back(static_cast<std::uint16_t>((30 << 8) | (i % 2 ? 90 : 10)));
    const core::Run& run = decode(options);

    // Thirty data samples plus the three empty ones read before the decoder stops.
    EXPECT_EQ(run.sampleCount, 33);
    // Each frame holds one word per slot plus the time word and the rpm/speed word.
    EXPECT_EQ(run.rawWordCount, 33 * (run.decodeSlotCount + 2));
    for (int i = 0; i < 30; ++i) {
        // Column 0 is in milliseconds, 100 per sample at 10 Hz, and lapClock holds the same time
        // in seconds.
        EXPECT_EQ(run.sample(i, 0), i * 100.0);
        EXPECT_EQ(run.lapClock[i], i * 100.0 / 1000.0);
        // The high byte of the rpm/speed word, 30, gives 3000 rpm.
        EXPECT_EQ(run.sample(i, 1), 3000.0);
        EXPECT_EQ(run.sample(i, 3 + 1), 100 + 7 * i);
        EXPECT_EQ(run.sample(i, 3 + 9), 2000 - 3 * i);
    }
    // Anchors every fifth sample; the four between lie on the line: 10 at row 0, 90 at row 5.
    EXPECT_EQ(run.sample(0, 2), 10);
    EXPECT_DOUBLE_EQ(run.sample(2, 2), 10 + 2 * 16.0);
    EXPECT_EQ(run.sample(5, 2), 90);
    EXPECT_DOUBLE_EQ(run.sample(7, 2), 90 - 2 * 16.0);
    // Rows after the data stay 0.
    for (int col = 0; col < core::kSampleColumns; ++col) EXPECT_EQ(run.sample(33, col), 0) << col;
    EXPECT_EQ(run.lapClock[33], 0);
}

TEST(FrameDecoder, SlowChannelInFastRunIsFilledOnTheLine) {
    RunOptions options;
    options.flags = kFast;
    options.entrySamples = {23};
    options.channels[1].assign(23, 0);
    // Only every fifth row carries a value. The rows between are 0 and must be replaced by the
    // decoder.
    for (int i = 0; i < 23; i += 5)
        options.channels[1][i] = static_cast<std::uint16_t>(1000 + 50 * i);  // due rows
    const core::Run& run = decode(options);

    EXPECT_EQ(run.decodeRate[3 + 1], 10);
    // Anchors 1000 at row 0 and 1250 at row 5 put row 2 at 1100. Every row up to the last anchor,
    // row 20, follows 1000 + 50 i.
    for (int i = 0; i <= 20; ++i) EXPECT_DOUBLE_EQ(run.sample(i, 3 + 1), 1000 + 50 * i) << i;
    // Channel 11 is one of the last two slots: held, never redrawn.
    EXPECT_EQ(run.decodeRate[14], 10);
}

TEST(FrameDecoder, LapStartMidPeriodClosesTheLineEarly) {
    RunOptions options;
    options.flags = kFast;
    options.entrySamples = {8, 10};  // the lap starts at row 8, three rows after the anchor at 5
    options.channels[1].assign(18, 0);
    options.channels[1][0] = 100;
    options.channels[1][5] = 200;
    options.channels[1][8] = 290;
    options.channels[1][13] = 390;
    const core::Run& run = decode(options);

    // The lap start resets the time column at row 8.
    EXPECT_EQ(run.sample(8, 0), 0);
    // The line from 200 at row 5 closes at 290 at row 8, three rows later. At 30 per row this
    // gives 230 and 260.
    EXPECT_DOUBLE_EQ(run.sample(6, 3 + 1), 230);
    EXPECT_DOUBLE_EQ(run.sample(7, 3 + 1), 260);
    // From 290 at row 8 to 390 at row 13 is 20 per row, so row 10 is 330.
    EXPECT_EQ(run.sample(8, 3 + 1), 290);
    EXPECT_DOUBLE_EQ(run.sample(10, 3 + 1), 330);  // due again five rows after the lap start
    EXPECT_EQ(run.sample(13, 3 + 1), 390);
}

TEST(FrameDecoder, TyrePressureWordsInPsiHalfPsiAndBar) {
    // Frame: time, rpm/speed, inputs 1 and 2, pressures 5-8, channels 9-12: channel 5 at 12 i + 4.
    struct Case {
        const char* what;
        int sample;  // the first sample with the word; the ones before hold 0x19
        std::uint16_t word;
        double value;
        double divisor;
    };
    const double bar = core::kBarDivisor;
    // Channel 5's word for sample s sits at position 12 s + 4, so sample 4 is at 52 and sample 12
    // at 148.
    const Case cases[] = {
        {"whole psi", 0, 0x19, 25, 10},
        {"half psi", 3, 0x59, 25.5, 10},
        {"bar asked at position 52", 4, 0x99, 250 / bar, bar},
        {"bar asked at position 148 keeps psi", 12, 0x99, 25, 10},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.tyrePressures = true;
        options.entrySamples = {20};
        // Every pressure channel holds 0x19 up to the case's sample and the case's word from there
        // on.
        std::vector<std::uint16_t> words(20, 0x19);
        std::fill(words.begin() + c.sample, words.end(), c.word);
        for (int ch = 5; ch <= 8; ++ch) options.channels[ch] = words;
        const core::Run& run = decode(options);
        // With the tyre header the pressure-names flag is cleared.
        EXPECT_EQ(run.tyrePressureNames, 0);
        EXPECT_NEAR(run.sample(c.sample, 3 + 5), c.value, 1e-9) << c.what;
        EXPECT_EQ(run.tyrePressureDivisor, c.divisor) << c.what;
    }
}

TEST(FrameDecoder, PressureWordsStayRawWithoutTheTyreHeader) {
    RunOptions options;
    options.extraChannels = {true, false, false, false};
    options.channels[5] = {0x99};
    const core::Run& run = decode(options);
    // Without the tyre-pressure option the names flag stays set, and the word is stored
    // unconverted.
    EXPECT_NE(run.tyrePressureNames, 0);
    EXPECT_EQ(run.sample(0, 3 + 5), 0x99);
}

TEST(FrameDecoder, StatusWordAddsTensOfRpmAndKeepsTheStripCode) {
    RunOptions options;
    options.rpmSpeed = {(50 << 8) | 100};
    options.channels[12] = {0x75};
    const core::Run& run = decode(options);
    // The high byte 50 gives 5000 rpm. The status word's 7 adds 70 and its 5 is kept as the strip
    // code: 5070 and 5.
    EXPECT_EQ(run.sample(3, 1), 5070);
    EXPECT_EQ(run.sample(3, 3 + 12), 5);

    // Different rpm and status rates: the status word is left whole.
    options.flags = kFast;
    auto lin = testsupport::channelTableFor(options);
    // Entry 80 is changed so that the status rate no longer matches the rpm rate in fast mode.
    lin[80] = 10;
    // slow is the same static Run as run, so run's checks must come before this decode.
    core::Run& slow = decodeRun();
    setTables(slow, lin, testsupport::headerFor(options));
    decodeWords(slow, testsupport::encodeRunWords(options));
    EXPECT_EQ(slow.sample(0, 1), 5000);
    EXPECT_EQ(slow.sample(0, 3 + 12), 0x75);
}

TEST(FrameDecoder, AllZeroWordsEndAfterThreeEmptySamples) {
    core::Run& run = decodeRun();
    RunOptions options;
    setTables(run, testsupport::channelTableFor(options), testsupport::headerFor(options));
    // No words at all: rawWords is all zero.
    decodeWords(run, {});
    EXPECT_EQ(run.sampleCount, 3);
    EXPECT_EQ(run.rawWordCount, 3 * (run.decodeSlotCount + 2));
}

TEST(FrameDecoder, StopsAtTheSampleCapacity) {
    RunOptions options;
    // A thousand more samples than fit. Decoding stops at kMaxSamples.
    options.entrySamples = {core::kMaxSamples + 1000};
    const core::Run& run = decode(options);
    EXPECT_EQ(run.sampleCount, core::kMaxSamples);
    EXPECT_EQ(run.rawWordCount, core::kMaxSamples * (run.decodeSlotCount + 2));
    // The expected time takes (i × 10) mod 65536 and scales it by 10, so the 16-bit time word
    // wraps on long runs.
    EXPECT_EQ(run.sample(core::kMaxSamples - 1, 0), ((core::kMaxSamples - 1) * 10 % 65536) * 10.0);
}

TEST(FrameDecoder, RefusesTablesItCannotWalk) {
    struct Case {
        const char* what;
        int entry;
        double value;
    };
    const Case cases[] = {
        {"presence code past the channels", 29, 20},
        {"presence code below 1", 30, 0.5},
        {"input rate 0", 146, 0},
        {"accel rate 0", 154, 0},
        {"every rate 0", -1, 0},
        {"rpm/speed word not in every frame", 143, 5},
        {"not a number", 154, std::nan("")},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.flags = kFast;
        auto lin = testsupport::channelTableFor(options);
        if (c.entry >= 0) {
            lin[c.entry] = c.value;
            if (c.entry == 143) lin[144] = 5;
        } else {
            // Zeroing entries 143 to 155 and 78 to 86 clears every rate at once.
            for (int k = 143; k <= 155; ++k) lin[k] = 0;
            for (int k = 78; k <= 86; ++k) lin[k] = 0;
        }
        core::DecodeLayout layout;
        // 77 marks the layout so the test can check that a refused table leaves it untouched.
        layout.baseRate = 77;
        std::array<char, core::kDatHeaderSize> header = {};
        EXPECT_EQ(core::buildDecodeLayout(lin, header, layout), core::RunError::BadChannelTable) << c.what;
        EXPECT_EQ(layout.baseRate, 77) << c.what;
    }
}

TEST(FrameDecoder, FieldExtractors) {
    // From 0xABCD: the upper byte is AB and the lower byte CD. Bits 4 to 7 give C, and the lowest
    // three bits of D (1101) give 5.
    EXPECT_EQ(core::hiByte(0xABCD), 0xAB);
    EXPECT_EQ(core::loByte(0xABCD), 0xCD);
    EXPECT_EQ(core::hiNibble(0xABCD), 0xC);
    EXPECT_EQ(core::low3Bits(0xABCD), 5);
}
