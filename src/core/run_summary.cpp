/*
 * Reads a run's .rsi summary as a fixed-size byte image and decodes its fields into the texts
 * shown on the DATA panel. The editors there change single fields and write the whole image back.
 * readRunInfo reads into locals and commits image, path and texts only on success. summaryEditable
 * compares the held image's path with the selected run's rsiPath; that test gates every editor
 * and, through refreshSummaryEditors, dims them. Editors change runSummary.rsiRecord in place, and
 * saveRecord writes all kRsiSize bytes to rsiRecordPath and reports the outcome in a message.
 */
#include "core/run_summary.h"

#include <algorithm>
#include <cstring>

#include "core/app_state.h"
#include "core/data_browser.h"
#include "core/file_text.h"
#include "core/help.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/data_browser.h"

namespace core {

RunSummaryState runSummary;

namespace {

// Shown in place of each field of a summary whose lap mark count is out of range.
constexpr const char* kNotValid = "__";
constexpr int kMaxBestLapMinutes = 4;  // a best lap this long or longer is not a lap
// Longest answer each prompt accepts, passed to promptPopup as its maximum length.
constexpr int kPromptShort = 3;
constexpr int kPromptField = 5;
constexpr int kPromptTime = 8;
constexpr std::size_t kShortestTime = 4;

constexpr int kEditorControls[] = {ui::DATA_TEXTMSG1,   ui::DATA_TEXTMSG2, ui::DATA_TEXTMSG3,
                                   ui::DATA_TEXTMSG4,   ui::DATA_TEXTMSG6, ui::DATA_FILECOMMENT,
                                   ui::DATA_SAVECOMMENT};

// Fields are fixed-width slices of the image; fieldText turns the slice into text.
std::string fieldAt(const std::array<char, kRsiSize>& image, int offset, int width = kRsiFieldWidth) {
    return fieldText(std::string_view(image.data() + offset, static_cast<std::size_t>(width)));
}

// A whole number as the summary's texts hold them: leading digits count, anything else gives 0.
int numberOf(std::string_view text) {
    int value = 0;
    return platform::scanInt(text, value) ? value : 0;
}

// Out-of-range values become 0 rather than being clamped: a minute field of 75 reads as 0.
int inRange(int value, int low, int high) { return value < low || value > high ? 0 : value; }

// A typed part of a time: negative or no number gives 0.
int typedNumber(std::string_view text) { return std::max(0, numberOf(text)); }

bool panelUp() { return platform::panelExists(browser.dataPanel); }

void setText(int control, std::string_view text) { platform::setCtrlVal(browser.dataPanel, control, text); }

void showSaveButton() {
    platform::setCtrlAttr(browser.dataPanel, ui::DATA_SAVECOMMENT, platform::CtrlAttr::Visible, 1);
}

// An editor acts on its own event, and only on the selected run's summary.
bool editorMayAct(int event, int acting) {
    // The save button is shown before the editable test, so it appears even on a summary that may
    // not be edited.
    if (event != acting) return false;
    showSaveButton();
    return summaryEditable();
}

// "Enter New Value"; false when cancelled.
bool askValue(std::string& typed, int maxLength) {
    return platform::promptPopup("", "Enter New Value", typed, maxLength) >= 0;
}

// The record is always written whole, so anything changed earlier in the image but not yet saved
// is written too.
void saveRecord(bool comment) {
    const bool saved =
        platform::writeByteImage(runSummary.rsiRecordPath, runSummary.rsiRecord.data(), kRsiSize) >= 0;
    const char* title = tr("FILE ERROR MESSAGE", "ERRORE SALVATAGGIO FILE");
    if (comment)
        platform::messagePopup(title, saved ? tr("COMMENT SAVED", "IL COMMENTO E' STATO SALVATO")
                                            : tr("COMMENT NOT SAVED", "IL COMMENTO NON E' STATO SALVATO"));
    else
        platform::messagePopup(title, saved ? tr("CHANGE SAVED", "LA MODIFICA E' STATA SALVATA")
                                            : tr("CHANGE NOT SAVED", "LA MODIFICA NON E' STATA SALVATA"));
}

// The editors that store what was typed as it stands: show it, store it, save.
int storeTypedField(int event, int control, int offset, std::size_t shortest) {
    if (!editorMayAct(event, platform::EVENT_LEFT_DOUBLE_CLICK)) return 0;
    std::string typed;
    // The shortest length is compared with the character count, not the byte count, so multibyte
    // text counts once per character.
    if (!askValue(typed, kPromptField) || platform::characterCount(typed) < shortest ||
        !fileTextAccepted(typed))
        return 0;
    setText(control, typed);
    storeRsiField(runSummary.rsiRecord, offset, typed);
    saveRecord(false);
    return 0;
}

}  // namespace

// Fails without touching the image when fieldBytes rejects the text. A value shorter than the
// field gets one NUL after it, and the bytes beyond keep their old contents.
bool storeRsiField(std::array<char, kRsiSize>& image, int offset, std::string_view text) {
    std::string bytes;
    if (!fieldBytes(text, kRsiFieldWidth, bytes)) return false;
    std::memcpy(image.data() + offset, bytes.data(), bytes.size());
    if (bytes.size() < kRsiFieldWidth) image[static_cast<std::size_t>(offset) + bytes.size()] = '\0';
    return true;
}

void decodeRunSummary(const std::array<char, kRsiSize>& image, RunSummaryTexts& t) {
    double delay = 0.0;
    // A delay that does not scan leaves runCameraDelay as it was.
    if (platform::scanDouble(fieldAt(image, kRsiCameraDelay), delay)) t.runCameraDelay = delay;

    const int lapMarks = numberOf(fieldAt(image, kRsiLapMarks));
    // A lap mark count outside 1..200 marks every field up to the best lap number as not valid.
    const bool valid = lapMarks >= 1 && lapMarks <= kMaxLapMarks;
    auto shown = [&](int offset) { return valid ? fieldAt(image, offset) : std::string(kNotValid); };
    // The laps shown are one fewer than the lap marks: 5 marks list 4 laps.
    t.rsiLapsText = valid ? std::to_string(lapMarks - 1) : kNotValid;
    t.rsiDriverText = shown(kRsiDriver);
    t.rsiMaxRpmText = shown(kRsiMaxRpm);
    // The comment is taken whatever the lap mark count.
    t.runComment = fieldAt(image, kRsiCommentOffset, kRsiCommentLength);

    const int minutes = inRange(numberOf(shown(kRsiBestMinutes)), 0, 59);
    const int seconds = inRange(numberOf(shown(kRsiBestSeconds)), 0, 59);
    const int millis = inRange(numberOf(shown(kRsiBestMillis)), 0, 999);
    t.bestLapRead = numberOf(shown(kRsiBestLapNumber));
    const int hour = inRange(numberOf(shown(kRsiHour)), 0, 23);
    const int minute = inRange(numberOf(shown(kRsiMinute)), 0, 59);
    // A best lap of 4 minutes or more, or of zero whole seconds, blanks both the best lap and the
    // start time. Otherwise minutes 1, seconds 23, millis 45 give 1:23:045, and hour 9, minute 5
    // give 9:05.
    if (minutes < kMaxBestLapMinutes && minutes * 60 + seconds > 0) {
        t.bestLapText = platform::format("%d:%02d:%03d", minutes, seconds, millis);
        t.startTimeText = platform::format("%d:%02d", hour, minute);
    } else {
        t.bestLapText = "_:__:___";
        t.startTimeText = "__:__";
    }
}

bool readRunSummary(std::string_view path, std::array<char, kRsiSize>& image, RunSummaryTexts& texts) {
    // Read into a local so that a failed read leaves the caller's image untouched.
    std::array<char, kRsiSize> read = {};
    if (platform::readByteImage(path, read.data(), kRsiSize) < 0) return false;
    image = read;
    decodeRunSummary(image, texts);
    return true;
}

int readRunInfo(std::string_view path) {
    std::array<char, kRsiSize> image = {};
    // Starts from the current texts, so a field decodeRunSummary does not set (a camera delay that
    // fails to scan) keeps its value. Nothing in runSummary changes unless the read succeeds.
    RunSummaryTexts texts = runSummary.texts;
    if (!readRunSummary(path, image, texts)) return 0;
    runSummary.rsiRecord = image;
    runSummary.rsiRecordPath = std::string(path);
    runSummary.texts = texts;
    app.runComment = texts.runComment;
    return 1;
}

// Clearing the record path makes summaryEditable false until another summary is read.
void dropRunSummary() { runSummary.rsiRecordPath.clear(); }

bool summaryEditable() {
    // Editable only when the held image was read from the selected run's own summary path, so an
    // edit never lands in another run's file.
    return !runSummary.rsiRecordPath.empty() && runSummary.rsiRecordPath == runSummary.rsiPath;
}

// Splits on the first two colons, and missing parts read 0. Minutes above 9 clamp to 9, but
// seconds above 59 and millis above 999 become 0: "12:75:5" gives 9, 0, 5.
BestLapEntry parseBestLapEntry(std::string_view typed) {
    const std::size_t first = typed.find(':');
    const std::string_view minutes = typed.substr(0, first);
    std::string_view seconds, millis;
    if (first != std::string_view::npos) {
        const std::string_view rest = typed.substr(first + 1);
        const std::size_t second = rest.find(':');
        seconds = rest.substr(0, second);
        if (second != std::string_view::npos) millis = rest.substr(second + 1);
    }
    BestLapEntry e{typedNumber(minutes), typedNumber(seconds), typedNumber(millis)};
    if (e.minutes > 9) e.minutes = 9;
    if (e.seconds > 59) e.seconds = 0;
    if (e.millis > 999) e.millis = 0;
    return e;
}

StartTimeEntry parseStartTimeEntry(std::string_view typed) {
    // The texts are kept as typed, with no range check: "9:05" gives "9" and "05".
    const std::size_t colon = typed.find(':');
    if (colon != std::string_view::npos)
        return {std::string(typed.substr(0, colon)), std::string(typed.substr(colon + 1))};
    // Without a colon the minutes follow the hour's digits.
    const std::size_t minuteStart = numberOf(typed) < 10 ? 2 : 3;
    return {std::string(typed), minuteStart < typed.size() ? std::string(typed.substr(minuteStart)) : ""};
}

void showRunSummaryFields() {
    // Each panel writer here returns early when the DATA panel is not up, so it may be called at
    // any time.
    if (!panelUp()) return;
    const RunSummaryTexts& t = runSummary.texts;
    setText(ui::DATA_TEXTMSG1, t.rsiLapsText);
    setText(ui::DATA_TEXTMSG2, t.bestLapText);
    setText(ui::DATA_TEXTMSG3, t.rsiDriverText);
    setText(ui::DATA_TEXTMSG4, t.startTimeText);
    setText(ui::DATA_TEXTMSG6, t.rsiMaxRpmText);
    setText(ui::DATA_FILECOMMENT, app.runComment);
    refreshSummaryEditors();
}

void clearRunSummaryFields() {
    if (!panelUp()) return;
    for (int control : {ui::DATA_TEXTMSG1, ui::DATA_TEXTMSG2, ui::DATA_TEXTMSG3, ui::DATA_TEXTMSG4,
                        ui::DATA_TEXTMSG6, ui::DATA_FILECOMMENT})
        setText(control, "");
    refreshSummaryEditors();
}

void refreshSummaryEditors() {
    if (!panelUp()) return;
    // Dims every editor and the save button whenever the held summary is not the selected run's.
    const int dimmed = summaryEditable() ? 0 : 1;
    for (int control : kEditorControls)
        platform::setCtrlAttr(browser.dataPanel, control, platform::CtrlAttr::Dimmed, dimmed);
}

int modlap(int, int, int event, void*, int, int) {
    if (!editorMayAct(event, platform::EVENT_LEFT_DOUBLE_CLICK)) return 0;
    std::string typed;
    if (!askValue(typed, kPromptShort) || typed.empty()) return 0;
    setText(ui::DATA_TEXTMSG1, typed);
    // The field holds lap marks, one more than the laps shown: typing 4 stores 5, matching
    // decodeRunSummary's minus one. Text with no leading number stores 1.
    storeRsiField(runSummary.rsiRecord, kRsiLapMarks, std::to_string(numberOf(typed) + 1));
    saveRecord(false);
    return 0;
}

int modbestlap(int, int, int event, void*, int, int) {
    if (!editorMayAct(event, platform::EVENT_LEFT_DOUBLE_CLICK)) return 0;
    std::string typed;
    if (askValue(typed, kPromptTime)) {
        // A short answer ends the edit here, before the lap number prompt, while a cancelled one
        // goes on to that prompt.
        if (typed.size() < kShortestTime) return 0;
        const BestLapEntry e = parseBestLapEntry(typed);
        storeRsiField(runSummary.rsiRecord, kRsiBestMinutes, std::to_string(e.minutes));
        storeRsiField(runSummary.rsiRecord, kRsiBestSeconds, std::to_string(e.seconds));
        storeRsiField(runSummary.rsiRecord, kRsiBestMillis, std::to_string(e.millis));
        setText(ui::DATA_TEXTMSG2, platform::format("%01d:%02d:%03d", e.minutes, e.seconds, e.millis));
    }
    // What the first answer changed stays in the image and goes with the next save of this run.
    std::string lapNumber;
    if (platform::promptPopup("", "Confirm New Best Lap Number", lapNumber, kPromptTime) < 0 ||
        lapNumber.empty() || !fileTextAccepted(lapNumber))
        return 0;
    storeRsiField(runSummary.rsiRecord, kRsiBestLapNumber, lapNumber);
    saveRecord(false);
    return 0;
}

int modmaxrpm(int, int, int event, void*, int, int) {
    return storeTypedField(event, ui::DATA_TEXTMSG6, kRsiMaxRpm, kShortestTime);
}

int modriver(int, int, int event, void*, int, int) {
    return storeTypedField(event, ui::DATA_TEXTMSG3, kRsiDriver, 1);
}

int modtime(int, int, int event, void*, int, int) {
    if (!editorMayAct(event, platform::EVENT_LEFT_DOUBLE_CLICK)) return 0;
    std::string typed;
    if (!askValue(typed, kPromptTime) || platform::characterCount(typed) < kShortestTime ||
        !fileTextAccepted(typed))
        return 0;
    const StartTimeEntry e = parseStartTimeEntry(typed);
    storeRsiField(runSummary.rsiRecord, kRsiHour, e.hourText);
    storeRsiField(runSummary.rsiRecord, kRsiMinute, e.minuteText);
    saveRecord(false);
    setText(ui::DATA_TEXTMSG4, e.hourText + ":" + e.minuteText);
    return 0;
}

int newcomment(int, int, int event, void*, int, int) {
    // Typing in the comment only shows the save button; nothing is stored until savecomment.
    if (event == platform::EVENT_VAL_CHANGED) showSaveButton();
    return 0;
}

int savecomment(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_RIGHT_CLICK) {
        showHelpPicture("Help\\UK\\FILEINFO-UK.jpg", "Help\\ITA\\FILEINFO-ITA.jpg");
        return 0;
    }
    if (!editorMayAct(event, platform::EVENT_LEFT_CLICK)) return 0;
    std::string comment;
    platform::getCtrlVal(browser.dataPanel, ui::DATA_FILECOMMENT, comment);
    std::string bytes;
    // A comment that fileTextAccepted or fieldBytes rejects changes nothing.
    if (!fileTextAccepted(comment) || !fieldBytes(comment, kRsiCommentLength, bytes)) return 0;
    comment = platform::firstCharacters(comment, kRsiCommentLength);
    app.runComment = comment;
    runSummary.texts.runComment = comment;
    char* slot = runSummary.rsiRecord.data() + kRsiCommentOffset;
    // The whole slot is zeroed before the copy, so a shorter comment leaves none of the old one
    // behind, unlike storeRsiField's single NUL.
    std::memset(slot, 0, kRsiCommentLength);
    std::memcpy(slot, bytes.data(), bytes.size());
    saveRecord(true);
    return 0;
}

// Binds each editor callback to the name the panel uses for it.
void registerRunSummaryCallbacks() {
    platform::registerCallback("modlap", modlap);
    platform::registerCallback("modbestlap", modbestlap);
    platform::registerCallback("modmaxrpm", modmaxrpm);
    platform::registerCallback("modriver", modriver);
    platform::registerCallback("modtime", modtime);
    platform::registerCallback("newcomment", newcomment);
    platform::registerCallback("savecomment", savecomment);
}

}  // namespace core
