/*
 * Holds the two runs and run 1's sample rate; allocateRun sizes a run's buffers only on first use,
 * which it detects by rawWords being empty.
 */
#include "core/run.h"

namespace core {

Run run1;
Run run2;
int sampleRate = 0;

void allocateRun(Run& run) {
    if (!run.rawWords.empty()) return;
    run.rawWords.assign(kMaxRawWords, 0);
    run.sampleMatrix.assign(static_cast<std::size_t>(kMaxSamples) * kSampleColumns, 0.0);
    run.gpsTrack.assign(kMaxGpsDoubles, 0.0);
    run.lapClock.assign(kMaxSamples, 0.0);
}

void allocateRuns() {
    allocateRun(run1);
    allocateRun(run2);
}

}  // namespace core
