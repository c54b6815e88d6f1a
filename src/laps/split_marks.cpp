#include "laps/split_marks.h"

#include <string>

#include "circuit/circuit_map.h"
#include "graph/palettes.h"
#include "platform/graph.h"
#include "platform/ui.h"

namespace laps {

SplitMarkState splitMarks;

void resetSplitMarks() { splitMarks = {}; }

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
    const int id = platform::addGraphAnnotation(panel, graph, map.mapX[mid], map.mapY[mid], "S" + std::to_string(k),
                                                off, off);
    if (id <= 0) return;
    const int background = markStyle == 1 ? platform::makeColor(176, 176, 176)
                                          : (light ? platform::makeColor(224, 224, 224) : 0x000000);
    int colour = 0xFF0000;
    if (!marked) colour = markStyle == 1 ? platform::makeColor(32, 32, 32) : (light ? 0x000000 : 0xFFFFFF);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionFontSize, captionSize);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionBgColour, background);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionColour, colour);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::LeaderColour, colour);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::GlyphStyle, 0);
}

}  // namespace laps
