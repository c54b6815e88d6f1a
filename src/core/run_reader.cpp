#include "core/run_reader.h"

#include <algorithm>
#include <utility>

#include "core/channel_names.h"
#include "core/frame_decoder.h"
#include "core/lap_table.h"
#include "core/run_files.h"

namespace core {

namespace {

Run spare;

RunError readInto(std::string_view tdfPath, std::string_view gpsPath, bool timeAxisName, Run& work) {
    RunError error = readRunHeader(companionPath(tdfPath, "dat"), work);
    if (error == RunError::None) error = readChannelTable(companionPath(tdfPath, "lin"), work);
    if (error == RunError::None) error = setupDecode(work);
    if (error == RunError::None) error = readRawWords(tdfPath, work);
    if (error != RunError::None) return error;
    if (gpsPath.empty()) {
        std::fill(work.gpsTrack.begin(), work.gpsTrack.end(), 0.0);
        work.gpsCount = 0;
    } else if ((error = readGpsFile(gpsPath, work)) != RunError::None) {
        return error;
    }
    if ((error = decodeRunWords(work)) != RunError::None) return error;
    takeChannelNames(work, timeAxisName);
    return findLaps(work);
}

}  // namespace

RunError readRun(std::string_view tdfPath, std::string_view gpsPath, bool timeAxisName, Run& run) {
    allocateRun(spare);
    allocateRun(run);
    spare.tyrePressureDivisor = run.tyrePressureDivisor;
    spare.datHeader = {};
    const RunError error = readInto(tdfPath, gpsPath, timeAxisName, spare);
    if (error == RunError::None) std::swap(run, spare);
    return error;
}

}  // namespace core
