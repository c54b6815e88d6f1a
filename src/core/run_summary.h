// The run summary (.rsi): a 2000-byte image of ten 200-byte slots, its reader, and the editors of the
// DATA BROWSER panel that correct its fields and comment.
//
// The image in memory and the file it was read from are kept as one pair: an editor writes the image
// only to that file, and only while it is the summary of the run selected in the browser.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

constexpr int kRsiSize = 2000;
constexpr int kRsiFieldWidth = 5;
constexpr int kRsiCommentOffset = 1800;
constexpr int kRsiCommentLength = 200;
constexpr int kMaxLapMarks = 200;

enum RsiField {
    kRsiLapMarks = 0,
    kRsiBestMinutes = 200,
    kRsiBestSeconds = 400,
    kRsiBestMillis = 600,
    kRsiDriver = 800,
    kRsiMaxRpm = 1000,
    kRsiHour = 1200,
    kRsiMinute = 1400,
    kRsiBestLapNumber = 1600,
    kRsiFirmware = 1606,
    kRsiCameraDelay = 1612,
};

// What the browser shows of one summary.
struct RunSummaryTexts {
    std::string rsiLapsText;
    std::string bestLapText;    // m:ss:mmm, or _:__:___ when not valid
    std::string startTimeText;  // h:mm, or __:__
    std::string rsiDriverText;
    std::string rsiMaxRpmText;
    std::string runComment;  // up to 200 characters
    int bestLapRead = 0;
    double runCameraDelay = 0.0;
};

struct RunSummaryState {
    std::array<char, kRsiSize> rsiRecord = {};
    std::string rsiRecordPath;  // the file rsiRecord was read from; empty while none is held
    std::string rsiPath;        // the selected run's summary (set by the run selection)
    RunSummaryTexts texts;      // runComment is mirrored in app.runComment
};

extern RunSummaryState runSummary;

// Decodes an image. `texts.runCameraDelay` is left as it was when its field holds no number.
void decodeRunSummary(const std::array<char, kRsiSize>& image, RunSummaryTexts& texts);
// Reads a summary file into a caller's image and texts without touching the selected run's pair.
bool readRunSummary(std::string_view path, std::array<char, kRsiSize>& image, RunSummaryTexts& texts);
// Reads the summary of the selected run: 1 when read (the pair, the texts and app.runComment set),
// 0 when it cannot be read (nothing changed).
int readRunInfo(std::string_view path);
// Forgets the held image: the editors then have nothing to write.
void dropRunSummary();
// True when the held image is the summary of the selected run.
bool summaryEditable();

// A field's new text: its first five characters, a zero byte after a shorter one. False, and nothing
// stored, when a character does not fit the field's character set.
bool storeRsiField(std::array<char, kRsiSize>& image, int offset, std::string_view text);

// Typed best lap and start time, split at their colons. A part that is empty or no number gives 0.
struct BestLapEntry {
    int minutes = 0, seconds = 0, millis = 0;
};
BestLapEntry parseBestLapEntry(std::string_view typed);  // minutes above 9 -> 9, seconds above 59 or
                                                         // milliseconds above 999 -> 0
struct StartTimeEntry {
    std::string hourText, minuteText;
};
StartTimeEntry parseStartTimeEntry(std::string_view typed);

// Summary fields of the DATA panel: shows the held texts, empties them, and dims the editors unless
// the held image belongs to the selected run.
void showRunSummaryFields();
void clearRunSummaryFields();
void refreshSummaryEditors();

int modlap(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int modbestlap(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int modmaxrpm(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int modriver(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int modtime(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int newcomment(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int savecomment(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

void registerRunSummaryCallbacks();

}  // namespace core
