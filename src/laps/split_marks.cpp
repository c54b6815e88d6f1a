#include "laps/split_marks.h"

#include <string>

#include "circuit/circuit_map.h"
#include "core/settings.h"
#include "platform/graph.h"
#include "platform/ui.h"

namespace laps {

SplitMarkState splitMarks;

void resetSplitMarks() { splitMarks = {}; }

void annotateMapSplit(int panel, int graph, int pointIndex, int captionSize, int markStyle,
                      int captionOffset) {
    SplitMarkState& s = splitMarks;
    const int n = circuit::storedPointCount();
    const int i = pointIndex;
    const double m = i == 0 ? 0.0 : circuit::segmentSector(i);
    const bool last = i == n - 1;
    bool marked = false;
    if (s.splitMarkInside == 0 && (m > 0 || last)) {
        s.splitMarkInside = 1;
    } else if (s.splitMarkInside == 1 && (m == 0 || last)) {
        s.splitMarkInside = 0;
        marked = true;
    } else {
        return;
    }
    s.splitMarkPoint[s.splitMarkCount] = i;
    if (s.splitMarkCount < kSplitMarkPoints - 1) ++s.splitMarkCount;
    const int k = s.splitMarkCount;
    const auto& p = s.splitMarkPoint;
    const int anchor =
        k == 1 ? static_cast<int>(p[0] / 2) : static_cast<int>(p[k - 2] + (p[k - 1] - p[k - 2]) / 2);

    const bool light = core::settings.outdoorColours == 1;
    const int offset = marked ? -captionOffset : captionOffset;
    const int background =
        markStyle == 1 ? platform::makeColor(176, 176, 176) : (light ? 0xE0E0E0 : 0x000000);
    const int ink = marked           ? 0xFF0000
                    : markStyle == 1 ? platform::makeColor(32, 32, 32)
                                     : (light ? 0x000000 : 0xFFFFFF);
    const auto& map = circuit::mapState;
    const int id = platform::addGraphAnnotation(panel, graph, map.mapX[anchor], map.mapY[anchor],
                                                "S" + std::to_string(k), offset, offset);
    using platform::AnnotationAttr;
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::GlyphStyle, 0);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionFontSize, captionSize);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionBgColour, background);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::CaptionColour, ink);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::LeaderColour, ink);
    platform::setAnnotationAttr(panel, graph, id, AnnotationAttr::GlyphColour, ink);
}

}  // namespace laps
