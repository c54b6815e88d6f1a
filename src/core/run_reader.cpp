/*
 * Reads a run's .dat, .lin, .tdf and optional .gps into a file-level spare Run, then swaps it into
 * the caller's Run only after every step has succeeded. readInto runs the steps in a fixed order:
 * header, channel table, decode setup, raw words, GPS, decode, names, laps. It stops at the first
 * error.
 */
#include "core/run_reader.h"

#include <algorithm>
#include <utility>

#include "core/channel_names.h"
#include "core/frame_decoder.h"
#include "core/lap_table.h"
#include "core/run_files.h"

namespace core {

namespace {

// Holds the work in progress; after a successful swap it holds the run loaded before, which the
// next readRun reallocates.
Run spare;

void clearGps(Run& run) {
    std::fill(run.gpsTrack.begin(), run.gpsTrack.end(), 0.0);
    run.gpsCount = 0;
}

RunError readInto(std::string_view tdfPath, std::string_view gpsPath, bool timeAxisName, Run& work,
                  RunNotices& notices) {
    RunError error = readRunHeader(companionPath(tdfPath, "dat"), work);
    if (error == RunError::None) error = readChannelTable(companionPath(tdfPath, "lin"), work);
    if (error == RunError::None) error = setupDecode(work);
    if (error == RunError::None) error = readRawWords(tdfPath, work);
    if (error != RunError::None) return error;
    // Unlike the other steps, a GPS failure is never returned: it empties the track and sets
    // gpsUnreadable, and the run still loads.
    if (gpsPath.empty()) {
        clearGps(work);
    } else if (readGpsFile(gpsPath, work) != RunError::None) {
        clearGps(work);
        notices.gpsUnreadable = true;
    }
    if ((error = decodeRunWords(work)) != RunError::None) return error;
    takeChannelNames(work, timeAxisName);
    if ((error = findLaps(work)) != RunError::None) return error;
    notices.lapsCut = work.lapTableCut;
    notices.samplesCut = work.samplesCut;
    return RunError::None;
}

}  // namespace

RunError readRun(std::string_view tdfPath, std::string_view gpsPath, bool timeAxisName, Run& run,
                 RunNotices* notices) {
    allocateRun(spare);
    allocateRun(run);
    spare.tyrePressureDivisor = run.tyrePressureDivisor;
    spare.datHeader = {};
    RunNotices found;
    const RunError error = readInto(tdfPath, gpsPath, timeAxisName, spare, found);
    if (error != RunError::None) return error;
    std::swap(run, spare);
    if (notices) *notices = found;
    return RunError::None;
}

}  // namespace core
