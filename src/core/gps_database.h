// The circuit database file: what start-up needs of it.
#pragma once

namespace core {

// Creates the Gps folder under the data folder (an existing folder is kept, a failure is not reported)
// and tests for the circuit database file "gpsdatabase.gpx" in it, without creating it. Returns >= 0 when
// the file is there and readable, negative otherwise.
int openGpsDatabase();

}  // namespace core
