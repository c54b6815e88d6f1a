#include "graph/overlay_refresh.h"

namespace graph {

void refreshOverlayPanels() {}

}  // namespace graph
