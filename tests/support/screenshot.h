// Pictures of panels for a person to look at: written only when QUORVIST_SHOT_DIR names a folder, so test
// runs leave nothing behind unless asked.
#pragma once

#include <string>

namespace testsupport {

// Grabs the panel (with its child panels) as the window system would paint it and saves
// "<QUORVIST_SHOT_DIR>/<name>.png". Returns the file written, or "" when not asked or not possible.
std::string saveScreenshot(int panel, const std::string& name);

}  // namespace testsupport
