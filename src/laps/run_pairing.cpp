#include "laps/run_pairing.h"

namespace laps {

void matchRun2Channels() {}

}  // namespace laps
