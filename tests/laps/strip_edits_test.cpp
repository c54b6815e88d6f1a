// The STRIP MODIFIER as the user works it: opened on the graph's Add Strip button, a strip added at the
// cursor, and the run file with its backup through edits, keep, undo and failures.
#include "laps/strip_edits.h"

#include <functional>
#include <string>
#include <vector>

#include "graph/lap_display.h"
#include "laps/strip_panel.h"
#include "laps_fixture.h"
#include "support/screenshot.h"
#include "ui/panels/strip_modifier.h"

namespace lapstest {

namespace {

// The run file the edits rewrite. Its .old backup holds the file from before the first edit and
// survives a keep; when an .old is already present, a new visit's first edit saves the file as it
// then stood to .undo instead, which an undo restores and then removes.
constexpr const char* kTdf = "c:\\runs\\run1.tdf";
constexpr const char* kOld = "c:\\runs\\run1.old";
constexpr const char* kUndo = "c:\\runs\\run1.undo";

// A 10 Hz run: out lap, three laps of 200 samples (with `s1`, an S1 at offset 100 in the first), in lap.
testsupport::RunOptions stripRun(bool s1 = false) {
    testsupport::RunOptions o;
    // The entries in order are the out lap, three 200-sample laps and the in lap, so lap 2 covers
    // samples 60-259 and lap 3 covers samples 260-459.
    o.entrySamples = {60, 200, 200, 200, 40};
    o.stripCodes = true;
    // One S1/S2/S3 offset triple per entry, with 0 meaning none: the out lap gets nothing and lap
    // 2 gets an S1 100 samples in, which the tests below place at samples 160-163.
    if (s1) o.sectorMarks = {{0, 0, 0}, {100, 0, 0}};
    o.rpmSpeed = {static_cast<std::uint16_t>((50 << 8) | 80)};
    return o;
}

// Reads a whole file into a string so tests can compare files byte for byte; a negative size from
// fileSize yields a marker string instead of content.
std::string bytesOf(const std::string& path) {
    const long long size = platform::fileSize(path);
    if (size < 0) return "<missing>";
    std::string bytes(static_cast<std::size_t>(size), '\0');
    platform::readByteImage(path, bytes.data(), static_cast<int>(size));
    return bytes;
}

}  // namespace

class StripEditsTest : public LapsTest {
  protected:
    // The strip panel state and the pending edited run are globals shared with the code under
    // test; clearing them before and after each test keeps an open-panel flag or an unsettled edit
    // from carrying into the next test.
    void SetUp() override {
        LapsTest::SetUp();
        laps::stripEdit = {};
        laps::editedRun = {};
    }
    void TearDown() override {
        laps::stripEdit = {};
        laps::editedRun = {};
        LapsTest::TearDown();
    }

    // Run 1 from its file on the graph panel, on lap `position`; `reshape` rewrites the .tdf in another form
    // the run reader takes before it is read.
    void openStripRun(const testsupport::RunOptions& options, int position,
                      const std::function<void(const std::string&)>& reshape = {}) {
        // With a reshape, the run files are written here so the .tdf can be rewritten before the
        // reader sees it; otherwise the fixture writes and reads them in one step.
        if (reshape) {
            platform::makeFolders("c:\\runs");
            core::allocateRuns();
            const std::string tdf = testsupport::writeRunFiles(options, "c:\\runs\\run1");
            reshape(tdf);
            ASSERT_EQ(core::readRun(tdf, "", false, core::run1), core::RunError::None);
        } else {
            readInto(core::run1, options, "run1");
        }
        // The edit rewrites the file named by the selection, and the graph takes the run's base
        // rate as the current sample rate.
        core::selection.dataFilePath = kTdf;
        core::sampleRate = core::run1.baseRate;
        const int p = graph::loadGraphPanel();
        ASSERT_GT(p, 0);
        showSpeedTrace();
        // The lap to show is set before the lap list and label are filled and the lap is plotted;
        // the assert confirms one lap is on the graph before any strip button is used.
        graph::graphState.curLap = position;
        laps::fillRun1LapList();
        setText(PANEL_LAP, laps::writeLapLabel(position, core::run1.lapCount));
        platform::displayPanel(p);
        laps::updateLapDisplay(0);
        graph::showLap(0);
        ASSERT_EQ(graph::graphState.lapPlotted, 1);
        // The baseline for every later comparison of the run file, captured after the read so that
        // a reshaped file is the baseline too.
        original = bytesOf(kTdf);
    }
    void openModifier() {
        user.doubleClick(panel(), PANEL_ADDSTRIP);
        ASSERT_EQ(laps::stripEdit.stripPanelOpen, 1);
    }
    void showPosition(int position) {
        graph::graphState.curLap = position;
        setText(PANEL_LAP, laps::writeLapLabel(position, core::run1.lapCount));
        graph::showLap(0);
    }
    int modifier() const { return laps::stripEdit.stripPanel; }
    // Starts at -1 so that an attribute read which leaves the value untouched shows as neither
    // dimmed (1) nor enabled (0).
    int dimmed(int control) const {
        int value = -1;
        platform::getCtrlAttr(modifier(), control, CtrlAttr::Dimmed, value);
        return value;
    }
    // The end-of-lap button at cursor offset `index` of the shown lap, confirmed; `message` the popup
    // that follows.
    void addEndOfLapAt(int index, const char* message) {
        // The modifier is reopened on every call because it closes after the End of Lap button,
        // whether the placement passes or fails.
        openModifier();
        // An offset into the shown lap, not a run sample: on lap 2, offset 100 is sample 160.
        graph::graphState.cursorIndex = index;
        // Popups are queued before the click; 1 answers Yes, and allUsed checks that both popups
        // were shown.
        popups.expectConfirm(1, "End of Lap");
        popups.expectMessage(message);
        user.click(modifier(), ADDBAND_FINISH);
        EXPECT_TRUE(popups.allUsed());
    }
    void addEndOfLapSaved(int index) { addEndOfLapAt(index, "Data File Temporarily Saved"); }

    std::string original;
};

TEST_F(StripEditsTest, OpeningCountsTheStripsAndEnablesTheirButtons) {
    openStripRun(stripRun(true), 2);
    openModifier();
    int strips = 0;
    // Two strips for lap 2: its end of lap and the S1.
    platform::getCtrlVal(modifier(), ADDBAND_TOTS, strips);
    EXPECT_EQ(strips, 2);
    // The sector buttons follow the strips number: 2 enables only S1, 4 also enables S2 and S3,
    // and 1 dims S1, so button S k is enabled only while the number exceeds k.
    EXPECT_EQ(dimmed(ADDBAND_FINISH), 0);
    EXPECT_EQ(dimmed(ADDBAND_S1), 0);
    EXPECT_EQ(dimmed(ADDBAND_S2), 1);
    EXPECT_EQ(dimmed(ADDBAND_S3), 1);
    std::string message;
    platform::getCtrlVal(modifier(), ADDBAND_TEXTMSG, message);
    EXPECT_EQ(message, "SELECT STRIP TO ADD");
    testsupport::saveScreenshot(modifier(), "strip_modifier");
    user.enterNumber(modifier(), ADDBAND_TOTS, 4);
    EXPECT_EQ(dimmed(ADDBAND_S2), 0);
    EXPECT_EQ(dimmed(ADDBAND_S3), 0);
    user.enterNumber(modifier(), ADDBAND_TOTS, 1);
    EXPECT_EQ(dimmed(ADDBAND_S1), 1);

    // A second double click opens no second panel; EXIT asks, No keeps it, Yes closes it.
    const int first = modifier();
    // A second double click while the panel is open must return the same handle rather than open
    // another panel.
    user.doubleClick(panel(), PANEL_ADDSTRIP);
    EXPECT_EQ(modifier(), first);
    // 0 answers No, so the panel stays open.
    popups.expectConfirm(0, "Confirm Exit?");
    user.click(modifier(), ADDBAND_EXIT);
    EXPECT_TRUE(platform::panelExists(first));
    popups.expectConfirm(1, "Confirm Exit?");
    user.click(modifier(), ADDBAND_EXIT);
    EXPECT_FALSE(platform::panelExists(first));
    EXPECT_EQ(laps::stripEdit.stripPanelOpen, 0);
}

TEST_F(StripEditsTest, NoPanelDuringAComparison) {
    openStripRun(stripRun(), 2);
    // With an overlay comparison active, the Add Strip double click opens nothing and shows no
    // popup.
    core::compare.overlayActive = 1;
    user.doubleClick(panel(), PANEL_ADDSTRIP);
    EXPECT_EQ(laps::stripEdit.stripPanelOpen, 0);
    EXPECT_TRUE(popups.noneShown());
}

// Lap 2 spans samples 60-259 and its S1 mark samples 160-163.
TEST_F(StripEditsTest, TheCursorMustLieInsideTheLapAndOffTheSectorStrips) {
    struct Case {
        int index;
        bool passes;
    };
    // Offsets 49 and 150 fail while 50 and 149 pass, so this 200-sample lap takes a new end of lap
    // only with at least 50 samples on each side of the cursor; 101 sits on the S1 mark at 160-163
    // and fails, while 104, just past the mark, passes.
    const Case cases[] = {{49, false}, {50, true}, {149, true}, {150, false}, {101, false}, {104, true}, {120, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        openStripRun(stripRun(true), 2);
        addEndOfLapAt(c.index, c.passes ? "Data File Temporarily Saved" : "CURSOR OVERLAYS EXISTING STRIP");
        EXPECT_EQ(bytesOf(kTdf) != original, c.passes);
        EXPECT_EQ(laps::stripEdit.stripPanelOpen, 0);
        EXPECT_FALSE(platform::panelExists(modifier()));
        // Only a passing case leaves an edit pending, so only then does settling ask to keep it;
        // Yes keeps it.
        if (c.passes) popups.expectConfirm(1, "Save Changes").expectMessage("Data File Saved");
        laps::settleStripEdits();
        // Removing the backup lets the next pass make a fresh .old rather than take the .undo path
        // that an existing .old leads to.
        platform::deleteFile(kOld);
    }
}

TEST_F(StripEditsTest, ALapTooShortOrAZoneOverAMarkTakesNoStrip) {
    testsupport::RunOptions o = stripRun();
    // A 100-sample lap 2 with no marks cannot hold 50 samples on each side of any cursor, so every
    // offset tried fails.
    o.entrySamples = {60, 100, 200, 200, 40};
    o.sectorMarks = {};
    openStripRun(o, 2);
    for (int index : {49, 50, 51}) addEndOfLapAt(index, "CURSOR OVERLAYS EXISTING STRIP");
    // A refusal comes before the backup: neither the run file nor an .old is written.
    EXPECT_TRUE(bytesOf(kTdf) == original);
    EXPECT_FALSE(platform::fileExists(kOld));

    // The cursor frame itself on the S1 mark's first sample: the new mark would run into it.
    openStripRun(stripRun(true), 2);
    // Offset 100 is sample 160, the S1 mark's first sample.
    addEndOfLapAt(100, "CURSOR OVERLAYS EXISTING STRIP");
    EXPECT_TRUE(bytesOf(kTdf) == original);
}

TEST_F(StripEditsTest, AnEditSplitsTheLapKeepsABackupAndAsksOnLeaving) {
    openStripRun(stripRun(), 3);
    const int laps = core::run1.lapCount;
    addEndOfLapSaved(80);
    EXPECT_EQ(core::run1.lapCount, laps + 1);
    EXPECT_EQ(entries(PANEL_LAPLIST).size(), static_cast<std::size_t>(laps + 1 + 3));
    // The label's total follows the new lap count.
    EXPECT_EQ(text(PANEL_LAP), "2/6");
    EXPECT_EQ(laps::stripEdit.dataFileEdited, 1);
    // The first edit copies the file to .old before rewriting it.
    EXPECT_TRUE(bytesOf(kOld) == original);
    const std::string afterFirst = bytesOf(kTdf);
    EXPECT_TRUE(afterFirst != original);
    // The file holds exactly the run's words.
    EXPECT_EQ(afterFirst.size(), 2u * static_cast<std::size_t>(core::run1.rawWordCount));

    // A second edit rewrites the file; the backup keeps the file from before the first.
    showPosition(5);
    addEndOfLapSaved(60);
    EXPECT_EQ(core::run1.lapCount, laps + 2);
    EXPECT_TRUE(bytesOf(kOld) == original);
    EXPECT_TRUE(bytesOf(kTdf) != afterFirst);

    // Leaving the graph panel: keep.
    const std::string edited = bytesOf(kTdf);
    // The graph panel's exit settles the pending edit; Yes keeps the file as edited, clears the
    // edited flag and leaves the backup.
    popups.expectConfirm(1, "Save Changes to Data file ?");
    popups.expectMessage("Data File Saved");
    user.click(panel(), PANEL_EXITDATA);
    EXPECT_TRUE(bytesOf(kTdf) == edited);
    EXPECT_TRUE(bytesOf(kOld) == original);
    EXPECT_EQ(laps::stripEdit.dataFileEdited, 0);
}

TEST_F(StripEditsTest, UndoPutsTheFileBackAndReadsRunOneAgain) {
    openStripRun(stripRun(), 3);
    const int laps = core::run1.lapCount;
    addEndOfLapSaved(80);
    openModifier();  // leaving closes the panel too
    // No undoes the edit: the file comes back from .old, run 1 is read again so its lap count
    // drops back, and .old itself stays.
    popups.expectConfirm(0, "Save Changes to Data file ?");
    laps::settleStripEdits();
    EXPECT_TRUE(bytesOf(kTdf) == original);
    EXPECT_TRUE(bytesOf(kOld) == original);
    EXPECT_EQ(core::run1.lapCount, laps);
    EXPECT_EQ(laps::stripEdit.stripPanelOpen, 0);
    EXPECT_FALSE(platform::panelExists(modifier()));
}

TEST_F(StripEditsTest, ABackupFromAnEarlierVisitStaysAndUndoReturnsToThisVisitsStart) {
    // An earlier visit kept an edit: its backup holds the run before it.
    openStripRun(stripRun(), 3);
    addEndOfLapSaved(80);
    popups.expectConfirm(1, "Save Changes");
    popups.expectMessage("Data File Saved");
    laps::settleStripEdits();
    const std::string earlier = bytesOf(kOld);
    // The kept file, which the next edit treats as this visit's start.
    const std::string visitStart = bytesOf(kTdf);

    showPosition(5);
    addEndOfLapSaved(60);
    EXPECT_TRUE(bytesOf(kOld) == earlier);
    // With .old taken by the earlier visit, the file as this visit began goes to .undo.
    EXPECT_TRUE(bytesOf(kUndo) == visitStart);
    // Undo returns the file to the visit's start from .undo, deletes .undo and leaves the earlier
    // .old alone.
    popups.expectConfirm(0, "Save Changes");
    laps::settleStripEdits();
    EXPECT_TRUE(bytesOf(kTdf) == visitStart);
    EXPECT_TRUE(bytesOf(kOld) == earlier);
    EXPECT_FALSE(platform::fileExists(kUndo));
}

// The run reader also takes a .tdf with a stray last byte and one written as decimal numbers: an edit of
// such a run is undone like any other, the file coming back byte for byte.
TEST_F(StripEditsTest, UndoPutsBackEveryFormTheReaderTakes) {
    struct Form {
        const char* what;
        std::function<void(const std::string&)> reshape;
    };
    const Form forms[] = {
        {"odd byte count",
         [](const std::string& tdf) {
             std::string bytes = bytesOf(tdf);
             // One extra byte makes the byte count odd.
             bytes += '\x07';
             platform::writeByteImage(tdf, bytes.data(), static_cast<int>(bytes.size()));
         }},
        {"decimal text",
         [](const std::string& tdf) {
             const long long size = platform::fileSize(tdf);
             // Reads the binary words and writes them back as decimal text, twelve to a line with
             // CRLF, spaces between.
             std::vector<std::uint16_t> words(static_cast<std::size_t>(size / 2));
             platform::readWords(tdf, words.data(), static_cast<int>(words.size()));
             std::string text;
             for (std::size_t k = 0; k < words.size(); ++k)
                 text += std::to_string(words[k]) + (k % 12 == 11 ? "\r\n" : " ");
             platform::writeByteImage(tdf, text.data(), static_cast<int>(text.size()));
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        openStripRun(stripRun(), 3, form.reshape);
        const int laps = core::run1.lapCount;
        addEndOfLapSaved(80);
        EXPECT_EQ(core::run1.lapCount, laps + 1);
        // The backup is the reshaped file as it lay on disk, not words written back from memory.
        EXPECT_TRUE(bytesOf(kOld) == original);
        popups.expectConfirm(0, "Save Changes");
        laps::settleStripEdits();
        EXPECT_TRUE(popups.allUsed()) << popups.lastText();
        EXPECT_TRUE(bytesOf(kTdf) == original);
        EXPECT_EQ(core::run1.lapCount, laps);
        platform::deleteFile(kOld);
    }
}

TEST_F(StripEditsTest, UndoWithoutAUsableBackupChangesNothing) {
    // Two kinds of unusable backup: none at all, and a 16-byte file that does not read as a run.
    for (const char* damage : {"missing", "no run"}) {
        SCOPED_TRACE(damage);
        openStripRun(stripRun(), 3);
        addEndOfLapSaved(80);
        const std::string edited = bytesOf(kTdf);
        if (std::string(damage) == "missing")
            platform::deleteFile(kOld);
        else
            platform::writeByteImage(kOld, "not a run at all", 16);
        popups.expectConfirm(0, "Save Changes");
        popups.expectMessage("Data file not reinstated");
        laps::settleStripEdits();
        EXPECT_TRUE(bytesOf(kTdf) == edited);
        // Puts the unedited file back and drops the backup so the next case starts like the first.
        platform::deleteFile(kOld);
        platform::writeByteImage(kTdf, original.data(), static_cast<int>(original.size()));
    }
}

TEST_F(StripEditsTest, AFailedWriteLeavesFileAndRunAsTheyWere) {
    openStripRun(stripRun(), 3);
    addEndOfLapSaved(80);
    const std::string afterFirst = bytesOf(kTdf);
    const int laps = core::run1.lapCount;
    // A copy of run 1's words after the first edit, to show that the refused second edit leaves
    // memory as well as disk unchanged.
    const std::vector<std::uint16_t> words(core::run1.rawWords.begin(),
                                           core::run1.rawWords.begin() + core::run1.rawWordCount);

    showPosition(5);
    // Only writes to the run file are refused; the backup from the first edit already exists, so
    // the second edit fails at the rewrite.
    platform::testing::refuseWriting(kTdf);
    addEndOfLapAt(60, "Impossible to Save Data File");
    EXPECT_TRUE(bytesOf(kTdf) == afterFirst);
    EXPECT_EQ(core::run1.lapCount, laps);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), core::run1.rawWords.begin()));
    EXPECT_EQ(laps::stripEdit.dataFileEdited, 1);  // the first edit still waits for keep or undo
    EXPECT_TRUE(bytesOf(kOld) == original);
}

TEST_F(StripEditsTest, AFolderTakingNoNewFileRefusesTheFirstEdit) {
    openStripRun(stripRun(), 3);
    const int laps = core::run1.lapCount;
    // The folder refuses new files, so the first edit cannot create its .old and is refused before
    // the run file or run 1 change.
    platform::testing::refuseNewFiles("c:\\runs");
    addEndOfLapAt(80, "Backup of the Data File impossible");
    EXPECT_TRUE(bytesOf(kTdf) == original);
    EXPECT_FALSE(platform::fileExists(kOld));
    EXPECT_EQ(core::run1.lapCount, laps);
    EXPECT_EQ(laps::stripEdit.dataFileEdited, 0);
}

TEST_F(StripEditsTest, TheDataFileEntryAsksKeepOrUndoFirst) {
    openStripRun(stripRun(), 3);
    addEndOfLapSaved(80);
    // A two-run compare started after the edit, its run 2 being picked.
    core::compare.twoRunCompare = 1;
    core::compare.compareStage = 2;
    platform::clearListCtrl(panel(), PANEL_LAPLIST);
    for (const auto& item : core::lapListItems(core::run1, {.twoRunCompare = 1, .english = true}).items)
        platform::insertListItem(panel(), PANEL_LAPLIST, -1, item.text, item.value);
    const auto labels = entries(PANEL_LAPLIST);
    const auto at = std::find(labels.begin(), labels.end(), "DATA FILE");
    ASSERT_NE(at, labels.end());
    popups.expectConfirm(0, "Save Changes");
    popups.expectMessage("No Year Directory Available");  // then the browser, with no run store to show
    // Opening the data file entry settles the pending edit first; No undoes it back to the
    // original bytes.
    doubleClickEntry(PANEL_LAPLIST, static_cast<int>(at - labels.begin()));
    EXPECT_TRUE(popups.allUsed());
    EXPECT_TRUE(bytesOf(kTdf) == original);
    EXPECT_EQ(laps::stripEdit.dataFileEdited, 0);
}

// Run 2 of a two-run compare read at another rate, so that its words and layout differ from run 1's.
void readOtherRun2() {
    testsupport::RunOptions fast = stripRun();
    fast.flags |= 0x40;  // fast mode
    fast.entrySamples = {90, 300, 60};
    ASSERT_EQ(core::readRun(testsupport::writeRunFiles(fast, "c:\\runs\\run2"), "", false, core::run2),
              core::RunError::None);
    // Distinct base rates let the callers tell run 2's layout from run 1's.
    ASSERT_NE(core::run2.baseRate, core::run1.baseRate);
}

TEST_F(StripEditsTest, Run2ReadBetweenEditAndKeepLeavesTheEditedRunAlone) {
    openStripRun(stripRun(), 3);
    addEndOfLapSaved(80);
    const std::string edited = bytesOf(kTdf);
    // A snapshot of the pending edit, used to show that reading run 2 into its own slot leaves the
    // edited words, layout and paths alone.
    const laps::EditedRun before = laps::editedRun;
    readOtherRun2();
    EXPECT_EQ(laps::editedRun.words, before.words);
    EXPECT_EQ(laps::editedRun.rawWordCount, before.rawWordCount);
    EXPECT_EQ(laps::editedRun.layout.decodeSlotChannel, before.layout.decodeSlotChannel);
    EXPECT_EQ(laps::editedRun.layout.baseRate, before.layout.baseRate);
    EXPECT_EQ(laps::editedRun.dataFilePath, kTdf);
    EXPECT_EQ(laps::editedRun.restorePath, before.restorePath);

    // Kept: the file holds run 1's edited words, not run 2's.
    popups.expectConfirm(1, "Save Changes to Data file ?");
    popups.expectMessage("Data File Saved");
    laps::settleStripEdits();
    EXPECT_TRUE(popups.allUsed());
    EXPECT_TRUE(bytesOf(kTdf) == edited);
    EXPECT_TRUE(bytesOf(kOld) == original);
}

TEST_F(StripEditsTest, AnEditAfterATwoRunCompareTakesRun1sWordsAndLayout) {
    openStripRun(stripRun(), 3);
    // Run 2 is read before the edit, so the edit must take its words and layout from run 1.
    readOtherRun2();
    const int run2Samples = core::run2.sampleCount;
    const int laps = core::run1.lapCount;
    addEndOfLapSaved(80);
    EXPECT_EQ(laps::editedRun.layout.baseRate, core::run1.baseRate);
    EXPECT_EQ(laps::editedRun.layout.decodeSlotChannel, core::run1.decodeSlotChannel);
    EXPECT_EQ(bytesOf(kTdf).size(), 2u * static_cast<std::size_t>(core::run1.rawWordCount));
    EXPECT_EQ(core::run2.sampleCount, run2Samples) << "run 2 untouched";
    // The file read back splits into one lap more.
    core::Run& check = core::run2;
    ASSERT_EQ(core::readRun(kTdf, "", false, check), core::RunError::None);
    EXPECT_EQ(check.lapCount, laps + 1);
}

}  // namespace lapstest
