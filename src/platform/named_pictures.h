// Pictures built into the program and known by name: each is the file pictures/<name>.svg of this folder,
// so adding a picture is adding a file. A control names its picture in the resource (CtrlDef::image for
// picture buttons, toggles and pictures; CtrlDef::pictures for the items of a picture ring). A button
// with a picture shows the picture alone, sized to the button; its label stays its accessible name.
// A name may end in "@<degrees>": the picture turned clockwise that far about its centre (negative:
// anticlockwise), e.g. "steering_wheel@-30".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool namedPictureExists(std::string_view name);
std::vector<std::string> namedPictureNames();  // sorted

}  // namespace platform
