// The run-time around a benchmark program that paints or opens panels: off screen unless a display is
// asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/ui.h"

namespace benchrun {

inline int runBenchmarks(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::initRuntime(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::closeRuntime();
    return 0;
}

}  // namespace benchrun
