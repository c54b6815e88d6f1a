// The circuit view coloured by a channel (graph PANEL_CRC of the graph panel): its two value captions beside
// the map cursor, which the cursor link and the cursor follow fill from the view's channel choice
// (analysis::mapView) and gears (analysis::gears).
#pragma once

#include <array>
#include <string>

namespace circuit {

constexpr int kGearSlot = -1;  // the view's channel "Gear"

struct ChannelMapView {
    // The two captions (annotation ids on PANEL_CRC, 0 while there is none) and what they last showed.
    int mapValueLabel = 0, mapValueLabel2 = 0;
    double mapValue = 0.0, mapValue2 = 0.0;
    std::string mapLabelText, mapLabelText2;
};

extern ChannelMapView channelMap;

// The gear whose reference ratio lies within 20 of `ratio` (5 first, down to 1); `previous` when none.
double gearOf(double ratio, const std::array<double, 5>& reference, double previous);
// "Name= value" with 0 decimals for Gear, engine speed, speed and, on the time base, the lap distance.
std::string valueText(const std::string& name, double value, int slot, bool distanceBase);

// Values at the shown lap's sample `idx` and the compared lap's `idx2`, and the captions at map point
// `pointA` (the compared lap's at `pointB`).
void showMapValues(int idx, int idx2, int pointA, int pointB);

}  // namespace circuit
