/*
 * Defines the floating circuit map CMAP as one graph that fills the whole panel, with two snapping
 * cursors and equal axis scaling; cursor moves go to UpdateCircMarker2, and the panel's own events
 * go to mmap.
 */
#include "ui/panels/circuit_map.h"

#include "ui/ids.h"

namespace ui {

using platform::Kind;

platform::PanelDef circuitMapPanel() {
    return {
        .id = CMAP,
        .title = "Circuit Map",
        .width = kCircuitMapWidth,
        .height = kCircuitMapHeight,
        .controls =
            {
                {.id = CMAP_GCIRC,
                 .kind = Kind::Graph,
                 .label = "Circuit",
                 .rect = {0, 0, kCircuitMapWidth, kCircuitMapHeight},
                 .callback = "UpdateCircMarker2",
                 .cursors = 2,
                 .snapCursors = true,
                 .equalAspect = true,
                 .accessibleName = "Circuit Map"},
            },
        .callback = "mmap",
    };
}

}  // namespace ui
