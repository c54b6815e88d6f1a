#include "core/run_error.h"

#include "core/settings.h"

namespace core {

const char* runErrorTitle() { return tr("ERROR", "ERRORE"); }

const char* runErrorText(RunError error) {
    switch (error) {
        case RunError::None:
            return "";
        case RunError::MissingFile:
        case RunError::EmptyFile:
            return tr("Data File Missing", "File Dati Mancante");
        default:
            return tr("Data Format Error", "Errore Formato Dati");
    }
}

const char* noticeTitle() { return tr("MESSAGE", "MESSAGGIO"); }

const char* gpsUnreadableText() {
    return tr("GPS File Damaged: the run is shown without GPS data",
              "File GPS Danneggiato: il turno viene mostrato senza dati GPS");
}

const char* lapsCutText() {
    return tr("Too Many Laps: only the first 199 entries are listed",
              "Troppi Giri: sono elencate solo le prime 199 voci");
}

}  // namespace core
