#include "analysis/csv_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "core/compare_state.h"
#include "core/help.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "graph/lap_plot.h"
#include "laps/lap_display.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace analysis {

namespace {

constexpr double kMph = 0.62137;     // km/h to mph
constexpr double kMiles = 0.00062137;  // metres to miles
constexpr double kFahrenheitScale = 1.8;
constexpr double kFahrenheitOffset = 32.0;
constexpr int kFieldWidth = 6;
constexpr int kMilesWidth = 7;
constexpr int kMilesDecimals = 5;
constexpr int kChannelDecimals = 1;
constexpr int kLastTrace = 16;
constexpr int kSpeedTrace = 2;

constexpr std::array<std::string_view, 8> kTyreTemperatures = {"Ttfr ",  "Ttfl ",  "Ttrr ",  "Ttrl ",
                                                                "Ttfr2", "Ttfl2", "Ttrr2", "Ttrl2"};

bool nameIn(std::string_view name, const auto& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return platform::equalsNoCase(name, n); });
}

// Temperatures are converted by the trace they sit at: a tyre temperature only at traces 4 to 11, an
// exhaust or water temperature only at traces 14 and 15.
bool celsiusTrace(int k, std::string_view name) {
    if (k >= 4 && k <= 11) return nameIn(name, kTyreTemperatures);
    if (k == 14 || k == 15) return nameIn(name, std::array<std::string_view, 2>{"EGT  ", "TH20 "});
    return false;
}

void message(const std::string& english, const std::string& italian) {
    platform::messagePopup(core::tr("File Error", "ERRORE FILE"), core::english() ? english : italian);
}

void showProgress(int k, int total) {
    const int panel = graph::graphState.graphPanel;
    const std::string text = std::string(core::tr("Lap ", "Giro ")) + std::to_string(k) +
                             core::tr(" of ", " di ") + std::to_string(total);
    platform::setCtrlVal(panel, ui::PANEL_LAP, text);
    platform::repaintCtrl(panel, ui::PANEL_LAP);
}

// The lines of lap curLap, its values computed as the lap plot computes them, appended to `text`; the
// first exported lap writes every sample, later laps start at sample 1.
void appendLap(std::string& text, const std::vector<ExportColumn>& columns, bool firstLap, double& runningMs) {
    const graph::GraphState& g = graph::graphState;
    const int n = graph::computeLapValues();
    const bool imperial = core::imperial();
    const double* x = g.xAxisDistance == 0 ? g.lapX.data() : g.chanVal[0].data();
    const double* distance = g.xAxisDistance == 0 ? g.chanVal[0].data() : g.lapX.data();
    for (int i = firstLap ? 0 : 1; i < n; ++i) {
        runningMs += 1000.0 * (i == 0 ? x[0] : x[i] - x[i - 1]);
        const bool noChannels = columns.size() == 2;
        appendExportField(text, runningMs, 0, kFieldWidth, false);
        if (imperial)
            appendExportField(text, distance[i] * kMiles, kMilesDecimals, kMilesWidth, noChannels);
        else
            appendExportField(text, distance[i], 0, kFieldWidth, noChannels);
        for (std::size_t c = 2; c < columns.size(); ++c) {
            const ExportColumn& col = columns[c];
            const double value = g.chanVal[col.trace][i] * col.scale + col.offset;
            appendExportField(text, value, col.trace == 1 ? 0 : kChannelDecimals, kFieldWidth,
                              c + 1 == columns.size());
        }
    }
}

}  // namespace

std::vector<ExportColumn> exportColumns() {
    const core::Run& run = core::run1;
    const bool imperial = core::imperial();
    std::vector<ExportColumn> columns = {{"Time"}, {"Space"}};
    for (int k = 1; k <= kLastTrace; ++k) {
        if (run.chanPresent[k + 1] != 1) continue;
        ExportColumn col{run.chanName[k], k};
        if (imperial && k == kSpeedTrace) col.scale = kMph;
        if (imperial && celsiusTrace(k, std::string_view(run.chanName[k]).substr(0, 5))) {
            col.scale = kFahrenheitScale;
            col.offset = kFahrenheitOffset;
        }
        columns.push_back(col);
    }
    return columns;
}

std::string exportHeader(const std::vector<ExportColumn>& columns) {
    std::string line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::string name = columns[c].name;
        if (name.size() < kFieldWidth) name.resize(kFieldWidth, ' ');
        line += name;
        line += c + 1 == columns.size() ? '\n' : ',';
    }
    return line;
}

void appendExportField(std::string& line, double value, int decimals, int width, bool last) {
    std::array<char, 64> digits{};
    const auto result =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, decimals);
    const std::string_view text(digits.data(), result.ec == std::errc() ? result.ptr - digits.data() : 0);
    if (static_cast<int>(text.size()) < width) line.append(width - text.size(), ' ');
    line += text;
    line += last ? '\n' : ',';
}

int exportRun() {
    const core::CompareState& cmp = core::compare;
    if (cmp.compareStage != 0 || cmp.overlayActive != 0 || cmp.twoRunCompare != 0) {
        message("Export works on a single run: close the compare first",
                "L'esportazione vale per un solo file: chiudere prima il confronto");
        return -1;
    }
    if (platform::confirmPopup("", core::tr("Save Exported Data?", "Salvare i Dati Esportati?")) != 1) return -1;
    std::string path;
    const platform::FileSelect request = {.startFolder = "c:\\",
                                          .defaultSpec = "*.csv",
                                          .typeList = "*.csv",
                                          .title = "Name of File to Save",
                                          .button = platform::FileButton::Save,
                                          .restrictFolder = false,
                                          .restrictExtension = true,
                                          .allowCancel = true,
                                          .allowNewFolders = false};
    if (platform::fileSelectPopup(request, path) <= 0) return -1;
    graph::GraphState& g = graph::graphState;
    const int lapCount = core::run1.lapCount;
    if (lapCount < 3) {
        message("The run has no complete lap: " + path + " not written",
                "Il file non ha alcun giro completo: " + path + " non scritto");
        return -1;
    }
    const int shownLap = g.curLap;
    const std::vector<ExportColumn> columns = exportColumns();
    const int total = lapCount - 2;
    std::string reason;
    const int status = platform::writeFileInPieces(
        path,
        [&](const platform::PieceSink& sink) {
            double runningMs = 0.0;
            std::string text;
            for (int lap = 2; lap <= lapCount - 1; ++lap) {
                showProgress(lap - 1, total);
                g.curLap = lap;
                text = lap == 2 ? exportHeader(columns) : std::string();
                appendLap(text, columns, lap == 2, runningMs);
                if (!sink(text)) return false;
            }
            return true;
        },
        reason);
    // The last exported lap stays in view; a failed export leaves the lap that was shown.
    g.curLap = status == 0 ? lapCount - 1 : shownLap;
    laps::updateLapDisplay(0);
    if (status < 0) {
        message(path + " not written: " + reason, path + " non scritto: " + reason);
        return -1;
    }
    return 0;
}

int exportCallback(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT)
        exportRun();
    else if (event == platform::EVENT_RIGHT_CLICK)
        core::helpPicture("EXCEL");
    return 0;
}

}  // namespace analysis
