#include "laps/laps_registration.h"

#include "laps/delta_tool.h"
#include "laps/lap_buttons.h"
#include "laps/lap_lists.h"
#include "laps/single_run_view.h"
#include "platform/ui.h"

namespace laps {

void registerLapCallbacks() {
    platform::registerCallback("lapm", lapm);
    platform::registerCallback("lapp", lapp);
    platform::registerCallback("lapm2", lapm2);
    platform::registerCallback("lapp2", lapp2);
    platform::registerCallback("sellap", sellap);
    platform::registerCallback("sellap2", sellap2);
    platform::registerCallback("laplist", laplist);
    platform::registerCallback("laplist2", laplist2);
    platform::registerCallback("exitlapsplit", exitlapsplit);
    platform::registerCallback("deltam", deltam);
}

}  // namespace laps
