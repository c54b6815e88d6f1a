// Numbered captions (S1, S2, ...) on a circuit map, one per stretch of marked or unmarked points, placed
// while a drawing walks the track point by point.
#pragma once

#include <array>

namespace laps {

constexpr int kSplitMarkPoints = 50;

struct SplitMarkState {
    int splitMarkInside = 0;  // the walk is inside a marked stretch
    int splitMarkCount = 0;   // number of the last caption, at most 49
    std::array<double, kSplitMarkPoints> splitMarkPoint = {};
};

extern SplitMarkState splitMarks;

// Before every walk.
void resetSplitMarks();
// Called for point 0..n-1 of the stored map in order; adds the caption of a stretch that ends here.
// markStyle 1 gives grey captions; captionOffset moves unmarked captions right and down, marked ones
// left and up.
void annotateMapSplit(int panel, int graph, int pointIndex, int captionSize, int markStyle,
                      int captionOffset);

}  // namespace laps
