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

void appendName(std::string& line, const std::string& name) {
    line += name.substr(0, kNameLength);
    line += ' ';
}

void appendReal(std::string& line, double v, bool last = false) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    line += buffer;
    if (!last) line += ' ';
}

// Reads the line from left to right; each read consumes its field and the one blank after it.
class FieldReader {
  public:
    explicit FieldReader(std::string_view line) : line_(line) {}

    // A name: nothing when a blank stands at its place, otherwise the next five characters (a longer
    // word is cut to five), padded with blanks.
    bool name(std::string& out) {
        if (pos_ >= line_.size()) return false;
        if (line_[pos_] == ' ') {
            out.clear();
            ++pos_;
            return true;
        }
        std::string taken(line_.substr(pos_, kNameLength));
        pos_ += taken.size();
        while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
        skipSeparator();
        while (!taken.empty() && taken.back() == ' ') taken.pop_back();
        taken.resize(kNameLength, ' ');
        out = taken;
        return true;
    }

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
        skipSeparator();
    }
    void skipSeparator() {
        if (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    }

    std::string_view line_;
    std::size_t pos_ = 0;
};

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
    FieldReader r(line);
    ViewSettings next = s;
    // Each step reads one field; the first that fails ends the reading with what was read so far.
    auto read = [&] {
        for (std::string* name : {&next.histChannelName, &next.xyXChannelName, &next.xyYChannelName,
                                  &next.circuitWinChannel[0], &next.circuitWinChannel[1]})
            if (!r.name(*name)) return;
        for (std::string& name : next.hxySpareName)
            if (!r.name(name)) return;
        if (!r.integer(next.histManual) || !r.integer(next.histDivisions)) return;
        for (double* v : {&next.histMin, &next.histMax, &next.brakeThreshold, &next.brakeThreshold2,
                          &next.accelThreshold, &next.accelThreshold2, &next.latAccThreshold})
            if (!r.real(*v)) return;
    };
    read();
    s = next;
}

void checkThresholds(ViewSettings& s) {
    checkOne(s.brakeThreshold, {-30.0, 30.0, -13.0});
    checkOne(s.brakeThreshold2, {-50.0, 50.0, -20.0});
    checkOne(s.accelThreshold, {-30.0, 30.0, 12.0});
    checkOne(s.accelThreshold2, {-50.0, 50.0, 25.0});
    checkOne(s.latAccThreshold, {-1.0, 1.0, 0.0});
}

int saveHxySettings(double brake, double brake2, double accel, double accel2, double latAcc) {
    const std::string line = hxyLine(viewSettings, {brake, brake2, accel, accel2, latAcc});
    // The image holds the line and its NUL; a longer line would be cut in the middle of a field.
    if (line.size() >= hxyText.size()) return -1;
    std::memcpy(hxyText.data(), line.data(), line.size());
    hxyText[line.size()] = '\0';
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
