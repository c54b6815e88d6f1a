/*
 * Binds the callbacks of the lap buttons, lap lists, split-lap view, delta tool, strip panel and
 * compare entries to the names under which the platform layer finds them, so each string must
 * match the name the panel refers to.
 */
#include "laps/laps_registration.h"

#include "laps/compare_entries.h"
#include "laps/delta_tool.h"
#include "laps/lap_buttons.h"
#include "laps/lap_lists.h"
#include "laps/same_run_compare.h"
#include "laps/single_run_view.h"
#include "laps/strip_panel.h"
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
    platform::registerCallback("addstrip", addstrip);
    platform::registerCallback("finish", finish);
    platform::registerCallback("se1", se1);
    platform::registerCallback("se2", se2);
    platform::registerCallback("se3", se3);
    platform::registerCallback("chgnstr", chgnstr);
    platform::registerCallback("exitband", exitband);
    platform::registerCallback("Compare", Compare);
    platform::registerCallback("Compf", Compf);
    // The one menu callback, registered through the menu call rather than as a control callback.
    platform::registerMenuCallback("printsplitlap", printsplitlap);
}

}  // namespace laps
