// The replay timer's tick: one step of the lap (or of both compared laps), the car dots along the circuit,
// the chronometer, the readouts about four times a second and the live gap at whole-percent checkpoints.
#pragma once

#include <string>

namespace replay {

int Lapbase(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// "m:ss:mmm" of a time in ms.
std::string chronoText(double ms);
// The gap's text and colour from the difference of the checkpoint times (ms).
void showGap(double difference);
// Moves a car's point along the circuit until its track share reaches the lap's distance share d;
// `everyPoint` puts car dot 1 on each point passed.
void advanceCar(double d, int& point, double& length, double& share, bool everyPoint);

}  // namespace replay
