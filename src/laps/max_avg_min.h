// The MAX-AVG-MIN table: for every lap entry and every listed channel the lap's maximum, median ("Avg")
// and minimum, of run 1 (mode 0) or of both runs of a two-run compare (mode 1).
#pragma once

namespace laps {

void fillMaxAvgMinTable(int mode);

}  // namespace laps
