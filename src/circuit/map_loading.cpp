#include "circuit/map_loading.h"

namespace circuit {

CircuitMapState mapState;

void loadCircuitMap() { mapState.circuitLoaded = 0; }

}  // namespace circuit
