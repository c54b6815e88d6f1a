// The CHANNEL CONFIG panel: the display rows of the loaded run, one line each, filled from the
// configuration in force or for a new one; the row check boxes with their limit of 14 shown rows; and
// Apply and Save, which read the panel back into the rows and the per-type table and redraw the lap.
#pragma once

#include <array>

#include "ui/panels/channel_config.h"

namespace channels {

struct ConfigPanelState {
    int chnCfgPanel = 0;       // the panel's handle while it is open
    int chnCfgNewUnsaved = 0;  // 1 from NEW until SAVE, or EXIT once the last configuration is back

    // What the last fill put in each numeric field: the stored value and the value shown. A field the
    // user leaves as shown gives back the stored value, so a conversion for display never alters it.
    struct Filled {
        int stored = 0;
        int shown = 0;
    };
    std::array<std::array<Filled, ui::kConfigColumns>, ui::kConfigRows + 1> filled = {};  // [row][column]
};

extern ConfigPanelState configPanel;

// The expected range of display row k as shown in imperial units (mph, degrees Fahrenheit), and back;
// `name` is the row's channel name. Rows and names that are not converted give the value unchanged.
int scaleShown(int row, const std::string& name, int value, bool isMin);
int scaleStored(int row, const std::string& name, int value, bool isMin);

// Opens the panel in place of the graph panel, filled from the configuration in force.
void openChannelConfigPanel();
// Fills the open panel in the mode chnCfgMode names; `dragged` non-zero keeps the bands now on the rows.
void fillChannelConfigPanel(int dragged);
void layoutChannelConfigRows();
void setChannelConfigTooltips();

// Panel read-back, type-slot switch, packing; then the panel closes and the lap is drawn again.
void applyChannelConfig();
// Asks where to save, writes the .cfg and .nam there, then applies.
void saveChannelConfig();

void registerConfigPanelCallbacks();

int cfg(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int newcfg(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Exit3(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Apply(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Save2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace channels
