#include "graph/delta_section.h"

namespace graph {

void appendDeltaSection(int) {}
void placeValueTable() {}
void fillDeltaTable() {}

}  // namespace graph
