// A panel's menu bar shown above its client area, or left out (as on a printed page). A panel's menu bar
// is shown unless this says otherwise.
#pragma once

namespace platform {

int setMenuBarVisible(int panel, bool visible);
// The panel has a menu bar and it is shown.
bool menuBarVisible(int panel);

}  // namespace platform
