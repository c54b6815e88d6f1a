/*
 * Tests decoding, parsing and editing of the run summary. decodeRunSummary turns a kRsiSize-byte
 * image into display texts. The parse helpers split typed times into parts. The browser fixture
 * drives the double-click editors that write fields back into the selected run's .rsi file. Every
 * image starts from validSummary, built by summaryImage over a zeroed array, and cases patch raw
 * bytes at fixed offsets. Editing tests then compare file bytes with what the queued prompts
 * typed. The global runSummary holds the read record, its path and its texts, and readRunInfo and
 * the editors both use it.
 */
#include "core/run_summary.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>

#include "browser_fixture.h"
#include "platform/files.h"
#include "support/screenshot.h"

namespace browsertest {
namespace {

using core::kRsiSize;
using core::runSummary;
using Image = std::array<char, kRsiSize>;

// A summary image with the given field texts (offset, text), as the offload lays it out.
Image summaryImage(std::initializer_list<std::pair<int, std::string>> fields) {
    // Zero-initialised, so every byte not covered by a field is NUL, and that NUL ends each
    // shorter field.
    Image image = {};
    // No terminator is copied; the zeroed background supplies it. A text longer than its slot
    // would run into the next field's bytes.
    for (const auto& [offset, text] : fields) std::memcpy(image.data() + offset, text.data(), text.size());
    return image;
}

Image validSummary() {
    // Slots are 200 bytes apart except the three packed at 1600, 1606 and 1612. The decoder test's
    // expected texts show what each slot is. The count at 0 reads one lower (7 shows as 6).
    // Offsets 200, 400 and 600 form the best lap "1:05:400", and 1200 and 1400 form the start time
    // "9:05". Offset 800 is the driver, 1000 the rpm, 1600 the best lap number (3) and 1612 the
    // camera delay (1.5).
    return summaryImage({{0, "7"},
                         {200, "1"},
                         {400, "05"},
                         {600, "400"},
                         {800, "DRIV"},
                         {1000, "12300"},
                         {1200, "9"},
                         {1400, "5"},
                         {1600, "3"},
                         {1606, "210"},
                         {1612, "1.50"}});
}

// Underscore masks mark rejected values. A lap mark of 0 or 201 masks every text and gives
// bestLapRead 0, while 200 is accepted and shows 199. A zero or four-minute best lap masks only
// the best lap and start time. Out-of-range parts are zeroed instead: seconds 75 give "1:00:400",
// hour 24 and minute 61 give "0:00".
TEST(RunSummaryReader, DecodesTheFieldsAndMarksInvalidSummaries) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> changes;
        const char* laps;
        const char* best;
        const char* time;
        const char* driver;
        const char* rpm;
        // Expected bestLapRead; 0 only where the whole summary is rejected.
        int bestLap;
    };
    // clang-format off
    const Case cases[] = {
        {"valid", {}, "6", "1:05:400", "9:05", "DRIV", "12300", 3},
        {"no lap mark", {{0, std::string("0\0", 2)}}, "__", "_:__:___", "__:__", "__", "__", 0},
        {"too many lap marks", {{0, "201"}}, "__", "_:__:___", "__:__", "__", "__", 0},
        {"200 lap marks", {{0, "200"}}, "199", "1:05:400", "9:05", "DRIV", "12300", 3},
        {"best lap of four minutes", {{200, std::string("4\0", 2)}}, "6", "_:__:___", "__:__", "DRIV", "12300", 3},
        {"no best lap", {{200, std::string("0\0", 2)}, {400, "00"}}, "6", "_:__:___", "__:__", "DRIV", "12300", 3},
        {"out of range parts", {{400, "75"}, {1200, "24"}, {1400, "61"}}, "6", "1:00:400", "0:00", "DRIV", "12300", 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = validSummary();
        for (const auto& [offset, text] : c.changes)
            std::memcpy(image.data() + offset, text.data(), text.size());
        core::RunSummaryTexts t;
        core::decodeRunSummary(image, t);
        EXPECT_EQ(t.rsiLapsText, c.laps);
        EXPECT_EQ(t.bestLapText, c.best);
        EXPECT_EQ(t.startTimeText, c.time);
        EXPECT_EQ(t.rsiDriverText, c.driver);
        EXPECT_EQ(t.rsiMaxRpmText, c.rpm);
        EXPECT_EQ(t.bestLapRead, c.bestLap);
        // The camera delay decodes as 1.5 in every case, including the rejected summaries.
        EXPECT_DOUBLE_EQ(t.runCameraDelay, 1.5);
    }
}

// All 200 comment bytes at 1800 are nonzero, so there is no terminator inside the field, and the
// reader still returns all 200 characters.
TEST(RunSummaryReader, ReadsACommentOfTwoHundredCharactersWhole) {
    Image image = validSummary();
    const std::string comment(200, 'c');
    std::memcpy(image.data() + 1800, comment.data(), 200);
    core::RunSummaryTexts t;
    core::decodeRunSummary(image, t);
    EXPECT_EQ(t.runComment, comment);

    // Reusing t shows that a NUL ends the comment and the bytes after it are dropped.
    std::memcpy(image.data() + 1800, "dry\0junk", 8);
    core::decodeRunSummary(image, t);
    EXPECT_EQ(t.runComment, "dry");
}

TEST(RunSummaryEntries, TypedTimesAreSplitAtTheirColons) {
    struct Case {
        const char* typed;
        int minutes, seconds, millis;
    };
    // Cases traced through parseBestLapEntry: seconds 75 become 0 and millis 1000 become 0.
    // Minutes 12 come back as 9, and a missing millis part gives 0. Text that is not a number
    // gives zeros, and leading zeros are accepted.
    const Case cases[] = {
        {"1:23:456", 1, 23, 456}, {"01:23:456", 1, 23, 456}, {"1:75:999", 1, 0, 999},
        {"12:05:100", 9, 5, 100}, {"1:2:1000", 1, 2, 0},     {"1:23", 1, 23, 0},
        {"x:ab:-5", 0, 0, 0},     {"0:59:9", 0, 59, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const core::BestLapEntry e = core::parseBestLapEntry(c.typed);
        EXPECT_EQ(e.minutes, c.minutes);
        EXPECT_EQ(e.seconds, c.seconds);
        EXPECT_EQ(e.millis, c.millis);
    }
    struct TimeCase {
        const char* typed;
        const char* hour;
        const char* minute;
    };
    // parseStartTimeEntry splits at the colon. Without one, the hour text is the whole entry and
    // the minute text is what the cases list: " " for "905 " and "0" for "1430".
    for (const TimeCase& c :
         {TimeCase{"9:05", "9", "05"}, TimeCase{"09:05", "09", "05"}, TimeCase{"14:30", "14", "30"},
          TimeCase{"905 ", "905 ", " "}, TimeCase{"1430", "1430", "0"}}) {
        SCOPED_TRACE(c.typed);
        const core::StartTimeEntry e = core::parseStartTimeEntry(c.typed);
        EXPECT_EQ(e.hourText, c.hour);
        EXPECT_EQ(e.minuteText, c.minute);
    }
}

// SetUp stores runs 1 and 2 of one driver and day, then overwrites run 1's summary with the
// baseline. Run 2 keeps whatever storeRun wrote.
class RunSummaryEditing : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        rsi_ = folder("2014\\TRACKA\\12-SEP\\DRIVER1\\12SEPDRIV001.rsi");
        other_ = folder("2014\\TRACKA\\12-SEP\\DRIVER1\\12SEPDRIV002.rsi");
        storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 1);
        storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 2);
        const Image image = validSummary();
        platform::writeByteImage(rsi_, image.data(), kRsiSize);
    }
    // Reads the file each call, so checks see what reached disk rather than what is held in
    // memory.
    Image fileImage(const std::string& path) const {
        Image image = {};
        EXPECT_EQ(platform::readByteImage(path, image.data(), kRsiSize), kRsiSize);
        return image;
    }
    std::string field(int offset, int width = 5) const {
        const Image image = fileImage(rsi_);
        return std::string(image.data() + offset, static_cast<std::size_t>(width));
    }
    // Double-clicks a panel control, which opens its editor; the answers must be queued on popups
    // beforehand.
    void edit(int control) { user.doubleClick(panel(), control); }

    std::string rsi_;
    std::string other_;
};

TEST_F(RunSummaryEditing, EachEditorStoresItsFieldAndSaysSo) {
    const Image run2 = fileImage(other_);
    openBrowser();
    ASSERT_EQ(text(DATA_TEXTMSG1), "6");
    ASSERT_FALSE(visible(DATA_SAVECOMMENT));

    popups.expectPrompt("6", "Enter New Value").expectMessage("LA MODIFICA E' STATA SALVATA");
    edit(DATA_TEXTMSG1);
    EXPECT_TRUE(visible(DATA_SAVECOMMENT));
    // The laps count is stored one higher than typed: "6" is saved as 7, matching the reader's
    // minus one. The slot's other bytes stay NUL.
    EXPECT_EQ(field(0), std::string("7\0", 2) + std::string(3, '\0'));
    EXPECT_EQ(text(DATA_TEXTMSG1), "6");
    // The save message's title is checked exactly, as the last popup shown.
    EXPECT_EQ(popups.shown().back().title, "ERRORE SALVATAGGIO FILE");

    popups.expectPrompt("AB").expectMessage();
    edit(DATA_TEXTMSG3);
    EXPECT_EQ(field(800, 3), std::string("AB\0", 3));
    EXPECT_EQ(text(DATA_TEXTMSG3), "AB");

    // The rpm editor ignores entries shorter than four characters: nothing is written and no
    // message appears.
    popups.expectPrompt("950");  // fewer than four characters: no change
    edit(DATA_TEXTMSG6);
    popups.expectPrompt("13500").expectMessage();
    edit(DATA_TEXTMSG6);
    EXPECT_EQ(field(1000), "13500");

    popups.expectPrompt("09:05").expectMessage();
    edit(DATA_TEXTMSG4);
    // The typed hour and minute are stored as text in their own slots, leading zero included.
    EXPECT_EQ(field(1200, 3), std::string("09\0", 3));
    EXPECT_EQ(field(1400, 3), std::string("05\0", 3));
    EXPECT_EQ(text(DATA_TEXTMSG4), "09:05");

    // The first prompt takes the time and the second confirms the best lap number. Seconds 75 are
    // zeroed, as in parseBestLapEntry, so the file gets 1, 0 and 999, and the number 4 goes to
    // 1600.
    popups.expectPrompt("1:75:999").expectPrompt("4", "Confirm New Best Lap Number").expectMessage();
    edit(DATA_TEXTMSG2);
    EXPECT_EQ(text(DATA_TEXTMSG2), "1:00:999");
    EXPECT_EQ(field(200, 2), std::string("1\0", 2));
    EXPECT_EQ(field(400, 2), std::string("0\0", 2));
    EXPECT_EQ(field(600, 4), std::string("999\0", 4));
    EXPECT_EQ(field(1600, 2), std::string("4\0", 2));

    // What was saved reads back as typed.
    ASSERT_EQ(core::readRunInfo(rsi_), 1);
    EXPECT_EQ(runSummary.texts.rsiLapsText, "6");
    EXPECT_EQ(runSummary.texts.rsiDriverText, "AB");
    EXPECT_EQ(runSummary.texts.startTimeText, "9:05");
    EXPECT_EQ(runSummary.texts.bestLapText, "1:00:999");
    EXPECT_EQ(runSummary.texts.bestLapRead, 4);
    EXPECT_EQ(fileImage(other_), run2) << "another run's summary is never touched";
}

TEST_F(RunSummaryEditing, ARealDoubleClickOnAFieldOpensItsEditor) {
    openBrowser();
    // Goes through the real Qt widget behind the control instead of the user helper, to show that
    // a genuine double-click reaches the editor.
    auto* field = static_cast<QWidget*>(platform::testing::controlWidget(panel(), DATA_TEXTMSG3));
    ASSERT_NE(field, nullptr);
    popups.cancelPrompt("Enter New Value");
    QTest::mouseDClick(field, Qt::LeftButton);
    // allUsed checks that the queued cancel was consumed. A cancelled prompt still leaves the
    // comment save button visible.
    EXPECT_TRUE(popups.allUsed());
    EXPECT_TRUE(visible(DATA_SAVECOMMENT));
}

TEST_F(RunSummaryEditing, TheBestLapEditorStopsWhereItsAnswersSay) {
    openBrowser();
    const Image before = fileImage(rsi_);

    // An entry too short to hold three parts ends the editor before the number prompt.
    popups.expectPrompt("1:2");  // too short: no second question, nothing saved
    edit(DATA_TEXTMSG2);
    EXPECT_EQ(fileImage(rsi_), before);

    // Cancelling the time prompt still asks for the number, and the save writes only the two bytes
    // at 1600.
    popups.cancelPrompt().expectPrompt("5", "Confirm New Best Lap Number").expectMessage("SALVATA");
    edit(DATA_TEXTMSG2);
    Image expected = before;
    std::memcpy(expected.data() + 1600, "5\0", 2);
    EXPECT_EQ(fileImage(rsi_), expected) << "only the best lap number changed";

    // A first answer with an empty confirmation stays in memory and goes with the next save.
    popups.expectPrompt("1:11:111").expectPrompt("");
    edit(DATA_TEXTMSG2);
    EXPECT_EQ(fileImage(rsi_), expected);
    popups.expectPrompt("9").expectMessage();
    edit(DATA_TEXTMSG1);
    EXPECT_EQ(field(400, 3), std::string("11\0", 3));
}

TEST_F(RunSummaryEditing, TheCommentIsSavedWholeInEitherLanguage) {
    // uiFlags 1 switches the messages to English. It is saved with writeSystemConfig before
    // openBrowser so the browser starts with it.
    core::settings.uiFlags = 1;
    ASSERT_TRUE(core::writeSystemConfig());
    openBrowser();
    EXPECT_FALSE(visible(DATA_SAVECOMMENT));
    const std::string comment(200, 'w');
    // Typing into the comment is what reveals the save button; setCtrlVal then replaces the whole
    // text.
    user.typeText(panel(), DATA_FILECOMMENT, "x", false);
    EXPECT_TRUE(visible(DATA_SAVECOMMENT)) << "a change of the comment offers the save";
    platform::setCtrlVal(panel(), DATA_FILECOMMENT, comment);
    popups.expectMessage("COMMENT SAVED");
    user.click(panel(), DATA_SAVECOMMENT);
    EXPECT_EQ(popups.shown().back().title, "FILE ERROR MESSAGE");
    // The save writes all 200 bytes at 1800 and also copies the comment into core::app.runComment.
    EXPECT_EQ(field(1800, 200), comment);
    EXPECT_EQ(core::app.runComment, comment);

    platform::setCtrlVal(panel(), DATA_FILECOMMENT, "wet");
    popups.expectMessage("COMMENT SAVED");
    user.click(panel(), DATA_SAVECOMMENT);
    // A shorter comment clears the rest of the 200-byte slot with NULs, so no tail of the old
    // comment survives.
    EXPECT_EQ(field(1800, 200), "wet" + std::string(197, '\0'));
}

TEST_F(RunSummaryEditing, AFailedWriteIsReportedAndKeptInMemory) {
    openBrowser();
    // Removing the run's folder makes the save fail.
    std::filesystem::remove_all(platform::hostPath(folder("2014\\TRACKA\\12-SEP\\DRIVER1")));
    popups.expectPrompt("8").expectMessage("LA MODIFICA NON E' STATA SALVATA");
    edit(DATA_TEXTMSG1);
    // The edit still lands in runSummary.rsiRecord: "8" is held as 9. The file is not recreated.
    EXPECT_EQ(std::string(runSummary.rsiRecord.data(), 1), "9");
    EXPECT_FALSE(platform::fileExists(rsi_));
}

TEST_F(RunSummaryEditing, EditorsOnlyWriteTheSummaryOfTheSelectedRun) {
    // The selected run's summary cannot be read: nothing of another run is shown or editable.
    platform::deleteFile(other_);
    openBrowser();
    const Image run1Before = fileImage(rsi_);
    chooseCell(1, 2);
    EXPECT_EQ(text(DATA_TEXTMSG1), "");
    EXPECT_TRUE(dimmed(DATA_TEXTMSG1));
    EXPECT_TRUE(dimmed(DATA_FILECOMMENT));
    // user.doubleClick returns 0 on a dimmed control, so no editor opens.
    EXPECT_EQ(user.doubleClick(panel(), DATA_TEXTMSG1), 0);
    // Even called past the dimmed control, the editor has nothing to write.
    core::modlap(panel(), DATA_TEXTMSG1, platform::EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
    core::savecomment(panel(), DATA_SAVECOMMENT, platform::EVENT_LEFT_CLICK, nullptr, 0, 0);
    EXPECT_TRUE(popups.noneShown());
    EXPECT_EQ(fileImage(rsi_), run1Before);
    EXPECT_FALSE(platform::fileExists(other_));

    // Returning to run 1's cell re-enables the fields and shows its texts again.
    chooseCell(1, 1);
    EXPECT_FALSE(dimmed(DATA_TEXTMSG1));
    EXPECT_EQ(text(DATA_TEXTMSG1), "6");
}

TEST_F(RunSummaryEditing, AnUnreadableSummaryLeavesEverythingAsItWas) {
    ASSERT_EQ(core::readRunInfo(rsi_), 1);
    const core::RunSummaryState before = runSummary;
    // A failed read returns 0 and leaves the path, texts and record of the last good read in
    // place.
    EXPECT_EQ(core::readRunInfo(folder("nothing.rsi")), 0);
    EXPECT_EQ(runSummary.rsiRecordPath, before.rsiRecordPath);
    EXPECT_EQ(runSummary.texts.rsiLapsText, "6");
    EXPECT_EQ(runSummary.rsiRecord, before.rsiRecord);
}

TEST_F(RunSummaryEditing, ACellWithoutARunLeavesNothingOfAnotherRunToEdit) {
    // Storing run 4 but not run 3 leaves row 3 as a cell without a run.
    storeRun(2014, "TRACKA", "12-SEP", "DRIVER1", 4);  // row 3 is a blank cell
    const std::string base = folder("2014\\TRACKA\\12-SEP\\DRIVER1\\12SEPDRIV001");
    // Companion files of run 1 make the video and GPS info visible at the start, so each road can
    // check that they are hidden afterwards.
    for (const char* companion : {".avi", ".gps"}) platform::writeByteImage(base + companion, "x", 1);
    // Empty days give the rings somewhere to land that has no drivers.
    for (const char* day : {"2014\\TRACKA\\14-SEP", "2014\\TRACKB\\01-OCT", "2015\\TRACKA\\01-JAN"})
        platform::makeFolders(folder(day));  // days without drivers
    const std::string lastRunDir = core::dataFolderPath("defdir.txt");
    struct Road {
        const char* what;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"a blank cell", [&] { chooseCell(1, 3); }},
        {"the year ring", [&] { user.selectRingIndex(panel(), DATA_YR, 1); }},
        {"the circuit ring", [&] { user.selectRingIndex(panel(), DATA_EVNT, 1); }},
        {"the day ring", [&] { user.selectRingIndex(panel(), DATA_DAY, 1); }},
        {"EXIT and DATA again onto a day without drivers",
         [&] {
             // The remembered folder is gone; the store's first day now has no drivers.
             core::writeLastRunDir(folder("2014\\TRACKA\\12-SEP\\GONE"));
             platform::makeFolders(folder("2013\\AAA\\01-JAN"));
             user.click(panel(), DATA_SKIPINFO);
             popups.expectMessage("Non ci sono Dati");
             user.click(core::app.mainPanel, PANEL_5_DATANALYS);
             popups.verifyAllUsed();
             popups.clear();
         }},
    };
    // Resets runtime and state and removes the remembered folder file and the 2013 tree, so each
    // road starts again on run 1.
    auto freshBrowser = [&] {
        platform::testing::resetRuntime();
        resetState();
        platform::deleteFile(lastRunDir);
        std::filesystem::remove_all(platform::hostPath(folder("2013")));
        openBrowser();
    };
    const Image run1 = fileImage(rsi_), run2 = fileImage(other_);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        freshBrowser();
        ASSERT_EQ(text(DATA_TEXTMSG1), "6");
        ASSERT_TRUE(visible(DATA_VIDEOINFO));
        user.typeText(panel(), DATA_FILECOMMENT, "wet", false);
        ASSERT_TRUE(visible(DATA_SAVECOMMENT));

        // Each road must leave no run shown. The checks below require every field control to be
        // empty and dimmed, the companion info hidden and the save button unusable.
        road.take();
        if (std::string(road.what) == "a blank cell")
            testsupport::saveScreenshot(panel(), "fix-browser-blank-cell");
        for (int control :
             {DATA_TEXTMSG1, DATA_TEXTMSG2, DATA_TEXTMSG3, DATA_TEXTMSG4, DATA_TEXTMSG6, DATA_FILECOMMENT}) {
            EXPECT_EQ(text(control), "") << control;
            EXPECT_TRUE(dimmed(control)) << control;
        }
        EXPECT_TRUE(dimmed(DATA_SAVECOMMENT) || !visible(DATA_SAVECOMMENT));
        for (int control : {DATA_TESTDATA, DATA_VIDEOINFO, DATA_GPSINFO})
            EXPECT_FALSE(visible(control)) << control;
        // Both user actions and the direct callback calls below must show no popup and leave run
        // 1's file unchanged.
        user.doubleClick(panel(), DATA_TEXTMSG1);
        user.click(panel(), DATA_SAVECOMMENT);
        // Even past the dimmed controls, the editors have no summary to write.
        core::modriver(panel(), DATA_TEXTMSG3, platform::EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0);
        core::savecomment(panel(), DATA_SAVECOMMENT, platform::EVENT_LEFT_CLICK, nullptr, 0, 0);
        EXPECT_TRUE(popups.noneShown());
        EXPECT_EQ(fileImage(rsi_), run1);
    }

    // An editor writes to the summary of the run whose cell is selected and shown.
    freshBrowser();
    // Passing through the blank cell first shows that the editor targets the run now selected, not
    // one seen earlier.
    chooseCell(1, 3);
    chooseCell(1, 2);
    popups.expectPrompt("RUN2").expectMessage("SALVATA");
    edit(DATA_TEXTMSG3);
    EXPECT_EQ(fileImage(rsi_), run1);
    EXPECT_NE(fileImage(other_), run2);
    EXPECT_EQ(std::string(fileImage(other_).data() + 800, 4), "RUN2");
}

TEST_F(RunSummaryEditing, AFileTheUserMayNotWriteIsNotSavedAndAReadOnlyFolderIsNoHindrance) {
    openBrowser();
    const Image before = fileImage(rsi_);
    // A file that refuses writing leaves its bytes as they were, and the failure message is shown.
    platform::testing::refuseWriting(rsi_);
    popups.expectPrompt("8").expectMessage("LA MODIFICA NON E' STATA SALVATA");
    edit(DATA_TEXTMSG1);
    EXPECT_EQ(fileImage(rsi_), before);

    platform::testing::clearFileRefusals();
    // Refusing new files in the folder does not stop the save, so the save does not depend on
    // creating a file beside the summary.
    platform::testing::refuseNewFiles(platform::pathDirectory(rsi_));
    popups.expectPrompt("8").expectMessage("LA MODIFICA E' STATA SALVATA");
    edit(DATA_TEXTMSG1);
    EXPECT_EQ(field(0, 2), std::string("9\0", 2));
}

TEST_F(RunSummaryEditing, TypedTextIsStoredInTheFieldsCharacterSetOrRefused) {
    core::settings.uiFlags = 1;
    ASSERT_TRUE(core::writeSystemConfig());
    openBrowser();
    popups.expectPrompt("€ÒAB").expectMessage("CHANGE SAVED");
    edit(DATA_TEXTMSG3);
    // Each typed character is stored as one byte, so the € and Ò each take a single byte before
    // "AB" and its terminator.
    EXPECT_EQ(field(800, 5), std::string("\x80\xD2"
                                         "AB\0",
                                         5));
    EXPECT_EQ(text(DATA_TEXTMSG3), "€ÒAB");

    const Image before = fileImage(rsi_);
    // A character with no one-byte form is refused by name in the message, and the field's text
    // stays as it was.
    popups.expectPrompt("✓").expectMessage("CHARACTER NOT ALLOWED: ✓");
    edit(DATA_TEXTMSG3);
    EXPECT_EQ(popups.shown().back().title, "QUORVIST");
    EXPECT_EQ(text(DATA_TEXTMSG3), "€ÒAB");
    // The comment save refuses the same character, so neither the driver nor the comment changes
    // the file.
    user.typeText(panel(), DATA_FILECOMMENT, "pista bagnata ✓", false);
    popups.expectMessage("✓");
    user.click(panel(), DATA_SAVECOMMENT);
    EXPECT_EQ(fileImage(rsi_), before) << "nothing stored in place of what the field cannot hold";

    // 205 characters: the save keeps the first 200, with "à" taking one byte.
    const std::string comment = "Curva à destra " + std::string(190, 'x');  // 205 characters
    platform::setCtrlVal(panel(), DATA_FILECOMMENT, comment);
    popups.expectMessage("COMMENT SAVED");
    user.click(panel(), DATA_SAVECOMMENT);
    EXPECT_EQ(field(1800, 200), "Curva \xE0 destra " + std::string(185, 'x'));
    // Reselecting the run rereads the file, so the shown texts are the stored one-byte forms
    // converted back.
    chooseCell(1, 2);
    chooseCell(1, 1);
    EXPECT_EQ(text(DATA_TEXTMSG3), "€ÒAB");
    EXPECT_EQ(text(DATA_FILECOMMENT), "Curva à destra " + std::string(185, 'x'));
}

}  // namespace
}  // namespace browsertest
