#include "core/gps_database.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/settings.h"
#include "platform/files.h"
#include "platform/text.h"

namespace core {

namespace {

constexpr int kNameAt = 0;
constexpr int kNumbersAt = 25;
constexpr int kHeadingsAt = 113;
constexpr int kNulAt = 122;

std::string fixed(double value) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
}

// The field's text, padded with blanks or cut to its width.
std::string field(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

int openGpsDatabase() {
    platform::makeFolders(dataFolderPath("Gps"));
    return platform::testOpenRead(dataFolderPath("Gps\\gpsdatabase.gpx"));
}

std::string gpsDatabasePath() {
    platform::makeFolders(dataFolderPath("Gps"));
    return dataFolderPath("Gps\\gpsdatabase.gpx");
}

std::string gpsNumberField(double value) { return field(fixed(value), kGpsNumberWidth); }

bool gpsNumberFits(double value) { return fixed(value).size() <= static_cast<std::size_t>(kGpsNumberWidth); }

std::string buildGpsRecord(const GpsCircuitRecord& record) {
    std::string name;
    if (!platform::toWindows1252(record.name, name)) {
        name.clear();
        for (unsigned char c : record.name)
            if (c < 0x80 || c >= 0xC0) name += c < 0x80 ? static_cast<char>(c) : '?';
    }
    std::string out = field(name, kGpsNameWidth);
    for (double v : record.numbers) out += gpsNumberField(v);
    for (int h : record.headings) out += field(std::to_string(h), kGpsHeadingWidth);
    out += '\0';
    out += std::string(kGpsRecordSize - kNulAt - 1, ' ');
    return out;
}

GpsCircuitRecord parseGpsRecord(std::string_view record) {
    GpsCircuitRecord r;
    std::string padded(record.substr(0, kGpsRecordSize));
    padded.resize(kGpsRecordSize, ' ');
    std::string_view name = std::string_view(padded).substr(kNameAt, kGpsNameWidth);
    const std::size_t first = name.find_first_not_of(' ');
    if (first != std::string_view::npos) {
        name = name.substr(first, name.find_last_not_of(' ') - first + 1);
        r.name = platform::fromWindows1252(name);
    }
    for (int k = 0; k < kGpsNumberFields; ++k) {
        // A copy of the field alone: the next field's digits never join the number.
        const std::string text = padded.substr(kNumbersAt + k * kGpsNumberWidth, kGpsNumberWidth);
        r.numbers[k] = std::strtod(text.c_str(), nullptr);
    }
    for (int k = 0; k < 3; ++k) {
        const std::string text = padded.substr(kHeadingsAt + k * kGpsHeadingWidth, kGpsHeadingWidth);
        r.headings[k] = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    }
    return r;
}

namespace {

// A number field as the program writes it: blanks, an optional sign, digits with at most one point, then
// blanks to the field's end. Anything else (a code 0 inside the digits, "nan", "inf", an exponent) would
// be read as some other number, or none.
bool plainNumber(std::string_view field, bool whole) {
    std::size_t at = field.find_first_not_of(' ');
    if (at == std::string_view::npos) return false;
    if (field[at] == '-' || field[at] == '+') ++at;
    int digits = 0;
    bool point = false;
    for (; at < field.size() && field[at] != ' '; ++at) {
        const char c = field[at];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point && !whole) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0 && field.find_first_not_of(' ', at) == std::string_view::npos;
}

}  // namespace

bool gpsRecordReadable(std::string_view record) {
    if (record.size() != static_cast<std::size_t>(kGpsRecordSize)) return false;
    // A code 0 belongs in column 122 alone: anywhere else it would end the text of its field early.
    if (record.substr(0, kNulAt).find('\0') != std::string_view::npos ||
        record.substr(kNulAt + 1).find('\0') != std::string_view::npos)
        return false;
    for (int k = 0; k < kGpsNumberFields; ++k)
        if (!plainNumber(record.substr(kNumbersAt + k * kGpsNumberWidth, kGpsNumberWidth), false)) return false;
    for (int k = 0; k < 3; ++k)
        if (!plainNumber(record.substr(kHeadingsAt + k * kGpsHeadingWidth, kGpsHeadingWidth), true)) return false;
    return true;
}

std::string gpsImageText(std::string_view image) {
    std::string text;
    text.reserve(image.size() * 5);
    for (char c : image) {
        text += std::to_string(static_cast<int>(static_cast<signed char>(c)));
        text += "\r\n";
    }
    return text;
}

bool parseGpsImageText(std::string_view text, std::string& image) {
    std::string out;
    out.reserve(kGpsImageSize);
    std::size_t at = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (true) {
        while (at < text.size() && blank(text[at])) ++at;
        if (at == text.size()) break;
        std::size_t end = at;
        while (end < text.size() && !blank(text[end])) ++end;
        const std::string token(text.substr(at, end - at));
        at = end;
        char* stop = nullptr;
        errno = 0;
        const long v = std::strtol(token.c_str(), &stop, 10);
        // The whole token or nothing: a code 0 in it would otherwise end the number early, and the text
        // after it would be lost unseen.
        if (stop != token.c_str() + token.size() || errno != 0 || v < -128 || v > 127) return false;
        if (out.size() == static_cast<std::size_t>(kGpsImageSize)) return false;
        out += static_cast<char>(static_cast<signed char>(v));
    }
    if (out.size() != static_cast<std::size_t>(kGpsImageSize)) return false;
    image = std::move(out);
    return true;
}

GpsDbRead readGpsDatabase(std::string& image) {
    const std::string path = gpsDatabasePath();
    const long long size = platform::fileSize(path);
    if (size < 0 || platform::testOpenRead(path) < 0) return GpsDbRead::Missing;
    // 13,400 numbers take at most 5 characters and a line end each; a larger file is no database.
    if (size > static_cast<long long>(kGpsImageSize) * 8) return GpsDbRead::Damaged;
    std::vector<char> buf(static_cast<std::size_t>(size));
    const int n = platform::readByteImage(path, buf.data(), static_cast<int>(size));
    if (n < 0) return GpsDbRead::Missing;
    std::string read;
    if (!parseGpsImageText(std::string_view(buf.data(), static_cast<std::size_t>(n)), read)) return GpsDbRead::Damaged;
    for (int i = 0; i < kGpsRecords; ++i)
        if (!gpsRecordReadable(gpsRecordText(read, i))) return GpsDbRead::Damaged;
    image = std::move(read);
    return GpsDbRead::Ok;
}

int writeGpsDatabase(std::string_view image) {
    const std::string text = gpsImageText(image);
    return platform::writeByteImage(gpsDatabasePath(), text.data(), static_cast<int>(text.size()));
}

}  // namespace core
