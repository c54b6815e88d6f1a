// Internal to the platform layer: the state behind the test hooks of platform/testing.h.
#pragma once

#include <functional>
#include <optional>

#include "platform/testing.h"

namespace platform::detail {

testing::DialogHandler& dialogHandler();
// The test's answer to a dialog, none while no handler is set.
std::optional<testing::DialogAnswer> askHandler(testing::DialogRequest request);
void resetDialogMemory();  // forgets the last folder used by the file dialogs
// What a test asked to see of each print (platform/printing.h).
std::function<void(int panel)>& printObserver();

// Raises a menu item's callback as the user's choice does (dimmed items and submenus raise nothing).
int selectMenuItem(int menuBar, int item);

void setScreenArea(int width, int height);  // 0 x 0: the real screen

void useVirtualClock(bool on);  // switching it on or off restarts it at 0
double virtualSeconds();
// Seconds of a clock that only goes forward: the virtual one while it is on.
double monotonicSeconds();
// While held, media players report nothing loaded, as a slow or endless load would.
bool mediaLoadingHeld();
// While held, frames sent to a media player's picture are dropped.
bool videoFramesHeld();

}  // namespace platform::detail
