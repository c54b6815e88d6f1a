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

}  // namespace core
