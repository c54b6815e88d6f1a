#include "laps/same_run_compare.h"

namespace laps {

void endSameRunCompare() {}

}  // namespace laps
