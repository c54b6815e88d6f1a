#include "core/run_files.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/files.h"
#include "platform/token_reader.h"

namespace core {

namespace {

// The leading decimal integer of a token, as a formatted read takes it; false when it has none.
bool leadingInteger(const std::string& token, long& value, bool& whole) {
    const char* begin = token.c_str();
    if (*begin == '+') ++begin;
    const auto [stop, ec] = std::from_chars(begin, token.c_str() + token.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<long>::max();  // a number, but no 16-bit one
    } else if (ec != std::errc()) {
        return false;
    }
    whole = stop == token.c_str() + token.size();
    return true;
}

// Decimal integers, one per word, read up to the first text that is not a number, as a formatted read
// stops there; streamed, so that padding of any length costs no memory. More numbers than the binary
// form holds refuse the file, as a 16-bit value out of range does.
RunError readWordText(std::string_view path, Run& run) {
    platform::TokenReader reader(path, ",;");
    if (!reader.isOpen()) return RunError::MissingFile;
    std::vector<std::uint16_t> words;
    std::string token;
    bool stray = false;
    while (!stray && reader.next(token)) {
        long value = 0;
        bool whole = false;
        if (!leadingInteger(token, value, whole)) break;
        if (value < -32768 || value > 65535) return RunError::BadWordText;
        if (words.size() == static_cast<std::size_t>(kMaxRawWords)) return RunError::TooManyWords;
        words.push_back(static_cast<std::uint16_t>(value));
        stray = !whole;
    }
    if (reader.failed()) return RunError::MissingFile;
    if (reader.tooLong()) return RunError::BadWordText;  // no number of the file is that long
    if (words.empty()) return token.empty() ? RunError::EmptyFile : RunError::BadWordText;
    std::fill(run.rawWords.begin(), run.rawWords.end(), 0);
    std::copy(words.begin(), words.end(), run.rawWords.begin());
    return RunError::None;
}

// A file's size, or the error that keeps it from being read.
RunError checkedSize(std::string_view path, long long& size) {
    size = platform::fileSize(path);
    if (size < 0) return RunError::MissingFile;
    return size == 0 ? RunError::EmptyFile : RunError::None;
}

}  // namespace

RunError readRawWords(std::string_view path, Run& run) {
    long long size = 0;
    if (const RunError error = checkedSize(path, size); error != RunError::None) return error;
    std::uint16_t first = 0;
    if (size < 2 || platform::readWords(path, &first, 1) != 1) return RunError::EmptyFile;
    if (first != 0) {
        const RunError error = readWordText(path, run);
        if (error == RunError::None) run.tdfFileSize = size;
        return error;
    }
    const long long words = size / 2;
    if (words > kMaxRawWords) return RunError::TooManyWords;
    if (platform::readWords(path, run.rawWords.data(), static_cast<int>(words)) != words) {
        std::fill(run.rawWords.begin(), run.rawWords.end(), 0);
        return RunError::MissingFile;
    }
    std::fill(run.rawWords.begin() + words, run.rawWords.end(), 0);
    run.tdfFileSize = size;
    return RunError::None;
}

RunError readRunHeader(std::string_view path, Run& run) {
    long long size = 0;
    if (const RunError error = checkedSize(path, size); error != RunError::None) return error;
    std::array<char, kDatHeaderSize> image = {};
    if (platform::readByteImage(path, image.data(), kDatHeaderSize) <= 0) return RunError::MissingFile;
    run.datHeader = image;
    return RunError::None;
}

RunError readChannelTable(std::string_view path, Run& run) {
    long long size = 0;
    if (const RunError error = checkedSize(path, size); error != RunError::None) return error;
    // Only the table's numbers are read; whatever follows them is not looked at.
    platform::TokenReader reader(path);
    std::array<double, kLinEntries> table = {};
    std::string token;
    for (double& entry : table) {
        if (!reader.next(token)) return reader.failed() ? RunError::MissingFile : RunError::BadChannelTable;
        const char* begin = token.c_str() + (token.starts_with('+') ? 1 : 0);
        const auto [stop, ec] = std::from_chars(begin, token.c_str() + token.size(), entry);
        if (ec != std::errc() || stop != token.c_str() + token.size()) return RunError::BadChannelTable;
    }
    run.linTable = table;
    return RunError::None;
}

RunError readGpsFile(std::string_view path, Run& run) {
    long long size = 0;
    if (const RunError error = checkedSize(path, size); error != RunError::None) return error;
    double first = 0;
    if (size % 8 != 0 || platform::readDoubles(path, &first, 1) != 1) return RunError::BadGpsCount;
    const long long values = size / 8;
    if (!std::isfinite(first) || first != static_cast<double>(values) || values > kMaxGpsDoubles ||
        (values - 1) % kGpsFixValues != 0)
        return RunError::BadGpsCount;
    const int n = static_cast<int>(values);
    std::fill(run.gpsTrack.begin(), run.gpsTrack.end(), 0.0);
    if (platform::readDoubles(path, run.gpsTrack.data(), n) != n) {
        std::fill(run.gpsTrack.begin(), run.gpsTrack.end(), 0.0);
        run.gpsCount = 0;
        return RunError::MissingFile;
    }
    std::copy(run.gpsTrack.begin() + 1, run.gpsTrack.begin() + n, run.gpsTrack.begin());
    run.gpsTrack[static_cast<std::size_t>(n) - 1] = 0.0;
    run.gpsCount = n;
    return RunError::None;
}

int writeInt16File(const std::uint16_t* words, int n, std::string_view path) {
    return platform::replaceWords(path, words, n);
}

int writeDoubleFile(const double* values, int n, std::string_view path) {
    return platform::writeDoubles(path, values, n);
}

std::string companionPath(std::string_view runFilePath, std::string_view extension) {
    std::string path(platform::pathWithoutExtension(runFilePath));
    path += '.';
    path += extension;
    return path;
}

}  // namespace core
