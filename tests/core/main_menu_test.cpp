/*
 * Checks the main menu from start-up to quit: startMainMenu reads the saved settings, loads and
 * lays out the menu in the chosen language and opens the circuit database when it exists,
 * returnToMainMenu rebuilds the menu after another screen, and core::main runs the event loop
 * until Quit. Right-clicking a button opens the HELP panel with the picture helpPicture picks by
 * topic and language. The fixture registers the program and clears settings and app state around
 * each test, and writeSettings saves a settings file then clears memory, so startProgram reads
 * only what the file holds.
 */
#include "core/main_menu.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>

#include "app/registration.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "core/system_config.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/screenshot.h"
#include "ui/ids.h"
#include "ui/panels/help.h"
#include "ui/panels/main_menu.h"
#include "ui/resource.h"

namespace {

using core::app;
using core::settings;
using platform::CtrlAttr;
using platform::PanelAttr;
using namespace ui;

// The five menu buttons, in the order of the cases' columns.
constexpr int kButtons[] = {PANEL_5_ECU, PANEL_5_JBT, PANEL_5_DATANALYS, PANEL_5_CONFIGCOM, PANEL_5_QUIT};

class MainMenu : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Registers the program again for each test, which also undoes a menu definition replaced
        // by an earlier test.
        app::registerProgram();
        core::resetSystemSettings();
        app = core::AppState{};
    }
    void TearDown() override {
        AppTest::TearDown();
        core::resetSystemSettings();
        app = core::AppState{};
    }

    // Saves a settings file, then starts as the program does, with nothing in memory.
    void writeSettings(int jbox, int uiFlags) {
        settings.jboxComPortSetting = jbox;
        settings.uiFlags = uiFlags;
        ASSERT_TRUE(core::writeSystemConfig());
        // Clears memory after writing, so only the file carries these values into startProgram.
        core::resetSystemSettings();
    }
    void startProgram() { ASSERT_EQ(core::startMainMenu(), 0); }

    // Returns -999 when getCtrlAttr leaves the value unset.
    static int attr(int panel, int control, CtrlAttr a) {
        int value = -999;
        platform::getCtrlAttr(panel, control, a, value);
        return value;
    }
    static std::string text(int panel, int control, CtrlAttr a) {
        std::string value;
        platform::getCtrlAttr(panel, control, a, value);
        return value;
    }
    static std::string title(int panel) {
        std::string value;
        platform::getPanelAttr(panel, PanelAttr::Title, value);
        return value;
    }
    static bool shown(int panel) {
        int visible = 0;
        // A panel that does not exist, or an attribute that cannot be read, counts as not shown.
        return platform::getPanelAttr(panel, PanelAttr::Visible, visible) >= 0 && visible == 1;
    }
    static int activeCtrl(int panel) {
        int control = 0;
        platform::getActiveCtrl(panel, control);
        return control;
    }
    // Counts every file under drive c: of the test drives, to show quitting writes nothing.
    int filesOnDriveC() const {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drives.host('c')))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
};

TEST_F(MainMenu, StartUpShowsTheTitledMenuWithTheFocusOnQuit) {
    startProgram();
    EXPECT_GT(app.mainPanel, 0);
    EXPECT_TRUE(shown(app.mainPanel));
    EXPECT_EQ(title(app.mainPanel), "QUORVIST V2.5");
    EXPECT_EQ(activeCtrl(app.mainPanel), PANEL_5_QUIT);
    // The run comment starts as 200 blanks.
    EXPECT_EQ(app.runComment, std::string(200, ' '));
    EXPECT_GT(app.screenWidth, 0);
    EXPECT_GT(app.screenHeight, 0);
    // No settings file: Italian, no J-box.
    EXPECT_EQ(text(app.mainPanel, PANEL_5_QUIT, CtrlAttr::TooltipText), "Esci da Quorvist");
    EXPECT_EQ(attr(app.mainPanel, PANEL_5_JBT, CtrlAttr::Visible), 0);
    // The circuit database's folder is made; the database itself is not.
    EXPECT_TRUE(platform::folderExists("c:\\MORVEX\\QUORVIST\\Gps"));
    // A negative handle means no database was opened.
    EXPECT_LT(app.gpsDbFile, 0);
    EXPECT_TRUE(popups.noneShown());
}

TEST_F(MainMenu, StartUpFindsTheCircuitDatabase) {
    const char* const db = "c:\\MORVEX\\QUORVIST\\Gps\\gpsdatabase.gpx";
    platform::makeFolders("c:\\MORVEX\\QUORVIST\\Gps");
    // A one-byte database is enough for startProgram to find and open it.
    ASSERT_GE(platform::writeByteImage(db, "0", 1), 0);
    startProgram();
    EXPECT_GE(app.gpsDbFile, 0);
    EXPECT_EQ(platform::fileSize(db), 1) << "the database is only opened for reading";
}

TEST_F(MainMenu, ButtonsFollowTheJboxSetting) {
    struct Case {
        int jbox;
        bool jbtVisible;
        int lefts[5];  // ECU, JBT, DATANALYS, CONFIGCOM, QUIT
    };
    // J-box settings 0 and 1 hide JBT; 2 and above show it and move DATANALYS and CONFIGCOM right,
    // from 202 and 317 to 259 and 345, while ECU, JBT and QUIT keep their places, JBT even when
    // hidden.
    const Case cases[] = {
        {0, false, {87, 173, 202, 317, 432}},
        {1, false, {87, 173, 202, 317, 432}},
        {2, true, {87, 173, 259, 345, 432}},
        {17, true, {87, 173, 259, 345, 432}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jbox);
        // resetRuntime lets each case start the program afresh.
        platform::testing::resetRuntime();
        writeSettings(c.jbox, 1);
        startProgram();
        EXPECT_EQ(attr(app.mainPanel, PANEL_5_JBT, CtrlAttr::Visible), c.jbtVisible ? 1 : 0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(attr(app.mainPanel, kButtons[i], CtrlAttr::Left), c.lefts[i]) << "button " << i;
            EXPECT_EQ(attr(app.mainPanel, kButtons[i], CtrlAttr::Top), 107) << "button " << i;
        }
        testsupport::saveScreenshot(app.mainPanel, "main_menu_jbox_" + std::to_string(c.jbox));
    }
}

TEST_F(MainMenu, TooltipsFollowTheLanguageEvenOnTheHiddenJboxButton) {
    struct Case {
        int uiFlags;
        const char* tips[5];
    };
    // uiFlags 0 gives Italian tooltips and 3 gives English, as 1 does in the other tests.
    const Case cases[] = {
        {0,
         {"Connessione al Logger e Scarico Dati", "Connessione e setup JBOX", "Analisi Dati", "Setup Sistema",
          "Esci da Quorvist"}},
        {3,
         {"Logger connection and Data Offload", "JBOX connection e setup", "Data Analysis", "System Setup",
          "Exit Quorvist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uiFlags);
        platform::testing::resetRuntime();
        writeSettings(0, c.uiFlags);
        startProgram();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(text(app.mainPanel, kButtons[i], CtrlAttr::TooltipText), c.tips[i]);
    }
}

TEST_F(MainMenu, FullReturnRestoresTitleFocusAndTooltipsShortReturnDoesNot) {
    writeSettings(0, 1);
    startProgram();
    // The resource's own focus, for the short return.
    const int fresh = platform::loadPanel(0, PANEL_5);
    const int resourceFocus = activeCtrl(fresh);
    platform::discardPanel(fresh);

    struct Case {
        bool full;
        const char* title;
        const char* quitTip;
        int focus;
    };
    // A full return sets the versioned title, the tooltips and the focus on Quit; a short return
    // leaves the bare title, no tooltips and the resource's focus. Both lay the buttons out for
    // the J-box setting of 3.
    for (const Case& c : {Case{true, "QUORVIST V2.5", "Exit Quorvist", PANEL_5_QUIT},
                          Case{false, "QUORVIST", "", resourceFocus}}) {
        SCOPED_TRACE(c.full);
        // A screen took over, and the J-box was set meanwhile: the menu comes back laid out anew.
        const int left = app.mainPanel;
        platform::discardPanel(left);
        settings.jboxComPortSetting = 3;
        core::returnToMainMenu(c.full);
        EXPECT_NE(app.mainPanel, left);
        EXPECT_TRUE(shown(app.mainPanel));
        EXPECT_EQ(title(app.mainPanel), c.title);
        EXPECT_EQ(text(app.mainPanel, PANEL_5_QUIT, CtrlAttr::TooltipText), c.quitTip);
        EXPECT_EQ(text(app.mainPanel, PANEL_5_ECU, CtrlAttr::TooltipText),
                  c.full ? "Logger connection and Data Offload" : "");
        EXPECT_EQ(activeCtrl(app.mainPanel), c.focus);
        EXPECT_EQ(attr(app.mainPanel, PANEL_5_JBT, CtrlAttr::Visible), 1);
        EXPECT_EQ(attr(app.mainPanel, PANEL_5_DATANALYS, CtrlAttr::Left), 259);
        // Back to no J-box; the next case sets 3 again before returning.
        settings.jboxComPortSetting = 0;
    }
}

TEST_F(MainMenu, QuitEndsTheProgramWithCodeZeroAndWritesNoFile) {
    enum Way { UserClick, RealMouseClick, CloseBox };
    // Three ways to press Quit: the test user's click, a real mouse click on the widget, and
    // closing the window.
    for (Way way : {UserClick, RealMouseClick, CloseBox}) {
        SCOPED_TRACE(way);
        platform::testing::resetRuntime();
        startProgram();
        ASSERT_FALSE(platform::testing::quitRequested());
        if (way == UserClick) user.click(app.mainPanel, PANEL_5_QUIT);
        if (way == RealMouseClick)
            QTest::mouseClick(
                static_cast<QWidget*>(platform::testing::controlWidget(app.mainPanel, PANEL_5_QUIT)),
                Qt::LeftButton);
        if (way == CloseBox) static_cast<QWidget*>(platform::testing::panelWidget(app.mainPanel))->close();
        EXPECT_TRUE(platform::testing::quitRequested());
        EXPECT_EQ(platform::testing::quitCode(), 0);
    }
    // Quitting leaves no file at all on drive c:, not even a settings file.
    EXPECT_EQ(filesOnDriveC(), 0);
    EXPECT_TRUE(popups.noneShown());
}

TEST_F(MainMenu, MainRunsTheLoopUntilQuitAndEndsWithZero) {
    int menuAtQuit = 0;
    // Runs once core::main's event loop has started: records the menu, then quits through it.
    QTimer::singleShot(0, [&] {
        menuAtQuit = app.mainPanel;
        EXPECT_TRUE(shown(app.mainPanel));
        user.click(app.mainPanel, PANEL_5_QUIT);
    });
    char name[] = "quorvist";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(core::main(1, argv), 0);
    EXPECT_GT(menuAtQuit, 0);
    EXPECT_FALSE(platform::panelExists(menuAtQuit)) << "the main menu is discarded at the end";
    EXPECT_EQ(filesOnDriveC(), 0);
}

TEST_F(MainMenu, MainEndsWithMinusOneWhenTheMenuCannotBeLoaded) {
    // The menu's definition with its first control's callback renamed to one that does not exist,
    // so loading fails and main returns -1.
    platform::PanelDef broken = ui::mainMenuPanel();
    broken.controls.front().callback = "noSuchCallback";
    platform::addPanelDef(broken);
    char name[] = "quorvist";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(core::main(1, argv), -1);
    // Registers the real definitions again for the tests that follow.
    app::registerProgram();
}

TEST_F(MainMenu, RoadsNotBuiltYetLeaveTheMenuAsItIs) {
    const core::MainMenuRoads built = core::roads;
    core::roads = {};  // as before any screen registers its road
    writeSettings(2, 1);
    startProgram();
    // With no road registered, clicking ECU or JBT leaves the menu shown with its title and does
    // not quit; the J-box setting of 2 makes JBT visible to click.
    for (int control : {PANEL_5_ECU, PANEL_5_JBT}) {
        user.click(app.mainPanel, control);
        EXPECT_TRUE(shown(app.mainPanel)) << control;
        EXPECT_EQ(title(app.mainPanel), "QUORVIST V2.5");
    }
    EXPECT_FALSE(platform::testing::quitRequested());
    EXPECT_TRUE(popups.noneShown());
    // Restores the roads for the tests that follow.
    core::roads = built;
}

TEST_F(MainMenu, RightClickShowsTheRoadsHelpPictureUntilExit) {
    struct Case {
        int control;
        int uiFlags;
        const char* path;
    };
    // Each button opens its own topic's picture, in English under uiFlags 1 and in Italian under
    // 0.
    const Case cases[] = {
        {PANEL_5_ECU, 1, "c:\\MORVEX\\QUORVIST\\Help\\UK\\CONN-UK.jpg"},
        {PANEL_5_JBT, 0, "c:\\MORVEX\\QUORVIST\\Help\\ITA\\JBOX-ITA.jpg"},
        {PANEL_5_DATANALYS, 1, "c:\\MORVEX\\QUORVIST\\Help\\UK\\DATA-UK.jpg"},
        {PANEL_5_CONFIGCOM, 0, "c:\\MORVEX\\QUORVIST\\Help\\ITA\\CONFIGSET-ITA.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::testing::resetRuntime();
        writeSettings(2, c.uiFlags);
        startProgram();
        user.rightClick(app.mainPanel, c.control);
        EXPECT_EQ(app.helpImagePath, c.path);
        ASSERT_TRUE(platform::panelExists(app.helpPanel));
        EXPECT_EQ(platform::panelResourceId(app.helpPanel), HELP);
        EXPECT_TRUE(shown(app.helpPanel));
        EXPECT_TRUE(shown(app.mainPanel)) << "the main menu stays under the help picture";

        const int help = app.helpPanel;
        // Exit closes only the help; the menu stays.
        user.click(help, HELP_EXITHELP);
        EXPECT_FALSE(platform::panelExists(help));
        EXPECT_TRUE(shown(app.mainPanel));
    }
}

TEST_F(MainMenu, HelpPictureFilesByTopicAndLanguage) {
    struct Case {
        const char* topic;
        const char* english;
        const char* italian;
    };
    // Most topics end in -UK and -ITA; STEER, TPMS and TPMSMON have the same name in both folders,
    // and ADDSTRIP's Italian picture has a name of its own.
    const Case cases[] = {
        {"DATA", "Help\\UK\\DATA-UK.jpg", "Help\\ITA\\DATA-ITA.jpg"},
        {"HJB", "Help\\UK\\HJB-UK.jpg", "Help\\ITA\\HJB-ITA.jpg"},
        {"MULTITORQUE", "Help\\UK\\MULTITORQUE-UK.jpg", "Help\\ITA\\MULTITORQUE-ITA.jpg"},
        {"STEER", "Help\\UK\\STEER.jpg", "Help\\ITA\\STEER.jpg"},
        {"TPMS", "Help\\UK\\TPMS.jpg", "Help\\ITA\\TPMS.jpg"},
        {"TPMSMON", "Help\\UK\\TPMSMON.jpg", "Help\\ITA\\TPMSMON.jpg"},
        {"ADDSTRIP", "Help\\UK\\ADDSTRIP-UK.jpg", "Help\\ITA\\AGGIUNGIBANDA-ITA.jpg"},
    };
    drives.addDrive('d');  // the data browser may read another drive: help stays on c:
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        const auto pictures = core::helpPictures(c.topic);
        ASSERT_TRUE(pictures.has_value());
        EXPECT_EQ(pictures->english, c.english);
        EXPECT_EQ(pictures->italian, c.italian);
        for (int uiFlags : {0, 1}) {
            settings.uiFlags = uiFlags;
            ASSERT_TRUE(core::helpPicture(c.topic));
            EXPECT_EQ(app.helpImagePath,
                      std::string("c:\\MORVEX\\QUORVIST\\") + (uiFlags ? c.english : c.italian));
            // Each help is closed before the next one opens.
            user.click(app.helpPanel, HELP_EXITHELP);
        }
    }
    // An unknown topic has no pictures, so helpPicture returns false and opens no panel.
    EXPECT_FALSE(core::helpPictures("NOSUCHTOPIC").has_value());
    EXPECT_FALSE(core::helpPicture("NOSUCHTOPIC"));
    EXPECT_FALSE(platform::panelExists(app.helpPanel));
}

// A picture that cannot be read gives an empty picture in a HELP panel shown all the same.
TEST_F(MainMenu, HelpPanelShowsThePictureOrAnEmptyOne) {
    const char* const path = "c:\\MORVEX\\QUORVIST\\Help\\UK\\DATA-UK.jpg";
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(&buffer, "JPG"));

    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        bool picture;
    };
    // A file that is no picture and a missing file both leave the image control with no source.
    const Case cases[] = {
        {"a real picture", jpeg.toStdString(), true},
        {"not a picture", "this is not a JPEG file", false},
        {"missing", "", false},
    };
    settings.uiFlags = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's file first, so the missing case really has none.
        platform::deleteFile(path);
        if (!c.bytes.empty()) {
            platform::makeFolders(platform::pathDirectory(path));
            ASSERT_GE(platform::writeByteImage(path, c.bytes.data(), static_cast<int>(c.bytes.size())), 0);
        }
        ASSERT_TRUE(core::helpPicture("DATA"));
        EXPECT_TRUE(shown(app.helpPanel));
        EXPECT_EQ(platform::testing::bitmapSource(app.helpPanel, HELP_IMAGE), c.picture ? path : "");
        const int bitmap = app.helpBitmap;
        user.click(app.helpPanel, HELP_EXITHELP);
        EXPECT_FALSE(platform::panelExists(app.helpPanel));
        EXPECT_TRUE(platform::bitmapIsEmpty(bitmap)) << "the picture is released with its panel";
    }
}

}  // namespace
