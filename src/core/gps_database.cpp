#include "core/gps_database.h"

#include "core/settings.h"
#include "platform/files.h"

namespace core {

int openGpsDatabase() {
    platform::makeFolders(dataFolderPath("Gps"));
    return platform::testOpenRead(dataFolderPath("Gps\\gpsdatabase.gpx"));
}

}  // namespace core
