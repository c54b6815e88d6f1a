// The circuit database panel GPSDATAB: the database's 100 records as a table the user edits, saves, shows
// on the satellite map (a row's S1) and, opened from the fix editor, copies into the editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/gps_database.h"

namespace circuit {

struct GpsDatabasePanelState {
    int dbPanel = 0;
    int dbModified = 0;       // a cell changed since the last save or exit
    int dbFromFixEditor = 0;  // opened from the fix editor: rows can be copied into it
    bool damagedFile = false;  // the file on disk is no database: it is kept aside before the first write
    std::vector<core::GpsCircuitRecord> rows;  // the table as last accepted, to put a refused cell back
    // The file's records as last read or written (empty for a new database): a save writes every row
    // nobody edited since from here, character for character.
    std::string fileImage;
    std::vector<bool> rowEdited;
};

extern GpsDatabasePanelState gpsDatabase;

// The table's 100 rows written as the database file; on success the database is present. A failed
// write keeps the old file and says "File not saved". True when written.
bool saveGpsDatabase();
// The table filled from the file; false, the table as it was, when the file is missing or damaged.
bool loadGpsDatabase();

// Record `index` just written into the file with a new map correction: its correction is shown in the
// open panel's row so that the panel's next save keeps it. Nothing when the panel is closed.
void showSavedCorrection(int index, std::string_view savedRecord);

int Opendatabase(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Opendatabase2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int gpscircuits(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int savegpscirc(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitgpscirc(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int lfix(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace circuit
