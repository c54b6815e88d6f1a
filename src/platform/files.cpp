// Logical Windows-style paths mapped to the host, and the file services built on them.
#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>

#include <QDir>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "platform/files_io.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Logical paths are joined and cut at backslashes (pathDirectory, pathFileName, joinPath,
// logicalUnder), while splitComponents accepts both '\\' and '/' when resolving.
constexpr char kLogicalSeparator = '\\';
// One MiB per round in copyFile; a read shorter than this ends the copy.
constexpr std::size_t kCopyChunk = 1 << 20;

// "/a/./b/../c/" -> "/a/c", byte for byte otherwise.
std::string cleanHostPath(std::string_view path) {
    // lexically_normal works on the text alone, never on the disk, and can leave a trailing slash
    // ("/a/c/"), which the loop strips; the size check keeps "/" itself intact.
    std::string clean = fs::path(path).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    return clean;
}

// Drive letters are stored lower case. The table starts with c: at the user's home folder.
std::map<char, std::string>& driveTable() {
    // Built on first use from the home folder at that moment; setDriveRoot and clearDriveRoots
    // change it afterwards.
    static std::map<char, std::string> table = {{'c', cleanHostPath(QDir::homePath().toStdString())}};
    return table;
}

// Only ASCII capitals are folded; any other character passes through and then matches no table key
// or link.
char driveKey(char drive) {
    return (drive >= 'A' && drive <= 'Z') ? static_cast<char>(drive - 'A' + 'a') : drive;
}

std::string& linksFolder() {
    // An empty value switches drive links off: linkedDrive returns nothing, so only the table maps
    // drives.
    static std::string folder = cleanHostPath(QDir::homePath().toStdString() + "/.quorvist/drives");
    return folder;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Sort key of the listings: ASCII case-insensitive, then bytes, so that the order is total.
bool nameLess(const std::string& a, const std::string& b) {
    // The tie-break keeps names differing only in case in a fixed order: "ABC" sorts before "abc"
    // because 'A' is 65 and 'a' is 97.
    const int c = compareStrings(a, b, false);
    return c != 0 ? c < 0 : a < b;
}

// The entry of `folder` whose name equals `name`: the exact name when it exists, otherwise the first
// case-insensitive match in listing order; nullopt when none exists.
std::optional<std::string> findEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    // The exact name is tried first, with no listing; symlink_status counts a link whose target is
    // missing as an existing entry.
    if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
    std::optional<std::string> best;
    // An error opening or advancing the iterator ends the scan quietly with the best match so far;
    // taking the least by nameLess makes the choice independent of directory order.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (equalsNoCase(entry, name) && (!best || nameLess(entry, *best))) best = std::move(entry);
    }
    return best;
}

// Splits the part after the drive into components; ".." steps back a level but never above the drive.
std::optional<std::vector<std::string>> splitComponents(std::string_view rest) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // The bound is <= so the text after the last separator is handled too; empty parts from
    // doubled or leading separators are skipped. Example: "\\a\\..\\b" gives ["b"], while "\\.."
    // gives nullopt.
    while (pos <= rest.size()) {
        std::size_t end = pos;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        const std::string_view part = rest.substr(pos, end - pos);
        // A component holding a NUL byte rejects the whole path, since host calls take C strings
        // that would end there.
        if (part.find('\0') != std::string_view::npos) return std::nullopt;
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        // Steps past the separator; after the last part pos becomes rest.size() + 1 and the loop
        // stops.
        pos = end + 1;
    }
    return parts;
}

// A letter linked in the drive links folder maps to the folder the link names, while that folder exists
// (a stick that is not mounted leaves its drive unmapped).
std::string linkedDrive(char key) {
    const std::string& links = linksFolder();
    // Only the keys 'a' to 'z' are looked up, so callers pass driveKey's lower-case result.
    if (links.empty() || key < 'a' || key > 'z') return {};
    const std::optional<std::string> entry = findEntry(links, std::string(1, key));
    if (!entry) return {};
    std::error_code ec;
    // canonical follows the whole link chain and fails when its target is missing, which leaves
    // the drive unmapped.
    const fs::path target = fs::canonical(fs::path(links) / *entry, ec);
    if (ec || !fs::is_directory(target, ec)) return {};
    return cleanHostPath(target.string());
}

std::string resolve(std::string_view logical) {
    // A logical path starts with a letter and colon, as "C:\\data\\x.cfg"; without a mapped root
    // for that letter the result is empty.
    if (logical.size() < 2 || logical[1] != ':') return {};
    const std::string root = driveRoot(logical[0]);
    if (root.empty()) return {};
    const auto parts = splitComponents(logical.substr(2));
    if (!parts) return {};
    fs::path host(root);
    bool lookUp = true;  // once a component is missing, the rest cannot exist either
    for (const std::string& part : *parts) {
        // Each existing component is matched case-insensitively, so "C:\\DATA\\X.CFG" finds
        // "data/x.cfg"; after the first miss the rest are appended as given, so a new file keeps
        // the caller's spelling. With a root the result is never empty, even when nothing exists.
        std::optional<std::string> found = lookUp ? findEntry(host, part) : std::nullopt;
        lookUp = found.has_value();
        host /= found ? *found : part;
    }
    return host.string();
}

fileio::Descriptor openLogical(std::string_view path) {
    const std::string host = resolve(path);
    // An unmapped path gives an invalid Descriptor, so callers treat it as a failed open.
    return host.empty() ? fileio::Descriptor() : fileio::openForReading(host);
}

// Writes through a temporary file in the same folder; the target changes only once all is written.
int replaceFile(std::string_view path, const std::function<bool(int fd)>& fill, bool inPlace = true) {
    const std::string host = resolve(path);
    // 0 on success, -1 when the path is unmapped or replaceAtomically reports failure; inPlace is
    // handed on unchanged.
    return !host.empty() && fileio::replaceAtomically(host, fill, inPlace) ? 0 : -1;
}

// Fixed-size little-endian records read straight into the caller's array; only whole records count, and
// no more are read than the file holds, so the rest of the array is untouched.
template <typename T>
int readStream(std::string_view path, T* out, int n) {
    // n == 0 with a null array is accepted and reads nothing.
    if (n < 0 || (n > 0 && !out)) return -1;
    const fileio::Descriptor fd = openLogical(path);
    if (!fd.valid()) return -1;
    // Whole records in the file: a 10-byte file holds 5 uint16_t values but only 1 double, the
    // last 2 bytes dropped.
    const long long available = fileio::sizeOf(fd.get()) / static_cast<long long>(sizeof(T));
    const long long wanted = std::min<long long>(n, available);
    if (wanted < 0) return -1;
    const long long got = fileio::readUpTo(fd.get(), reinterpret_cast<char*>(out),
                                           static_cast<std::size_t>(wanted) * sizeof(T));
    if (got < 0) return -1;
    // A short read ending mid-record leaves that record's bytes in out but uncounted; 7 bytes read
    // for doubles count 0.
    const int count = static_cast<int>(got / static_cast<long long>(sizeof(T)));
    // Decided at compile time: on big-endian hosts each record is byte-reversed in place so the
    // file stays little-endian; little-endian hosts skip the loop.
    if constexpr (std::endian::native == std::endian::big) {
        for (int i = 0; i < count; ++i) {
            auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(out[i]);
            std::reverse(bytes.begin(), bytes.end());
            out[i] = std::bit_cast<T>(bytes);
        }
    }
    return count;
}

template <typename T>
int writeStream(std::string_view path, const T* values, int n, bool inPlace = true) {
    if (n < 0 || (n > 0 && !values)) return -1;
    // The lambda returns false on any short write, which makes replaceFile fail and leave the
    // target as it was.
    const int status = replaceFile(path, [&](int fd) {
        if constexpr (std::endian::native == std::endian::little) {
            return fileio::writeFully(fd, reinterpret_cast<const char*>(values), std::size_t(n) * sizeof(T));
        } else {
            for (int i = 0; i < n; ++i) {
                auto bytes = std::bit_cast<std::array<char, sizeof(T)>>(values[i]);
                std::reverse(bytes.begin(), bytes.end());
                if (!fileio::writeFully(fd, bytes.data(), sizeof(T))) return false;
            }
            return true;
        }
    }, inPlace);
    // The count written on success, otherwise replaceFile's -1.
    return status < 0 ? status : n;
}

// The same six characters std::isspace accepts in the C locale, without depending on the locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The longest text taken for one number; a longer run of characters is no number of ours.
constexpr std::size_t kNumberTextMax = 512;
// Chunks of 64 KiB are read at a time.
constexpr std::size_t kNumberChunk = 1 << 16;

// Walks the white-space separated tokens of a file, stopping at the first that is not a number. Reads
// no further than the n numbers asked for, so a file larger than its format costs nothing more.
template <typename Store>
int readNumbers(std::string_view path, int n, Store store) {
    if (n < 0) return -1;
    const fileio::Descriptor fd = openLogical(path);
    if (!fd.valid()) return -1;
    std::vector<char> chunk(kNumberChunk);
    std::string token;
    int count = 0;
    bool more = true;
    while (count < n && more) {
        const long long got = fileio::readUpTo(fd.get(), chunk.data(), chunk.size());
        if (got < 0) return -1;
        // A full chunk means more may follow; a short read is taken as the end of the file.
        more = static_cast<std::size_t>(got) == chunk.size();
        // The extra pass at i == got acts as a final separator, flushing the last token. Example:
        // "1 2" with n = 2 reads 3 bytes, stores "1" at the blank and "2" at i == 3.
        for (long long i = 0; i <= got && count < n; ++i) {
            const bool end = i == got;
            // With the chunk full the token stays unfinished in token, and the next chunk
            // continues it.
            if (end && more) break;  // the token may go on in the next chunk
            if (!end && !isBlank(chunk[i])) {
                // A token that already has 512 characters and meets another fails the whole read.
                if (token.size() == kNumberTextMax) return -1;
                token += chunk[i];
                continue;
            }
            if (token.empty()) continue;
            if (!store(std::string_view(token), count)) return -1;
            ++count;
            token.clear();
        }
    }
    // Fewer numbers than n fail with -1, though the ones already stored remain in the caller's
    // array.
    return count == n ? count : -1;
}

std::optional<double> parseDouble(std::string_view token) {
    // from_chars refuses a leading '+', so it is removed here: "+2.5" gives 2.5; "2.5x" fails
    // because parsing stops before the end.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
    return value;
}

// Integral values up to this size are written as plain integers.
constexpr double kIntegralTextLimit = 1e15;
// Fixed notation from here up, general (possibly exponent) notation for smaller magnitudes.
constexpr double kFixedTextFloor = 1e-6;

std::string numberText(double value) {
    char buf[64];
    std::to_chars_result r{};
    // Whole values below 1e15 print as integers: 3.0 gives "3", -0.0 gives "0"; 1e15 itself falls
    // through to general notation.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kIntegralTextLimit) {
        r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    } else if (std::isfinite(value) && std::fabs(value) >= kFixedTextFloor &&
               std::fabs(value) < kIntegralTextLimit) {
        // Fixed notation with the shortest digits that read back exactly: 0.1 gives "0.1", 2.5e-6
        // gives "0.0000025".
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    } else {
        // NaN, infinities, magnitudes from 1e15 up and those below 1e-6 (such as 5e-7) take
        // general notation, which may use an exponent.
        r = std::to_chars(buf, buf + sizeof buf, value);
    }
    return std::string(buf, r.ptr);
}

std::string numberText(int value) { return std::to_string(value); }

template <typename T>
int writeNumbers(std::string_view path, const T* values, int n, int perLine) {
    if (n < 0 || perLine < 1 || (n > 0 && !values)) return -1;
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += numberText(values[i]);
        // Values are tab-separated with CRLF after every perLine values and after the last: n = 5,
        // perLine = 2 gives "a\tb\r\nc\td\r\ne\r\n".
        text += ((i + 1) % perLine == 0 || i + 1 == n) ? "\r\n" : "\t";
    }
    const int status =
        replaceFile(path, [&](int fd) { return fileio::writeFully(fd, text.data(), text.size()); });
    return status < 0 ? status : n;
}

bool patternMatches(std::string_view pattern, std::string_view name) {
    // Iterative wildcard match with one back-tracking point for the last '*'.
    std::size_t p = 0, s = 0, star = std::string_view::npos, mark = 0;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (s < name.size()) {
        // '?' takes any one character; others compare ASCII case-insensitively, so "*.CFG" matches
        // "a.cfg".
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[s]))) {
            ++p;
            ++s;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = s;
        } else if (star != std::string_view::npos) {
            // On a mismatch after a star, the star absorbs one more name character and matching
            // resumes just after it.
            p = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

template <typename Keep>
std::vector<std::string> listFolder(std::string_view path, Keep keep) {
    std::vector<std::string> names;
    const std::string host = resolve(path);
    // An unmapped path gives an empty list, the same as an empty folder.
    if (host.empty()) return names;
    std::error_code ec;
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
        // Each entry's own error code: a failed type query only makes keep return false and drops
        // that entry.
        std::error_code typeError;
        if (keep(*it, typeError)) names.push_back(it->path().filename().string());
    }
    // Sorted by nameLess, so the order is the same on every file system.
    std::sort(names.begin(), names.end(), nameLess);
    return names;
}

}  // namespace

// An explicit entry outranks a link with the same letter, because driveRoot consults the table
// first.
void setDriveRoot(char drive, std::string hostFolder) {
    if (hostFolder.empty()) {
        driveTable().erase(driveKey(drive));  // no folder: the drive is unmapped
        return;
    }
    driveTable()[driveKey(drive)] = cleanHostPath(hostFolder);
}

void clearDriveRoots() {
    driveTable().clear();
    // Clearing the links folder as well leaves no drive mapped at all until one is set again.
    linksFolder().clear();
}

void setDriveLinksFolder(std::string hostFolder) {
    linksFolder() = hostFolder.empty() ? std::string() : cleanHostPath(hostFolder);
}

std::string driveLinksFolder() { return linksFolder(); }

std::string driveRoot(char drive) {
    const auto& table = driveTable();
    const auto it = table.find(driveKey(drive));
    // Table first, then the links folder.
    return it == table.end() ? linkedDrive(driveKey(drive)) : it->second;
}

// Letters in order a to z; a linked drive is reported as the link's own path in the links folder,
// not its canonical target, found again by the same findEntry that linkedDrive just succeeded
// with.
std::vector<std::pair<char, std::string>> mappedDriveFolders() {
    std::vector<std::pair<char, std::string>> folders;
    const auto& table = driveTable();
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (const auto it = table.find(letter); it != table.end())
            folders.emplace_back(letter, it->second);
        else if (!linkedDrive(letter).empty())
            folders.emplace_back(
                letter,
                (fs::path(linksFolder()) / *findEntry(linksFolder(), std::string(1, letter))).string());
    }
    return folders;
}

std::string hostPath(std::string_view logical) { return resolve(logical); }

namespace {

// The drive whose root holds `wanted` most closely, and the rest of the path after that root.
std::string logicalUnder(const std::string& wanted, const std::map<char, std::string>& drives) {
    // Drive keys are letters, so 0 marks that no root contains the path.
    char bestDrive = 0;
    std::size_t bestLength = 0;
    for (const auto& [drive, root] : drives) {
        // The slash test keeps root "/home/al" from claiming "/home/alice"; a root of "/" already
        // ends in a slash. The longest root wins: with c: at "/home/u" and d: at "/home/u/data",
        // "/home/u/data/x" becomes "d:\\x".
        const bool under = wanted == root ||
                           (wanted.starts_with(root) && (root.ends_with('/') || wanted[root.size()] == '/'));
        if (under && root.size() >= bestLength) {
            bestDrive = drive;
            bestLength = root.size();
        }
    }
    if (!bestDrive) return {};
    std::string rest = wanted.substr(bestLength);
    while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
    std::replace(rest.begin(), rest.end(), '/', kLogicalSeparator);
    return std::string{bestDrive, ':', kLogicalSeparator} + rest;
}

}  // namespace

std::string logicalPath(std::string_view host) {
    // A copy, so linked drives are merged in without changing the table.
    std::map<char, std::string> drives = driveTable();  // roots are stored clean
    for (char letter = 'a'; letter <= 'z'; ++letter)
        if (!drives.contains(letter))
            if (std::string linked = linkedDrive(letter); !linked.empty()) drives[letter] = std::move(linked);
    const std::string wanted = cleanHostPath(host);
    auto throughLinks = [&]() -> std::string {
        std::error_code ec;
        // When resolving links changes nothing, no link was involved and the direct match already
        // covered the path, so an empty result is returned.
        const std::string real = cleanHostPath(fs::weakly_canonical(wanted, ec).string());
        return ec || real == wanted ? std::string() : logicalUnder(real, drives);
    };
    // The drive links live under the home folder (c:), but a path through one is on the linked drive.
    const std::string& links = linksFolder();
    // Only paths strictly inside the links folder, not the folder itself.
    if (!links.empty() && wanted.size() > links.size() && wanted.starts_with(links) &&
        wanted[links.size()] == '/')
        if (std::string logical = throughLinks(); !logical.empty()) return logical;
    if (std::string logical = logicalUnder(wanted, drives); !logical.empty()) return logical;
    // Reached through another link (a linked home folder): the folder it names.
    return throughLinks();
}

int readByteImage(std::string_view path, char* buf, int n) {
    if (n < 0 || (n > 0 && !buf)) return -1;
    const fileio::Descriptor fd = openLogical(path);
    if (!fd.valid()) return -1;
    // Reads at most n bytes and returns how many arrived; a shorter file gives a smaller count.
    const long long got = fileio::readUpTo(fd.get(), buf, static_cast<std::size_t>(n));
    return got < 0 ? -1 : static_cast<int>(got);
}

int writeFileInPieces(std::string_view path, const std::function<bool(const PieceSink&)>& fill, std::string& reason) {
    const std::string host = resolve(path);
    if (host.empty()) {
        reason = "its drive is not mapped";
        return -1;
    }
    int error = 0;
    const bool written = fileio::replaceAtomically(
        host,
        [&](int fd) {
            const PieceSink sink = [&](std::string_view piece) {
                if (fileio::writeFully(fd, piece.data(), piece.size())) return true;
                // errno is taken at the failing write, before later calls can change it; EIO
                // stands in when it is 0.
                error = errno != 0 ? errno : EIO;
                return false;
            };
            return fill(sink);
        },
        false);
    // replaceAtomically is told false for inPlace here, unlike replaceFile's default.
    if (written) return 0;
    if (error == 0) error = errno != 0 ? errno : EIO;
    reason = std::strerror(error);
    return -1;
}

int writeByteImage(std::string_view path, const char* buf, int n, bool append) {
    if (n < 0 || (n > 0 && !buf)) return -1;
    const auto size = static_cast<std::size_t>(n);
    // A plain write replaces the file through the temporary; an append goes straight to the
    // existing file.
    if (!append)
        return replaceFile(path, [&](int fd) { return fileio::writeFully(fd, buf, size); }) < 0 ? -1 : n;
    const std::string host = resolve(path);
    return !host.empty() && fileio::appendBytes(host, buf, size) ? n : -1;
}

int readNumberArray(std::string_view path, double* out, int n) {
    if (n > 0 && !out) return -1;
    return readNumbers(path, n, [out](std::string_view token, int i) {
        const std::optional<double> value = parseDouble(token);
        if (!value) return false;
        out[i] = *value;
        return true;
    });
}

int readNumberArray(std::string_view path, int* out, int n) {
    if (n > 0 && !out) return -1;
    return readNumbers(path, n, [out](std::string_view token, int i) {
        const std::optional<double> value = parseDouble(token);
        if (!value || !std::isfinite(*value)) return false;
        // Fractions are cut toward zero: "3.9" gives 3, "-2.5" gives -2; "1e10" lies beyond int
        // and fails the read.
        const double whole = std::trunc(*value);
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return false;
        out[i] = static_cast<int>(whole);
        return true;
    });
}

int writeNumberArray(std::string_view path, const double* values, int n, int perLine) {
    return writeNumbers(path, values, n, perLine);
}

int writeNumberArray(std::string_view path, const int* values, int n, int perLine) {
    return writeNumbers(path, values, n, perLine);
}

int readWords(std::string_view path, std::uint16_t* out, int n) { return readStream(path, out, n); }
int writeWords(std::string_view path, const std::uint16_t* words, int n) {
    return writeStream(path, words, n);
}
// The same as writeWords except that false is handed on as inPlace.
int replaceWords(std::string_view path, const std::uint16_t* words, int n) {
    return writeStream(path, words, n, false);
}
int readDoubles(std::string_view path, double* out, int n) { return readStream(path, out, n); }
int writeDoubles(std::string_view path, const double* values, int n) { return writeStream(path, values, n); }

long long fileSize(std::string_view path) {
    const std::string host = resolve(path);
    std::error_code ec;
    // Folders and unmapped paths give -1, as do other non-regular files.
    if (host.empty() || !fs::is_regular_file(host, ec)) return -1;
    const auto size = fs::file_size(host, ec);
    return ec ? -1 : static_cast<long long>(size);
}

bool fileExists(std::string_view path) {
    const std::string host = resolve(path);
    std::error_code ec;
    return !host.empty() && fs::is_regular_file(host, ec);
}

bool folderExists(std::string_view path) {
    const std::string host = resolve(path);
    std::error_code ec;
    return !host.empty() && fs::is_directory(host, ec);
}

int testOpenRead(std::string_view path) { return openLogical(path).valid() ? 0 : -1; }

int makeFolder(std::string_view path) {
    const std::string host = resolve(path);
    if (host.empty()) return -1;
    std::error_code ec;
    // An existing folder counts as success; create_directory makes no parents, so a missing parent
    // gives -1.
    if (fs::is_directory(host, ec)) return 0;
    return fs::create_directory(host, ec) ? 0 : -1;
}

int makeFolders(std::string_view path) {
    const std::string host = resolve(path);
    if (host.empty()) return -1;
    std::error_code ec;
    fs::create_directories(host, ec);
    // Success is judged by the folder existing afterwards, so an existing folder also returns 0.
    return fs::is_directory(host, ec) ? 0 : -1;
}

std::vector<std::string> listSubfolders(std::string_view path) {
    return listFolder(
        path, [](const fs::directory_entry& entry, std::error_code& ec) { return entry.is_directory(ec); });
}

std::vector<std::string> listFiles(std::string_view path, std::string_view pattern) {
    // "*.*" names every file, as users of drive-letter paths expect.
    if (pattern.empty() || pattern == "*.*") pattern = "*";
    return listFolder(path, [pattern](const fs::directory_entry& entry, std::error_code& ec) {
        return entry.is_regular_file(ec) && patternMatches(pattern, entry.path().filename().string());
    });
}

int renameFile(std::string_view from, std::string_view to) {
    const std::string source = resolve(from);
    const std::string target = resolve(to);
    if (source.empty() || target.empty()) return -1;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(source, ec))) return -1;
    // renameat2 refuses atomically when the target exists; plain rename would replace it, so it is used
    // only on file systems without that flag, after checking the target.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL || fs::exists(fs::symlink_status(target, ec))) return -1;
    fs::rename(source, target, ec);
    return ec ? -1 : 0;
}

int copyFile(std::string_view from, std::string_view to) {
    const fileio::Descriptor source = openLogical(from);
    if (!source.valid()) return -1;
    std::vector<char> chunk(kCopyChunk);
    return replaceFile(to, [&](int fd) {
        for (;;) {
            const long long got = fileio::readUpTo(source.get(), chunk.data(), chunk.size());
            // Any read error or short write makes replaceFile fail and keeps the old target; an
            // empty source yields an empty target.
            if (got < 0 || !fileio::writeFully(fd, chunk.data(), static_cast<std::size_t>(got))) return false;
            if (static_cast<std::size_t>(got) < chunk.size()) return true;
        }
    });
}

int deleteFile(std::string_view path) {
    const std::string host = resolve(path);
    std::error_code ec;
    if (host.empty() || fs::is_directory(host, ec)) return -1;
    // Folders are refused; files and other entries are removed.
    return fs::remove(host, ec) ? 0 : -1;
}

std::string_view pathDirectory(std::string_view path) {
    const std::size_t cut = path.rfind(kLogicalSeparator);
    // The view points into the caller's text, which must outlive it: "c:\\a\\b.txt" gives "c:\\a",
    // "c:\\x" gives "c:", a name without backslash gives empty.
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

std::string_view pathFileName(std::string_view path) {
    const std::size_t cut = path.rfind(kLogicalSeparator);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view pathWithoutExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind(kLogicalSeparator);
    // A dot inside a folder name is ignored: "c:\\v1.2\\f" stays whole, while "c:\\a.b.c" gives
    // "c:\\a.b".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    // One backslash between the parts unless folder already ends in one: ("c:", "x") gives
    // "c:\\x"; an empty folder yields name alone.
    if (!joined.empty() && joined.back() != kLogicalSeparator) joined += kLogicalSeparator;
    joined += name;
    return joined;
}

}  // namespace platform
