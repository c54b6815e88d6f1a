// Formatting, scanning and comparing text, and the Windows-1252 fields of the program's files. Numbers always
// use the C conventions (a '.' decimal point), whatever locale the desktop sets, because they end up in files
// and fixed-column records.
#include "platform/text.h"

#include <locale.h>

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Created on the first call and kept for the life of the process. Every CNumbers shares it, so the
// C locale is built only once.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches this thread to the C locale for the lifetime of the object.
class CNumbers {
  public:
    CNumbers() : previous_(uselocale(cLocale())) {}
    ~CNumbers() { uselocale(previous_); }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

  private:
    locale_t previous_;
};

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Leading blanks and an optional sign; returns the text after them and whether the sign was '-'.
std::string_view skipBlanksAndSign(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    negative = false;
    // At most one sign is taken. A second sign is left at the front of the result, and the callers
    // reject it.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    return text.substr(i);
}

bool blanksOnly(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return isBlank(c); });
}

// Windows-1252 bytes 0x80 to 0x9F; the five bytes without a character keep their C1 code points, so
// that every byte reads and writes back unchanged.
constexpr char32_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The code point is encoded in 1 to 4 bytes by range. For example, U+20AC takes the three-byte
// branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character of UTF-8 text at `i`: its code point and length in bytes. A byte that starts no valid
// sequence is one character of its own, flagged as not UTF-8.
struct Utf8Char {
    char32_t code;
    std::size_t length;
    bool valid;
};

// The caller must pass i < text.size(). Continuation bytes (0x80 to 0xBF), and the leads 0xC0 and
// 0xC1, get length 0 and are returned as invalid one-byte characters. A sequence cut off by the
// end of the text is also returned that way.
Utf8Char utf8At(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1, true};
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                               : lead >= 0xE0                ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 0;
    if (length == 0 || i + length > text.size()) return {lead, 1, false};
    // The mask keeps the payload bits of the lead byte. Length 2 keeps 5 bits, length 3 keeps 4
    // and length 4 keeps 3.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return {lead, 1, false};
        code = (code << 6) | (next & 0x3F);
    }
    // This rejects overlong forms. For example, C0 80 would decode to 0, which is below 0x80 for a
    // two-byte sequence. Surrogates and code points past U+10FFFF are rejected too, and each
    // becomes a single invalid byte.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {lead, 1, false};
    return {code, length, true};
}

// The Windows-1252 byte of a character; -1 when it has none.
int byteOf1252(const Utf8Char& ch) {
    // An invalid byte maps back to itself. Because of this, text read with fromWindows1252 and
    // never decoded as UTF-8 survives a round trip.
    if (!ch.valid) return static_cast<int>(ch.code);  // a raw byte stands for itself
    // Bytes 0x00 to 0x7F and 0xA0 to 0xFF are the same code points in Windows-1252. Only 0x80 to
    // 0x9F need the table lookup.
    if (ch.code < 0x80 || (ch.code >= 0xA0 && ch.code <= 0xFF)) return static_cast<int>(ch.code);
    for (int k = 0; k < 32; ++k)
        if (kHigh1252[k] == ch.code) return 0x80 + k;
    return -1;
}

}  // namespace

// The result is built in a local string, so `out` is written only after every character has been
// converted.
bool toWindows1252(std::string_view utf8, std::string& out) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char ch = utf8At(utf8, i);
        const int byte = byteOf1252(ch);
        if (byte < 0) return false;
        bytes += static_cast<char>(byte);
        i += ch.length;
    }
    out = std::move(bytes);
    return true;
}

std::string fromWindows1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        // Bytes 0x80 to 0x9F go through the table; every other byte is its own code point. For
        // example, 0x80 gives U+20AC and 0xE9 gives U+00E9.
        appendUtf8(text, byte >= 0x80 && byte < 0xA0 ? kHigh1252[byte - 0x80] : char32_t(byte));
    }
    return text;
}

std::string fromLatin1(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

std::string toLatin1(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toLatin1().toStdString();
}

// Invalid bytes never count as outside Windows-1252, because byteOf1252 takes them as raw bytes.
std::string firstCharacterOutside1252(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char ch = utf8At(utf8, i);
        if (byteOf1252(ch) < 0) return std::string(utf8.substr(i, ch.length));
        i += ch.length;
    }
    return {};
}

// Each invalid byte counts as one character, the same way utf8At steps over it.
std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += utf8At(utf8, i).length) ++count;
    return count;
}

// The cut always falls on a character boundary. A count larger than the text returns the whole
// text.
std::string firstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < utf8.size(); ++n) i += utf8At(utf8, i).length;
    return std::string(utf8.substr(0, i));
}

// The C locale is switched on before either vsnprintf call, so "%.2f" always writes a '.' as the
// decimal point.
std::string format(const char* fmt, ...) {
    const CNumbers numbers;
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The first vsnprintf call uses up `args`, so the copy is needed for the second, writing pass.
    va_copy(again, args);
    // A null buffer of size 0 only measures the output. A negative length or zero leaves the
    // result empty.
    const int length = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        // The extra 1 lets vsnprintf write its terminating NUL into the slot std::string keeps
        // after the last character.
        std::vsnprintf(text.data(), text.size() + 1, fmt, again);
    }
    va_end(again);
    return text;
}

// A null dst or a cap of 0 writes nothing. For example, cap 4 and "abcdef" give "abc" followed by
// a NUL.
void copyBounded(char* dst, std::size_t cap, std::string_view src) {
    if (!dst || cap == 0) return;
    const std::size_t length = std::min(src.size(), cap - 1);
    std::memcpy(dst, src.data(), length);
    dst[length] = '\0';
}

std::string formatFixed(double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, 30);
    // Room for the largest double in fixed notation (309 digits) plus sign, point and decimals.
    char buf[400];
    // std::to_chars ignores the locale, so no CNumbers is needed here. For example, 3.14159 with
    // width 8 and 2 decimals gives "    3.14".
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    const std::string_view digits(buf,
                                  result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - buf) : 0);
    std::string text;
    if (width > 0 && digits.size() < static_cast<std::size_t>(width)) text.assign(width - digits.size(), ' ');
    text += digits;
    return text;
}

std::string padRight(std::string_view text, int width) {
    std::string padded(text);
    // For example, "ab" with width 5 gives "ab   ", and a width of 0 or less returns the text as
    // it is.
    if (width > 0 && padded.size() < static_cast<std::size_t>(width)) padded.resize(width, ' ');
    return padded;
}

bool scanInt(std::string_view text, int& out) {
    bool negative = false;
    const std::string_view rest = skipBlanksAndSign(text, negative);
    long long magnitude = 0;
    // from_chars stops at the first non-digit, so trailing text is ignored: " -42 rpm" gives -42.
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    // from_chars would accept a '-' of its own, and a rejected '-' or '+' here turns "--5" or
    // "+-5" into failures. A value too large for long long fails through ec.
    if (ec != std::errc() || ptr == rest.data() || rest.front() == '-' || rest.front() == '+') return false;
    const long long value = negative ? -magnitude : magnitude;
    // The result is range-checked as a long long before narrowing. For example, "3000000000"
    // returns false, and `out` is left unchanged.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool scanDouble(std::string_view text, double& out) {
    bool negative = false;
    const std::string_view rest = skipBlanksAndSign(text, negative);
    // The sign must be checked before from_chars, which would take a second '-' itself.
    if (rest.empty() || rest.front() == '-' || rest.front() == '+') return false;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc() || ptr == rest.data()) return false;
    out = negative ? -value : value;
    return true;
}

// An index outside the record gives an empty field. A width running past the end is clipped by
// substr. For example, "  12  3.5" with index 2 and width 3 gives "12 ".
std::string_view fieldAt(std::string_view record, int index, int width) {
    if (index < 0 || width <= 0 || static_cast<std::size_t>(index) >= record.size()) return {};
    return record.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(width));
}

bool scanIntField(std::string_view record, int index, int width, int& out) {
    const std::string_view field = fieldAt(record, index, width);
    // An empty or all-blank field returns false and leaves `out` unchanged.
    return !blanksOnly(field) && scanInt(field, out);
}

bool scanDoubleField(std::string_view record, int index, int width, double& out) {
    const std::string_view field = fieldAt(record, index, width);
    return !blanksOnly(field) && scanDouble(field, out);
}

int compareStrings(std::string_view a, std::string_view b, bool caseSensitive) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // The bytes are compared as unsigned, so bytes from 0x80 upward sort after all ASCII.
        // Without case sensitivity, only A to Z are folded, so "RPM" and "rpm" compare equal.
        const auto ca = static_cast<unsigned char>(caseSensitive ? a[i] : lowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(caseSensitive ? b[i] : lowerAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // When one string is a prefix of the other, the shorter one sorts first.
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view a, std::string_view b) { return compareStrings(a, b, false) == 0; }

std::string toUpperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), upperAscii);
    return upper;
}

std::string trimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return std::string(text.substr(i));
}

std::string trimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && isSpace(text[n - 1])) --n;
    return std::string(text.substr(0, n));
}

}  // namespace platform
