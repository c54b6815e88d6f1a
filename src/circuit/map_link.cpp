/*
 * Measures the polyline in mapState.mapX/mapY and turns shares of its length into point or sample
 * indices. runningTrackLengths keeps one cumulative sum in a function-local cache that is rebuilt
 * whenever the points differ. firstPointReaching, and through it mapPointAtShare, binary-searches
 * that sum, while polylineLength and mapCursorShare sum the segments afresh on each call. The
 * reference that runningTrackLengths returns holds only until a call with other points refills the
 * cache.
 */
#include "circuit/map_link.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "circuit/circuit_map.h"

namespace circuit {

namespace {

struct TrackLengths {
    std::vector<double> x, y;  // the points the lengths were summed over
    std::vector<double> running;
};

// The cache matches only when it has exactly n entries and its saved x and y equal the first n
// points bit for bit, so any moved point forces a rebuild.
bool samePoints(const TrackLengths& c, int n) {
    const auto bytes = static_cast<std::size_t>(n) * sizeof(double);
    return static_cast<int>(c.running.size()) == n && std::memcmp(c.x.data(), mapState.mapX.data(), bytes) == 0 &&
           std::memcmp(c.y.data(), mapState.mapY.data(), bytes) == 0;
}

}  // namespace

const std::vector<double>& runningTrackLengths(int n) {
    static TrackLengths cache;
    n = std::clamp(n, 0, kMaxRecords);
    if (samePoints(cache, n)) return cache.running;
    cache.x.assign(mapState.mapX.begin(), mapState.mapX.begin() + n);
    cache.y.assign(mapState.mapY.begin(), mapState.mapY.begin() + n);
    cache.running.assign(static_cast<std::size_t>(n), 0.0);
    double walked = 0;
    // Entry 0 stays 0 and each later entry adds one segment: points (0,0), (3,4), (3,10) give 0,
    // 5, 11.
    for (int i = 1; i < n; ++i) cache.running[static_cast<std::size_t>(i)] = walked += segmentLength(i);
    return cache.running;
}

int firstPointReaching(double share, int n, double length) {
    const auto& running = runningTrackLengths(n);
    n = static_cast<int>(running.size());
    auto reached = [&](int i) { return share <= std::fmin(100.0, 100.0 * running[static_cast<std::size_t>(i)] / length); };
    // The shares only grow along the track, unless a point is not a number: then the track is walked.
    if (n > 1 && !std::isnan(running.back())) {
        // With running 0, 5, 11 and length 11, share 40 finds point 1 (45.5 %) and share 50 finds
        // point 2; lo == n means no point reached the share.
        int lo = 1, hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (reached(mid)) hi = mid;
            else lo = mid + 1;
        }
        return lo < n ? lo : 0;
    }
    for (int i = 1; i < n; ++i)
        if (reached(i)) return i;
    return 0;
}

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
    if (!(mapState.circuitLength > 0)) return fallback;
    const int i = firstPointReaching(share, storedPointCount(), mapState.circuitLength);
    return i > 0 ? i : fallback;
}

int nextMapPoint(int i) {
    const int n = storedPointCount();
    return i + 1 < n ? i + 1 : 0;
}

double offsetPointX(double x1, double y1, double x2, double y2, double d) {
    // The heading is turned a quarter turn clockwise: travelling along +x, the point is (x1, y1 −
    // d).
    return x1 + d * std::sin(std::atan2(y2 - y1, x2 - x1));
}

double offsetPointY(double x1, double y1, double x2, double y2, double d) {
    return y1 - d * std::cos(std::atan2(y2 - y1, x2 - x1));
}

}  // namespace circuit
