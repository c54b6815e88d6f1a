/*
 * Holds the single graphState and sizes its arrays. allocate resizes only an array whose size is
 * wrong, so a repeated call keeps the contents. resetGraphState assigns a fresh GraphState, whose
 * vectors start empty, and then allocates them again filled with zeros.
 */
#include "graph/graph_state.h"

namespace graph {

GraphState graphState;

namespace {

void allocate(LapArray& a, std::size_t size = kLapCapacity) {
    if (a.size() != size) a.assign(size, 0.0);
}

}  // namespace

void allocateGraphState() {
    GraphState& g = graphState;
    for (LapArray* a : {&g.lapDist, &g.lapX, &g.lapXRef, &g.lapX2, &g.lapDist2, &g.zeroLineY,
                        &g.auxZeroLineY1, &g.auxZeroLineY2, &g.shiftedX, &g.deltaRaw})
        allocate(*a);
    for (int k = 0; k < kTraces; ++k) {
        allocate(g.plotY[k]);
        allocate(g.chanVal[k]);
        allocate(g.filterBuffer[k], kFilterBufferSize);
    }
}

void resetGraphState() {
    graphState = GraphState{};
    allocateGraphState();
}

}  // namespace graph
