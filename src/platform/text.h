// Formatted text: fixed-column records, bounded copies, the string comparisons the program uses, and the
// conversion of the fixed-width 8-bit fields of the program's files. Text inside the program is UTF-8;
// case-insensitive comparison is ASCII-only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Copies src into dst[cap], always terminated, cut to cap - 1 characters.
void copyBounded(char* dst, std::size_t cap, std::string_view src);
// Right-aligned fixed point: `decimals` digits after the point, C rounding, at least `width` wide (a longer
// result widens the field, never truncates).
std::string formatFixed(double value, int width, int decimals);
// Left-aligned, blank-padded to width (never truncates).
std::string padRight(std::string_view text, int width);

// Scanning. A field that does not convert leaves `out` unchanged and returns false.
bool scanInt(std::string_view text, int& out);  // leading blanks skipped, optional sign, digits
bool scanDouble(std::string_view text, double& out);
// The field of `width` characters at `index` (clipped to the record).
std::string_view fieldAt(std::string_view record, int index, int width);
bool scanIntField(std::string_view record, int index, int width, int& out);
bool scanDoubleField(std::string_view record, int index, int width, double& out);

// 0 exactly when equal; lengths count ("Rpm" differs from "Rpm  ").
int compareStrings(std::string_view a, std::string_view b, bool caseSensitive);
bool equalsNoCase(std::string_view a, std::string_view b);
std::string toUpperAscii(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);

// Windows-1252, the character set of the fixed-width fields of the run files and settings. Widths of
// such fields count characters, and each character takes one byte in the file.
// UTF-8 to Windows-1252; false, and `out` untouched, when a character has no Windows-1252 form. A byte
// that starts no valid UTF-8 sequence is taken as the Windows-1252 byte it already is.
bool toWindows1252(std::string_view utf8, std::string& out);
std::string fromWindows1252(std::string_view bytes);
// The first character that Windows-1252 cannot hold, as UTF-8; empty when every one fits.
std::string firstCharacterOutside1252(std::string_view utf8);
// Latin-1, the character set of the devices' text fields: bytes to UTF-8, and UTF-8 to bytes with '?'
// for each character Latin-1 cannot hold.
std::string fromLatin1(std::string_view bytes);
std::string toLatin1(std::string_view utf8);
// Lengths and cuts of UTF-8 text counted in characters.
std::size_t characterCount(std::string_view utf8);
std::string firstCharacters(std::string_view utf8, std::size_t count);

}  // namespace platform
