#include "circuit/map_cursors.h"

namespace circuit {

void moveMapCursors() {}

}  // namespace circuit
