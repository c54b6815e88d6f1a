/*
 * Checks typed text against what Windows-1252 can hold and converts between file field bytes and
 * the program's UTF-8 text. A popup names the first character refused.
 */
#include "core/file_text.h"

#include "core/settings.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace core {

bool fileTextAccepted(std::string_view typed) {
    const std::string refused = platform::firstCharacterOutside1252(typed);
    if (refused.empty()) return true;
    platform::messagePopup("", tr("CHARACTER NOT ALLOWED: ", "CARATTERE NON AMMESSO: ") + refused);
    return false;
}

std::string fieldText(std::string_view bytes) {
    // Cut at the zero byte before converting, so field padding never reaches the text.
    return platform::fromWindows1252(bytes.substr(0, bytes.find('\0')));
}

bool fieldBytes(std::string_view text, std::size_t characters, std::string& out) {
    return platform::toWindows1252(platform::firstCharacters(text, characters), out);
}

}  // namespace core
