/*
 * Turns RunOptions into the files a logger offload leaves. The channel table and the header come
 * from the core offload layout, fed the same option fields through channelsOf, so the base rate,
 * the table and the header agree. encodeRunWords lays out each sample as a time word, then the
 * rpm/speed word, then every slotted channel due on that sample, with strip codes from
 * stripCodesOf folded into the status word. summaryFor fills a zero-filled image of fixed fields.
 * writeRunFiles writes all of them, and writeStoredRun only chooses the path; slowingLaps stands
 * apart and makes speed traces for laps.
 */
#include "support/run_builder.h"

#include <algorithm>
#include <cstring>

#include "core/device_state.h"
#include "core/offload_layout.h"
#include "core/run_store.h"
#include "platform/files.h"
#include "platform/text.h"

namespace testsupport {

namespace {

// Fields sit every 200 bytes from 0 to 1600, and the comment takes the last 200 bytes up to this
// size.
constexpr int kSummarySize = 2000;

core::OffloadChannels channelsOf(const RunOptions& o) {
    return {o.firmware, o.flags, o.inputTypes, o.extraChannels, o.tyrePressures, o.axZero, o.ayZero};
}

// A sample past the end takes the last word, so a one-word array is constant over the run: words
// {7, 9} give 9 at sample 5.
std::uint16_t wordAt(const std::vector<std::uint16_t>& words, int sample) {
    if (words.empty()) return 0;
    return words[std::min<std::size_t>(sample, words.size() - 1)];
}

// Rate of logger channel c (0-12) as the table gives it.
int channelRateOf(const std::array<double, core::kLinEntries>& lin, int c) {
    // Channels 0-10 read their rates from entries 145-155; channel 11 is due at the faster of
    // entries 78 and 79, and channel 12 at entry 80.
    if (c <= 10) return static_cast<int>(lin[145 + c]);
    if (c == 11) return static_cast<int>(std::max(lin[78], lin[79]));
    return static_cast<int>(lin[80]);
}

// Writes at most five characters ("DRIVER1" becomes "DRIVE") and puts a zero byte after a shorter
// one. The image starts all zero, and the fields at 1600, 1606 and 1612 are six bytes apart, so
// each field written here keeps a zero after it.
void putField(std::string& image, int offset, const std::string& text) {
    const std::string field = text.substr(0, 5);
    std::memcpy(image.data() + offset, field.data(), field.size());
    if (field.size() < 5) image[offset + field.size()] = '\0';
}

}  // namespace

bool fastMode(const RunOptions& o) { return (o.flags & core::kFlagFastMode) != 0; }
int baseRateOf(const RunOptions& o) { return core::offloadBaseRate(channelsOf(o)); }

std::array<double, core::kLinEntries> channelTableFor(const RunOptions& o) {
    return core::offloadChannelTable(channelsOf(o));
}

std::string headerFor(const RunOptions& o) { return core::offloadHeader(channelsOf(o)); }

// Codes are 1-3 for sectors S1-S3 and 5 for an end-of-lap mark, each held for markFrames samples
// and cut off at the run's end; a later mark overwrites an earlier one where they overlap. With
// entries {20, 40} and markFrames 4, samples 19-22 carry 5, the mark running on into the next
// entry.
std::vector<int> stripCodesOf(const RunOptions& o) {
    int total = 0;
    for (int n : o.entrySamples) total += n;
    std::vector<int> codes(static_cast<std::size_t>(total), 0);
    if (!o.stripCodes) return codes;
    auto mark = [&](int from, int code) {
        for (int k = from; k < std::min(total, from + o.markFrames); ++k) codes[k] = code;
    };
    int start = 0;
    for (std::size_t e = 0; e < o.entrySamples.size(); ++e) {
        // sectorMarks may be shorter than entrySamples; entries past its end, and offsets of 0,
        // get no sector mark.
        if (e < o.sectorMarks.size())
            for (int k = 0; k < 3; ++k)
                if (o.sectorMarks[e][k] > 0) mark(start + o.sectorMarks[e][k], k + 1);
        start += o.entrySamples[e];
        if (e + 1 < o.entrySamples.size()) mark(start - 1, 5);
    }
    return codes;
}

std::vector<std::uint16_t> encodeRunWords(const RunOptions& o) {
    const auto lin = channelTableFor(o);
    const int base = baseRateOf(o);
    std::vector<int> slotChannels;
    // Table rows 4-14, at entries 28-38, hold a 1-based channel number, or 0 for an empty slot;
    // their order is the order the channel words follow in each frame.
    for (int row = 4; row <= 14; ++row)
        if (lin[24 + row] > 0) slotChannels.push_back(static_cast<int>(lin[24 + row]) - 1);
    slotChannels.push_back(11);  // the temperature pair, then the status word: in every offloaded run
    slotChannels.push_back(12);
    const std::vector<int> codes = stripCodesOf(o);
    std::vector<std::uint16_t> words;
    int sample = 0;
    for (int entrySamples : o.entrySamples) {
        for (int j = 0; j < entrySamples; ++j, ++sample) {
            // The time word counts hundredths from the start of the entry, since j restarts at 0
            // in each entry: at a base rate of 10, sample 5 gets 50.
            words.push_back(static_cast<std::uint16_t>(j * (100 / base)));
            words.push_back(wordAt(o.rpmSpeed, sample));
            for (int c : slotChannels) {
                // A channel of rate r is written on every (base / r)-th sample of the entry: at
                // base 50, a 10 Hz channel appears at j = 0, 5, 10 and so on.
                if (j % (base / channelRateOf(lin, c)) != 0) continue;
                std::uint16_t word = wordAt(o.channels[c], sample);
                // Bits 0-2 of the status word give way to the strip code; the rest of the word is
                // kept.
                if (c == 12 && o.stripCodes) word = static_cast<std::uint16_t>((word & 0xFFF8) | codes[sample]);
                words.push_back(word);
            }
        }
    }
    return words;
}

int entryClockMs(const RunOptions& o, int entry) {
    // entry is 1-based. At a base rate of 10, an entry of 40 samples ends at time word 390, giving
    // 3900 ms.
    return (o.entrySamples[entry - 1] - 1) * (100 / baseRateOf(o)) * 10;
}

std::string summaryFor(const RunOptions& o) {
    std::string image(kSummarySize, '\0');
    const int entries = static_cast<int>(o.entrySamples.size());
    const int marks = o.lapMarks >= 0 ? o.lapMarks : entries - 1;
    int best = -1, bestHundredths = 0;
    // Only entries 2 to entries - 1 count, which leaves out the out lap and the in lap; best
    // becomes the timed lap's number counted from 1. With the defaults at 10 Hz, laps of 3900 and
    // 3700 ms make best 2 and bestHundredths 370, written as "0", "03" and "700". With fewer than
    // three entries, best stays -1 and the time stays 0.
    for (int k = 2; k < entries; ++k) {
        const int hundredths = entryClockMs(o, k) / 10;
        if (best < 0 || hundredths < bestHundredths) {
            best = k - 1;
            bestHundredths = hundredths;
        }
    }
    int maxRpm = 0;
    // The high byte is rpm / 100, so a high byte of 130 gives 13000.
    for (std::uint16_t w : o.rpmSpeed) maxRpm = std::max(maxRpm, (w >> 8) * 100);
    const int minutes = bestHundredths / 6000;
    putField(image, 0, std::to_string(marks));
    putField(image, 200, std::to_string(minutes));
    putField(image, 400, platform::format("%02i", bestHundredths / 100 - 60 * minutes));
    putField(image, 600, platform::format("%02i0", bestHundredths % 100));
    putField(image, 800, o.driver.substr(0, 4));
    putField(image, 1000, std::to_string(maxRpm));
    putField(image, 1200, std::to_string(o.hour));
    putField(image, 1400, std::to_string(o.minute));
    putField(image, 1600, std::to_string(best));
    putField(image, 1606, std::to_string(o.firmware));
    // 1.25 stays "1.25"; 12.5 formats as "12.50" and is cut to "12.5".
    putField(image, 1612, platform::format("%.2f", o.cameraDelay).substr(0, 4));
    // The comment is copied raw, at most 200 bytes up to the image's end, with no terminator when
    // it fills them.
    std::memcpy(image.data() + 1800, o.comment.data(), std::min<std::size_t>(o.comment.size(), 200));
    return image;
}

std::string writeRunFiles(const RunOptions& o, const std::string& basePath) {
    const auto lin = channelTableFor(o);
    platform::writeNumberArray(basePath + ".lin", lin.data(), core::kLinEntries, core::kLinColumns);
    const std::string header = headerFor(o);
    platform::writeByteImage(basePath + ".dat", header.data(), static_cast<int>(header.size()));
    const auto words = encodeRunWords(o);
    const std::string tdf = basePath + ".tdf";
    platform::writeWords(tdf, words.data(), static_cast<int>(words.size()));
    if (core::isGpsFirmware(o.firmware) && o.carriesGps) {
        // The .gps array begins with its own length, 1 plus the number of values at six a fix, so
        // two fixes give a leading 13 and 13 values in all.
        std::vector<double> gps = {1.0 + static_cast<double>(o.gpsFixes.size())};
        gps.insert(gps.end(), o.gpsFixes.begin(), o.gpsFixes.end());
        platform::writeDoubles(basePath + ".gps", gps.data(), static_cast<int>(gps.size()));
    }
    const std::string summary = summaryFor(o);
    platform::writeByteImage(basePath + ".rsi", summary.data(), kSummarySize);
    return tdf;
}

std::string writeStoredRun(const RunOptions& o, int year, const std::string& circuit, const std::string& day,
                           int number, bool test) {
    // With day "07-OCT", driver "DRIVER1" and number 3, the base name is "07OCTDRIV003".
    std::string folder =
        core::runStoreRoot() + platform::format("\\%i\\", year) + circuit + "\\" + day + "\\" + o.driver;
    if (test) folder += "\\TEST";
    platform::makeFolders(folder);
    std::string prefix = day;
    prefix.erase(std::remove(prefix.begin(), prefix.end(), '-'), prefix.end());
    return writeRunFiles(o, platform::format("%s\\%s%s%03i", folder.c_str(), prefix.c_str(),
                                             o.driver.substr(0, 4).c_str(), number));
}

RunOptions largestRunOptions() {
    constexpr int kLapSamples = 3500;
    RunOptions options;
    options.flags = 0x10 | 0x05;
    options.inputTypes = {1, 2, 3, 4};
    options.extraChannels = {true, true, true, true};
    // As many entries of 3500 samples as kMaxSamples allows.
    options.entrySamples.assign(core::kMaxSamples / kLapSamples, kLapSamples);
    options.entrySamples.back() -= 3;  // room for the three empty frames that end the data
    // Each channel gets 1000 varying words below 4096; later samples repeat the last word through
    // wordAt.
    for (int c = 0; c < core::kLoggerChannels; ++c)
        for (int i = 0; i < 1000; ++i)
            options.channels[c].push_back(static_cast<std::uint16_t>((i * 37 + c) % 4096));
    for (int i = 0; i < 1000; ++i)
        options.rpmSpeed.push_back(static_cast<std::uint16_t>(((i % 130) << 8) | (i % 250)));
    // The status channel is a single word, so every sample repeats it.
    options.channels[12].assign(1, 0x30);
    return options;
}

// Lap k > 0 is driven at pace (1 - slower)^k times the given speed at the same distance and
// sampled at the same rate, so a slower lap has more samples. For example, speeds {36, 36} at 10
// Hz cover 1 m a sample and 2 m in all; with slower 0.1, lap 1 runs at 32.4 km/h, or 0.9 m a
// sample, giving three samples, at 0, 0.9 and 1.8 m.
std::vector<std::vector<double>> slowingLaps(const std::vector<double>& kmh, int rate, int laps, double slower) {
    std::vector<std::vector<double>> out;
    if (kmh.empty() || rate <= 0) return out;
    // Where each sample of the lap given starts along it, and the lap's length.
    std::vector<double> at(kmh.size() + 1, 0.0);
    // km/h over 3.6 is m/s, and over the rate it is metres a sample; at[j] is where sample j
    // starts.
    for (std::size_t j = 0; j < kmh.size(); ++j) at[j + 1] = at[j] + kmh[j] / 3.6 / rate;
    const double length = at.back();
    // The speed given at distance s, between the samples on either side.
    const auto speedAt = [&](double s) {
        // upper_bound less one picks the sample whose span holds s; at[0] is 0 and s is never
        // negative, so j is at least 0. Past the last sample's start, the last speed is used.
        const std::size_t j = static_cast<std::size_t>(std::upper_bound(at.begin(), at.end(), s) - at.begin()) - 1;
        if (j + 1 >= kmh.size()) return kmh.back();
        const double span = at[j + 1] - at[j];
        const double f = span > 0 ? (s - at[j]) / span : 0.0;
        return kmh[j] + f * (kmh[j + 1] - kmh[j]);
    };
    double pace = 1.0;
    for (int k = 0; k < laps; ++k, pace *= 1.0 - slower) {
        std::vector<double>& lap = out.emplace_back();
        if (k == 0) {
            lap = kmh;
            continue;
        }
        // A lap ends where its last sample reaches the length; a speed of nothing would never get there.
        for (double s = 0; s < length;) {
            const double v = std::max(pace * speedAt(s), 1.0);
            lap.push_back(v);
            s += v / 3.6 / rate;
        }
    }
    return out;
}

}  // namespace testsupport
