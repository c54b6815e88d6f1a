/*
 * Holds the one shared compare state and picks the second run's colour.
 */
#include "core/compare_state.h"

#include "core/settings.h"

namespace core {

CompareState compare;

int compareColour() {
    if (settings.toneFlag == 1) return 0x0066FF;
    return settings.outdoorColours == 1 ? 0x008000 : 0x00FF00;
}

}  // namespace core
