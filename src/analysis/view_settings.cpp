#include "analysis/view_settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "platform/files.h"

namespace analysis {

ViewSettings viewSettings;
std::array<char, kHxyImageSize> hxyText = {};

namespace {

constexpr int kNameLength = 5;
constexpr int kNameFields = 10;
constexpr int kFields = 19;

// A name as held: at most five characters, padded on the right with blanks.
std::string padded(std::string_view name) {
    std::string out(name.substr(0, kNameLength));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out.resize(kNameLength, ' ');
    return out;
}

// Five characters padded with blanks, so the reader finds the next field where it belongs. A blank at a
// name's place reads as an empty name: leading blanks are not written, and a name of blanks only is none.
void appendName(std::string& line, const std::string& name) {
    const std::size_t start = name.find_first_not_of(' ');
    if (start != std::string::npos) line += padded(std::string_view(name).substr(start));
    line += ' ';
}

void appendReal(std::string& line, double v, bool last = false) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    line += buffer;
    if (!last) line += ' ';
}

// Reads the numbers after the names from left to right; each read consumes its field and the one blank
// after it.
class FieldReader {
  public:
    FieldReader(std::string_view line, std::size_t pos) : line_(line), pos_(pos) {}

    bool integer(int& out) {
        const char* first = line_.data() + pos_;
        const char* end = line_.data() + line_.size();
        int v = 0;
        auto [ptr, ec] = std::from_chars(first, end, v);
        if (ec != std::errc() || !atFieldEnd(ptr)) return false;
        out = v;
        advanceTo(ptr);
        return true;
    }

    bool real(double& out) {
        const char* first = line_.data() + pos_;
        const char* end = line_.data() + line_.size();
        double v = 0.0;
        auto [ptr, ec] = std::from_chars(first, end, v, std::chars_format::fixed);
        if (ec != std::errc() || !std::isfinite(v) || !atFieldEnd(ptr)) return false;
        out = v;
        advanceTo(ptr);
        return true;
    }

  private:
    bool atFieldEnd(const char* p) const { return p == line_.data() + line_.size() || *p == ' '; }
    void advanceTo(const char* p) {
        pos_ = static_cast<std::size_t>(p - line_.data());
        if (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    }

    std::string_view line_;
    std::size_t pos_ = 0;
};

std::array<std::string*, kNameFields> nameFields(ViewSettings& s) {
    return {&s.histChannelName,      &s.xyXChannelName,  &s.xyYChannelName,  &s.circuitWinChannel[0],
            &s.circuitWinChannel[1], &s.hxySpareName[0], &s.hxySpareName[1], &s.hxySpareName[2],
            &s.hxySpareName[3],      &s.hxySpareName[4]};
}

// The numbers from `pos` on into `s`; how many were read before the first that could not be (the rest keep
// their values).
int readNumbers(std::string_view line, std::size_t pos, ViewSettings& s) {
    FieldReader r(line, pos);
    if (!r.integer(s.histManual)) return 0;
    if (!r.integer(s.histDivisions)) return 1;
    int read = 2;
    for (double* v : {&s.histMin, &s.histMax, &s.brakeThreshold, &s.brakeThreshold2, &s.accelThreshold,
                      &s.accelThreshold2, &s.latAccThreshold}) {
        if (!r.real(*v)) return read;
        ++read;
    }
    return read;
}

// One way of reading a name field at a position: the name and where the next field starts.
struct NameReading {
    std::string name;
    std::size_t next;
};

// The readings a name field at `pos` allows, the likelier first. A blank at its place is an empty name.
// A name is written as five characters, so the five characters before a blank (or the line's end) are
// the first reading. Files from earlier versions hold short names without their padding ("Gear" and a
// single blank), and hand-edited ones may hold longer words: the word up to the next blank, cut to five
// characters, is the second.
int nameReadings(std::string_view line, std::size_t pos, std::array<NameReading, 2>& out) {
    if (pos >= line.size()) return 0;
    if (line[pos] == ' ') {
        out[0] = {std::string(), pos + 1};
        return 1;
    }
    auto afterSeparator = [&](std::size_t end) { return end < line.size() ? end + 1 : end; };
    int count = 0;
    const std::size_t slotEnd = std::min(pos + kNameLength, line.size());
    if (slotEnd == line.size() || line[slotEnd] == ' ')
        out[count++] = {padded(line.substr(pos, slotEnd - pos)), afterSeparator(slotEnd)};
    std::size_t wordEnd = line.find(' ', pos);
    if (wordEnd == std::string_view::npos) wordEnd = line.size();
    const NameReading word{padded(line.substr(pos, wordEnd - pos)), afterSeparator(wordEnd)};
    if (count == 0 || word.next != out[0].next) out[count++] = word;
    return count;
}

// Where the reading of a line has got to: the settings as read so far, the first complete reading (the
// likelier reading of every name) and whether a reading took all the fields.
struct LineReading {
    ViewSettings work;
    ViewSettings first;
    bool haveFirst = false;
    bool whole = false;
};

// Reads the name fields from `index` on, then the numbers, trying each reading of every name until one
// takes every field of the line.
void readFrom(std::string_view line, std::size_t pos, int index, LineReading& r) {
    std::array<NameReading, 2> readings;
    const int count = index < kNameFields ? nameReadings(line, pos, readings) : 0;
    if (count == 0) {  // every name read, or the text ended before one
        ViewSettings done = r.work;
        const bool whole = index == kNameFields && readNumbers(line, pos, done) == kFields - kNameFields;
        if (!r.haveFirst || whole) {
            r.first = done;
            r.haveFirst = true;
            r.whole = whole;
        }
        return;
    }
    std::string* field = nameFields(r.work)[static_cast<std::size_t>(index)];
    const std::string kept = *field;
    for (int k = 0; k < count && !r.whole; ++k) {
        *field = readings[static_cast<std::size_t>(k)].name;
        readFrom(line, readings[static_cast<std::size_t>(k)].next, index + 1, r);
    }
    *field = kept;
}

struct Range {
    double lo, hi, fallback;
};

void checkOne(double& v, Range r) {
    if (v < r.lo || v > r.hi) v = r.fallback;
}

}  // namespace

std::string hxyPath() { return core::dataFolderPath("Chncfg\\Hxy.stp"); }

std::string hxyLine(const ViewSettings& s, const Thresholds& t) {
    std::string line;
    for (const std::string* name : {&s.histChannelName, &s.xyXChannelName, &s.xyYChannelName,
                                    &s.circuitWinChannel[0], &s.circuitWinChannel[1]})
        appendName(line, *name);
    for (const std::string& name : s.hxySpareName) appendName(line, name);
    line += std::to_string(s.histManual) + ' ' + std::to_string(s.histDivisions) + ' ';
    appendReal(line, s.histMin);
    appendReal(line, s.histMax);
    appendReal(line, t.brake);
    appendReal(line, t.brake2);
    appendReal(line, t.accel);
    appendReal(line, t.accel2);
    appendReal(line, t.latAcc, true);
    return line;
}

void parseHxyLine(std::string_view line, ViewSettings& s) {
    // A line that reads whole in some way is read that way; a damaged one as far as the likelier reading
    // of its names takes it.
    LineReading r;
    r.work = s;
    readFrom(line, 0, 0, r);
    s = r.first;
}

void checkThresholds(ViewSettings& s) {
    const Thresholds& d = kDefaultThresholds;
    checkOne(s.brakeThreshold, {-30.0, 30.0, d.brake});
    checkOne(s.brakeThreshold2, {-50.0, 50.0, d.brake2});
    checkOne(s.accelThreshold, {-30.0, 30.0, d.accel});
    checkOne(s.accelThreshold2, {-50.0, 50.0, d.accel2});
    checkOne(s.latAccThreshold, {-1.0, 1.0, d.latAcc});
}

int saveHxySettings(double brake, double brake2, double accel, double accel2, double latAcc) {
    const std::string line = hxyLine(viewSettings, {brake, brake2, accel, accel2, latAcc});
    // The image holds the line and its NUL; a longer line would be cut in the middle of a field.
    if (line.size() >= hxyText.size()) return -1;
    std::memcpy(hxyText.data(), line.data(), line.size());
    hxyText[line.size()] = '\0';
    // A data folder made by the offload alone has no Chncfg yet.
    platform::makeFolders(core::dataFolderPath("Chncfg"));
    return platform::writeByteImage(hxyPath(), hxyText.data(), kHxyImageSize) < 0 ? -1 : 0;
}

int saveViewSettings() {
    const Thresholds t = viewSettings.thresholds();
    return saveHxySettings(t.brake, t.brake2, t.accel, t.accel2, t.latAcc);
}

void loadHxySettings() {
    std::array<char, kHxyImageSize> image = {};
    if (platform::readByteImage(hxyPath(), image.data(), kHxyImageSize) >= 0) hxyText = image;
    const std::size_t length = strnlen(hxyText.data(), hxyText.size());
    parseHxyLine(std::string_view(hxyText.data(), length), viewSettings);
    checkThresholds(viewSettings);
}

bool hxyFileReadable() { return platform::testOpenRead(hxyPath()) >= 0; }

void resetViewSettings() {
    viewSettings = {};
    hxyText = {};
}

}  // namespace analysis
