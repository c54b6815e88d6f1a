/*
 * Builds and edits the text of static satellite map requests. mapRequest lays out the centre,
 * zoom, size, type and markers, then appends a closing part, such as the one mapPathClosing makes
 * from the track points trackPathIndexes picks. The zoom is kept only as two digits after "&zoom="
 * in that text, so mapZoom, setMapZoom, stepMapZoom and keepMapZoom read it and rewrite it in
 * place.
 */
#include "circuit/gps_map_request.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace circuit {

MapRequestState mapRequests;

namespace {

constexpr std::string_view kZoomKey = "&zoom=";

std::string degrees(double v) {
    char buf[64];
    // %f gives six decimals, so 45.1234567 becomes "45.123457"; every position in a request has
    // this precision.
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

std::string position(MapPoint p) { return degrees(p.latitude) + "," + degrees(p.longitude); }

}  // namespace

namespace {

std::string& serviceSetting() {
    // Set once on first use. An unset or empty variable gives the default, and setMapService later
    // overwrites this same string.
    static std::string service = [] {
        const char* set = std::getenv("QUORVIST_MAP_SERVICE");
        return std::string(set && *set ? set : kMapServiceDefault);
    }();
    return service;
}

}  // namespace

const std::string& mapService() { return serviceSetting(); }

void setMapService(std::string address) { serviceSetting() = std::move(address); }

std::string mapEndpoint() { return mapService() + std::string(kMapServicePath); }

std::string mapRequest(MapPoint centre, std::string_view size, const std::vector<MapMarker>& markers,
                       std::string_view closing) {
    std::string url(mapEndpoint());
    url += "?center=" + position(centre);
    // A fresh request always carries "16" here, two digits wide, which lets setMapZoom rewrite the
    // zoom in place.
    url += std::string(kZoomKey) + std::to_string(kMapZoomFresh);
    url += "&size=";
    url += size;
    url += "&maptype=satellite";
    for (const MapMarker& m : markers) {
        url += "&markers=color:";
        url += m.colour;
        url += "|label:";
        url += m.label;
        url += "|" + position({m.latitude, m.longitude});
    }
    url += closing;
    return url;
}

std::string mapPathClosing(const std::vector<MapPoint>& points) {
    std::string path = "&path=color:0x0000ff|weight:5";
    for (const MapPoint& p : points) path += "|" + position(p);
    return path + "&sensor=false";
}

std::vector<int> trackPathIndexes(int n) {
    // For 150 fixes the step is 150 / 60 + 1 = 3, giving indexes 0, 3, ..., 147 (50 points). At
    // exactly 60 fixes the step is 2 and 30 points remain.
    const int step = n < kMaxPathPoints ? 1 : n / kMaxPathPoints + 1;
    std::vector<int> indexes;
    for (int k = 0; k < n; k += step) indexes.push_back(k);
    return indexes;
}

MapPoint headingLineEnd(MapPoint from, int heading) {
    const double h = heading * std::numbers::pi / 180;
    return {from.latitude + kHeadingLine * std::cos(h), from.longitude + kHeadingLine * std::sin(h)};
}

int mapZoom(std::string_view url) {
    const std::size_t at = url.find(kZoomKey);
    // Fewer than two characters after the key also fall back to 16, so an empty mapUrl reads as
    // zoom 16.
    if (at == std::string_view::npos || at + kZoomKey.size() + 2 > url.size()) return kMapZoomFresh;
    const char hi = url[at + kZoomKey.size()], lo = url[at + kZoomKey.size() + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return kMapZoomFresh;
    return (hi - '0') * 10 + (lo - '0');
}

bool setMapZoom(std::string& url, int zoom) {
    const std::size_t at = url.find(kZoomKey);
    if (at == std::string::npos || at + kZoomKey.size() + 2 > url.size() || zoom < 0 || zoom > 99) return false;
    // Only two characters change, so the request keeps its length and everything after the zoom;
    // zoom 9 would be written as "09".
    url[at + kZoomKey.size()] = static_cast<char>('0' + zoom / 10);
    url[at + kZoomKey.size() + 1] = static_cast<char>('0' + zoom % 10);
    return true;
}

bool stepMapZoom(int change) {
    const int z = mapZoom(mapRequests.mapUrl);
    if ((change > 0 && z >= kMapZoomMax) || (change < 0 && z <= kMapZoomMin)) return false;
    return setMapZoom(mapRequests.mapUrl, z + change);
}

std::string keepMapZoom(std::string_view previous, std::string fresh) {
    setMapZoom(fresh, mapZoom(previous));
    return fresh;
}

}  // namespace circuit
