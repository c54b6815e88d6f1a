// Text bound for the fixed-width fields of the program's files (run summaries, settings), which hold one
// Windows-1252 byte a character, while the program's own text is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace core {

// True when every character of a typed text fits such a field; otherwise tells the user which one does
// not and returns false, so that nothing is stored in its place.
bool fileTextAccepted(std::string_view typed);

// A field's bytes up to the first zero byte, as the program's text.
std::string fieldText(std::string_view bytes);
// The first `characters` characters of a text as the field's bytes; false, and `out` untouched, when a
// character does not fit.
bool fieldBytes(std::string_view text, std::size_t characters, std::string& out);

}  // namespace core
