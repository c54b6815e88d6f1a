// The circuit coloured by a channel (or by gear) along the lap: the colour tables indexed by thousandths
// of the lap's distance, the map channel state, and the drawing of the map with its scales.
#pragma once

#include <array>
#include <string>

namespace analysis {

constexpr int kColourSlots = 1001;

struct MapChannelState {
    std::array<int, kColourSlots> mapColour = {}, mapColour2 = {};
    std::string mapChannelName, mapChannelName2;
    int mapChannelIsGear = 0;
    int mapChannelSlot = 0, mapChannelSlotRun2 = 0, mapChannelSlot2 = 0;
    double unitGain = 1.0, unitOffset = 0.0, unitGain2 = 1.0, unitOffset2 = 0.0;
    int mapFinishLinePlot = 0;
    std::array<int, 3> mapSplitLinePlot = {};
    std::array<int, 3> sectorPoint = {};
    int trackPlot = 0;  // the invisible line through the track points the map's cursor moves on
};

extern MapChannelState mapView;

// The ramp from blue (v = 0) through cyan, green and yellow to red (v = 100); v is held to 0..100.
int rampColour(double v);
// Fills one lane's table from `n` samples: values x over lo..hi (v = 0 where hi = lo), positions p, the
// last position giving the lap's end. Unreached slots take the colour of the nearest reached slot below.
void fillColourTable(std::array<int, kColourSlots>& table, const double* x, const double* p, int n, double lo,
                     double hi);
void buildColourScale(int slot, int run2Slot, int lane, int compare, int twoRuns);
void drawChannelMap(int gearFlag);

}  // namespace analysis
