#include "circuit/gps_database.h"

namespace circuit {

int findDatabaseCircuit(double, double, std::string& name) {
    name = " ";
    return kNoDatabaseCircuit;
}

bool databaseMapCorrection(int, double&, double&) { return false; }

void matchGpsCircuitNames() {}

}  // namespace circuit
