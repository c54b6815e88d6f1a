// Labels of a circuit track's stretches, walked point by point: every time the walk leaves a stretch of
// marked (sector) or unmarked points, the stretch just closed gets a caption "S1", "S2", ... at its middle.
#pragma once

#include <array>

namespace laps {

struct SplitMarkState {
    int splitMarkInside = 0;
    int splitMarkCount = 0;
    std::array<double, 50> splitMarkPoint = {};
};

extern SplitMarkState splitMarks;

void resetSplitMarks();
// One point of the walk (points in increasing order, each once): adds at most one caption to the graph.
// markStyle 1 is the Split Lap panel's grey look; captionOffset in pixels. A caption offset of 0 puts the
// caption beside the track, clear of the stretch it names, on no background of its own.
void annotateMapSplit(int panel, int graph, int pointIndex, int captionSize, int markStyle, int captionOffset);

}  // namespace laps
