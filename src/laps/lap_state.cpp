#include "laps/lap_state.h"

namespace laps {

LapNavState nav;
DeltaToolState delta;

}  // namespace laps
