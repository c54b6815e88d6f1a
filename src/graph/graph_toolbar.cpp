/*
 * Holds the graph panel's toolbar buttons and the English and Italian tooltips of its controls,
 * and applies them to the panel in graphState.graphPanel. Both tables are compile-time arrays
 * walked in order, and graphTooltips and graphToolbarButtons hand them out as read-only spans. The
 * panel must already be loaded before resetGraphToolbarSizes or setGraphPanelTooltips runs, since
 * both write to that handle.
 */
#include "graph/graph_toolbar.h"

#include <array>

#include "core/settings.h"
#include "graph/graph_state.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

using namespace ui;

// The height of every toolbar button, and the width of all but PANEL_CHDIR.
constexpr int kToolSize = 28;
// The width used for PANEL_CHDIR alone.
constexpr int kWideToolWidth = 52;

// These are the buttons resetGraphToolbarSizes resizes; a control not listed keeps its size. The
// 32 in the type must match the ids listed: one more id fails to compile, while one fewer leaves a
// trailing 0 entry.
constexpr std::array<int, 32> kToolbar = {
    PANEL_GETTPMS,   PANEL_LAPPLUS2, PANEL_LAPPLUS,   PANEL_LAPMIN2,  PANEL_VIDEO,   PANEL_PRINTGRAPH,
    PANEL_ZOOMOUT,   PANEL_RESTORE,  PANEL_PLOT,      PANEL_LAPMIN,   PANEL_LAPLIVE, PANEL_DELTA,
    PANEL_PWR,       PANEL_GPSCFG,   PANEL_BRKSLIP,   PANEL_CRCW,     PANEL_MMA,     PANEL_EXITDATA,
    PANEL_CHDIR,     PANEL_COMPFILE, PANEL_TEXTMSG_6, PANEL_COMP,     PANEL_ZOOMIN,  PANEL_Histo,
    PANEL_TEXTMSG_7, PANEL_XY,       PANEL_EXCEL,     PANEL_GETVISIO, PANEL_CIRCUIT, PANEL_ADDSTRIP,
    PANEL_LOADCFG,   PANEL_CFG,
};

// Each entry pairs a control with its English and Italian text. The table covers more than the
// toolbar: the lap list, the trace label strips, the channel selectors and the braking,
// acceleration and lateral offset fields are here too. A few toolbar buttons, such as
// PANEL_LAPPLUS2, PANEL_LAPMIN2 and PANEL_TEXTMSG_7, have no entry and are left alone. The \n in
// the PANEL_TLABELS_2 text starts a second tooltip line.
constexpr std::array<GraphTooltip, 37> kTooltips = {{
    {PANEL_EXITDATA, "Exit", "Esci"},
    {PANEL_CHDIR, "Select Data Directory", "Seleziona Directory Dati"},
    {PANEL_PRINTGRAPH, "Print Graph", "Stampa Grafico"},
    {PANEL_LAPLIVE, "Enter Live Simulation", "Riproduzione Grafica"},
    {PANEL_MMA, "Display Max and Min", "Visualizza Valori Massimi e Minimi"},
    {PANEL_DELTA, "Display Difference", "Misura Differenza"},
    {PANEL_COMP, "Compare laps of selected Run", "Confronta giri dello Stesso Run Selezionato"},
    {PANEL_COMPFILE, "Compare laps of different Runs", "Confronta giri di Run Diversi"},
    {PANEL_PLOT, "Plot Data Traces", "Visualizza Tracce Canali"},
    {PANEL_PWR, "Display Torque Index Multiwindow", "Visualizza Finestre Indice di Coppia"},
    {PANEL_Histo, "Display Histogram and XY Plot Multiwindow", "Visualizza Istogramma e Grafico XY"},
    {PANEL_CRCW, "Display Circuit Multiwindow", "Visualizza Grafico Canale/Circuito"},
    {PANEL_ZOOMOUT, "Zoom Out", "Riduce Dettaglio"},
    {PANEL_ZOOMIN, "Zoom In", "Ingrandisce Dettaglio"},
    {PANEL_RESTORE, "Restore Graph Size", "Ristabilisce Dimensione Dettaglio"},
    {PANEL_LAPMIN, "Select Pervious Lap", "Seleziona Giro Precedente"},
    {PANEL_LAPPLUS, "Select Next Lap", "Seleziona Giro Successivo"},
    {PANEL_TEXTMSG_6, "Display Lap List", "Visualizza Lista Tempi"},
    {PANEL_LAPLIST, "Select Lap to view or Split Laps to get sector timing and best theoretical lap times",
     "Seleziona Giro da Visualizzare o'Split Laps' per Visualizzare Tempi Settori e Miglior Giro Teorico"},
    {PANEL_CIRCUIT, "Circuit Mapping", "Traccia o Modifica Circuito"},
    {PANEL_CFG, "Create or Modify a Channel Config", "Crea o Modifica Configurazione Canali"},
    {PANEL_EXCEL, "Export Lap in .csv file", "Esporta Giro su file .csv"},
    {PANEL_XY, "Setup Histogram and XY plot", "Setup Istogramma e grafico XY"},
    {PANEL_LOADCFG, "Load  Channel Config", "Carica Configurazione Canali"},
    {PANEL_ADDSTRIP, "Add Missed Strip", "Inserimento Bande Aggiuntive"},
    {PANEL_TLABELS, "Left Single Click to Highlight/Hide/Reinstate traces",
     "Singolo Click con Tasto Sinistro per Evidenziare/Nascondere/Ristabilire Tracce Canali"},
    {PANEL_TLABELS_2,
     "Click to change Time to Distance\nIndicates Distance/Time Difference in Time/Distance Compare",
     "Click per Cambiare Base Tempo con Base Spazio\nIndica Differenza Spazio/Tempo nei Confronti su base "
     "Tempo/Spazio"},
    {PANEL_CHNC, "Select Channel to Display", "Seleziona il Canale da Visualizzare"},
    {PANEL_CHNC_2, "Select Channel to Display", "Seleziona il Canale da Visualizzare"},
    {PANEL_BRKSLIP, "Slip Multiwindow", "Visualizza Finestra Analisi Frenata e Accelerazione"},
    {PANEL_VIDEO, "Video Multiwindow", "Visualizza Finestra Analisi Video"},
    {PANEL_GPSCFG, "Gps Multiwindow", "Visualizza Finestra Analisi Gps"},
    {PANEL_BRK, "Change Braking Threshold, lower = more selective",
     "Modifica Soglia Frenata, Valore Piu' Basso Aumenta Selettivita'"},
    {PANEL_ACC, "Change Accel Threshold, lower = less selective",
     "Modifica Soglia Accelerazione, Valore Piu' Basso Diminuisce Selettivita'"},
    {PANEL_ALAT, "Adjust Lateral Acceleration Offset", "Modifica Offset Accelerazione Laterale"},
    {PANEL_GETVISIO, "Display Steeringwheel Position", "Visualizza Angolo Volante"},
    {PANEL_GETTPMS, "Display Tyre Pressure values", "Visualizza Pressioni Pneumatici"},
}};

}  // namespace

// Both spans view static tables, so they stay valid for as long as the program runs.
std::span<const GraphTooltip> graphTooltips() { return kTooltips; }

std::span<const int> graphToolbarButtons() { return kToolbar; }

// Height and width are written for every listed button on each call, so a button resized elsewhere
// goes back to the standard size.
void resetGraphToolbarSizes() {
    const int panel = graphState.graphPanel;
    for (int control : kToolbar) {
        platform::setCtrlAttr(panel, control, platform::CtrlAttr::Height, kToolSize);
        platform::setCtrlAttr(panel, control, platform::CtrlAttr::Width,
                              control == PANEL_CHDIR ? kWideToolWidth : kToolSize);
    }
}

// The language is read once per call, so a change of language shows only when this runs again;
// each entry's control gets either its English or its Italian text.
void setGraphPanelTooltips() {
    const bool english = core::english();
    for (const GraphTooltip& t : kTooltips)
        platform::setCtrlAttr(graphState.graphPanel, t.control, platform::CtrlAttr::TooltipText,
                              english ? t.english : t.italian);
}

}  // namespace graph
