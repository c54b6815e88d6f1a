// Internal to the platform layer: named pictures on control widgets.
#pragma once

#include <string_view>

class QPainter;
class QRect;

namespace platform::detail {

struct Control;

// Shows the picture the control's definition names on its widget (a button's icon, a picture's pixmap),
// kept sized to the widget. False when the control names no picture or the picture does not exist: the
// caller then shows the label instead.
bool showNamedPicture(Control& control);
// Paints a named picture centred in rect, keeping its proportions. False when there is no such picture.
bool paintNamedPicture(QPainter& painter, const QRect& rect, std::string_view name, bool dimmed = false);

}  // namespace platform::detail
