// The EXCEL button's export: the exact bytes of small runs, whole runs read back by a strict reader, and
// the failures that must leave no half file behind.
#include "analysis/csv_export.h"

#include <sys/resource.h>

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "analysis/analysis_fixture.h"
#include "analysis/gps_track_view.h"
#include "graph/lap_fixture.h"
#include "laps/laps_fixture.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "support/drives.h"

namespace {

using ui::PANEL_EXCEL;

constexpr const char* kTarget = "c:\\out\\laps.csv";

std::string readHost(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
std::string readTarget() { return readHost(platform::hostPath(kTarget)); }
bool targetExists() { return std::filesystem::exists(platform::hostPath(kTarget)); }
// Every file of the target's folder: no temporary may be left beside it.
int filesInTargetFolder() {
    const std::filesystem::path folder = std::filesystem::path(platform::hostPath(kTarget)).parent_path();
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A run of four list entries written straight into run 1: out lap, two timed laps of three samples
// 100 ms apart at 108 km/h (3 m a sample), in lap.
class CsvBytesTest : public graphtest::LapTest {
  protected:
    void SetUp() override {
        LapTest::SetUp();
        core::sampleRate = 10;
        core::settings.uiFlags = 1;
        platform::makeFolders("c:\\out");
        core::Run& r = core::run1;
        const int lengths[] = {2, 3, 3, 2};
        int row = 0;
        r.lapCount = 4;
        for (int lap = 0; lap < 4; ++lap) {
            for (int j = 0; j < lengths[lap]; ++j, ++row) {
                r.sample(row, 0) = 100.0 * j;
                r.sample(row, 1) = 5000 + 100 * j;
                r.sample(row, 2) = 108.0;
            }
            r.lapBound[lap + 1] = row;
        }
        r.sampleCount = row;
        graph::graphState.curLap = 2;
        openGraphPanel();
    }
    void exportTo(const char* path = kTarget, const char* confirm = "Save Exported Data?") {
        popups.expectConfirm(1, confirm);
        popups.expectFile(path, "Name of File to Save");
        user.click(graph::graphState.graphPanel, PANEL_EXCEL);
    }
    testsupport::TempDrives drives;
};

// The numeric locale (and Qt's default locale) set for a scope; unset() when the system lacks it.
class NumericLocale {
  public:
    explicit NumericLocale(const char* name) : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        if (!name) return;
        set_ = std::setlocale(LC_NUMERIC, name) != nullptr;
        if (set_) QLocale::setDefault(QLocale(QString::fromLatin1(name).section('.', 0, 0)));
    }
    ~NumericLocale() {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        QLocale::setDefault(savedQt_);
    }
    bool unset() const { return !set_; }

  private:
    std::string saved_;
    QLocale savedQt_;
    bool set_ = true;
};

TEST_F(CsvBytesTest, LapsWrittenAsCleanFieldsInMetricAndImperialUnits) {
    showTrace(1, "Rpm  ");
    showTrace(2, "Speed");
    const std::string metric =
        "Time  ,Space ,Rpm   ,Speed \n"
        "     0,     0,  5000, 108.0\n"
        "   100,     3,  5100, 108.0\n"
        "   200,     6,  5200, 108.0\n"
        "   300,     3,  5100, 108.0\n"
        "   400,     6,  5200, 108.0\n";
    const std::string imperial =
        "Time  ,Space ,Rpm   ,Speed \n"
        "     0,0.00000,  5000,  67.1\n"
        "   100,0.00186,  5100,  67.1\n"
        "   200,0.00373,  5200,  67.1\n"
        "   300,0.00186,  5100,  67.1\n"
        "   400,0.00373,  5200,  67.1\n";
    struct Case {
        int uiFlags;         // bit 0 English, bit 1 imperial
        const char* locale;  // the desktop's numeric locale; nullptr: as the program sets it
        const std::string& bytes;
    };
    // A desktop with a decimal comma, the program in Italian: the file keeps its "." decimal point.
    const Case cases[] = {
        {1, nullptr, metric},
        {3, nullptr, imperial},
        {0, "it_IT.UTF-8", metric},
        {2, "it_IT.UTF-8", imperial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "uiFlags " << c.uiFlags << ", locale "
                                        << (c.locale ? c.locale : "C"));
        core::settings.uiFlags = c.uiFlags;
        const NumericLocale locale(c.locale);
        if (locale.unset()) GTEST_SKIP() << c.locale << " not installed (scripts/deps.sh generates it)";
        graph::graphState.curLap = 2;
        exportTo(kTarget, core::tr("Save Exported Data?", "Salvare i Dati Esportati?"));
        EXPECT_EQ(readTarget(), c.bytes);
        EXPECT_EQ(graph::graphState.curLap, 3);
    }
}

TEST_F(CsvBytesTest, TheLastPresentColumnEndsTheLine) {
    showTrace(1, "Rpm  ");
    exportTo();
    EXPECT_EQ(readTarget().substr(0, 42), "Time  ,Space ,Rpm   \n     0,     0,  5000\n");

    core::run1.chanPresent = {};
    exportTo();
    EXPECT_EQ(readTarget().substr(0, 28), "Time  ,Space \n     0,     0\n");
}

TEST_F(CsvBytesTest, TemperaturesConvertedOnlyAtTheirTraces) {
    core::settings.uiFlags = 3;
    core::run1.chanPresent = {};
    const std::vector<std::pair<int, const char*>> traces = {{4, "TTFR "}, {12, "Ttfl "}, {14, "EGT  "}, {5, "EGT  "}};
    for (auto [k, name] : traces) {
        core::run1.chanName[k] = name;
        core::run1.chanPresent[k + 1] = 1;
    }
    const auto columns = analysis::exportColumns();
    ASSERT_EQ(columns.size(), 6u);
    // Traces 4, 5, 12, 14 in column order: a tyre name only at 4..11, "EGT  " only at 14 and 15.
    const int expectedTrace[] = {4, 5, 12, 14};
    const double expectedScale[] = {1.8, 1.0, 1.0, 1.8};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(columns[c + 2].trace, expectedTrace[c]);
        EXPECT_DOUBLE_EQ(columns[c + 2].scale, expectedScale[c]) << "trace " << expectedTrace[c];
        EXPECT_DOUBLE_EQ(columns[c + 2].offset, expectedScale[c] == 1.0 ? 0.0 : 32.0);
    }
}

TEST(CsvFields, WidthDecimalsAndOverflow) {
    struct Case {
        double value;
        int decimals, width;
        bool last;
        std::string text;
    };
    const Case cases[] = {
        {0.0, 0, 6, false, "     0,"},         {12.34, 1, 6, true, "  12.3\n"},
        {-4.25, 1, 6, false, "  -4.2,"},       {1000000.0, 0, 6, false, "1000000,"},
        {10000.0, 1, 6, false, "10000.0,"},    {0.00186411, 5, 7, false, "0.00186,"},
        {9999.96, 1, 6, false, "10000.0,"},    {-0.04, 1, 6, false, "  -0.0,"},
        {0.15, 1, 6, false, "   0.1,"},        {2.5, 0, 6, false, "     2,"},
        {1e20, 0, 6, true, "100000000000000000000\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        analysis::appendExportField(line, c.value, c.decimals, c.width, c.last);
        EXPECT_EQ(line, c.text) << c.value;
    }
}

// Every field reads as std::to_chars writes the value in fixed notation, ties and negative zeros included.
TEST(CsvFields, SameTextAsFixedNotation) {
    std::mt19937_64 random(36);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    const double magnitudes[] = {1e-3, 1.0, 100.0, 1e4, 1e7, 1e12};
    for (int decimals : {0, 1, 5}) {
        for (double magnitude : magnitudes) {
            for (int i = 0; i < 20000; ++i) {
                double value = spread(random) * magnitude;
                const double step = std::pow(10.0, -decimals) / 2;
                if (i % 4 == 0) value = std::round(value / step) * step;  // near a tie, or on one
                std::array<char, 400> expected{};
                const char* const begin = expected.data();
                const char* end = std::to_chars(expected.data(), expected.data() + expected.size(), value,
                                                std::chars_format::fixed, decimals)
                                      .ptr;
                std::string line;
                analysis::appendExportField(line, value, decimals, 0, false);
                ASSERT_EQ(line, std::string(begin, end) + ",") << value << " with " << decimals;
            }
        }
    }
}

// Whole runs made by the run builder, exported through the button.
// Calls `onPaint` each time the widget is painted.
class PaintWatch : public QObject {
  public:
    PaintWatch(QWidget* widget, std::function<void()> onPaint)
        : widget_(widget), onPaint_(std::move(onPaint)) {
        widget_->installEventFilter(this);
    }
    ~PaintWatch() override { widget_->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) onPaint_();
        return false;
    }

  private:
    QWidget* widget_;
    std::function<void()> onPaint_;
};

class CsvRunTest : public analysistest::AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        platform::makeFolders("c:\\out");
    }
    void TearDown() override {
        graph::graphState.gpsFile = -1;
        core::run1.gpsCount = 0;
        AnalysisTest::TearDown();
    }
    // The export through both dialogs; `failure`: a piece of the message that must follow them.
    void exportTo(const std::string& failure = {}) {
        popups.expectConfirm(1, "Save Exported Data?");
        popups.expectFile(kTarget, "Name of File to Save");
        if (!failure.empty()) popups.expectMessage(failure);
        user.click(panel(), PANEL_EXCEL);
    }
    // The header, every sample of lap 2, every sample but the first of laps 3 and 4.
    static int linesOfLaps2To4() {
        const auto& b = core::run1.lapBound;
        return 1 + (b[2] - b[1]) + (b[3] - b[2] - 1) + (b[4] - b[3] - 1);
    }
    // The file's lines split into trimmed fields; every line must hold as many as the header.
    static std::vector<std::vector<std::string>> strictRead(const std::string& text) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // Fields split at commas outside quotes; a quoted field loses its quotes ("" stands for ").
            std::vector<std::string> fields(1);
            bool quoted = false;
            for (std::size_t i = 0; i < line.size(); ++i) {
                const char ch = line[i];
                if (ch == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    fields.back() += '"';
                    ++i;
                } else if (ch == '"') {
                    quoted = !quoted;
                } else if (ch == ',' && !quoted) {
                    fields.emplace_back();
                } else {
                    fields.back() += ch;
                }
            }
            for (std::string& cell : fields) {
                cell.erase(0, cell.find_first_not_of(' '));
                cell.erase(cell.find_last_not_of(' ') + 1);
            }
            if (!rows.empty()) {
                EXPECT_EQ(fields.size(), rows.front().size()) << line;
            }
            rows.push_back(fields);
        }
        return rows;
    }
};

TEST_F(CsvRunTest, EveryCompleteLapOnceWithARunningTimeAcrossLaps) {
    openRun(5, 1);
    std::ofstream(platform::hostPath(kTarget)) << "an older export, longer than nothing at all";
    exportTo();
    const std::string csv = readTarget();
    ASSERT_EQ(csv.find('\0'), std::string::npos);
    const auto rows = strictRead(csv);
    ASSERT_EQ(static_cast<int>(rows.size()), linesOfLaps2To4());
    double previous = -1.0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::size_t used = 0;
        const double t = std::stod(rows[i][0], &used);
        EXPECT_EQ(used, rows[i][0].size());
        if (previous >= 0) {
            EXPECT_NEAR(t - previous, 100.0, 0.5) << "line " << i;  // 10 Hz, no jump at lap boundaries
        }
        previous = t;
    }
    EXPECT_EQ(curLap(), 4);
    EXPECT_EQ(text(ui::PANEL_LAP), laps::writeLapLabel(4, 5));
    EXPECT_EQ(filesInTargetFolder(), 1);
}

// The GPS view asks its plot mode whenever it draws a lap: the export must not ask it for any lap, and
// still leaves the last exported lap's track drawn in the mode the user chose.
// A channel name holding a comma or a quote stays one field of the header: a reader of the file finds the
// name whole and as many fields in the header as in every line.
TEST_F(CsvRunTest, ANameWithACommaOrAQuoteKeepsTheColumns) {
    openRun(4, 1);
    int trace = 3;
    while (trace < 16 && core::run1.chanPresent[static_cast<std::size_t>(trace + 1)] != 1) ++trace;
    ASSERT_LT(trace, 16);
    // The names as the run's header holds them, at columns 6 (k + 1) .. 6 (k + 1) + 4.
    const std::string dat = platform::hostPath("c:\\runs\\run1.dat");
    std::string header = readHost(dat);
    header.replace(static_cast<std::size_t>(6 * (trace + 1)), 5, "Oi,\"T");
    std::ofstream(dat, std::ios::binary | std::ios::trunc) << header;
    ASSERT_EQ(core::readRun("c:\\runs\\run1.tdf", "", false, core::run1), core::RunError::None);
    ASSERT_EQ(core::run1.chanName[static_cast<std::size_t>(trace)], "Oi,\"T");

    exportTo();
    const auto rows = strictRead(readTarget());  // every line as many fields as the header
    ASSERT_EQ(static_cast<int>(rows.size()), 1 + core::run1.lapBound[3] - core::run1.lapBound[1] - 1);
    EXPECT_NE(std::find(rows[0].begin(), rows[0].end(), "Oi,\"T"), rows[0].end());
}

// The progress in the lap label ("Lap 2 of 12", "Giro 12 di 12") is painted whole, in both languages, over
// the room of the lap time, which is hidden meanwhile; label and lap time come back as they were.
TEST_F(CsvRunTest, TheProgressIsShownWhole) {
    for (const int uiFlags : {1, 0}) {
        core::settings.uiFlags = uiFlags;
        openRun(14, 1);
        auto* label = static_cast<QLabel*>(platform::testing::controlWidget(panel(), ui::PANEL_LAP));
        auto* lapTime = static_cast<QWidget*>(platform::testing::controlWidget(panel(), ui::PANEL_LAPTIME3));
        ASSERT_TRUE(label && lapTime && lapTime->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(label->window())) << "painted only once on the screen";
        const QRect labelBefore = label->geometry();
        struct Painted {
            std::string text;
            bool fits, timeHidden, insidePanel;
        };
        std::vector<Painted> painted;
        PaintWatch watch(label, [&] {
            const QMargins m = label->contentsMargins();
            const int needed = label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right();
            painted.push_back({label->text().toStdString(), needed <= label->width(), !lapTime->isVisible(),
                               label->geometry().right() < label->parentWidget()->width()});
        });
        popups.expectConfirm(1, uiFlags ? "Save Exported Data?" : "Salvare i Dati Esportati?");
        popups.expectFile(kTarget, "Name of File to Save");
        user.click(panel(), PANEL_EXCEL);
        SCOPED_TRACE(uiFlags ? "English" : "Italian");
        ASSERT_EQ(painted.size(), 12u);
        EXPECT_EQ(painted.front().text, uiFlags ? "Lap 1 of 12" : "Giro 1 di 12");
        EXPECT_EQ(painted.back().text, uiFlags ? "Lap 12 of 12" : "Giro 12 di 12");
        for (const Painted& p : painted) {
            EXPECT_TRUE(p.fits) << p.text;
            EXPECT_TRUE(p.timeHidden) << p.text;
            EXPECT_TRUE(p.insidePanel) << p.text;
        }
        EXPECT_EQ(label->geometry(), labelBefore);
        EXPECT_TRUE(lapTime->isVisible());
        EXPECT_EQ(text(ui::PANEL_LAP), laps::writeLapLabel(13, 14));
    }
}

TEST_F(CsvRunTest, TheOpenGpsViewAsksNothing) {
    openRun(5, 2);
    circuit::mapState.cmapPanel = platform::loadPanel(panel(), ui::CMAP);
    analysistest::GpsRecords fixes;
    for (int field = 0; field < 5; ++field) fixes.add(field, 15, 45.0, 9.0, 30.0 + 10 * field);
    fixes.install();
    popups.expectPrompt("1", "Enter Plot Mode");
    user.click(panel(), ui::PANEL_GPSCFG);
    ASSERT_EQ(analysis::viewState.analysisMode, analysis::kGpsView);
    const auto& track = circuit::gpsLapTrack;
    const auto lap2Track = track.gpsLapTrackX;

    exportTo();  // a plot mode prompt here is unexpected and fails the test
    EXPECT_EQ(static_cast<int>(strictRead(readTarget()).size()), linesOfLaps2To4());
    EXPECT_EQ(curLap(), 4);
    EXPECT_EQ(track.gpsTrackMode, 1);
    const auto exportedTrack = track.gpsLapTrackX;
    EXPECT_NE(exportedTrack, lap2Track);

    // The same lap drawn by the view itself, mode 1 typed in again.
    popups.expectPrompt("1", "Enter Plot Mode");
    analysis::plotGpsTrack(4);
    EXPECT_EQ(track.gpsLapTrackX, exportedTrack);
}

TEST_F(CsvRunTest, ARunWithOneCompleteLapWritesIt) {
    openRun(3, 1);
    exportTo();
    const auto& b = core::run1.lapBound;
    EXPECT_EQ(static_cast<int>(strictRead(readTarget()).size()), 1 + b[2] - b[1]);
}

TEST_F(CsvRunTest, NoCompleteLapNoFile) {
    openRun(2, 1);
    exportTo("no complete lap");
    EXPECT_FALSE(targetExists());
}

TEST_F(CsvRunTest, RefusedInACompare) {
    openRun(4, 2);
    core::compare.overlayActive = 1;
    core::compare.compareStage = 2;
    popups.expectMessage("close the compare first");
    user.click(panel(), PANEL_EXCEL);
    EXPECT_FALSE(targetExists());
}

TEST_F(CsvRunTest, AFolderTakingNoNewFileIsReportedAndTheOldFileKept) {
    openRun(4, 2);
    std::ofstream(platform::hostPath(kTarget)) << "kept";
    platform::testing::refuseNewFiles("c:\\out");
    exportTo("laps.csv not written");
    EXPECT_EQ(readTarget(), "kept");
    EXPECT_EQ(curLap(), 2);
}

TEST_F(CsvRunTest, AWriteFailingPartWayLeavesTheOldFileAndNoTemporary) {
    openRun(6, 2);
    std::ofstream(platform::hostPath(kTarget)) << "kept";
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = saved;
    low.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &low);
    exportTo("laps.csv not written");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_NE(popups.lastText().find("large"), std::string::npos) << popups.lastText();
    EXPECT_EQ(readTarget(), "kept");
    EXPECT_EQ(filesInTargetFolder(), 1);
}

}  // namespace
