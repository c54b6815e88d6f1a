/*
 * Turns a run's lap bounds into sample windows and writes the X values of a lap, correcting its
 * distances in place first.
 */
#include "graph/lap_x_axis.h"

#include <algorithm>
#include <cmath>

#include "circuit/circuit_map.h"
#include "core/run.h"
#include "graph/graph_state.h"

namespace graph {

LapWindow lapWindow(const int* lapBound, int lapCount, int lap) {
    if (lap < 1 || lap > lapCount || lap >= core::kMaxLaps) return {};
    // Lap k spans lapBound[k-1] to lapBound[k]: with bounds 0, 120, 260, lap 2 starts at 120 with
    // 140 samples.
    const int start = std::max(0, lapBound[lap - 1]);
    const int end = std::min(lapBound[lap], core::kMaxSamples);
    return {start, std::clamp(end - start, 0, kLapCapacity)};
}

void buildLapXAxis(int toleranceMetres, int target, int source) {
    GraphState& g = graphState;
    const core::Run& run = source == 0 ? core::run1 : core::run2;
    const LapWindow w = lapWindow(run.lapBound.data(), run.lapCount, source == 0 ? g.curLap : g.curLap2);
    LapArray& dist = source == 0 ? g.lapDist : g.lapDist2;
    LapArray& x = source != 0 ? g.lapX2 : (target == 0 ? g.lapX : g.lapXRef);
    const int n = w.n;
    if (n < 1 || run.sampleMatrix.empty()) return;

    const double error = dist[n - 1] - circuit::mapState.circuitLength;
    const bool correct = circuit::circuitKnown() && std::abs(error) <= toleranceMetres && n > 1;
    for (int k = 0; k < n; ++k) {
        // The error is spread linearly: with n 5 and an error of 20 m, sample 2 loses 10 m and the
        // last sample 20 m, while sample 0 stays.
        if (correct && k > 0) dist[k] -= error * k / (n - 1);
        x[k] = g.xAxisDistance == 1 ? dist[k] : run.sample(w.start + k, 0) / 1000.0;
    }
}

}  // namespace graph
