#include "laps/floating_map.h"

namespace laps {

namespace {

constexpr MapGeometry kDefaultMapSize = {5, 0, 302, 223};
constexpr int kDefaultMapRise = 250;  // the default top lies this far above the screen's bottom

}  // namespace

MapGeometry floatingMapPlacement(const MapGeometry& remembered, int screenHeight) {
    if (remembered.left != 0 || remembered.top != 0) return remembered;
    MapGeometry placed = kDefaultMapSize;
    placed.top = screenHeight - kDefaultMapRise;
    return placed;
}

void discardFloatingMap() {}

void restoreFloatingMap() {}

}  // namespace laps
