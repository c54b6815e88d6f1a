// What the rows of the channel value table write into the overlays while the table is refilled: the
// tyre pressures at the cursor with each lap's extremes, the steering wheels and the theoretical yaw
// rates, and which logger channels carry the steering angle and the gyro.
#pragma once

#include <string>

namespace graph {

// A pressure as the overlay shows it: two decimals and " bar" when the run's pressures are in bar, else
// one decimal and " psi"; `suffix` replaces the unit (" max", " min").
std::string pressureText(double value, const char* suffix = nullptr);
const char* pressureUnit();  // " bar" or " psi"

// Pressure row of tyre `tyre` (0 front left, 1 front right, 2 rear left, 3 rear right), trace k: the
// shown lap's texts and, in a same-run compare, the compared lap's.
void updatePressureTexts(int tyre, int k, int stage, int twoRun);
// The compared-lap texts from the second run's trace j, when it carries the tyre at the same trace k.
void noteComparedPressure(int tyre, int k, int j);

// The "Steer" row r (5..12): the steering channel, the theoretical yaw rates and the wheels.
void noteSteeringRow(int r, int stage, int twoRun);
// The "Gyro " row r: the gyro channel.
void noteGyroRow(int r);
// A name-unit row r's compare line in a two-run compare, whose channel the second run carries as trace
// j: the compared wheel and yaw rate when r is the steering row.
void noteComparedSteering(int r, int j);

}  // namespace graph
