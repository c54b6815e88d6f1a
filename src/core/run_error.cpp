/*
 * Picks the message box texts for refused and loaded runs, each through tr in its English or
 * Italian form; only runTooLongText builds its text from a count.
 */
#include "core/run_error.h"

#include "core/settings.h"
#include "platform/text.h"

namespace core {

const char* runErrorTitle() { return tr("ERROR", "ERRORE"); }

// None gives an empty text; a missing or empty file shares one text, and every other refusal, from
// TooManyWords to ClockJump, shows the format error.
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

std::string runTooLongText(int lapCount) {
    const std::string head =
        tr("Run Too Long: the run is longer than the program can show. ",
           "Turno Troppo Lungo: il turno e' piu' lungo di quanto il programma possa mostrare. ");
    const int last = lapCount - 1;  // entry 1 is the out lap, so the last entry is lap lapCount - 1
    if (last < 1)
        return head + tr("Shown: the start of the out lap", "Mostrato: l'inizio del giro di uscita");
    // E.g. lapCount 1 gives last 0, the start of the out lap; lapCount 2 the out lap and lap 1;
    // lapCount 5 laps 1 to 4 with lap 4 cut short.
    if (last == 1)
        return head + tr("Shown: the out lap and lap 1, cut short",
                         "Mostrati: il giro di uscita e il giro 1, troncato");
    return head +
           platform::format(tr("Shown: the out lap and laps 1 to %d; lap %d is cut short",
                               "Mostrati: il giro di uscita e i giri da 1 a %d; il giro %d e' troncato"),
                            last, last);
}

}  // namespace core
