#include "circuit/map_loading.h"

namespace circuit {

// mapState is defined with the circuit map itself.

void loadCircuitMap() { mapState.circuitLoaded = 0; }

}  // namespace circuit
