// Reading one run whole: its .dat, .lin, .tdf and (when given) .gps, decoded into samples and split into
// laps. The work is done in a spare run and exchanged with the target only when everything succeeded, so
// a refused run leaves the loaded one as it was.
#pragma once

#include <string_view>

#include "core/run.h"
#include "core/run_error.h"

namespace core {

// What a load let pass and the user should hear of once.
struct RunNotices {
    bool gpsUnreadable = false;  // the .gps was missing or damaged: the run has no GPS fixes
    bool lapsCut = false;        // more entries than the lap table holds: only the first are listed
    bool samplesCut = false;     // more samples than the run can hold: the laps after the last row are lost
};

// tdfPath names the run; its .dat and .lin share the base name. An empty gpsPath means no GPS fixes
// (gpsCount 0); so does a .gps that cannot be read, which never keeps the run from loading. The tyre-pressure
// unit carries over from the run's previous load until a tyre word sets it. The channel names are taken from
// the header with the legacy renames applied; `timeAxisName` gives trace 0 the header's "Time" field (X axis
// in distance) instead of "Space".
RunError readRun(std::string_view tdfPath, std::string_view gpsPath, bool timeAxisName, Run& run,
                 RunNotices* notices = nullptr);

}  // namespace core
