// Satellite map requests: the one request text every map view shows (mapUrl), its grammar, the GPS
// track path, the heading line and the zoom kept in it. Pure text work: no panel, no browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace circuit {

constexpr int kMapZoomFresh = 16;
constexpr int kMapZoomMin = 10;
constexpr int kMapZoomMax = 20;
constexpr int kMaxPathPoints = 60;
constexpr double kHeadingLine = 0.001;  // degrees, in degree space

struct MapRequestState {
    std::string mapUrl;       // the request most recently built or zoomed
    std::string mapPathText;  // the closing part of the fix editor's opening request
};

extern MapRequestState mapRequests;

struct MapMarker {
    std::string_view colour;  // blue, yellow, green or red
    std::string_view label;   // x, 1, 2 or 3
    double latitude = 0;
    double longitude = 0;
};

struct MapPoint {
    double latitude = 0;
    double longitude = 0;
};

// The scheme and host of the map service when no setting names one.
constexpr std::string_view kMapServiceDefault = "http://localhost";
constexpr std::string_view kMapServicePath = "/maps/api/staticmap";
// The map service setting: scheme, host and port, taken from the environment variable
// QUORVIST_MAP_SERVICE at start and kMapServiceDefault without it.
const std::string& mapService();
void setMapService(std::string address);
// The static map endpoint every request is made of: the service and the fixed path.
std::string mapEndpoint();

// A fresh request at zoom 16: centre, size ("400x400"), satellite type, the markers in order, then
// `closing` ("&sensor=false", or a path followed by it).
std::string mapRequest(MapPoint centre, std::string_view size, const std::vector<MapMarker>& markers,
                       std::string_view closing);
// "&path=color:0x0000ff|weight:5", each point as "|lat,long", then "&sensor=false".
std::string mapPathClosing(const std::vector<MapPoint>& points);
// The points of a GPS track of n points that a path draws: all below 60 points, else every
// (n / 60 + 1)-th from the first.
std::vector<int> trackPathIndexes(int n);
// The end of the heading line from a point: 0.001 degree along the heading, longitude unscaled.
MapPoint headingLineEnd(MapPoint from, int heading);

// The zoom of a request: the two digits after its first "&zoom="; 16 when there are none.
int mapZoom(std::string_view url);
// Writes the zoom as two digits after the first "&zoom="; false, and nothing changed, without one.
bool setMapZoom(std::string& url, int zoom);
// One zoom step (+1 or -1) on mapUrl within 10..20; false, nothing changed, at a limit or without a
// request.
bool stepMapZoom(int change);
// A rebuilt request with the zoom of the one it replaces.
std::string keepMapZoom(std::string_view previous, std::string fresh);

}  // namespace circuit
