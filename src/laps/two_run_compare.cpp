#include "laps/two_run_compare.h"

#include "core/run.h"

namespace laps {

void loadSecondRun() {}

void compareRunsPlot(int mode) {
    // Modes 2 and 3 draw run 2's lap: nothing to draw before run 2 is loaded.
    if ((mode == 2 || mode == 3) && core::run2.lapCount < 1) return;
}

void redrawTwoRunCompare() {}

double comparedTrace0(int) { return 0.0; }

void resetCompareArrays() {}

}  // namespace laps
