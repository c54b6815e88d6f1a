// How one sample of a lap becomes the dashboard's readouts: engine speed as hundreds and two digits,
// road speed, the shift lights, the two gauges and the steering wheels.
#pragma once

namespace replay {

// Where a readout's values come from: the plotted lap, or one side of the comparison's pairs.
enum class Source { Plotted, PairA, PairB };

// Trace k of the source at offset i (0 outside the lap arrays).
double sourceValue(Source s, int k, int i);
// Truncation toward zero that never gives an undefined int: 0 for a value that is not finite.
int truncInt(double v);

// Engine speed: hundreds and the last two digits ("  " at r <= 0, or only at r == 0 with blanksAtZeroOnly).
void showEngineSpeed(double r, bool blanksAtZeroOnly = false);
void showRoadSpeed(double kmh);
// The five lights against the top of the engine speed's range.
void showShiftLights(double r);
// The gauge value of a channel slot: the trace for slots 3..16, else 0.
double gaugeValueOf(Source s, int slot, int i);
// Both gauges, each converted to degrees Fahrenheit where its slot carries a temperature.
void showGauges(double gauge1, double gauge2);
// The slot carries a temperature shown in degrees Fahrenheit with imperial units.
bool isTemperatureSlot(int slot);
// A steering ring on 60 - trunc(w); the ring refuses an index it does not hold.
void showSteering(int control, double w);
// Lap 1's steering value from a source (0 when there is no steering channel).
double steerValue(Source s, int i);
// Lap 2's steering value in a two-run compare, from the second run's matched trace.
double run2SteerValue(int i);

// Engine speed, road speed, the gauges (into gaugeValue 0 and 1), the lights and lap 1's wheel from the
// plotted lap.
void showPlottedReadouts(int i, bool lights);
// Rules 1 and 2, the lights and the gauges from one side of the pairs (positioning in a compare).
void showPairReadouts(Source s, int i);
// Rpm 0, blanks, speed 0, lights off, gauges 0.
void clearReadouts();

}  // namespace replay
