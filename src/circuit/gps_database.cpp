/*
 * Answers the GPS screens from the circuit database file. Each call reads the whole file image
 * afresh through core::readGpsDatabase and parses records by index; a failed read ends the call
 * with its not-found result. Circuits are matched by start/finish latitude and longitude, each
 * within kDatabaseMatch degrees. Only saveFixCorrection writes: it splices new text into the image
 * just read and writes the image back whole.
 */
#include "circuit/gps_database.h"

#include <cmath>

#include "circuit/gps_database_panel.h"
#include "circuit/gps_tool.h"
#include "core/gps_database.h"
#include "devices/gps_unit.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "ui/panels/gps_tool.h"

namespace circuit {

namespace {

bool readImage(std::string& image) { return core::readGpsDatabase(image) == core::GpsDbRead::Ok; }

core::GpsCircuitRecord record(const std::string& image, int index) {
    return core::parseGpsRecord(core::gpsRecordText(image, index));
}

// Both coordinates must match within 0.001 degree; a latitude off by 0.002 rejects the record
// whatever the longitude.
bool matches(const core::GpsCircuitRecord& r, double latitude, double longitude) {
    return std::fabs(r.numbers[core::kS1Lat] - latitude) < kDatabaseMatch &&
           std::fabs(r.numbers[core::kS1Long] - longitude) < kDatabaseMatch;
}

}  // namespace

int findDatabaseCircuit(double latitude, double longitude, std::string& name) {
    // name is set to " " first, so every failure returns it together with kNoDatabaseCircuit.
    name = " ";
    std::string image;
    if (!readImage(image)) return kNoDatabaseCircuit;
    for (int i = 0; i < core::kGpsRecords; ++i) {
        const core::GpsCircuitRecord r = record(image, i);
        // The first matching record wins; later records are not looked at.
        if (!matches(r, latitude, longitude)) continue;
        name = r.name;
        return i;
    }
    return kNoDatabaseCircuit;
}

bool databaseMapCorrection(int index, double& latError, double& longError) {
    std::string image;
    // An index outside 0..kGpsRecords-1 or an unreadable file returns false before either output
    // is touched.
    if (index < 0 || index >= core::kGpsRecords || !readImage(image)) return false;
    const core::GpsCircuitRecord r = record(image, index);
    latError = r.numbers[core::kLatError];
    longError = r.numbers[core::kLongError];
    return true;
}

void matchGpsCircuitNames() {
    std::string image;
    const int list = gpsTool.gpsToolPanel;
    // With no database or no tool panel, the table stays as it was.
    if (!readImage(image) || !platform::panelExists(list)) return;
    for (int i = 0; i < core::kGpsRecords; ++i) {
        const core::GpsCircuitRecord r = record(image, i);
        // Slot s reads its position from gpsPoints[6 * s] and [6 * s + 1]. Every record is tried
        // against every slot, so a later record that also matches overwrites the name.
        for (int s = 0; s < devices::kGpsSlots; ++s) {
            if (!matches(r, devices::gpsUnit.gpsPoints[6 * s], devices::gpsUnit.gpsPoints[6 * s + 1])) continue;
            platform::setTableCellVal(list, ui::GPSTOOL_CIRCLIST, {1, s + 1}, r.name);
            // The cell gets "x" when openGpsCircuitFile gives a result above 0 for the name, else
            // a blank.
            platform::setTableCellVal(list, ui::GPSTOOL_CIRCLIST, {3, s + 1},
                                      openGpsCircuitFile(r.name) > 0 ? "x" : " ");
        }
    }
}

bool saveFixCorrection(int index, double latError, double longError) {
    std::string image;
    if (index < 0 || index >= core::kGpsRecords || !readImage(image)) return false;
    // Only the two correction fields change: every other character of the file stays as it was read.
    const std::size_t at = static_cast<std::size_t>(index) * core::kGpsRecordSize + 25 +
                           core::kLatError * core::kGpsNumberWidth;
    image.replace(at, 2 * core::kGpsNumberWidth, core::gpsNumberField(latError) + core::gpsNumberField(longError));
    // A failed write returns false and shows nothing.
    if (core::writeGpsDatabase(image) < 0) return false;
    showSavedCorrection(index, core::gpsRecordText(image, index));  // as the file now holds it
    return true;
}

}  // namespace circuit
