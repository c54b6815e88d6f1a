// Braking and acceleration events of the lap in view: the stretches of hard braking and hard
// acceleration found from the road-speed rate, and inside them the moments the engine speed fell
// (a locking wheel) or rose (a spinning wheel) too fast for the road speed. Each event is classed as
// straight or snap by the lateral acceleration at that moment.
#pragma once

#include <array>
#include <vector>

namespace analysis {

constexpr int kEventSlots = 50;
constexpr double kRateStep = 0.02;     // s: one sample at 50 Hz; the torque index steps by it
constexpr double kRateCutoff = 2.0;    // Hz
constexpr int kRatePad = 500;          // copies of the first and the last value around the lap
constexpr int kRateShift = 5;          // the filtered curve is read this many samples earlier
constexpr double kZoneMark = 10.0;
constexpr double kStraightBelow = 0.4;  // |lateral + offset| under it: straight, else snap
constexpr double kMarkHalfWidth = 0.008;
constexpr double kSlipExclusion = 0.024;

struct SlipEventRecord {
    double x = 0.0;         // X of the sample on the lap graph; 0: empty entry
    double distance = 0.0;  // lap distance of the sample, m
    double lateral = 0.0;   // lateral acceleration at the sample
};
using EventTable = std::array<SlipEventRecord, kEventSlots>;

struct EventState {
    std::vector<double> rpmRate, speedRate;             // by sample of the lap; rpm rate divided by 100
    std::vector<double> brakeZoneMark, accelZoneMark;   // kZoneMark inside a zone, else 0
    std::vector<double> rpmBuffer, speedBuffer;         // padded filter buffers
    EventTable lockupEvents = {}, slipEvents = {};
};
extern EventState events;

// `n` lap values laid in `buffer` (room for n + 2 kRatePad) between kRatePad copies of the first and
// of the last value, low-pass filtered in place; returns where the lap's filtered values are read:
// kRateShift samples early, or where the lap was laid when the filter cannot run at `sampleRate`.
const double* filterPaddedLap(const double* v, int n, double sampleRate, double cutoff, int order, double* buffer);

// The lap's engine-speed and road-speed rates into `rpmRate` and `speedRate` (n values each): each
// series padded, low-pass filtered at 2 Hz (orders 2 and 3) and read 5 samples early, then a central
// difference over the run's own sample interval, so the rates are per second at any rate and a level
// means the same on a 10 Hz run as on a 50 Hz one. A filter that cannot run at `sampleRate` leaves the
// series as it is, unshifted. The last sample takes the rate of the one before.
void computeLapRates(const double* rpm, const double* speed, int n, double sampleRate, EventState& s);

// Marks the braking zones (road-speed rate below `brakeLimit`, closed above it + 5, in blocks of 25)
// and the acceleration zones (above `accelLimit`, closed below it - 5, in blocks of 10).
void markZones(const double* speedRate, int n, int brakeLimit, int accelLimit, double* brakeMark,
               double* accelMark);

// The events: a lockup where a braking zone holds an rpm rate below -40 (again only after a rise
// above -10), a slip where an acceleration zone holds one above 30 (again only after a fall below
// -20). `x`, `distance` and `lateral` give each event's record. Tables are cleared first; events past
// the 50th of a kind are not kept.
void findEvents(const double* rpmRate, const double* brakeMark, const double* accelMark, int n, const double* x,
                const double* distance, const double* lateral, EventTable& lockups, EventTable& slips);

// A mark on the lap graph: [x1, x2] clipped to [0, lapEnd].
struct EventMark {
    double x1 = 0.0, x2 = 0.0;
    int colour = 0;
};
// The marks of the tables: every lockup, and every slip with no lockup entry (empty ones too) within
// 2.4 % of the lap's X extent `lapEnd`.
std::vector<EventMark> eventMarks(const EventTable& lockups, const EventTable& slips, double lapEnd,
                                  double latOffset, bool outdoor);
bool straightEvent(double lateral, double offset);
int lockupColour(bool straight, bool outdoor);
int slipColour(bool straight);

// The whole detection on the lap in view with the five thresholds: gears, rates, zones, events and
// the marks drawn on the lap graph.
void detectBrakeAccelZones(double brake, double brake2, double accel, double accel2, double latAcc);

}  // namespace analysis
