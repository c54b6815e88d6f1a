// Standard dialogs: answers through the popup script, the real dialogs' captions, entry limits and
// results, and the nested loop in which timers keep ticking.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"
#include "support/title_bars.h"

using namespace platform;
namespace pt = platform::testing;
using testsupport::DialogKind;

namespace {

// Panel definition id registered in SetUp; DL_TIMER is the id of that panel's single timer
// control.
constexpr int DL_PANEL = 9020;
constexpr int DL_TIMER = 1;
// Counted by the "dlTick" callback and reset to zero in SetUp, so each test counts only its own
// ticks.
int ticks = 0;

// Acts on the next real dialog shown within a few seconds; rejects it if the action leaves it open, so a
// failing test never hangs.
void whenDialogShows(std::function<void(QWidget*)> act) {
    // The dialog only appears once the code under test is already blocked in its own loop, so a
    // timer must look for it. Timers keep firing in that loop, so polling every 10 ms finds it.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // The first tick that sees an active modal widget stops polling and acts once. Later dialogs
    // are left alone unless another whenDialogShows call is made, as the directory test does from
    // inside an action.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        poll->stop();
        poll->deleteLater();
        // QPointer turns null if the dialog is destroyed within the 2 s, so the fallback reject
        // never touches a deleted widget.
        QPointer<QWidget> guard = modal;
        act(modal);
        QTimer::singleShot(2000, [guard] {
            if (auto* d = qobject_cast<QDialog*>(guard.data())) d->reject();
        });
    });
    poll->start();
    // With poll as the context object, this lambda is dropped if poll was already deleted after
    // finding a dialog. Otherwise it ends polling after 5 s, so no poller outlives its test.
    QTimer::singleShot(5000, poll, [poll] { poll->deleteLater(); });  // never left to a later test's dialog
}

// Compares the raw button text exactly, mnemonic ampersand included. Returns the first match in
// child order, or nullptr when no button has that text.
QAbstractButton* buttonWithText(QWidget* dialog, const QString& text) {
    for (auto* b : dialog->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Each test starts with a panel definition holding one enabled timer whose ticks raise the
// file-wide counter.
class Dialogs : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ticks = 0;
        // Counts only EVENT_TIMER_TICK; any other event reaching the timer's callback is ignored
        // and answered 0.
        registerCallback("dlTick", [](int, int, int event, void*, int, int) {
            if (event == EVENT_TIMER_TICK) ++ticks;
            return 0;
        });
        addPanelDef({DL_PANEL,
                     "Dialogs",
                     200,
                     100,
                     {{.id = DL_TIMER,
                       .kind = Kind::Timer,
                       .callback = "dlTick",
                       .interval = 0.01,
                       .enabled = true}}});
    }
    // Static so that statements inside EXPECT_NONFATAL_FAILURE can reach the script: gtest forbids
    // those statements from using non-static locals or members of this.
    static testsupport::PopupScript* script;
};
testsupport::PopupScript* Dialogs::script = nullptr;

TEST_F(Dialogs, ThePopupScriptAnswersInOrderAndChecksTheTexts) {
    // Expectations are consumed in call order: the confirm is answered 1, the prompt is answered
    // "12345" and the message is checked against "saved". These texts are matched as parts of the
    // shown text ("saved" passes for "File saved").
    popups.expectConfirm(1, "Delete").expectPrompt("12345", "Laps").expectMessage("saved");
    EXPECT_EQ(confirmPopup("", "Delete lap 3?"), 1);
    std::string response = "old";
    EXPECT_EQ(promptPopup("Laps", "How many laps?", response, 3), 0);
    // The scripted answer "12345" is cut to the prompt's maximum of 3, giving "123", as a real
    // line edit would.
    EXPECT_EQ(response, "123") << "the entry refuses typing beyond its maximum";
    messagePopup("", "File saved");
    EXPECT_TRUE(popups.allUsed());
    // shown() records every popup, including its parameters, such as the prompt's maximum length
    // checked next.
    ASSERT_EQ(popups.shown().size(), 3u);
    EXPECT_EQ(popups.shown()[1].maxLength, 3);
    EXPECT_EQ(popups.lastText(), "File saved");
}

TEST_F(Dialogs, AnUnexpectedOrUnusedPopupFailsTheTest) {
    script = &popups;
    // Nothing is queued, so any popup fails with a message naming its kind, title and text.
    EXPECT_NONFATAL_FAILURE(messagePopup("Title", "Surprise"),
                            "unexpected message popup, title \"Title\", text \"Surprise\"");
    EXPECT_NONFATAL_FAILURE(
        {
            script->expectConfirm(1);
            messagePopup("", "not a question");
        },
        "expected a confirm popup, got a message popup");
    // The confirm queued above was not consumed by the mismatched message popup, so it is still
    // reported as never shown.
    EXPECT_NONFATAL_FAILURE(script->verifyAllUsed(), "a confirm popup was expected but never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            script->expectMessage("Done");
            messagePopup("", "Failed");
        },
        "showing \"Done\"");
    static int answer = -1;
    // answer is static for the same macro restriction as script; an unexpected confirm still
    // returns, with 0.
    EXPECT_NONFATAL_FAILURE(answer = confirmPopup("", "?"), "unexpected confirm popup");
    EXPECT_EQ(answer, 0) << "an unexpected question is answered no";
    // Empties the script of expectations and records left by the checks above.
    popups.clear();
}

TEST_F(Dialogs, PromptTellsAnEmptyOkFromACancel) {
    // Two answers: an OK with an empty text returns 0, and a cancel returns a negative value. Both
    // leave the response empty, so only the return value tells them apart.
    popups.expectPrompt("").cancelPrompt();
    std::string response = "old";
    EXPECT_EQ(promptPopup("", "Mode", response, 2), 0);
    EXPECT_EQ(response, "");
    response = "old";
    EXPECT_LT(promptPopup("", "Mode", response, 2), 0);
    EXPECT_EQ(response, "") << "a cancel empties the response";
}

TEST_F(Dialogs, FileSelection) {
    makeFolders("c:\\cfg");
    std::string path = "c:\\before.cfg";
    const FileSelect save{.startFolder = "c:\\cfg",
                          .defaultSpec = "*.cfg",
                          .typeList = "*.cfg",
                          .title = "Save",
                          .button = FileButton::Save,
                          .restrictExtension = true};
    // Three answers for three calls: a cancel, a name without extension, and a name with its own
    // extension.
    popups.cancelFile().expectFile("c:\\cfg\\setup").expectFile("c:\\cfg\\setup.old");
    EXPECT_EQ(fileSelectPopup(save, path), 0);
    EXPECT_EQ(path, "c:\\before.cfg") << "a cancel leaves the path untouched";
    EXPECT_EQ(fileSelectPopup(save, path), 1);
    // restrictExtension appends the ".cfg" of the type list when the typed name has none: "setup"
    // becomes "c:\cfg\setup.cfg".
    EXPECT_EQ(path, "c:\\cfg\\setup.cfg") << "a typed name gets the extension";
    EXPECT_EQ(fileSelectPopup(save, path), 1);
    EXPECT_EQ(path, "c:\\cfg\\setup.old") << "a name with an extension keeps it";
    EXPECT_EQ(popups.shown()[0].startFolder, "c:\\cfg");

    // mustExist rejects an answer naming a missing file. The call returns 0 and still consumes
    // that answer, so the next call gets run.tdf.
    const FileSelect load{.startFolder = "", .typeList = "*.tdf", .title = "Load", .mustExist = true};
    writeByteImage("c:\\cfg\\run.tdf", "x", 1);
    popups.expectFile("c:\\cfg\\missing.tdf").expectFile("c:\\cfg\\run.tdf");
    path = "unchanged";
    EXPECT_EQ(fileSelectPopup(load, path), 0);
    EXPECT_EQ(path, "unchanged") << "a load dialog accepts only an existing file";
    EXPECT_EQ(fileSelectPopup(load, path), 1);
    EXPECT_EQ(path, "c:\\cfg\\run.tdf");
    // The previous selection was in c:\cfg, so the empty start folder falls back to it.
    EXPECT_EQ(popups.shown().back().startFolder, "c:\\cfg") << "no start folder: the last folder used";

    FileSelect restricted = save;
    restricted.restrictFolder = true;
    // The second answer differs from the start folder only in letter case and is accepted, so the
    // folder comparison ignores case.
    popups.expectFile("c:\\other\\setup.cfg").expectFile("C:\\CFG\\setup.cfg");
    path = "unchanged";
    EXPECT_EQ(fileSelectPopup(restricted, path), 0)
        << "a restricted dialog takes no file from another folder";
    EXPECT_EQ(path, "unchanged");
    EXPECT_EQ(fileSelectPopup(restricted, path), 1);

    // expectDir's second argument checks the dialog's title; the cancel returns 0 and keeps the
    // old path.
    popups.cancelDir().expectDir("c:\\data", "Data Directory");
    path = "c:\\old";
    EXPECT_EQ(dirSelectPopup("c:\\", "Data Directory", true, false, path), 0);
    EXPECT_EQ(path, "c:\\old");
    EXPECT_EQ(dirSelectPopup("c:\\", "Data Directory", true, false, path), 1);
    EXPECT_EQ(path, "c:\\data");
}

TEST_F(Dialogs, RealConfirmHasTheChosenLanguagesCaptions) {
    // Without the script, the real Qt dialogs are shown, and the test drives them through
    // whenDialogShows.
    testsupport::PopupScript::uninstall();
    struct Case {
        bool english;
        QString yes, no;
    };
    for (const auto& c : {Case{true, "Yes", "No"}, Case{false, "Si", "No"}}) {
        setDialogLanguageEnglish(c.english);
        bool found = false;
        // Armed before the call, because confirmPopup does not return until the dialog closes.
        whenDialogShows([&](QWidget* dialog) {
            found = buttonWithText(dialog, c.yes) && buttonWithText(dialog, c.no);
            if (auto* yes = buttonWithText(dialog, c.yes)) yes->click();
        });
        EXPECT_EQ(confirmPopup("Question", "Go on?"), 1);
        EXPECT_TRUE(found) << c.yes.toStdString();
    }
    // A reject is what closing the window does, so it stands for the close button.
    whenDialogShows([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(confirmPopup("Question", "Go on?"), 0) << "closing the window counts as no";
}

TEST_F(Dialogs, RealPromptRefusesTypingBeyondTheMaximum) {
    testsupport::PopupScript::uninstall();
    setDialogLanguageEnglish(false);
    whenDialogShows([](QWidget* dialog) {
        // Six characters are typed, but the line edit stops at the maximum of 3 and keeps "abc".
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), "abcdef");
        buttonWithText(dialog, "OK")->click();
    });
    std::string response;
    EXPECT_EQ(promptPopup("", "Name", response, 3), 0);
    EXPECT_EQ(response, "abc");
    whenDialogShows([](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), "xy");
        // The language is Italian here, so the cancel button carries the Italian caption.
        buttonWithText(dialog, "Annulla")->click();
    });
    EXPECT_LT(promptPopup("", "Name", response, 3), 0);
    // The cancel empties the response even though "abc" was left in it by the first prompt.
    EXPECT_EQ(response, "");
}

TEST_F(Dialogs, RealSaveDialogGivesALogicalPathWithTheExtension) {
    testsupport::PopupScript::uninstall();
    // The folder is created as "Cfg" while the dialog starts at "c:\cfg". The returned path keeps
    // the case found on disk, plus the appended extension.
    makeFolders("c:\\Cfg");
    whenDialogShows([](QWidget* dialog) {
        auto* files = static_cast<QFileDialog*>(dialog);
        files->selectFile("setup");
        static_cast<QDialog*>(files)->accept();
    });
    std::string path = "unchanged";
    const FileSelect save{.startFolder = "c:\\cfg",
                          .typeList = "*.cfg",
                          .title = "Save",
                          .button = FileButton::Save,
                          .restrictExtension = true};
    EXPECT_EQ(fileSelectPopup(save, path), 1);
    EXPECT_EQ(path, "c:\\Cfg\\setup.cfg");
}

TEST_F(Dialogs, EveryDialogHasATitle) {
    // With an empty title argument, every dialog takes the program name as its title.
    setProgramName("QUORVIST");
    popups.expectMessage().expectConfirm(1).expectPrompt("x").expectFile("c:\\a.cfg").expectDir("c:\\");
    messagePopup("", "text");
    confirmPopup("", "sure?");
    std::string answer;
    promptPopup("", "Enter New Value", answer, 5);
    fileSelectPopup({.typeList = "*.cfg"}, answer);
    dirSelectPopup("c:\\", "", true, false, answer);
    for (const auto& shown : popups.shown()) EXPECT_EQ(shown.title, "QUORVIST") << shown.text;

    // A folder off every drive: refused with a message titled like the dialog that chose it.
    popups.clear();
    // The temporary folder lies on no drive. The refusal is a message whose text must contain the
    // drive links folder path.
    popups.expectDir(QDir::tempPath().toStdString(), "Data Directory").expectMessage("~/.quorvist/drives");
    answer = "unchanged";
    // A refused folder gives a negative result, unlike a cancel's 0, and leaves the answer
    // untouched.
    EXPECT_LT(dirSelectPopup("c:\\", "Data Directory", true, false, answer), 0);
    EXPECT_EQ(answer, "unchanged");
    EXPECT_EQ(popups.shown().back().title, "Data Directory");
    // Reset so that later tests see no program name as the default title.
    setProgramName("");
}

// A window manager cuts a title wider than the window's title bar: a box sized to a short text is widened
// for a long title, and one sized to a long text keeps its width.
TEST_F(Dialogs, RealBoxesAreWideEnoughForTheirWholeTitle) {
    testsupport::PopupScript::uninstall();
    setProgramName("QUORVIST");
    const struct {
        DialogKind kind;
        const char* title;
        const char* text;
        const char* shownTitle;
    } cases[] = {
        {DialogKind::Message, "Info", "Circuit", "Info"},
        {DialogKind::Message, "ERRORE SALVATAGGIO FILE", "OK", "ERRORE SALVATAGGIO FILE"},
        {DialogKind::Message, "", "x", "QUORVIST"},
        {DialogKind::Message, "INFO", "DATA SAVED\nc:\\Data\\2026\\Mugello\\Rossi\\a very long run name.dat",
         "INFO"},
        {DialogKind::Confirm, "MESSAGGIO", "SI?", "MESSAGGIO"},
        {DialogKind::Prompt, "Seleziona File Run", "N", "Seleziona File Run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownTitle);
        // A fresh reader per case, so shown() holds exactly this case's box.
        testsupport::TitleBarReader boxes;
        std::string response;
        if (c.kind == DialogKind::Message) messagePopup(c.title, c.text);
        if (c.kind == DialogKind::Confirm) confirmPopup(c.title, c.text);
        if (c.kind == DialogKind::Prompt) promptPopup(c.title, c.text, response, 2);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const testsupport::TitleBar& box = boxes.shown().front();
        EXPECT_EQ(box.title, c.shownTitle);
        EXPECT_GE(box.width, box.needed);
        // Only the case whose text runs past 40 characters: its width comes from the text, well
        // beyond what the title needs.
        if (std::string_view(c.text).size() > 40) {
            EXPECT_GT(box.width, box.needed + 100) << "the box keeps the width of its text";
        }
    }
    setProgramName("");
}

TEST_F(Dialogs, RealDirectoryDialogGivesALogicalPathAndRefusesFoldersOffTheDrives) {
    testsupport::PopupScript::uninstall();
    makeFolders("c:\\Data\\2026");
    // drives.host() is the host folder behind c:, so this folder is c:\Data\2026 on the logical
    // drive.
    const QString inside = QString::fromStdString(drives.host() + "/Data/2026");
    const QString outside = QDir::tempPath();
    for (const QString& folder : {inside, outside}) {
        whenDialogShows([folder](QWidget* dialog) {
            auto* files = static_cast<QFileDialog*>(dialog);
            files->setDirectory(folder);
            files->selectFile(folder);
            static_cast<QDialog*>(files)->accept();
            // The refusal message appears only after the directory dialog closes, so its handler
            // is armed from inside this action.
            if (folder == QDir::tempPath())  // then the message that refuses it, titled
                whenDialogShows([](QWidget* message) {
                    EXPECT_EQ(message->windowTitle(), "Data Directory");
                    static_cast<QDialog*>(message)->accept();
                });
        });
        std::string path = "unchanged";
        const int result = dirSelectPopup("c:\\", "Data Directory", true, false, path);
        if (folder == inside) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(path, "c:\\Data\\2026");
        } else {
            EXPECT_LT(result, 0);
            EXPECT_EQ(path, "unchanged");
        }
    }
}

// The links folder lies in the home folder, which is c:; a folder picked through a link there is on the
// linked drive. The side bar offers every drive; Qt's own texts follow the chosen language.
TEST_F(Dialogs, RealDirectoryDialogOffersTheDrivesAndMapsAPickThroughADriveLink) {
    testsupport::PopupScript::uninstall();
    // The links folder sits under the host folder of c:, so a path through it also looks like a c:
    // path.
    const std::string links = drives.host() + "/.quorvist/drives";
    std::filesystem::create_directories(links);
    setDriveLinksFolder(links);
    QTemporaryDir stick;
    // Each link named after a letter is a drive; here D leads to a temporary folder.
    std::filesystem::create_directory_symlink(stick.path().toStdString(), links + "/D");
    makeFolders("d:\\Runs\\2026");
    const QString throughLink = QString::fromStdString(links + "/D/Runs/2026");
    for (const bool english : {false, true}) {
        setDialogLanguageEnglish(english);
        QList<QUrl> sideBar;
        QString lookIn;
        whenDialogShows([&](QWidget* dialog) {
            auto* files = static_cast<QFileDialog*>(dialog);
            sideBar = files->sidebarUrls();
            // Read while the dialog is open, so it reflects the translation installed for the
            // chosen language.
            lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
            files->setDirectory(throughLink);
            files->selectFile(throughLink);
            static_cast<QDialog*>(files)->accept();
        });
        std::string path;
        EXPECT_EQ(dirSelectPopup("c:\\", "Data Directory", true, false, path), 1);
        // The path runs through the link D, so it maps to d:, even though the links folder itself
        // lies on c:.
        EXPECT_EQ(path, "d:\\Runs\\2026") << "not under c:, where the links folder lies";
        // Exactly two entries: the host folder of c: and the link for D.
        EXPECT_EQ(sideBar, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(drives.host())),
                                        QUrl::fromLocalFile(QString::fromStdString(links + "/D"))}));
        EXPECT_EQ(lookIn == "Look in:", english) << lookIn.toStdString();
    }
}

// The print dialog's own texts come from Qt: they follow the language chosen when it opens, also when no
// file dialog was opened before it.
TEST_F(Dialogs, RealPrintDialogFollowsTheChosenLanguage) {
    testsupport::PopupScript::uninstall();
    // A panel handle is needed by choosePrinter; a non-positive value means loading failed.
    const int panel = loadPanel(0, DL_PANEL);
    ASSERT_GT(panel, 0);
    for (const bool english : {false, true}) {
        setDialogLanguageEnglish(english);
        QString print;
        whenDialogShows([&](QWidget* dialog) {
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) print = ok->text().remove('&');
            static_cast<QDialog*>(dialog)->reject();
        });
        EXPECT_EQ(choosePrinter(panel), 0) << "closed without a choice";
        EXPECT_EQ(print, english ? "Print" : "Stampa");
    }
}

TEST_F(Dialogs, ADialogBlocksItsCallerWhileTimersTick) {
    testsupport::PopupScript::uninstall();
    const int panel = loadPanel(0, DL_PANEL);
    ASSERT_GT(panel, 0);
    int ticksWhileOpen = 0;
    whenDialogShows([](QWidget* dialog) {
        // Parented to the dialog, so the accept is dropped if the dialog is gone before 150 ms.
        QTimer::singleShot(150, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    });
    messagePopup("", "Please wait");
    // At an interval of 0.01, several ticks fit in the 150 ms the message stays open, since the
    // dialog's loop dispatches timer events.
    ticksWhileOpen = ticks;
    EXPECT_GE(ticksWhileOpen, 1) << "timers tick in the dialog's loop";
    const int before = ticks;
    // delaySeconds waits without running the event loop, so the counter cannot move.
    delaySeconds(0.05);
    EXPECT_EQ(ticks, before) << "a delay processes no events";
}

TEST_F(Dialogs, APanelDiscardedByATickWhileADialogIsOpen) {
    testsupport::PopupScript::uninstall();
    // Discards the panel on its first tick, from within the dialog's nested loop.
    registerCallback("dlDiscard", [](int panel, int, int event, void*, int, int) {
        if (event == EVENT_TIMER_TICK) discardPanel(panel);
        return 0;
    });
    addPanelDef({DL_PANEL + 1,
                 "Link",
                 200,
                 100,
                 {{.id = DL_TIMER,
                   .kind = Kind::Timer,
                   .callback = "dlDiscard",
                   .interval = 0.01,
                   .enabled = true}}});
    const int panel = loadPanel(0, DL_PANEL + 1);
    displayPanel(panel);
    whenDialogShows([](QWidget* dialog) {
        QTimer::singleShot(100, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    });
    // The panel is discarded while the message blocks, and the popup must still return normally
    // afterwards.
    messagePopup("", "Connecting...");
    EXPECT_FALSE(panelExists(panel));
}

}  // namespace
