// Connecting to the logger through the simulator: the Connect List, the parameter block and what it
// switches on the CONNECT panel, a silent or noisy logger, the flash status and the date check.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "devices/logger_fixture.h"
#include "platform/table.h"
#include "platform/text.h"
#include "support/real_display.h"
#include "support/screenshot.h"

namespace {

using namespace ui;
using platform::CtrlAttr;
using testsupport::Bytes;
using testsupport::LoggerParams;

class LoggerConnection : public testsupport::LoggerTest {};

TEST_F(LoggerConnection, TheParameterBlockFillsTheConnectPanelByFirmware) {
    const struct {
        int firmware;
        bool bluetooth, gyro, gps;
        const char* version;
    } cases[] = {
        {207, true, false, false, "UB0207"}, {299, true, false, false, "UB0299"},
        {320, false, true, false, "UB0320"}, {400, true, false, true, "UB0400"},
        {499, true, false, false, "UB0499"}, {150, false, false, true, "UB0150"},
    };
    LoggerParams params = today();
    params.driver = "JOHN";
    params.circuit = "MONZA";
    params.sampling = 1;
    params.runsToOffload = 2;
    params.totalRuns = 5;
    params.serial = 42;
    startLogger(params);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        params.firmware = c.firmware;
        sim->setParams(params);
        const int p = connect();
        ASSERT_FALSE(atMainMenu());
        EXPECT_EQ(text(p, PANEL_6_VN), c.version);
        EXPECT_EQ(text(p, PANEL_6_SN), "SN00042");
        EXPECT_EQ(text(p, PANEL_6_FS), "FLASH OK");
        EXPECT_EQ(text(p, PANEL_6_DRIVER), "JOHN");
        EXPECT_EQ(text(p, PANEL_6_CIRCUIT), "MONZA");
        int sampling = -1;
        platform::getCtrlIndex(p, PANEL_6_SAMPLING, sampling);
        EXPECT_EQ(sampling, 1);
        EXPECT_EQ(number(p, PANEL_6_TOTRUN), 5);
        EXPECT_EQ(number(p, PANEL_6_ROFF), 2);
        EXPECT_EQ(visible(p, PANEL_6_BT), c.bluetooth);
        EXPECT_EQ(visible(p, PANEL_6_GPST), c.gps);
        EXPECT_FALSE(visible(p, PANEL_6_CAM));   // no camera configured
        EXPECT_EQ(visible(p, PANEL_6_PICTURE_GYRO), c.gyro);
        EXPECT_EQ(visible(p, PANEL_6_PICTURE), !c.gyro);
        std::string label;
        platform::getCtrlAttr(p, PANEL_6_AX, CtrlAttr::LabelText, label);
        EXPECT_EQ(label, c.gyro ? "YAW RATE" : "AX");
        platform::getCtrlAttr(p, PANEL_6_AY, CtrlAttr::LabelText, label);
        EXPECT_EQ(label, c.gyro ? "LEAN RATE" : "AY");
        EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
        EXPECT_FALSE(visible(p, PANEL_6_UPDATEUBOX));
        int active = 0;
        platform::getActiveCtrl(p, active);
        EXPECT_EQ(active, PANEL_6_UCOMMENT);
        EXPECT_EQ(devices::loggerLink.deviceConnected, 1);
        if (c.firmware == 320) testsupport::saveScreenshot(p, "logger_connect_gyro");
        if (c.firmware == 207) testsupport::saveScreenshot(p, "logger_connect");

        user.click(p, PANEL_6_EXUBC);
        ASSERT_TRUE(atMainMenu());
        std::string title;
        platform::getPanelAttr(core::app.mainPanel, platform::PanelAttr::Title, title);
        EXPECT_EQ(title, "QUORVIST V2.5");
        EXPECT_FALSE(platform::comIsOpen(testsupport::kLoggerCom));
    }
    EXPECT_EQ(sim->frameCount(0x76), 6);  // one request each: the logger answered at once
}

TEST_F(LoggerConnection, TheConnectListShowsTheConfiguredClientsAndConnectsToTheChosenOne) {
    core::settings.clientComPort[0] = 9;
    core::settings.clientName[0] = "ALPHA";
    core::settings.clientComPort[2] = 7;
    core::settings.clientName[2] = "BRAVO";
    core::settings.clientComPort[6] = 8;
    core::settings.clientName[6] = "CHARLIE";
    startLogger(today(), 7);
    pressLogger();
    const int list = devices::loggerLink.connectListPanel;
    ASSERT_TRUE(platform::panelExists(list));
    EXPECT_FALSE(platform::panelExists(core::app.mainPanel));
    int rows = 0;
    platform::getNumTableRows(list, PANEL_4_CLIENTABLE, rows);
    EXPECT_EQ(rows, 3);
    std::string name;
    platform::getTableCellVal(list, PANEL_4_CLIENTABLE, {1, 2}, name);
    EXPECT_EQ(name, "BRAVO");
    int scroll = -1;
    platform::getTableAttr(list, PANEL_4_CLIENTABLE, platform::TableAttr::ScrollBars, scroll);
    EXPECT_EQ(scroll, 0);
    testsupport::saveScreenshot(list, "logger_connect_list");

    platform::setActiveTableCell(list, PANEL_4_CLIENTABLE, {1, 2});
    user.commit(list, PANEL_4_CLIENTABLE);
    EXPECT_EQ(core::settings.comPort, 7);
    EXPECT_TRUE(platform::panelExists(logger()));
    EXPECT_FALSE(platform::panelExists(list));
}

TEST_F(LoggerConnection, AClientWhosePortCannotOpenLeavesTheListForAnotherChoice) {
    core::settings.clientComPort[0] = 9;
    core::settings.clientName[0] = "ALPHA";
    core::settings.clientComPort[1] = 11;
    core::settings.clientName[1] = "BRAVO";
    ports.link(11, ports.folder() + "/unplugged");
    pressLogger();
    const int list = devices::loggerLink.connectListPanel;
    std::string shownWhileConnecting;
    popups.expectMessage("CHECK COM PORT");
    platform::testing::setDialogHandler([&](const platform::testing::DialogRequest& r) {
        shownWhileConnecting = text(list, PANEL_4_TEXTMSG);
        EXPECT_EQ(r.title, "ERROR");
        EXPECT_EQ(r.text, "CHECK COM PORT");
        return platform::testing::DialogAnswer{};
    });
    platform::setActiveTableCell(list, PANEL_4_CLIENTABLE, {1, 2});
    user.commit(list, PANEL_4_CLIENTABLE);
    popups.install();
    popups.clear();
    EXPECT_EQ(shownWhileConnecting, "Connecting to\n\nBRAVO ....");
    ASSERT_TRUE(platform::panelExists(list));
    EXPECT_TRUE(visible(list, PANEL_4_CLIENTABLE));
    EXPECT_EQ(text(list, PANEL_4_TEXTMSG), " ");

    user.click(list, PANEL_4_EXCON);
    EXPECT_FALSE(platform::panelExists(list));
    ASSERT_TRUE(atMainMenu());
    std::string title;
    platform::getPanelAttr(core::app.mainPanel, platform::PanelAttr::Title, title);
    EXPECT_EQ(title, "QUORVIST");  // the short return
}

// Runs the event loop until the window system shows the panel's window.
bool waitUntilOnScreen(int panel) {
    auto* window = static_cast<QWidget*>(platform::testing::panelWidget(panel));
    for (int i = 0; i < 1000; ++i) {
        if (window && window->windowHandle() && window->windowHandle()->isExposed()) return true;
        platform::testing::processEvents(0.01);
    }
    return false;
}

// The Connect List's message with this text as the control draws it by itself, and where it lies on the
// screen: the list opens in the same place each time.
struct Drawn {
    QRect at;
    QImage picture;
};
Drawn connectListMessage(const char* text) {
    const int probe = platform::loadPanel(0, PANEL_4);
    platform::setCtrlAttr(probe, PANEL_4_CLIENTABLE, CtrlAttr::Visible, 0);
    platform::setCtrlAttr(probe, PANEL_4_TITLE, CtrlAttr::Visible, 0);
    platform::setCtrlVal(probe, PANEL_4_TEXTMSG, text);
    platform::setCtrlAttr(probe, PANEL_4_TEXTMSG, CtrlAttr::Visible, 1);
    auto* label = static_cast<QWidget*>(platform::testing::controlWidget(probe, PANEL_4_TEXTMSG));
    Drawn drawn{QRect(label->mapToGlobal(QPoint(0, 0)), label->size()), label->grab().toImage()};
    platform::discardPanel(probe);
    return drawn;
}

// How much of a drawn picture the screen shows at its place: the share of the text's own pixels, and of
// the ground's, that the screen has in about the same colour.
struct Likeness {
    double text = 0, ground = 0;
};
Likeness likeness(const QImage& screen, const Drawn& drawn) {
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
               std::abs(qBlue(a) - qBlue(b)) <= 40;
    };
    const QRgb ground = drawn.picture.pixel(0, 0);
    long text = 0, textSame = 0, rest = 0, restSame = 0;
    for (int y = 0; y < drawn.picture.height(); ++y)
        for (int x = 0; x < drawn.picture.width(); ++x) {
            const QPoint at = drawn.at.topLeft() + QPoint(x, y);
            const QRgb want = drawn.picture.pixel(x, y);
            const bool same = screen.rect().contains(at) && near(screen.pixel(at), want);
            if (near(want, ground)) {
                ++rest;
                restSame += same;
            } else {
                ++text;
                textSame += same;
            }
        }
    return {text ? double(textSame) / text : 0.0, rest ? double(restSame) / rest : 0.0};
}

// The two roads to the logger: straight from the main menu with one client, and from the Connect List.
struct ConnectRoad {
    int clients;
    const char* text;    // what the Connect List says while connecting
    int silentRequests;  // the requests a logger that never answers receives
};
constexpr ConnectRoad kConnectRoads[] = {
    {1, "Connecting...", 2},
    {2, "Connecting to\n\nALPHA ....", 4},
};

// ALPHA on the logger's port, and on the list's road BRAVO beside it.
void configureClients(const ConnectRoad& road) {
    core::settings.clientComPort[0] = testsupport::kLoggerCom;
    core::settings.clientName[0] = "ALPHA";
    core::settings.clientComPort[1] = road.clients > 1 ? 9 : 0;
    core::settings.clientName[1] = road.clients > 1 ? "BRAVO" : "";
}

// The connection blocks the program until the logger answers: what it says meanwhile must be on the screen
// before its first request goes out. The window system draws a window just shown only when asked, so the
// test runs itself again on an X server and reads the screen when the request reaches the logger.
TEST_F(LoggerConnection, TheConnectingTextIsOnTheScreenWhenTheFirstRequestArrives) {
    if (!testsupport::goOnRealDisplay(1366, 768)) return;
    startLogger();
    for (const ConnectRoad& road : kConnectRoads) {
        SCOPED_TRACE(road.text);
        configureClients(road);
        ASSERT_TRUE(waitUntilOnScreen(core::app.mainPanel));
        auto reading = std::make_shared<std::promise<QImage>>();
        std::future<QImage> screenAtRequest = reading->get_future();
        sim->onNextBytes([reading] { reading->set_value(testsupport::readScreenNow()); });
        pressLogger();
        if (road.clients > 1) {
            const int list = devices::loggerLink.connectListPanel;
            ASSERT_TRUE(waitUntilOnScreen(list));
            platform::setActiveTableCell(list, PANEL_4_CLIENTABLE, {1, 1});
            user.commit(list, PANEL_4_CLIENTABLE);
        }
        ASSERT_TRUE(platform::panelExists(logger())) << "not connected";
        const QImage screen = screenAtRequest.get();
        ASSERT_FALSE(screen.isNull());
        const Drawn drawn = connectListMessage(road.text);
        const Likeness shown = likeness(screen, drawn);
        EXPECT_GE(shown.text, 0.9);
        EXPECT_GE(shown.ground, 0.9);
        user.click(logger(), PANEL_6_EXUBC);
        ASSERT_TRUE(atMainMenu());
    }
}

// A top-level panel's window as it draws itself, and where it lies on the screen.
Drawn windowAsDrawn(int panel) {
    auto* window = static_cast<QWidget*>(platform::testing::panelWidget(panel))->window();
    return {QRect(window->mapToGlobal(QPoint(0, 0)), window->size()), window->grab().toImage()};
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The times of the silent roads on the headless platform, handed to the runs on an X server.
constexpr const char* kHeadlessSeconds = "QUORVIST_TEST_HEADLESS_SECONDS";

// A logger that never answers keeps the program in its exchange for the whole budget of requests. From
// the user's step to "NO ANSWER FROM LOGGER" the screen shows the Connect List after the press, its
// connecting text at every request, and the main menu drawn whole when the message comes: never an
// empty screen or an empty window. Nor does drawing make the message later: each road on an X server
// takes what it takes on the headless platform, where nothing waits for the window system, so the test
// measures there first and then runs itself again on X servers of two sizes.
TEST_F(LoggerConnection, ASilentLoggerLeavesNoEmptyScreenAndNoLateMessage) {
    const bool onScreen = testsupport::onRealDisplay();
    startLogger().cutLine(true);
    std::vector<double> seconds;
    for (const ConnectRoad& road : kConnectRoads) {
        SCOPED_TRACE(road.text);
        configureClients(road);
        Drawn connecting;
        if (onScreen) {
            ASSERT_TRUE(waitUntilOnScreen(core::app.mainPanel));
            connecting = connectListMessage(road.text);
        }
        std::mutex screensMutex;
        std::vector<QImage> atRequests;
        sim->clearLog();
        sim->onEveryFrame([&](int code) {
            if (code != 0x76 || !onScreen) return;
            QImage screen = testsupport::readScreenNow();
            std::lock_guard lock(screensMutex);
            atRequests.push_back(std::move(screen));
        });
        auto start = std::chrono::steady_clock::now();
        double untilMessage = -1;
        QImage atMessage;
        Drawn menu;
        popups.expectMessage("NO ANSWER FROM LOGGER").beforeAnswer([&] {
            untilMessage = secondsSince(start);
            if (!onScreen) return;
            atMessage = testsupport::readScreenNow();
            ASSERT_TRUE(atMainMenu());
            menu = windowAsDrawn(core::app.mainPanel);
        });
        pressLogger();
        if (road.clients > 1) {
            const int list = devices::loggerLink.connectListPanel;
            if (onScreen) {
                // The press has been handled and nothing else yet: the list is what the screen shows.
                const Likeness shown = likeness(testsupport::readScreenNow(), windowAsDrawn(list));
                EXPECT_GE(shown.text, 0.9) << "the Connect List after the press";
                EXPECT_GE(shown.ground, 0.9) << "the Connect List after the press";
                ASSERT_TRUE(waitUntilOnScreen(list));
            }
            platform::setActiveTableCell(list, PANEL_4_CLIENTABLE, {1, 1});
            start = std::chrono::steady_clock::now();
            user.commit(list, PANEL_4_CLIENTABLE);
        }
        sim->onEveryFrame(nullptr);
        ASSERT_TRUE(popups.allUsed());
        EXPECT_TRUE(atMainMenu());
        EXPECT_EQ(sim->frameCount(0x76), road.silentRequests);
        seconds.push_back(untilMessage);
        if (!onScreen) continue;
        std::lock_guard lock(screensMutex);
        ASSERT_EQ(atRequests.size(), std::size_t(road.silentRequests));
        for (std::size_t i = 0; i < atRequests.size(); ++i) {
            const Likeness shown = likeness(atRequests[i], connecting);
            EXPECT_GE(shown.text, 0.9) << "request " << i + 1;
            EXPECT_GE(shown.ground, 0.9) << "request " << i + 1;
        }
        const Likeness shown = likeness(atMessage, menu);
        EXPECT_GE(shown.text, 0.9) << "the main menu at the message";
        EXPECT_GE(shown.ground, 0.9) << "the main menu at the message";
    }

    if (!onScreen) {
        std::ostringstream times;
        for (double t : seconds) times << t << ' ';
        setenv(kHeadlessSeconds, times.str().c_str(), 1);
        auto monitor = std::async(std::launch::async,
                                  [] { return testsupport::runThisTestOnRealDisplay(1920, 1080); });
        const testsupport::RealDisplayRun laptop = testsupport::runThisTestOnRealDisplay(1366, 768);
        const testsupport::RealDisplayRun wide = monitor.get();
        unsetenv(kHeadlessSeconds);
        for (const auto* run : {&wide, &laptop}) {
            if (!run->ran) GTEST_SKIP() << run->problem;
            EXPECT_EQ(run->exitCode, 0) << run->output;
        }
        return;
    }
    // Drawing costs a few round trips to the server; a wait for a window that does not come would add
    // up to two seconds.
    constexpr double kMargin = 1.0;
    const char* headless = std::getenv(kHeadlessSeconds);
    if (!headless) return;
    std::istringstream times(headless);
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        double reference = -1;
        times >> reference;
        EXPECT_LE(seconds[i], reference + kMargin) << kConnectRoads[i].text;
    }
}

TEST_F(LoggerConnection, TenClientsShowNineRowsAndAScrollBar) {
    for (int i = 0; i < 10; ++i) {
        core::settings.clientComPort[i] = 20 + i;
        core::settings.clientName[i] = "CAR" + std::to_string(i + 1);
    }
    pressLogger();
    const int list = devices::loggerLink.connectListPanel;
    int rows = 0, shown = 0, scroll = 0;
    platform::getNumTableRows(list, PANEL_4_CLIENTABLE, rows);
    platform::getTableAttr(list, PANEL_4_CLIENTABLE, platform::TableAttr::VisibleRows, shown);
    platform::getTableAttr(list, PANEL_4_CLIENTABLE, platform::TableAttr::ScrollBars, scroll);
    EXPECT_EQ(rows, 10);
    EXPECT_EQ(shown, 9);
    EXPECT_EQ(scroll, 1);
    testsupport::saveScreenshot(list, "logger_connect_list_ten");
}

TEST_F(LoggerConnection, OnTheDirectRoadAPortThatCannotOpenKeepsTheMainMenu) {
    ports.link(testsupport::kLoggerCom, ports.folder() + "/unplugged");
    popups.expectMessage("CHECK COM PORT");
    pressLogger();
    EXPECT_TRUE(atMainMenu());
    EXPECT_FALSE(platform::panelExists(devices::loggerLink.connectListPanel));
}

TEST_F(LoggerConnection, ASilentLoggerIsAskedTwiceDirectlyAndFourTimesFromTheList) {
    startLogger().cutLine(true);
    popups.expectMessage("NO ANSWER FROM LOGGER");
    pressLogger();
    EXPECT_EQ(sim->frameCount(0x76), 2);
    EXPECT_TRUE(atMainMenu());
    EXPECT_FALSE(platform::comIsOpen(testsupport::kLoggerCom));
    ASSERT_TRUE(popups.allUsed());

    // From the list: a logger that talks but never says the header spends the same budget at once.
    sim->cutLine(false);
    sim->clearLog();
    sim->noiseFrames(4, 15);
    core::settings.clientComPort[0] = testsupport::kLoggerCom;
    core::settings.clientName[0] = "ALPHA";
    core::settings.clientComPort[1] = 9;
    core::settings.clientName[1] = "BRAVO";
    pressLogger();
    const int list = devices::loggerLink.connectListPanel;
    platform::setActiveTableCell(list, PANEL_4_CLIENTABLE, {1, 1});
    popups.expectMessage("NO ANSWER FROM LOGGER");
    user.commit(list, PANEL_4_CLIENTABLE);
    EXPECT_EQ(sim->frameCount(0x76), 4);
    EXPECT_TRUE(atMainMenu());
    EXPECT_FALSE(platform::panelExists(list));
}

TEST_F(LoggerConnection, TheHeaderIsFoundThroughNoiseAndASplit) {
    startLogger().garbageBeforeNextReply({0x00, 0x76, 0x13});
    EXPECT_TRUE(platform::panelExists(connect()));
    user.click(logger(), PANEL_6_EXUBC);
    sim->splitNextHeader({0x55});
    EXPECT_EQ(text(connect(), PANEL_6_DRIVER), "JOHN");
}

TEST_F(LoggerConnection, BlockBytesAreShownAsTheyCame) {
    LoggerParams params = today();
    params.driver = "AB/..\\C";
    params.month = 13;
    params.day = params.month;  // never today: the date question comes
    startLogger(params);
    popups.expectConfirm(0, "NEW DATE");
    const int p = connect();
    EXPECT_EQ(text(p, PANEL_6_DRIVER), "AB/..\\C");
    EXPECT_EQ(text(p, PANEL_6_UBOXD), "13-JAN");
    EXPECT_EQ(core::logger.loggerDateShort, "13JAN");
    EXPECT_EQ(sim->frameCodes(), std::vector<int>{0x76});  // No: nothing written
}

TEST_F(LoggerConnection, AFlashErrorIsReportedAndTheLinkStays) {
    LoggerParams params = today();
    params.flash = 0;
    startLogger(params);
    popups.expectMessage("FLASH MEMORY ERROR, IMPOSSIBLE TO STORE DATA");
    const int p = connect();
    EXPECT_EQ(text(p, PANEL_6_FS), "FLASH ERROR");
    EXPECT_TRUE(platform::testing::timerEnabled(p, PANEL_6_UTIMER));
}

TEST_F(LoggerConnection, ANewDayWritesTheDateAndResetsTheRunCounter) {
    const platform::DateTime now = platform::currentDateTime();
    LoggerParams params = today();
    params.day = now.day == 1 ? 2 : 1;
    startLogger(params);
    popups.expectConfirm(1, "NEW DATE, RESET RUN NUMBER ? (RUNS TO OFFLOAD WILL BE CANCELLED)");
    popups.expectMessage("RESET COMPLETED");
    const int p = connect();
    EXPECT_EQ(sim->frameCodes(), (std::vector<int>{0x76, 0x7E, 0x80, 0x76}));
    const LoggerParams held = sim->params();
    EXPECT_EQ(held.month, now.month);
    EXPECT_EQ(held.day, now.day);
    EXPECT_EQ(text(p, PANEL_6_UBOXD), platform::format("%02i-%s", now.day, devices::monthName(now.month)));
    EXPECT_EQ(number(p, PANEL_6_TOTRUN), 0);
    EXPECT_EQ(number(p, PANEL_6_ROFF), 0);
}

TEST_F(LoggerConnection, ADateWriteWithoutAnswerIsSkippedSilently) {
    LoggerParams params = today();
    params.month = params.month % 12 + 1;
    startLogger(params);
    popups.expectConfirm(1, "NEW DATE");
    // The date frame gets noise in place of its header; the connection's own request was answered.
    platform::testing::setDialogHandler([&](const platform::testing::DialogRequest&) {
        sim->noiseFrames(1, 40);
        return platform::testing::DialogAnswer{1, {}};
    });
    connect();
    popups.install();
    popups.clear();
    EXPECT_EQ(sim->frameCodes(), (std::vector<int>{0x76, 0x7E}));
    EXPECT_EQ(devices::loggerLink.loggerRequest[devices::kResetRequest], 0);
}

// A byte that does not come in time is never taken for a value: a block or an answer cut short is
// a send without answer, and nothing of it is stored or shown.
TEST_F(LoggerConnection, ABlockCutShortIsNoAnswer) {
    startLogger();
    sim->cutFor(0x76, 2 + 20);  // the header and the names, then silence
    popups.expectMessage("NO ANSWER FROM LOGGER");
    pressLogger();
    EXPECT_TRUE(atMainMenu());
    EXPECT_EQ(sim->frameCount(0x76), 2);
    EXPECT_EQ(devices::loggerLink.deviceConnected, 0);
    EXPECT_EQ(core::logger.loggerDriver, "");
    EXPECT_EQ(core::logger.deviceFirmware, 0);

    // One cut block, then a whole one: the second send connects with the logger's own values.
    sim->cutFor(0x76, -1);
    sim->cutNextReply(2 + 30);
    const int p = connect();
    EXPECT_EQ(sim->frameCount(0x76), 4);
    EXPECT_EQ(text(p, PANEL_6_VN), "UB0207");
    EXPECT_EQ(text(p, PANEL_6_UBOXD), core::logger.loggerDateText);
    EXPECT_EQ(number(p, PANEL_6_TOTRUN), 5);
}

TEST_F(LoggerConnection, ADateAnswerCutShortWritesNoDateAndResetsNothing) {
    LoggerParams params = today();
    params.month = params.month % 12 + 1;
    startLogger(params);
    sim->cutEchoFor(0x7E, 1);
    popups.expectConfirm(1, "NEW DATE");
    const int p = connect();
    EXPECT_EQ(sim->frameCodes(), (std::vector<int>{0x76, 0x7E}));
    EXPECT_EQ(text(p, PANEL_6_UBOXD),
              platform::format("%02i-%s", params.day, devices::monthName(params.month)));
    EXPECT_EQ(core::logger.pcDateTime[3], platform::currentDateTime().month);
}

}  // namespace
