// The replay dashboard's buttons, channel lists and switch: start and stop, slower and faster, the gauges'
// channels, the followed lap of a compare, leaving, and the tooltips.
#pragma once

namespace replay {

int Startlive(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Slow(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Fast(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int g1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int g2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int seldrvr(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Exlive(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void setLaplivePanelTooltips();

// Both speed buttons in their normal colour.
void paintSpeedButtonsNormal();
// The replay has played to its end: stopped as by a press of Stop (timer off, lists free, readouts
// cleared, cars at the start, offsets 0), the lap times kept, so the next press of Play plays it again.
void endReplay();

// The slots of the channels chosen in the two lists into gauge1Channel and gauge2Channel (0 for an
// empty list).
void takeGaugeChannels();
// Caption, range and precision of the gauge of list PANEL_20_G1 or PANEL_20_G2, by its channel.
void applyGaugeRange(int list);

constexpr int kSpeedButtonColour = 0x9999FF;
constexpr int kListColour = 0xB0B0B0;

}  // namespace replay
