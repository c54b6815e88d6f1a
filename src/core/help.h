// The right-click help picture: one picture in the modal HELP panel, in the chosen language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The two pictures of a help topic, as paths relative to the data folder.
struct HelpPictures {
    std::string english;  // "Help\\UK\\DATA-UK.jpg"
    std::string italian;  // "Help\\ITA\\DATA-ITA.jpg"
};

// The pictures of a topic ("DATA", "CONN", "STEER", "ADDSTRIP", ...); nothing for an unknown topic.
std::optional<HelpPictures> helpPictures(std::string_view topic);
// Shows the picture of a topic; false, and nothing shown, for an unknown topic.
bool helpPicture(std::string_view topic);

// Shows the English or the Italian picture (paths relative to the data folder, always on drive c:) in
// the HELP panel as a modal popup. A missing or unreadable picture leaves the picture empty.
void showHelpPicture(std::string_view englishPicture, std::string_view italianPicture);

int exithelp(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace core
