// Turning a stored logger sample into a physical value, and choosing the range that a trace's band
// shows. Pure functions: the lap plot, the lap comparisons and the lap statistics all call them.
#pragma once

namespace graph {

// Every stored sample is first scaled by this factor.
constexpr double kRawScale = 12.94;

// The value at the top of a band: mode 0 the larger of configured and measured, mode 1 the measured
// one, any other mode the configured one.
double stripScaleMax(int configured, double measured, int mode);
// The value at the bottom of a band: always the configured minimum.
double stripScaleMin(int configured, double measured, int mode);

// The level whose threshold range holds raw x kRawScale; ranges that overlap add their levels.
// Descending thresholds: L1 at or above t1, L2 in [t2, t1), L3 in [t3, t2), L4 in [0, t3).
double stepLevelDesc(double raw, double t1, double t2, double t3, double l1, double l2, double l3, double l4);
// Ascending thresholds: L1 in [0, t1), L2 in [t1, t2), L3 in [t2, t3), L4 at or above t3.
double stepLevelAsc(double raw, double t1, double t2, double t3, double l1, double l2, double l3, double l4);

namespace detail {
inline double scaledOrZero(double v, double gain, double offset) {
    return gain == 0.0 ? 0.0 : v / gain + offset;
}
}  // namespace detail

// raw x kRawScale / gain + offset, or at either end of the range between the two limits (a value on a
// limit counts as at the end) the replacement value of the sensor type; `direction`'s sign tells
// which limit is the low end, 0 turns the range off. A gain of 0 gives no reading: 0 before the range
// test.
inline double convertRanged(double raw, double limitA, double limitB, double direction, double gain,
                            double offset, double typeCode) {
    const double v = raw * kRawScale + 0.0;
    const double c = detail::scaledOrZero(v, gain, offset);
    if (limitA == limitB || direction == 0) return c;
    const double lo = limitA < limitB ? limitA : limitB, hi = limitA < limitB ? limitB : limitA;
    const bool lowEnd = (direction > 0 && v <= lo) || (direction < 0 && v >= hi);
    const bool highEnd = (direction > 0 && v >= hi) || (direction < 0 && v <= lo);
    if (!lowEnd && !highEnd) return c;
    if (typeCode == 19 || typeCode == 20 || typeCode == 21) return lowEnd ? 0.0 : 100.0;
    if (typeCode == 22) return lowEnd ? -60.0 : 60.0;
    if (typeCode > 22) return c;
    return 0.0;
}

// raw x kRawScale / gain + offset, 0 for a gain of 0.
inline double convertLinear(double raw, double gain, double offset) {
    return detail::scaledOrZero(raw * kRawScale, gain, offset);
}

// Where value v lies in a band from minPct (at lo) to maxPct (at hi); an empty range puts every value
// at the band's bottom.
inline double bandPosition(double v, double lo, double hi, int maxPct, int minPct) {
    if (hi == lo) return minPct;
    return minPct + (v - lo) * (maxPct - minPct) / (hi - lo);
}

}  // namespace graph
