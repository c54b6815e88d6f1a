#include "circuit/map_link.h"

#include <cmath>

#include "circuit/circuit_map.h"

namespace circuit {

double polylineLength(int m) {
    double length = 0;
    for (int i = 1; i <= m && i < kMaxRecords; ++i) length += segmentLength(i);
    return length;
}

std::optional<double> mapCursorShare(int a) {
    if (!(mapState.circuitLength > 0)) return std::nullopt;
    return 100.0 * polylineLength(a - 1) / mapState.circuitLength;
}

int lapSampleAtShare(double share, const double* d, int n) {
    if (n < 1 || !(d[n - 1] > 0)) return -1;
    for (int k = 0; k < n; ++k)
        if (share <= 100.0 * d[k] / d[n - 1]) return k;
    return -1;
}

int mapPointAtShare(double share, int fallback) {
    const int n = storedPointCount();
    if (!(mapState.circuitLength > 0)) return fallback;
    double length = 0;
    for (int i = 1; i < n; ++i) {
        length += segmentLength(i);
        if (share <= std::fmin(100.0, 100.0 * length / mapState.circuitLength)) return i;
    }
    return fallback;
}

int nextMapPoint(int i) {
    const int n = storedPointCount();
    return i + 1 < n ? i + 1 : 0;
}

double offsetPointX(double x1, double y1, double x2, double y2, double d) {
    return x1 + d * std::sin(std::atan2(y2 - y1, x2 - x1));
}

double offsetPointY(double x1, double y1, double x2, double y2, double d) {
    return y1 - d * std::cos(std::atan2(y2 - y1, x2 - x1));
}

}  // namespace circuit
