// The tyre-pressure monitor: each wheel's pressure, temperature and LED from the J-box's poll, the
// pressure unit toggle and the J-box's sensor learning.
#pragma once

#include <string>

namespace devices {

// The text of a pressure byte: bits 0-5 whole psi, bit 6 half a psi, bit 7 the J-box's unit (1 bar).
std::string tpmsPressureText(int pressureByte);
// The text of a temperature byte (degrees Celsius + 40) in the program's unit.
std::string tpmsTemperatureText(int temperatureByte, bool imperial);

int tpmson(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitpmson(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int learn(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int chunitm(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void setTpmsPanelTips();

void closeTpmsMonitor();
void fillTpmsMonitor();

// The poll's branches: learning started, blinking while it runs, stopped; the unit toggle.
void serveLearnStart();
void blinkLearn();
void serveLearnStop();
void serveTpmsUnit();

}  // namespace devices
