// What the GPS screens ask of the circuit database: a circuit found by its start/finish point, its map
// correction, the names of the unit's circuits, and a new correction for one record. A missing or
// damaged file is no database: index 200 and the name " ", no correction, and the tool's list as it was.
#pragma once

#include <string>

namespace circuit {

constexpr int kNoDatabaseCircuit = 200;
constexpr double kDatabaseMatch = 0.001;  // degrees, in latitude and in longitude

// The index (0 to 99) of the first database circuit whose start/finish point lies within 0.001 degree of
// the position, or 200; `name` gets its name, or " ".
int findDatabaseCircuit(double latitude, double longitude, std::string& name);
// The map correction of database circuit `index`; false, and both left alone, when there is none.
bool databaseMapCorrection(int index, double& latError, double& longError);
// Writes the database names of the unit's circuits into the GPS tool's list; the last matching record
// names a circuit.
void matchGpsCircuitNames();
// Rewrites the two correction fields of record `index` and nothing else; false when the file could not
// be read or written (the file then stays as it was).
bool saveFixCorrection(int index, double latError, double longError);

}  // namespace circuit
