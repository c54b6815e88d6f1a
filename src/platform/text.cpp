// Formatting, scanning and comparing single-byte text. Numbers always use the C conventions (a '.'
// decimal point), whatever locale the desktop sets, because they end up in files and fixed-column records.
#include "platform/text.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform {

namespace {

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
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    return text.substr(i);
}

bool blanksOnly(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return isBlank(c); });
}

}  // namespace

std::string format(const char* fmt, ...) {
    const CNumbers numbers;
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, fmt, again);
    }
    va_end(again);
    return text;
}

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
    if (width > 0 && padded.size() < static_cast<std::size_t>(width)) padded.resize(width, ' ');
    return padded;
}

bool scanInt(std::string_view text, int& out) {
    bool negative = false;
    const std::string_view rest = skipBlanksAndSign(text, negative);
    long long magnitude = 0;
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    if (ec != std::errc() || ptr == rest.data() || rest.front() == '-' || rest.front() == '+') return false;
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool scanDouble(std::string_view text, double& out) {
    bool negative = false;
    const std::string_view rest = skipBlanksAndSign(text, negative);
    if (rest.empty() || rest.front() == '-' || rest.front() == '+') return false;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc() || ptr == rest.data()) return false;
    out = negative ? -value : value;
    return true;
}

std::string_view fieldAt(std::string_view record, int index, int width) {
    if (index < 0 || width <= 0 || static_cast<std::size_t>(index) >= record.size()) return {};
    return record.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(width));
}

bool scanIntField(std::string_view record, int index, int width, int& out) {
    const std::string_view field = fieldAt(record, index, width);
    return !blanksOnly(field) && scanInt(field, out);
}

bool scanDoubleField(std::string_view record, int index, int width, double& out) {
    const std::string_view field = fieldAt(record, index, width);
    return !blanksOnly(field) && scanDouble(field, out);
}

int compareStrings(std::string_view a, std::string_view b, bool caseSensitive) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(caseSensitive ? a[i] : lowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(caseSensitive ? b[i] : lowerAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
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
