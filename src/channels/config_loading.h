// Bringing a stored configuration onto the display rows: at every run load (the one recorded in
// Last.lst, or defaults), from the CHANNEL CONFIG panel's Load button, and from the graph's load button.
#pragma once

#include <string>
#include <string_view>

namespace channels {

// The comparison state that decides how the graph's load button acts.
struct CompareView {
    int overlayActive = 0;     // a same-run comparison is overlaid
    int compareStage = 0;      // 2: a second run is being chosen
    int twoRunCompare = 0;     // two runs are compared
    int browserRequester = 0;  // the data browser was opened for a comparison
};

// initChannelTypeNames, assignChannelColorCodes and the seven unpackers.
void applyTableToRows();
// Every present channel shown in a full-height band, unscaled and unfiltered.
void applyDefaultRowSettings();
// At a run load: the configuration and X base recorded in Last.lst, else the defaults.
void loadLastChannelConfig();

// The file dialog in the Chncfg folder; the chosen path goes to `chosen` only (true when chosen).
bool chooseConfigFileToLoad(std::string& chosen);
bool chooseConfigFileToSave(std::string& chosen);  // creates the Chncfg folder first
// Reads the chosen .cfg into the table and takes it as chnCfgPath; a file that does not hold 250
// numbers, or a path too long to remember, is refused with a message and changes nothing.
bool takeConfigFile(std::string_view path);
// Writes the .cfg and its .nam and tells the user whether both were written; chnCfgPath takes the path
// only when they were.
bool saveConfigFiles(std::string_view path);

// The Load button of the CHANNEL CONFIG panel.
void loadConfigFromConfigPanel();

enum class GraphLoadWay { Single, TwoRun, None };
GraphLoadWay graphLoadWay(const CompareView& view);
// The load button of the graph panel.
void loadConfigFromGraph();

// Control callbacks, bound by name when their panels are built.
int Load2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Load3(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace channels
