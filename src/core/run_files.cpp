#include "core/run_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/files.h"

namespace core {

namespace {

bool separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';'; }

// Decimal integers, one per word; a value outside the 16-bit range or any other text refuses the file.
RunError parseWordText(const std::string& text, std::vector<std::uint16_t>& words) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (separator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !separator(text[end])) ++end;
        const std::string token = text.substr(i, end - i);
        char* stop = nullptr;
        const long value = std::strtol(token.c_str(), &stop, 10);
        if (*stop != '\0' || value < -32768 || value > 65535) return RunError::BadWordText;
        if (words.size() == static_cast<std::size_t>(kMaxRawWords)) return RunError::TooManyWords;
        words.push_back(static_cast<std::uint16_t>(value));
        i = end;
    }
    return words.empty() ? RunError::EmptyFile : RunError::None;
}

RunError readWordText(std::string_view path, long long size, Run& run) {
    std::string text(static_cast<std::size_t>(size), '\0');
    if (platform::readByteImage(path, text.data(), static_cast<int>(size)) != size)
        return RunError::MissingFile;
    std::vector<std::uint16_t> words;
    if (const RunError error = parseWordText(text, words); error != RunError::None) return error;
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
        if (size > std::numeric_limits<int>::max()) return RunError::TooManyWords;
        const RunError error = readWordText(path, size, run);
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
    std::array<double, kLinEntries> table = {};
    if (platform::readNumberArray(path, table.data(), kLinEntries) < 0) return RunError::BadChannelTable;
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
    return platform::writeWords(path, words, n);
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
