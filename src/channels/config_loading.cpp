#include "channels/config_loading.h"

#include "channels/channel_state.h"
#include "channels/channel_types.h"
#include "channels/config_files.h"
#include "channels/config_panel.h"
#include "channels/config_table.h"
#include "channels/settings_pack.h"
#include "channels/settings_unpack.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "graph/row_states.h"
#include "laps/run_pairing.h"
#include "laps/same_run_compare.h"
#include "laps/two_run_compare.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace channels {

namespace {

constexpr char kCfgSpec[] = "*.cfg";
constexpr int kDefaultSlots = kDisplayRows + 2;  // rows 1 to 18 and spare slots 1 and 2

void showError(const char* en, const char* it) {
    platform::messagePopup(core::tr("ERROR", "ERRORE"), core::tr(en, it));
}

bool chooseConfigFile(platform::FileButton button, const char* title, std::string& chosen) {
    const std::string folder = configFolder();
    platform::FileSelect request;
    request.startFolder = folder;
    request.defaultSpec = kCfgSpec;
    request.typeList = kCfgSpec;
    request.title = title;
    request.button = button;
    request.restrictFolder = false;
    request.restrictExtension = true;
    request.allowCancel = true;
    request.allowNewFolders = false;
    std::string path;
    if (platform::fileSelectPopup(request, path) <= 0) return false;
    chosen = path;
    return true;
}

void showConfigName() { graph::showConfigName(std::string_view(channelState.chnCfgName.data())); }

}  // namespace

void applyTableToRows() {
    initChannelTypeNames();
    assignChannelColorCodes();
    unpackAllChannelSettings();
}

void applyDefaultRowSettings() {
    auto& s = channelState;
    s.rowEnable[rowSlot(1)] = 1;
    // Only an enable of exactly 1 is drawn, and a run's presence entries may count more than one sample
    // slot: every present channel is shown.
    for (int row = 2; row <= kDataRows; ++row)
        s.rowEnable[rowSlot(row)] = core::run1.chanPresent[row] > 0 ? 1 : 0;
    s.rowEnable[rowSlot(kSectorRow)] = 0;
    for (int spare = 1; spare <= kSpareSlots; ++spare) s.rowEnable[spareSlot(spare)] = 0;
    for (int slot = 0; slot < kDefaultSlots; ++slot) {
        s.stripBand[slot] = StripBand{};
        s.rowScaleMin[slot] = 0;
        s.rowScaleMax[slot] = 0;
        s.rowFilterOrder[slot] = 0;
        s.rowFilterFreq[slot] = 0;
    }
    // Colours follow the run's names, so that the traces shown are painted.
    initChannelTypeNames();
    assignChannelColorCodes();
    // The settings table holds the defaults too: the lap plot takes the enables afresh from it, and the
    // configuration panel shows (and Apply or Save takes back) what it holds, so it must match what the
    // graph draws. Bands, scales and filters of row 18 and the spare slots go by their own types (the
    // defaults of row 18 are those of any row named after its type).
    packChannelConfig();
    for (int block = kBlockBandMin; block <= kBlockFilterFreq; ++block) {
        s.chnCfgTable[cfgIndex(block, kTypeSect)] = rowSetting(block, rowSlot(kSectorRow));
        for (int spare = 1; spare <= kSpareSlots; ++spare)
            s.chnCfgTable[cfgIndex(block, kTypeSect + spare)] = rowSetting(block, spareSlot(spare));
    }
}

void loadLastChannelConfig() {
    bool configRead = false;
    if (readLastConfig()) {
        CfgTable table;
        configRead = readChannelConfigFile(configPath(), table);
        if (configRead) channelState.chnCfgTable = table;
    }
    if (!configRead) {
        applyDefaultRowSettings();
        return;
    }
    applyTableToRows();
    deriveConfigName();
    showConfigName();
}

bool chooseConfigFileToLoad(std::string& chosen) {
    return chooseConfigFile(platform::FileButton::Select, "Name of File to Load", chosen);
}

bool chooseConfigFileToSave(std::string& chosen) {
    platform::makeFolder(configFolder());
    return chooseConfigFile(platform::FileButton::Save, "Name of File to Save", chosen);
}

bool takeConfigFile(std::string_view path) {
    CfgTable table;
    if (!readChannelConfigFile(path, table)) {
        showError("NOT A CHANNEL CONFIGURATION FILE", "IL FILE NON E' UNA CONFIGURAZIONE CANALI");
        return false;
    }
    if (!setConfigPath(path)) {
        showError("FILE PATH TOO LONG", "PERCORSO DEL FILE TROPPO LUNGO");
        return false;
    }
    channelState.chnCfgTable = table;
    return true;
}

bool saveConfigFiles(std::string_view path) {
    const bool fits = path.size() + 2 <= kLastListReadBytes;
    if (!fits || !writeConfigAndNamesFiles(path)) {
        showError("FILE NOT SAVED", "FILE NON SALVATO");
        return false;
    }
    setConfigPath(path);
    platform::messagePopup("INFO", core::tr("FILE SAVED", "FILE SALVATO"));
    return true;
}

void loadConfigFromConfigPanel() {
    std::string chosen;
    if (chooseConfigFileToLoad(chosen) && takeConfigFile(chosen)) {
        channelState.chnCfgMode = 1;
        graph::clearTraceMarks();
        // The panel is refilled before the rows are unpacked: after a band drag it keeps the dragged bands.
        fillChannelConfigPanel(graph::graphState.traceDragged);
        applyTableToRows();
        deriveConfigName();
        recordLastConfig();
        showConfigName();
    }
    graph::resetChannelTableFlags();
    graph::plotLapTraces(0);
}

GraphLoadWay graphLoadWay(const CompareView& view) {
    if (view.overlayActive == 0 || (view.browserRequester == 0 && view.twoRunCompare == 0))
        return GraphLoadWay::Single;
    if (view.twoRunCompare == 1 || (view.compareStage == 2 && view.twoRunCompare == 0))
        return GraphLoadWay::TwoRun;
    return GraphLoadWay::None;
}

void loadConfigFromGraph() {
    const core::CompareState& c = core::compare;
    const CompareView view = {.overlayActive = c.overlayActive,
                              .compareStage = c.compareStage,
                              .twoRunCompare = c.twoRunCompare,
                              .browserRequester = c.browserRequester};
    const GraphLoadWay way = graphLoadWay(view);
    if (way == GraphLoadWay::None) return;
    std::string chosen;
    if (!chooseConfigFileToLoad(chosen) || !takeConfigFile(chosen)) return;
    graph::clearTraceMarks();
    applyTableToRows();
    graph::resetChannelTableFlags();
    if (way == GraphLoadWay::Single) {
        if (view.overlayActive > 0) laps::endSameRunCompare();
        graph::plotLapTraces(0);
    } else {
        laps::matchRun2Channels();
        laps::redrawTwoRunCompare();
    }
    deriveConfigName();
    showConfigName();
    recordLastConfig();
}

int Load2(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) loadConfigFromConfigPanel();
    return 0;
}

int Load3(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK) loadConfigFromGraph();
    return 0;
}

}  // namespace channels
