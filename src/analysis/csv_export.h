// The graph panel's export of a run's complete laps (every lap between the out lap and the in lap) to a
// comma-separated text file for a spreadsheet: a header line, then one line per sample with the running
// time, the lap distance and every channel the run recorded, each field at least six characters wide.
#pragma once

#include <string>
#include <vector>

namespace analysis {

// One exported column: its header name and where its values come from.
struct ExportColumn {
    std::string name;    // padded to six characters in the header
    int trace = 0;       // 1..16; 0 for the time and distance columns
    double scale = 1.0;  // imperial conversion: value * scale + offset
    double offset = 0.0;
};

// The columns of run 1 as it is loaded: time, distance, then each recorded trace 1..16 in order, with
// its conversion when imperial units are chosen.
std::vector<ExportColumn> exportColumns();

// The header line of these columns ("Time  ,Space ,Rpm   \n").
std::string exportHeader(const std::vector<ExportColumn>& columns);

// Appends `value` right-aligned in `width` characters with `decimals` decimals, "." as the decimal point
// whatever the locale; a wider value takes the room it needs. Then "," or, for the last field, "\n".
void appendExportField(std::string& line, double value, int decimals, int width, bool last);

// The export of the whole run, as the EXCEL button asks for it. 0 written; < 0 refused, cancelled or failed
// (the user was told why, except for a refused confirmation or a cancelled file dialog).
int exportRun();

// Callback of the graph panel's EXCEL button.
int exportCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace analysis
