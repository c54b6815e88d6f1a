#include "graph/conversions.h"

#include <algorithm>

namespace graph {

namespace {

double indicator(bool condition) { return condition ? 1.0 : 0.0; }

double scaledOrZero(double v, double gain, double offset) { return gain == 0.0 ? 0.0 : v / gain + offset; }

}  // namespace

double stripScaleMax(int configured, double measured, int mode) {
    switch (mode) {
        case 0:
            return measured > configured ? measured : configured;
        case 1:
            return measured;
        default:
            return configured;
    }
}

double stripScaleMin(int configured, double, int) { return configured; }

double stepLevelDesc(double raw, double t1, double t2, double t3, double l1, double l2, double l3,
                     double l4) {
    const double v = raw * kRawScale;
    return l1 * indicator(v >= t1) + l2 * indicator(t2 <= v && v < t1) + l3 * indicator(t3 <= v && v < t2) +
           l4 * indicator(0 <= v && v < t3);
}

double stepLevelAsc(double raw, double t1, double t2, double t3, double l1, double l2, double l3, double l4) {
    const double v = raw * kRawScale;
    return l1 * indicator(0 <= v && v < t1) + l2 * indicator(t1 <= v && v < t2) +
           l3 * indicator(t2 <= v && v < t3) + l4 * indicator(v >= t3);
}

double convertRanged(double raw, double limitA, double limitB, double direction, double gain, double offset,
                     double typeCode) {
    const double v = raw * kRawScale + 0.0;
    const double c = scaledOrZero(v, gain, offset);
    if (limitA == limitB || direction == 0) return c;
    const double lo = std::min(limitA, limitB), hi = std::max(limitA, limitB);
    const bool lowEnd = (direction > 0 && v <= lo) || (direction < 0 && v >= hi);
    const bool highEnd = (direction > 0 && v >= hi) || (direction < 0 && v <= lo);
    if (!lowEnd && !highEnd) return c;
    if (typeCode == 19 || typeCode == 20 || typeCode == 21) return lowEnd ? 0.0 : 100.0;
    if (typeCode == 22) return lowEnd ? -60.0 : 60.0;
    if (typeCode > 22) return c;
    return 0.0;
}

double convertLinear(double raw, double gain, double offset) {
    return scaledOrZero(raw * kRawScale, gain, offset);
}

double bandPosition(double v, double lo, double hi, int maxPct, int minPct) {
    if (hi == lo) return minPct;
    return minPct + (v - lo) * (maxPct - minPct) / (hi - lo);
}

}  // namespace graph
