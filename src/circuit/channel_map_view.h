// The circuit view coloured by a channel (graph PANEL_CRC of the graph panel): the channel choice and gear
// tables that the view sets, and its two value captions beside the map cursor, which the cursor link and
// the cursor follow fill.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace circuit {

constexpr int kGearSlot = -1;  // the view's channel "Gear"

struct ChannelMapView {
    std::string mapChannelName, mapChannelName2;
    int mapChannelSlot = 0, mapChannelSlot2 = 0, mapChannelSlotRun2 = 0;  // 0..16, or kGearSlot
    double unitGain = 1.0, unitOffset = 0.0, unitGain2 = 1.0, unitOffset2 = 0.0;
    std::vector<double> gearRatio, gearRatio2;                 // rpm/speed per sample of both laps
    std::array<double, 5> gearRefRatio = {}, gearRefRatio2 = {};  // gears 5, 4, 3, 2, 1
    // The two captions (annotation ids on PANEL_CRC, 0 until made) and what they last showed.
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
