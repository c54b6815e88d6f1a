/*
 * Adds a strip marker to run 1's raw data words, checks the edit by decoding the run again, and
 * saves the edited words to the data file straight away while keeping a copy to undo to.
 * addStripAt runs the steps in order: copy the words aside into `before`, write the marker,
 * decode, make the restore point, write the file, then remember the words in editedRun and redraw
 * the graph panel. Any step that fails puts run 1 back the way it was. editedRun lasts for one
 * visit of the strip panel. settleStripEdits ends the visit: through askSaveDataFile it asks
 * whether to keep the edits or copy the restore point back, and only then deletes the visit's
 * copy.
 */
#include "laps/strip_edits.h"

#include <algorithm>

#include "analysis/analysis_state.h"
#include "core/compare_state.h"
#include "core/frame_decoder.h"
#include "core/lap_table.h"
#include "core/run_files.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "graph/lap_display.h"
#include "laps/lap_display.h"
#include "laps/lap_label.h"
#include "laps/lap_state.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace laps {

StripEditState stripEdit;
EditedRun editedRun;

namespace {

using core::tr;
using platform::CtrlAttr;

// The words of run 1 before the edit under way, to put back when it cannot go through.
struct WordsBefore {
    std::vector<std::uint16_t> words;
    int rawWordCount = 0;
    long long tdfFileSize = 0;
};
WordsBefore before;

// The buffer's words that came from the file; zeros lie after them.
int wordExtent(const core::Run& run) {
    // Example: 1000 words counted and a 2001-byte file give 1000; the result is never more than
    // the buffer holds.
    return static_cast<int>(std::min<long long>(
        core::kMaxRawWords, std::max<long long>(run.rawWordCount, run.tdfFileSize / 2)));
}

// Taken before every edit, so putWordsBack returns to the state after the previous successful
// edit.
void keepWordsBefore() {
    const core::Run& run = core::run1;
    before.words.assign(run.rawWords.begin(), run.rawWords.begin() + wordExtent(run));
    before.rawWordCount = run.rawWordCount;
    before.tdfFileSize = run.tdfFileSize;
}

void decodeAsLoaded(core::Run& run) {
    core::decodeRunWords(run);
    core::findLaps(run);
}

// Run 1 as it was before the edit; its samples and laps decoded again when the edit had decoded them.
void putWordsBack(bool decoded) {
    core::Run& run = core::run1;
    // Only the kept extent is copied back, and rawWordCount and the file size are restored with
    // it.
    std::copy(before.words.begin(), before.words.end(), run.rawWords.begin());
    run.rawWordCount = before.rawWordCount;
    run.tdfFileSize = before.tdfFileSize;
    // Decoding overwrote the samples and laps, so they must be decoded again from the restored
    // words. A refused marker write decoded nothing and skips this step.
    if (decoded) decodeAsLoaded(run);
}

void showError(const char* english, const char* italian) {
    platform::messagePopup(tr("ERROR", "ERRORE"), tr(english, italian));
}

// The file undo copies back: the ".old" when there is none yet, else a copy beside the run file for
// this visit. Made once a visit, before its first write.
bool prepareRestorePoint(const std::string& path) {
    // Only the first write of a visit makes a copy, so the restore point holds the file as it was
    // before the visit's edits.
    if (editedRun.active) return true;
    const std::string old = core::companionPath(path, "old");
    stripEdit.runBackupPath = old;
    const bool oldThere = platform::fileExists(old);
    // With no ".old" the file is copied there and kept. With one, a ".undo" copy is made and
    // visitCopy marks it for deletion at the end of the visit. runBackupPath names the ".old" in
    // both cases.
    const std::string restore = oldThere ? core::companionPath(path, "undo") : old;
    // When the copy fails the visit is not started, so the next edit tries again.
    if (platform::copyFile(path, restore) < 0) return false;
    editedRun.active = true;
    editedRun.dataFilePath = path;
    editedRun.restorePath = restore;
    editedRun.visitCopy = oldThere;
    return true;
}

void rememberEditedWords() {
    const core::Run& run = core::run1;
    // These are the words a later save writes, taken up to rawWordCount only.
    editedRun.words.assign(run.rawWords.begin(), run.rawWords.begin() + run.rawWordCount);
    editedRun.rawWordCount = run.rawWordCount;
    // Kept so that an undo can check the backup against this layout.
    editedRun.layout = run;
}

// Run 1 read back from its file, which a failed write left as it was.
void readBackRun1(const std::string& path) {
    core::Run& run = core::run1;
    // If the file cannot be read either, the words from before the edit are used instead.
    if (core::readRawWords(path, run) != core::RunError::None) {
        putWordsBack(true);
        return;
    }
    decodeAsLoaded(run);
}

// The backup holds a run of the edited layout in any form the run reader takes (binary words, with or
// without a stray last byte, or decimal text).
bool restoreSourceIsRun(const std::string& path) {
    // A layout the strip writer does not support refuses the undo.
    const auto layout = stripFrameLayout(editedRun.layout);
    if (!layout) return false;
    core::Run backup;
    // Zero-filled to full size so that the layout check covers the whole buffer, including the
    // part past the words read.
    backup.rawWords.assign(core::kMaxRawWords, 0);
    if (core::readRawWords(path, backup) != core::RunError::None) return false;
    return wordsFollowLayout(backup.rawWords.data(), core::kMaxRawWords, *layout);
}

void setVisible(int control, bool on) {
    platform::setCtrlAttr(graph::graphState.graphPanel, control, CtrlAttr::Visible, on ? 1 : 0);
}

}  // namespace

void closeStripPanel() {
    // The fields are reset whether or not a panel was open.
    if (stripEdit.stripPanel > 0) platform::discardPanel(stripEdit.stripPanel);
    stripEdit.stripPanel = 0;
    stripEdit.stripPanelOpen = 0;
}

void showStripRefusal(StripWalkError error) {
    switch (error) {
        case StripWalkError::None:
            return;
        case StripWalkError::Layout:
            showError("Strips cannot be added to a run recorded at these rates",
                      "Impossibile aggiungere bande a un file registrato con queste frequenze");
            return;
        case StripWalkError::Words:
            showError("The Data File does not follow its frame layout: no strip added",
                      "Il File Dati non segue la sua struttura: nessuna banda aggiunta");
            return;
        case StripWalkError::ZoneHoldsMark:
            showError("CURSOR OVERLAYS EXISTING STRIP", "IL CURSORE E'SOVRAPPOSTO A BANDA ESISTENTE");
            return;
        case StripWalkError::LapTooLong:
            showError("A lap would last longer than its clock counts: no strip added",
                      "Un giro durerebbe piu' di quanto il suo tempo conti: nessuna banda aggiunta");
            return;
    }
}

bool redecodeAfterStripEdit() {
    core::Run& run = core::run1;
    if (core::decodeRunWords(run) != core::RunError::None || core::findLaps(run) != core::RunError::None)
        return false;
    // The edit is also refused when the lap table overflowed, when fewer than 4 samples remain, or
    // when any of the last three samples has a nonzero lap clock.
    if (run.lapTableCut || run.sampleCount < 4) return false;
    for (int k = run.sampleCount - 3; k < run.sampleCount; ++k)
        if (run.lapClock[k] != 0) return false;
    return true;
}

void showRedecodedRun() {
    auto& g = graph::graphState;
    const core::Run& run = core::run1;
    const int panel = g.graphPanel;
    platform::clearListCtrl(panel, ui::PANEL_LAPLIST);
    for (const auto& item : core::lapListItems(run, {.english = core::english()}).items)
        platform::insertListItem(panel, ui::PANEL_LAPLIST, -1, item.text, item.value);
    const core::LapListSize size = core::lapListSize(run.lapCount, 0, analysis::viewState.analysisMode);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, CtrlAttr::VisibleLines, size.lines);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, CtrlAttr::VertScrollBar, size.scrollBar > 0 ? 1 : 0);

    // Fewer laps than before: the shown lap stays within them.
    g.curLap = std::clamp(g.curLap, 1, std::max(run.lapCount, 1));
    nav.lapCountText = std::to_string(run.lapCount);
    nav.lapLabelText = writeLapLabel(g.curLap, run.lapCount);
    setVisible(ui::PANEL_LAP, true);
    platform::setCtrlVal(panel, ui::PANEL_LAP, nav.lapLabelText);
    copyLabelToLivePanel(nav.lapLabelText.c_str());
    formatLapTime();
    showMainLapTime();

    const auto& c = core::compare;
    for (int control : {ui::PANEL_LAPMIN, ui::PANEL_LAPPLUS, ui::PANEL_TEXTMSG_6, ui::PANEL_PLOT,
                        ui::PANEL_LAPTIME1, ui::PANEL_LAPTIME2, ui::PANEL_LAPTIME3, ui::PANEL_CFG, ui::PANEL_XY,
                        ui::PANEL_ADDSTRIP, ui::PANEL_LOADCFG, ui::PANEL_DATAFILE, ui::PANEL_CONFIGFILE})
        setVisible(control, true);
    for (int control : {ui::PANEL_FILENAME_1, ui::PANEL_FILENAME_2, ui::PANEL_CMP1, ui::PANEL_CMP2,
                        ui::PANEL_LAP_2, ui::PANEL_EXCEL, ui::PANEL_CRCW, ui::PANEL_PWR, ui::PANEL_BRKSLIP,
                        ui::PANEL_CIRCUIT, ui::PANEL_MMA})
        setVisible(control, false);
    setVisible(ui::PANEL_Histo, (c.twoRunCompare == 1 || c.browserRequester == 1) && analysis::viewState.analysisMode != 1);
    setVisible(ui::PANEL_VIDEO, g.videoFile >= 0 && analysis::viewState.analysisMode != core::kVideoViewMode && c.overlayActive == 0);
    setVisible(ui::PANEL_GPSCFG, g.gpsFile >= 0 && analysis::viewState.analysisMode != 6);
    graph::showLap(0);
}

StripEditResult addStripAt(int p, int stripNumber, int stripsNumber) {
    core::Run& run = core::run1;
    // Once a visit has started, edits keep going to the file it began on.
    const std::string path = editedRun.active ? editedRun.dataFilePath : core::selection.dataFilePath;
    keepWordsBefore();
    if (const StripWalkError error = writeStripMarker(run, p, stripNumber, stripsNumber);
        error != StripWalkError::None) {
        // Nothing was decoded yet, so the words go back without decoding.
        putWordsBack(false);
        showStripRefusal(error);
        return StripEditResult::Refused;
    }
    if (!redecodeAfterStripEdit()) {
        // Read before putWordsBack, whose new decode sets this flag again for the old words.
        const bool tooManyLaps = run.lapTableCut;
        putWordsBack(true);
        if (tooManyLaps)
            showError("The run would have more laps than the lap list holds: no strip added",
                      "Il file avrebbe piu' giri di quanti la lista ne contenga: nessuna banda aggiunta");
        else
            showStripRefusal(StripWalkError::Words);
        return StripEditResult::Refused;
    }
    // The restore point is made before the first write so that it holds the unedited file.
    if (!prepareRestorePoint(path)) {
        putWordsBack(true);
        showError("Backup of the Data File impossible: no strip added",
                  "Impossibile salvare la copia del File Dati: nessuna banda aggiunta");
        return StripEditResult::Refused;
    }
    if (core::writeInt16File(run.rawWords.data(), run.rawWordCount, path) <= 0) {
        // Run 1 is reloaded from the file, and the result is NotSaved rather than Refused because
        // the restore point already exists.
        readBackRun1(path);
        platform::messagePopup("ERROR", tr("Impossible to Save Data File", "Impossibile Salvare il File Dati"));
        return StripEditResult::NotSaved;
    }
    // The file now holds exactly rawWordCount 16-bit words.
    run.tdfFileSize = 2LL * run.rawWordCount;
    rememberEditedWords();
    // The re-decoded run is shown alone, with overlay and two-run compare switched off.
    core::compare.overlayActive = 0;
    core::compare.twoRunCompare = 0;
    graph::graphState.lapPlotted = 1;
    showRedecodedRun();
    platform::messagePopup("INFO", tr("Data File Temporarily Saved", "File Dati Salvato Temporaneamente"));
    // Makes settleStripEdits ask whether to keep the edits.
    stripEdit.dataFileEdited = 1;
    return StripEditResult::Saved;
}

void askSaveDataFile() {
    closeStripPanel();
    if (!editedRun.active) return;
    if (platform::confirmPopup("", tr("Save Changes to Data file ?", "Salvare le Modifiche nel File Dati?")) == 1) {
        // Yes writes the words of the last successful edit, and no restore follows whatever the
        // write's outcome.
        if (core::writeInt16File(editedRun.words.data(), editedRun.rawWordCount, editedRun.dataFilePath) > 0)
            platform::messagePopup("INFO", tr("Data File Saved", "File Dati Salvato"));
        else
            platform::messagePopup("ERROR", tr("Impossible to Save Data File", "Impossibile Salvare il File Dati"));
        return;
    }
    // No copies the restore point back, but only if it still reads as a run of the edited layout.
    if (!restoreSourceIsRun(editedRun.restorePath) ||
        platform::copyFile(editedRun.restorePath, editedRun.dataFilePath) < 0) {
        platform::messagePopup("ERROR",
                               tr("Data file not reinstated", "Il File Dati non e' stato ripristinato"));
        return;
    }
    // Memory still holds the undone edits: run 1 is read again from the file put back.
    core::Run& run = core::run1;
    // Run 1 is reloaded only while it is still the edited file, and the graph panel is redrawn
    // only if it still exists.
    if (core::selection.dataFilePath == editedRun.dataFilePath &&
        core::readRawWords(editedRun.dataFilePath, run) == core::RunError::None) {
        decodeAsLoaded(run);
        if (platform::panelExists(graph::graphState.graphPanel)) showRedecodedRun();
    }
}

void settleStripEdits() {
    closeStripPanel();
    // The question comes before the visit copy is deleted, because undoing copies from it.
    if (stripEdit.dataFileEdited == 1) askSaveDataFile();
    stripEdit.dataFileEdited = 0;
    // Only a ".undo" copy is deleted; a ".old" made during this visit stays.
    if (editedRun.active && editedRun.visitCopy) platform::deleteFile(editedRun.restorePath);
    // Clearing the flag makes the next edit start a new visit with a new restore point.
    editedRun.active = false;
    editedRun.visitCopy = false;
    editedRun.restorePath.clear();
    editedRun.words.clear();
    editedRun.rawWordCount = 0;
}

}  // namespace laps
