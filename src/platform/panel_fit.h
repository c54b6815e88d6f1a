// What a panel may measure to show whole on the screen.
#pragma once

namespace platform {

// The client sizes, in the panel's units, within which the panel shows whole: at least `minWidth` wide, so
// that every item of its menu bar stands on the bar, and at most `maxWidth` x `maxHeight`, so that its
// window, with its title bar, menu bar and title strip, fits the screen area.
int getPanelFit(int panel, int& minWidth, int& maxWidth, int& maxHeight);

}  // namespace platform
