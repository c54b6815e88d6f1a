// Pictures of panels for a person to look at: written only when QUORVIST_SHOT_DIR names a folder, so test
// runs leave nothing behind unless asked.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/resource.h"

namespace testsupport {

// Grabs the panel (with its child panels) as the window system would paint it and saves
// "<QUORVIST_SHOT_DIR>/<name>.png". Returns the file written, or "" when not asked or not possible.
std::string saveScreenshot(int panel, const std::string& name);

// The smallest rectangle, in the control's own pixels, that holds every pixel the control now paints in
// the colour `rgb` (0xRRGGBB); 0 x 0 when it paints none.
platform::Rect paintedBounds(int panel, int control, int rgb);
// The same, counting only the pixels inside `within` (the control's pixels).
platform::Rect paintedBounds(int panel, int control, int rgb, platform::Rect within);

// How many of the points (x, y in the control's pixels) have one of the colours painted on them or on a
// pixel next to them.
int paintedAround(int panel, int control, const std::vector<int>& colours, const std::vector<std::pair<int, int>>& points);

}  // namespace testsupport
