// What the GPS tool asks of the circuit database: a circuit found by its start/finish point, its map
// correction, and the names of the unit's circuits. Without a database there is no match: index 200
// and the name " ", no correction, and the tool's list as it was.
#pragma once

#include <string>

namespace circuit {

constexpr int kNoDatabaseCircuit = 200;

// The index (0 to 99) of the first database circuit whose start/finish point lies within 0.001 degree of
// the position, or 200; `name` gets its name, or " ".
int findDatabaseCircuit(double latitude, double longitude, std::string& name);
// The map correction of database circuit `index`; false, and both left alone, when there is none.
bool databaseMapCorrection(int index, double& latError, double& longError);
// Writes the database names of the unit's circuits into the GPS tool's list.
void matchGpsCircuitNames();

}  // namespace circuit
