#include "laps/strip_marks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace laps {

namespace {

constexpr int kStatusChannel = 12;
constexpr int kFastRate = 50;
constexpr int kSlowRate = 10;
constexpr int kEndFrames = 3;  // frames whose lap clock is 0 that end a run

int codeOf(std::uint16_t word) { return word & 7; }

// Where the walk stands: frame f starts at word i, at position `phase` of its cycle.
struct Walker {
    const FrameLayout& layout;
    int i = 0;
    int phase = 0;
    int f = 0;

    int size() const { return phase == 0 ? layout.fullWords : layout.shortWords; }
    int status() const { return i + size() - 1; }
    void next(bool restart) {
        i += size();
        phase = restart ? 0 : (phase + 1) % layout.cycle;
        ++f;
    }
};

// The words of the run's frames (the three end frames excluded), or -1 when its decoded samples do not
// end on three frames whose lap clock is 0.
int runFrames(const core::Run& run) {
    const int n = run.sampleCount;
    if (n < kEndFrames + 1) return -1;
    for (int k = n - kEndFrames; k < n; ++k)
        if (run.lapClock[k] != 0) return -1;
    return n - kEndFrames;
}

// Walks every frame of the run checking that the words follow the layout: the lap clock is 0 exactly
// on the first frame and on the frame after the first frame of each end-of-lap mark, and the frames end
// where the three end frames begin. `visit(walker, code)` sees each frame.
template <typename Visit>
StripWalkError walkFrames(const core::Run& run, const FrameLayout& layout, Visit&& visit) {
    const int frames = runFrames(run);
    if (frames < 0) return StripWalkError::Words;
    const std::uint16_t* words = run.rawWords.data();
    const int endWord = run.rawWordCount - kEndFrames * layout.fullWords;
    Walker w{layout};
    int prevCode = 0;
    bool restarted = true;
    while (w.f < frames) {
        if (w.status() >= endWord) return StripWalkError::Words;
        if ((words[w.i] == 0) != restarted) return StripWalkError::Words;
        const int code = codeOf(words[w.status()]);
        visit(w, code);
        restarted = code == kEndOfLapCode && prevCode != kEndOfLapCode;
        prevCode = code;
        w.next(restarted);
    }
    if (w.i != endWord) return StripWalkError::Words;
    for (int k = 0; k < kEndFrames; ++k)
        if (words[endWord + k * layout.fullWords] != 0) return StripWalkError::Words;
    return StripWalkError::None;
}

}  // namespace

std::optional<FrameLayout> stripFrameLayout(const core::DecodeLayout& d) {
    const int base = d.baseRate;
    if (base != kFastRate && base != kSlowRate) return std::nullopt;
    const int n = d.decodeSlotCount;
    if (n < 1 || n > core::kMaxSlots || d.decodeSlotChannel[n - 1] != kStatusChannel) return std::nullopt;
    if (d.decodeRate[1] != base || d.decodeRate[3 + kStatusChannel] != base) return std::nullopt;
    FrameLayout layout;
    int everyFrame = 0, slow = 0;
    for (int k = 0; k < n; ++k) {
        const int channel = d.decodeSlotChannel[k];
        if (channel < 0 || channel >= core::kLoggerChannels) return std::nullopt;
        const int rate = d.decodeRate[3 + channel];
        if (rate == base)
            ++everyFrame;
        else if (rate == kSlowRate)
            ++slow;
        else
            return std::nullopt;
    }
    layout.fullWords = 2 + n;
    layout.shortWords = 2 + everyFrame;
    layout.cycle = slow > 0 ? base / kSlowRate : 1;
    layout.timeStep = 100 / base;
    layout.span = 2 * (layout.fullWords + (layout.cycle - 1) * layout.shortWords);
    return layout;
}

StripWalkError countStrips(const core::Run& run, int lap, int& strips, StripRanges& ranges) {
    const auto layout = stripFrameLayout(run);
    if (!layout) return StripWalkError::Layout;
    StripRanges found = {};
    int highest = 0, at = 1;
    int open = 0;  // the code of the open mark, 0 when none
    const StripWalkError error = walkFrames(run, *layout, [&](const Walker& w, int code) {
        if (code == kEndOfLapCode && open != kEndOfLapCode) {
            // An end of lap also closes a sector mark that ran into it.
            if (open >= 1 && open <= 3 && at == lap) found[open - 1].end = w.f;
            ++at;
            open = kEndOfLapCode;
        } else if (code == 0 && open != 0) {
            if (open >= 1 && open <= 3 && at == lap) found[open - 1].end = w.f;
            open = 0;
        } else if (code >= 1 && code <= 3 && open == 0) {
            highest = std::max(highest, code);
            if (at == lap) found[code - 1].first = w.f;
            open = code;
        } else if (code != 0 && open == 0) {
            open = code;  // a mark of another code belongs to nothing but keeps its frames together
        }
    });
    if (error != StripWalkError::None) return error;
    strips = highest + 1;
    ranges = found;
    return StripWalkError::None;
}

bool wordsFollowLayout(const std::uint16_t* words, int n, const FrameLayout& layout) {
    auto word = [&](long long k) -> int { return k < n ? words[k] : 0; };
    Walker w{layout};
    bool restarted = true;
    int prevCode = 0;
    while (w.f <= core::kMaxSamples && w.i < static_cast<long long>(n) + kEndFrames * layout.fullWords) {
        if (word(w.i) == 0 && !restarted) {
            const int full = layout.fullWords;
            return w.f >= 2 && word(w.i + full) == 0 && word(w.i + 2LL * full) == 0;
        }
        if (word(w.i) != 0 && restarted) return false;
        const int code = codeOf(static_cast<std::uint16_t>(word(w.status())));
        restarted = code == kEndOfLapCode && prevCode != kEndOfLapCode;
        prevCode = code;
        w.next(restarted);
    }
    return false;
}

void shiftdataps(core::Run& run, int start, int count) {
    if (count <= 0 || start < 0) return;
    // Past the words the file gave, the buffer holds zeros: moving them changes nothing.
    const long long fileWords = run.tdfFileSize / 2;
    const int extent = static_cast<int>(
        std::min<long long>(core::kMaxRawWords, std::max<long long>(run.rawWordCount, fileWords)));
    if (start >= extent) return;
    count = std::min(count, extent - start);
    std::uint16_t* words = run.rawWords.data();
    std::memmove(words + start, words + start + count, sizeof(std::uint16_t) * (extent - start - count));
    std::fill(words + extent - count, words + extent, std::uint16_t{0});
    run.rawWordCount = std::max(0, run.rawWordCount - count);
}

namespace {

// The rewrite of one run, frame by frame.
class MarkerWriter {
  public:
    MarkerWriter(core::Run& run, const FrameLayout& layout, int cursorFrame, int stripNumber, int strips)
        : run_(run), layout_(layout), cursor_(cursorFrame), stripNumber_(stripNumber), strips_(strips) {}

    StripWalkError run(int frames) {
        Walker w{layout_};
        endWord_ = run_.rawWordCount - kEndFrames * layout_.fullWords;
        for (; w.f < frames && w.i < endWord_ && !done_;) {
            std::uint16_t* words = run_.rawWords.data();
            if (nextTime_ >= 0) {
                if (nextTime_ > kMaxTimeWord) return StripWalkError::LapTooLong;
                words[w.i] = static_cast<std::uint16_t>(nextTime_);
                nextTime_ += layout_.timeStep;
            }
            const int s = w.status();
            const int was = codeOf(words[s]);
            deletion_ = 0;
            int code = was;
            if (w.f > cursor_ && w.f < cursor_ + layout_.span)
                code = markZone(w);
            else if (w.f > cursor_ + layout_.span)
                code = renumber(w, was, words[w.i]);
            if (code != was) words[s] = static_cast<std::uint16_t>((words[s] & 0xF8) | code);
            const bool restart = code == kEndOfLapCode && prevCode_ != kEndOfLapCode;
            if (restart && nextTime_ >= 0) nextTime_ = 0;
            prevCode_ = code;
            if (deletion_ > 0) {
                if (s + 1 + deletion_ > endWord_) return StripWalkError::Words;
                shiftdataps(run_, s + 1, deletion_);
                endWord_ -= deletion_;
                frames -= deletedFrames_;
            }
            w.next(restart);
        }
        return StripWalkError::None;
    }

  private:
    void deleteAfter(int words, int frames) {
        deletion_ = words;
        deletedFrames_ = frames;
    }

    // The frames after the cursor frame take the new mark; an end of lap is placed where the cycle
    // allows a full frame to follow.
    int markZone(const Walker& w) {
        if (stripNumber_ < strips_) {
            curCode_ = stripNumber_;
            return stripNumber_;
        }
        curCode_ = 0;
        if (!zonePlaced_) placeEndOfLap(w, zonePlaced_);
        return zonePlaced_ ? kEndOfLapCode : 0;
    }

    // An end of lap on frame w: at a full frame the rest of its cycle goes, so that a full frame follows.
    void placeEndOfLap(const Walker& w, bool& placed) {
        if (w.phase == 0) {
            placed = true;
            deleteAfter((layout_.cycle - 1) * layout_.shortWords, layout_.cycle - 1);
        } else if (w.phase == layout_.cycle - 1) {
            placed = true;
        }
        if (placed) nextTime_ = 0;
    }

    int renumber(const Walker& w, int code, int timeWord) {
        if (code == 0) {
            markOpen_ = false;
            placing_ = false;
            return 0;
        }
        if (!markOpen_) {
            markOpen_ = true;
            joined_ = false;
            curCode_ = curCode_ == strips_ ? 1 : curCode_ + 1;
        }
        if (code == kEndOfLapCode && curCode_ < strips_) {
            if (!joined_) {  // the lap after it joins this one: its full frame and the frames aligning go
                joined_ = true;
                const int q = w.phase;
                if (q != layout_.cycle - 1) deleteAfter(layout_.fullWords + q * layout_.shortWords, q + 1);
                if (nextTime_ < 0) nextTime_ = timeWord + layout_.timeStep;
            }
            return curCode_;
        }
        if (code == kEndOfLapCode) {
            if (stripNumber_ == 1 && strips_ == 1) done_ = true;  // the laps after it keep their words
            return code;
        }
        if (code <= 4 && curCode_ == strips_) {
            if (w.phase == 0) {
                if (!placing_) placeEndOfLap(w, placing_);
                return kEndOfLapCode;
            }
            if (!placing_ && w.phase == layout_.cycle - 1) placeEndOfLap(w, placing_);
            return placing_ ? kEndOfLapCode : 0;
        }
        if (code <= 4) return curCode_;
        return code;  // 6 and 7 stay as they are
    }

    core::Run& run_;
    const FrameLayout& layout_;
    const int cursor_;
    const int stripNumber_;
    const int strips_;
    int endWord_ = 0;
    int curCode_ = 0;
    int prevCode_ = 0;
    int nextTime_ = -1;  // the next frame's lap clock while it is counted again, else -1
    int deletion_ = 0;
    int deletedFrames_ = 0;
    bool zonePlaced_ = false;
    bool placing_ = false;
    bool markOpen_ = false;
    bool joined_ = false;
    bool done_ = false;
};

}  // namespace

StripWalkError writeStripMarker(core::Run& run, double cursorSample, int stripNumber, int stripsNumber) {
    const auto layout = stripFrameLayout(run);
    if (!layout) return StripWalkError::Layout;
    if (stripsNumber < 1 || stripsNumber > 4 || stripNumber < 1 || stripNumber > stripsNumber ||
        !std::isfinite(cursorSample))
        return StripWalkError::ZoneHoldsMark;
    const int cursorFrame = static_cast<int>(std::ceil(std::max(0.0, cursorSample)));
    const int frames = runFrames(run);
    // The cursor frame, the mark zone and the frame after it must all lie in the run and hold no mark.
    const int zoneLast = cursorFrame + layout->span;
    if (frames >= 0 && zoneLast >= frames) return StripWalkError::ZoneHoldsMark;
    bool zoneClear = true;
    const StripWalkError error = walkFrames(run, *layout, [&](const Walker& w, int code) {
        if (w.f >= cursorFrame && w.f <= zoneLast && code != 0) zoneClear = false;
    });
    if (error != StripWalkError::None) return error;
    if (!zoneClear) return StripWalkError::ZoneHoldsMark;
    return MarkerWriter(run, *layout, cursorFrame, stripNumber, stripsNumber).run(frames);
}

}  // namespace laps
