/*
 * Collects every panel and menu bar builder in two tables and hands what they build to the
 * platform run-time. registerPanels walks both tables once. panelIds calls each panel builder
 * again just to read its id, so a builder is expected to return the same definition every time it
 * is called.
 */
#include "ui/resource.h"

#include "platform/resource.h"
#include "ui/panels/channel_config.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/circuit_mapping.h"
#include "ui/panels/data_browser.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/gps_tool.h"
#include "ui/panels/help.h"
#include "ui/panels/hxy_settings.h"
#include "ui/panels/jbox_tool.h"
#include "ui/panels/live_replay.h"
#include "ui/panels/logger.h"
#include "ui/panels/main_menu.h"
#include "ui/panels/pressure_overlay.h"
#include "ui/panels/split_lap.h"
#include "ui/panels/steering_overlay.h"
#include "ui/panels/strip_modifier.h"
#include "ui/panels/system_settings.h"
#include "ui/panels/tpms.h"

namespace ui {

namespace {

// One line per panel definition.
constexpr platform::PanelDef (*kPanels[])() = {
    // clang-format off
    mainMenuPanel,
    helpPanel,
    dataBrowserPanel,
    graphPanelDef,
    connectListPanel,
    loggerPanel,
    btSetupPanel,
    systemSettingsPanel,
    circuitMappingPanel,
    jboxToolPanel,
    tpmsPanel,
    fileCopyPanel,
    circuitMapPanel,
    channelConfigPanel,
    splitLapPanelDef,
    hxySettingsPanelDef,
    steeringOverlayPanel,
    pressureOverlayPanel,
    liveReplayPanel,
    gpsToolPanel,
    gpsFixPanel,
    gpsDatabasePanel,
    gpsMapPanel,
    stripModifierPanel,
    // clang-format on
};

// One line per menu bar definition.
constexpr platform::MenuBarDef (*kMenuBars[])() = {
    jboxMenuBar,
    splitLapMenuBar,
};

}  // namespace

void registerPanels() {
    // Registers all panels first, then the menu bars, each in table order.
    for (auto make : kPanels) platform::addPanelDef(make());
    for (auto make : kMenuBars) platform::addMenuBarDef(make());
}

std::vector<int> panelIds() {
    std::vector<int> ids;
    // Builds each whole definition only to read its id, so the ids come out one per kPanels entry,
    // in table order.
    for (auto make : kPanels) ids.push_back(make().id);
    return ids;
}

}  // namespace ui
