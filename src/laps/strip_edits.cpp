#include "laps/strip_edits.h"

namespace laps {

void settleStripEdits() {}

}  // namespace laps
