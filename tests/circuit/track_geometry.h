// Real circuit centre lines for map tests: read from GeoJSON, projected to metres, driven as a lap (distance,
// speed within a top speed and the lateral acceleration of the curvature), and compared with a map.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace trackgeometry {

constexpr double kEarthRadius = 6371000.0;
constexpr double kG = 9.81;

struct CentreLine {
    std::vector<double> x, y;  // metres, closed: the last point joins the first
    double length = 0;
    double signedArea = 0;  // > 0 anticlockwise
};

inline std::string fixturePath(const std::string& name) {
    return std::string(QUORVIST_FIXTURES) + "/" + name;
}

// The first LineString's coordinates, projected about their mean (equirectangular).
inline CentreLine readCentreLine(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    std::size_t p = s.find("\"coordinates\"");
    std::vector<double> lon, lat;
    if (p == std::string::npos) return {};
    p = s.find('[', p) + 1;
    while (true) {
        p = s.find_first_of("[]", p);
        if (p == std::string::npos || s[p] == ']') break;
        char* end = nullptr;
        lon.push_back(std::strtod(s.c_str() + p + 1, &end));
        p = s.find(',', end - s.c_str());
        lat.push_back(std::strtod(s.c_str() + p + 1, &end));
        p = s.find(']', end - s.c_str()) + 1;
    }
    if (lon.size() > 1 && lon.front() == lon.back() && lat.front() == lat.back()) {
        lon.pop_back();
        lat.pop_back();
    }
    double lon0 = 0, lat0 = 0;
    for (std::size_t i = 0; i < lon.size(); ++i) lon0 += lon[i] / lon.size(), lat0 += lat[i] / lat.size();
    CentreLine c;
    const double toRad = M_PI / 180;
    for (std::size_t i = 0; i < lon.size(); ++i) {
        c.x.push_back(kEarthRadius * (lon[i] - lon0) * toRad * std::cos(lat0 * toRad));
        c.y.push_back(kEarthRadius * (lat[i] - lat0) * toRad);
    }
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        const std::size_t j = (i + 1) % c.x.size();
        c.length += std::hypot(c.x[j] - c.x[i], c.y[j] - c.y[i]);
        c.signedArea += (c.x[i] * c.y[j] - c.x[j] * c.y[i]) / 2;
    }
    return c;
}

// The point at arc length s (wrapping) of the closed line.
inline void pointAt(const CentreLine& c, double s, double& x, double& y) {
    s = std::fmod(std::fmod(s, c.length) + c.length, c.length);
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        const std::size_t j = (i + 1) % c.x.size();
        const double seg = std::hypot(c.x[j] - c.x[i], c.y[j] - c.y[i]);
        if (s <= seg || j == 0) {
            const double f = seg > 0 ? std::min(s / seg, 1.0) : 0;
            x = c.x[i] + f * (c.x[j] - c.x[i]);
            y = c.y[i] + f * (c.y[j] - c.y[i]);
            return;
        }
        s -= seg;
    }
}

struct DrivenLap {
    std::vector<double> distance, speed, ay;  // by sample: m, km/h, g
};

// The logger's engine-and-road-speed word of a car at `kmh`: hundreds of rpm in the high byte, km/h in the
// low byte, in the lowest gear that keeps the engine under 12000 rpm.
inline std::uint16_t gearedSpeedWord(double kmh) {
    const double ratios[] = {120, 90, 72, 60, 52, 46};  // rpm per km/h
    double rpm = kmh * ratios[5];
    for (double r : ratios)
        if (kmh * r <= 12000) {
            rpm = kmh * r;
            break;
        }
    return static_cast<std::uint16_t>((std::lround(rpm / 100) << 8) | std::lround(kmh));
}

// Drives the line once at `rateHz`: curvature from the heading smoothed over about 30 m, speed limited by
// 1.2 g of lateral acceleration and by the top speed, Ay = curvature x v^2 / g.
inline DrivenLap driveLap(const CentreLine& c, int rateHz, double topKmh = 200) {
    const double ds = 0.5;
    const int m = static_cast<int>(c.length / ds);
    std::vector<double> heading(m);
    double px = 0.0, py = 0.0, qx = 0.0, qy = 0.0;
    for (int j = 0; j < m; ++j) {
        pointAt(c, j * ds, px, py);
        pointAt(c, (j + 1) * ds, qx, qy);
        heading[j] = std::atan2(qy - py, qx - px);
        if (j > 0) heading[j] += std::round((heading[j - 1] - heading[j]) / (2 * M_PI)) * 2 * M_PI;
    }
    const double wrap = heading[m - 1] - heading[0] > 0 ? 2 * M_PI : -2 * M_PI;  // one full turn per lap
    auto unwrapped = [&](int j) {
        const int k = ((j % m) + m) % m;
        return heading[k] + std::floor(double(j) / m) * wrap;
    };
    const int half = 30;  // samples of 0.5 m each side
    std::vector<double> curvature(m);
    for (int j = 0; j < m; ++j) curvature[j] = (unwrapped(j + half) - unwrapped(j - half)) / (2 * half * ds);
    auto curvatureAt = [&](double s) { return curvature[std::clamp(int(s / ds), 0, m - 1)]; };
    auto speedAt = [&](double s) {
        const double k = std::fabs(curvatureAt(s));
        const double v = k > 0 ? std::sqrt(1.2 * kG / k) : 1e9;
        return std::min(v, topKmh / 3.6);
    };
    DrivenLap lap;
    const double dt = 1.0 / rateHz;
    for (double s = 0; s < c.length; s += speedAt(s) * dt) {
        const double v = speedAt(s);
        lap.distance.push_back(s);
        lap.speed.push_back(v * 3.6);
        lap.ay.push_back(curvatureAt(s) * v * v / kG);
    }
    return lap;
}

// The line in `points` points as a circuit map image (the header's point count and extents, the length,
// then x, y and the sector mark of each point), moved by (dx, dy); points `from` to `to` marked as a sector.
template <class Image>
void storeCentreLine(Image& image, const CentreLine& c, int points, double dx = 0, double dy = 0, int from = 0,
                     int to = -1) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (int i = 0; i < points; ++i) {
        double x = 0, y = 0;
        pointAt(c, c.length * i / points, x, y);
        x += dx, y += dy;
        image[i + 2] = {x, y, i >= from && i <= to ? 1.0 : 0.0, 0.0, 0.0};
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    image[0] = {double(points), x1, x0, y1, y0};
    image[1] = {c.length, 0.0, 0.0, 0.0, 0.0};
}

// Length of a closed map of `count` points.
inline double closedLength(const double* x, const double* y, int count) {
    double length = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        length += std::hypot(x[j] - x[i], y[j] - y[i]);
    }
    return length;
}

// RMS distance between map point k and the line's point at the map's distance of k, after the rotation and
// translation that fit the two best.
inline double alignedRms(const CentreLine& c, const double* x, const double* y, const double* dist,
                         int count) {
    std::vector<double> lx(count), ly(count);
    double mx = 0, my = 0, cx = 0, cy = 0;
    for (int k = 0; k < count; ++k) {
        pointAt(c, dist[k], lx[k], ly[k]);
        mx += x[k] / count, my += y[k] / count, cx += lx[k] / count, cy += ly[k] / count;
    }
    double sxx = 0, sxy = 0;
    for (int k = 0; k < count; ++k) {
        const double ax = x[k] - mx, ay = y[k] - my, bx = lx[k] - cx, by = ly[k] - cy;
        sxx += ax * bx + ay * by;
        sxy += ax * by - ay * bx;
    }
    const double angle = std::atan2(sxy, sxx);
    double sum = 0;
    for (int k = 0; k < count; ++k) {
        const double ax = x[k] - mx, ay = y[k] - my;
        const double rx = ax * std::cos(angle) - ay * std::sin(angle) + cx;
        const double ry = ax * std::sin(angle) + ay * std::cos(angle) + cy;
        sum += (rx - lx[k]) * (rx - lx[k]) + (ry - ly[k]) * (ry - ly[k]);
    }
    return std::sqrt(sum / count);
}

// The text of a circuit file (.map) holding the closed line resampled to `points` points, without sectors,
// its first point `start` metres along the line.
inline std::string mapFileText(const CentreLine& c, int points, double start = 0) {
    std::vector<double> x(points), y(points);
    for (int i = 0; i < points; ++i) pointAt(c, start + c.length * i / points, x[i], y[i]);
    const auto [xMin, xMax] = std::minmax_element(x.begin(), x.end());
    const auto [yMin, yMax] = std::minmax_element(y.begin(), y.end());
    std::ostringstream out;
    out.precision(10);
    out << points << "\t" << *xMax << "\t" << *xMin << "\t" << *yMax << "\t" << *yMin << "\r\n"
        << c.length << "\t0\t0\t0\t0\r\n";
    for (int i = 0; i < points; ++i) out << x[i] << "\t" << y[i] << "\t0\t0\t0\r\n";
    return out.str();
}

}  // namespace trackgeometry
