#include "circuit/sector_bands.h"

namespace circuit {

void plotSectorBands() {}

void deleteSectorPlots() {}

void markSplitPoints(int) {}

}  // namespace circuit
