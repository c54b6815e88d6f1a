/*
 * Scales stored logger samples to physical values and picks band limits. The level helpers turn
 * each range test into a 0-or-1 factor, so a value adds the level of every range that holds it.
 */
#include "graph/conversions.h"

namespace graph {

namespace {

double indicator(bool condition) { return condition ? 1.0 : 0.0; }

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
    // Example: raw 50 scales to 647; with t1 1000, t2 500 and t3 100, only [500, 1000) holds it,
    // so the result is l2.
    const double v = raw * kRawScale;
    return l1 * indicator(v >= t1) + l2 * indicator(t2 <= v && v < t1) + l3 * indicator(t3 <= v && v < t2) +
           l4 * indicator(0 <= v && v < t3);
}

double stepLevelAsc(double raw, double t1, double t2, double t3, double l1, double l2, double l3, double l4) {
    const double v = raw * kRawScale;
    return l1 * indicator(0 <= v && v < t1) + l2 * indicator(t1 <= v && v < t2) +
           l3 * indicator(t2 <= v && v < t3) + l4 * indicator(v >= t3);
}

}  // namespace graph
