/*
 * Binds the ten replay callbacks, each under a name equal to its function's, so that anything
 * referring to a callback by one of these names reaches that function.
 */
#include "replay/replay_registration.h"

#include "platform/ui.h"
#include "replay/live_dashboard.h"
#include "replay/replay_controls.h"
#include "replay/replay_positioning.h"
#include "replay/replay_tick.h"

namespace replay {

void registerReplayCallbacks() {
    platform::registerCallback("Laplive", Laplive);
    platform::registerCallback("Startlive", Startlive);
    platform::registerCallback("Slow", Slow);
    platform::registerCallback("Fast", Fast);
    platform::registerCallback("g1", g1);
    platform::registerCallback("g2", g2);
    platform::registerCallback("seldrvr", seldrvr);
    platform::registerCallback("Exlive", Exlive);
    platform::registerCallback("Lapbase", Lapbase);
    platform::registerCallback("Playset", Playset);
}

}  // namespace replay
