#include "analysis/csv_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "analysis/gps_track_view.h"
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

// The most characters one field can take: the widest double in fixed notation, a sign, its padding and
// separator, with room for the blanks written ahead of them.
constexpr std::size_t kMaxFieldChars = 400;

int digitCount(std::uint32_t v) {
    int n = 1;
    for (std::uint32_t limit = 10; n < 10 && v >= limit; limit *= 10) ++n;
    return n;
}

// "00" to "99", so that digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// `units` in decimal, its last digit just before `end`; returns where its first digit went.
char* putDigitsBack(char* end, std::uint32_t units) {
    while (units >= 100) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (units % 100)], 2);
        units /= 100;
    }
    if (units >= 10) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * units], 2);
    } else {
        *--end = static_cast<char>('0' + units);
    }
    return end;
}

// The text std::to_chars gives in fixed notation, right-aligned, then the separator.
char* putFieldByLibrary(char* out, double value, int decimals, int width, bool last) {
    std::array<char, kMaxFieldChars> text;
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    const int length = result.ec == std::errc() ? static_cast<int>(result.ptr - text.data()) : 0;
    out = std::fill_n(out, std::max(0, width - length), ' ');
    out = std::copy(text.data(), text.data() + length, out);
    *out++ = last ? '\n' : ',';
    return out;
}

// The same text by integer arithmetic where the rounding cannot be in doubt: `value` with Decimals
// decimals, right-aligned in `width` characters, then "," or "\n", at `out`; the end of what was written.
// Up to 8 characters past that end may be overwritten.
template <int Decimals>
char* putFieldFixed(char* out, double value, int width, bool last) {
    constexpr std::uint32_t kScale = [] {
        std::uint32_t p = 1;
        for (int d = 0; d < Decimals; ++d) p *= 10;
        return p;
    }();
    constexpr double kExactBelow = 1e9;  // a product this small is within 1e-6 of the exact one
    constexpr double kTieMargin = 1e-6;
    constexpr int kBlanks = 8;
    const double scaled = std::fabs(value) * kScale;
    if (!(scaled < kExactBelow)) return putFieldByLibrary(out, value, Decimals, width, last);
    auto units = static_cast<std::uint32_t>(scaled);  // truncated: the floor of a positive number
    const double fraction = scaled - units;
    if (std::fabs(fraction - 0.5) <= kTieMargin) return putFieldByLibrary(out, value, Decimals, width, last);
    if (fraction > 0.5) ++units;
    const bool negative = std::signbit(value);
    const std::uint32_t whole = units / kScale;
    const int length = digitCount(whole) + (Decimals > 0 ? Decimals + 1 : 0) + (negative ? 1 : 0);
    const int pad = std::max(0, width - length);
    if (pad <= kBlanks)
        std::memcpy(out, "        ", kBlanks);
    else
        std::fill_n(out, pad, ' ');
    out += pad;
    char* at = out + length;
    if constexpr (Decimals > 0) {
        std::uint32_t decimals = units % kScale;
        for (int d = 0; d < Decimals; ++d, decimals /= 10) *--at = static_cast<char>('0' + decimals % 10);
        *--at = '.';
    }
    at = putDigitsBack(at, whole);
    if (negative) *--at = '-';
    out += length;
    *out++ = last ? '\n' : ',';
    return out;
}

// `value` with `decimals` decimals, right-aligned in `width` characters, then "," or "\n", at `out`, as
// std::to_chars writes it in fixed notation; the end of what was written. Up to 8 characters past that
// end may be overwritten.
char* putField(char* out, double value, int decimals, int width, bool last) {
    switch (decimals) {
        case 0:
            return putFieldFixed<0>(out, value, width, last);
        case 1:
            return putFieldFixed<1>(out, value, width, last);
        case kMilesDecimals:
            return putFieldFixed<kMilesDecimals>(out, value, width, last);
        default:
            return putFieldByLibrary(out, value, decimals, width, last);
    }
}

void message(const std::string& english, const std::string& italian) {
    platform::messagePopup(core::tr("File Error", "ERRORE FILE"), core::english() ? english : italian);
}

// The lap label tells how far the export has come ("Lap 2 of 14"). The label is as wide as a lap label,
// so for the export it takes the room of the lap time beside it, hidden meanwhile, and grows to its text;
// both come back as they were when the export ends.
class ProgressLabel {
  public:
    ProgressLabel() {
        platform::getCtrlAttr(panel(), ui::PANEL_LAP, platform::CtrlAttr::Width, width_);
        for (std::size_t k = 0; k < kLapTime.size(); ++k) {
            platform::getCtrlAttr(panel(), kLapTime[k], platform::CtrlAttr::Visible, timeVisible_[k]);
            platform::setCtrlAttr(panel(), kLapTime[k], platform::CtrlAttr::Visible, 0);
        }
    }
    ~ProgressLabel() {
        platform::setCtrlAttr(panel(), ui::PANEL_LAP, platform::CtrlAttr::Width, width_);
        for (std::size_t k = 0; k < kLapTime.size(); ++k)
            platform::setCtrlAttr(panel(), kLapTime[k], platform::CtrlAttr::Visible, timeVisible_[k]);
    }
    ProgressLabel(const ProgressLabel&) = delete;
    ProgressLabel& operator=(const ProgressLabel&) = delete;

    void show(int k, int total) const {
        const std::string text = std::string(core::tr("Lap ", "Giro ")) + std::to_string(k) +
                                 core::tr(" of ", " di ") + std::to_string(total);
        int textWidth = 0, textHeight = 0;
        platform::getTextDisplaySize(panel(), ui::PANEL_LAP, text, textWidth, textHeight);
        platform::setCtrlAttr(panel(), ui::PANEL_LAP, platform::CtrlAttr::Width,
                              std::max(width_, textWidth + kSpare));
        platform::setCtrlVal(panel(), ui::PANEL_LAP, text);
        platform::repaintCtrl(panel(), ui::PANEL_LAP);
    }

  private:
    static constexpr std::array<int, 3> kLapTime = {ui::PANEL_LAPTIME3, ui::PANEL_LAPTIME1,
                                                    ui::PANEL_LAPTIME2};
    static constexpr int kSpare = 4;  // rounding of the scaled font
    static int panel() { return graph::graphState.graphPanel; }

    int width_ = 0;
    std::array<int, 3> timeVisible_ = {};
};

// The export's output buffer: lines are written straight into it, and it is handed to the file whenever
// another line might not fit.
class LineBuffer {
  public:
    LineBuffer(const platform::PieceSink& sink, std::size_t maxLine)
        : sink_(sink), buffer_(kSize + maxLine), end_(buffer_.data()) {}
    // Room for one more line at the returned position; false when the file refused the buffer.
    bool room(char*& at) {
        if (static_cast<std::size_t>(end_ - buffer_.data()) > kSize && !flush()) return false;
        at = end_;
        return true;
    }
    void wrote(char* end) { end_ = end; }
    bool flush() {
        const std::string_view piece(buffer_.data(), static_cast<std::size_t>(end_ - buffer_.data()));
        end_ = buffer_.data();
        return piece.empty() || sink_(piece);
    }

  private:
    static constexpr std::size_t kSize = std::size_t{1} << 20;
    const platform::PieceSink& sink_;
    std::vector<char> buffer_;
    char* end_;
};

// The lines of lap curLap, its values computed as the lap plot computes them; the first exported lap writes
// every sample, later laps start at sample 1.
bool writeLap(LineBuffer& out, const std::vector<ExportColumn>& columns, bool firstLap, double& runningMs) {
    const graph::GraphState& g = graph::graphState;
    const int n = graph::computeLapValues();
    const bool imperial = core::imperial();
    const double* x = g.xAxisDistance == 0 ? g.lapX.data() : g.chanVal[0].data();
    const double* distance = g.xAxisDistance == 0 ? g.chanVal[0].data() : g.lapX.data();
    const bool noChannels = columns.size() == 2;
    for (int i = firstLap ? 0 : 1; i < n; ++i) {
        char* at = nullptr;
        if (!out.room(at)) return false;
        runningMs += 1000.0 * (i == 0 ? x[0] : x[i] - x[i - 1]);
        at = putField(at, runningMs, 0, kFieldWidth, false);
        if (imperial)
            at = putField(at, distance[i] * kMiles, kMilesDecimals, kMilesWidth, noChannels);
        else
            at = putField(at, distance[i], 0, kFieldWidth, noChannels);
        for (std::size_t c = 2; c < columns.size(); ++c) {
            const ExportColumn& col = columns[c];
            const double value = g.chanVal[col.trace][i] * col.scale + col.offset;
            at = putField(at, value, col.trace == 1 ? 0 : kChannelDecimals, kFieldWidth,
                          c + 1 == columns.size());
        }
        out.wrote(at);
    }
    return true;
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

// A channel name as a field of its own: one holding a comma, a quote or a line end is quoted (its quotes
// doubled), so that the header keeps one field per column.
std::string headerField(const std::string& name) {
    if (name.find_first_of(",\"\r\n") == std::string::npos) return name;
    std::string quoted = "\"";
    for (char ch : name) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + '"';
}

std::string exportHeader(const std::vector<ExportColumn>& columns) {
    std::string line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::string name = headerField(columns[c].name);
        if (name.size() < kFieldWidth) name.resize(kFieldWidth, ' ');
        line += name;
        line += c + 1 == columns.size() ? '\n' : ',';
    }
    return line;
}

void appendExportField(std::string& line, double value, int decimals, int width, bool last) {
    std::array<char, kMaxFieldChars> field;
    const char* end = putField(field.data(), value, decimals, width, last);
    line.append(field.data(), static_cast<std::size_t>(end - field.data()));
}

int exportRun() {
    const core::CompareState& cmp = core::compare;
    if (cmp.compareStage != 0 || cmp.overlayActive != 0 || cmp.twoRunCompare != 0) {
        message("Export works on a single run: close the compare first",
                "L'esportazione vale per un solo file: chiudere prima il confronto");
        return -1;
    }
    if (platform::confirmPopup("", core::tr("Save Exported Data?", "Salvare i Dati Esportati?")) != 1)
        return -1;
    std::string path;
    const platform::FileSelect request = {.startFolder = "c:\\",
                                          .defaultSpec = "*.csv",
                                          .typeList = "*.csv",
                                          .title = "Name of File to Save",
                                          .button = platform::FileButton::Save,
                                          .restrictExtension = true};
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
    int status = 0;
    {
        const ProgressLabel progress;
        status = platform::writeFileInPieces(
            path,
            [&](const platform::PieceSink& sink) {
                double runningMs = 0.0;
                LineBuffer out(sink, columns.size() * kMaxFieldChars);
                const std::string header = exportHeader(columns);
                if (!sink(header)) return false;
                for (int lap = 2; lap <= lapCount - 1; ++lap) {
                    progress.show(lap - 1, total);
                    g.curLap = lap;
                    if (!writeLap(out, columns, lap == 2, runningMs)) return false;
                }
                return out.flush();
            },
            reason);
    }
    // The last exported lap stays in view; a failed export leaves the lap that was shown. An open GPS view
    // redraws it in the plot mode already chosen.
    g.curLap = status == 0 ? lapCount - 1 : shownLap;
    {
        const KeepGpsPlotMode keepMode;
        laps::updateLapDisplay(0);
    }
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
