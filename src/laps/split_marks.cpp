#include "laps/split_marks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "circuit/circuit_map.h"
#include "graph/palettes.h"
#include "platform/graph.h"
#include "platform/ui.h"

namespace laps {

SplitMarkState splitMarks;

void resetSplitMarks() { splitMarks = {}; }

namespace {

constexpr int kTrackGap = 3;  // pixels between the track and a caption beside it

// Caption offsets (pixels, right and down) of the place a caption prefers beside the track at point i:
// above or below where the track runs across, left or right where it runs up or down, on the side away
// from the circuit's middle, where the rest of the track is least likely to be.
std::pair<int, int> besideTrack(int i, int n) {
    const auto& map = circuit::mapState;
    const int a = std::max(i - 1, 0), b = std::min(i + 1, n - 1);
    const double dx = map.mapX[b] - map.mapX[a], dy = map.mapY[b] - map.mapY[a];
    const circuit::Extents e = circuit::headerExtents();
    if (std::fabs(dx) >= std::fabs(dy)) return {0, map.mapY[i] >= (e.yMin + e.yMax) / 2 ? -kTrackGap : kTrackGap};
    return {map.mapX[i] >= (e.xMin + e.xMax) / 2 ? kTrackGap : -kTrackGap, 0};
}

}  // namespace

void annotateMapSplit(int panel, int graph, int pointIndex, int captionSize, int markStyle, int captionOffset) {
    using platform::AnnotationAttr;
    const auto& map = circuit::mapState;
    const int n = circuit::storedPointCount();
    if (pointIndex < 0 || pointIndex >= n) return;
    SplitMarkState& s = splitMarks;
    const double m = pointIndex == 0 ? 0.0 : circuit::segmentSector(pointIndex);
    const bool last = pointIndex == n - 1;
    bool marked = false;
    if (s.splitMarkInside == 0 && (m > 0 || last)) {
        s.splitMarkInside = 1;
    } else if (s.splitMarkInside == 1 && (m == 0 || last)) {
        s.splitMarkInside = 0;
        marked = true;
    } else {
        return;
    }
    s.splitMarkPoint[s.splitMarkCount] = pointIndex;
    if (s.splitMarkCount < 49) ++s.splitMarkCount;
    const int k = s.splitMarkCount;
    const auto& p = s.splitMarkPoint;
    const int mid = k == 1 ? static_cast<int>(p[0] / 2) : static_cast<int>(p[k - 2] + (p[k - 1] - p[k - 2]) / 2);
    const bool light = graph::lightScheme();  // the outdoor scheme, or the graph being printed
    const int off = marked ? -captionOffset : captionOffset;
    const bool onTrack = captionOffset == 0;
    const auto [xOff, yOff] = onTrack ? besideTrack(mid, n) : std::pair{off, off};
    const int id = platform::addGraphAnnotation(panel, graph, map.mapX[mid], map.mapY[mid], "S" + std::to_string(k),
                                                xOff, yOff);
    if (id <= 0) return;
    int background = markStyle == 1 ? platform::makeColor(176, 176, 176)
                                    : (light ? platform::makeColor(224, 224, 224) : 0x000000);
    // Whatever of the circuit still lies under a caption set beside the track shows through it.
    if (onTrack) background = platform::TRANSPARENT;
    int colour = 0xFF0000;
    if (!marked) colour = markStyle == 1 ? platform::makeColor(32, 32, 32) : (light ? 0x000000 : 0xFFFFFF);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionFontSize, captionSize);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionBgColour, background);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionColour, colour);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::LeaderColour, colour);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::GlyphStyle, 0);
    // The offsets give the side it prefers; the graph moves it to where it stays whole inside the map and
    // hides neither a mark (an event dot, the start, a split point) nor the track.
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::KeepClear, 1);
}

}  // namespace laps
