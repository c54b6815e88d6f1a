// Every callback of the J-box tool and the tyre-pressure monitor, and the main menu's road to the tool.
#include "core/main_menu.h"
#include "devices/jbox_calibration.h"
#include "devices/jbox_copy.h"
#include "devices/jbox_defaults.h"
#include "devices/jbox_poll.h"
#include "devices/jbox_tool.h"
#include "devices/tpms_monitor.h"
#include "platform/ui.h"

namespace devices {

// Binds each callback name used by the J-box tool's panel and menu bar to its function. There are
// nine control callbacks, covering connect, exit, the poll timer, zeroing, calibration and the
// tyre-pressure monitor with its learn and unit controls. There are five menu callbacks, covering
// quit, help, saving and loading defaults, and flip.
void registerJboxCallbacks() {
    platform::registerCallback("jbconnect", jbconnect);
    platform::registerCallback("exitjbtool", exitjbtool);
    platform::registerCallback("jtmcon", jtmcon);
    platform::registerCallback("zeroin", zeroin);
    platform::registerCallback("cal", cal);
    platform::registerCallback("tpmson", tpmson);
    platform::registerCallback("exitpmson", exitpmson);
    platform::registerCallback("learn", learn);
    platform::registerCallback("chunitm", chunitm);
    platform::registerMenuCallback("QuitJB", QuitJB);
    platform::registerMenuCallback("helpjb", helpjb);
    platform::registerMenuCallback("SaveFile", SaveFile);
    platform::registerMenuCallback("LoadFile", LoadFile);
    platform::registerMenuCallback("Flip", Flip);
}

}  // namespace devices
