// The circuit map in memory: the image of one circuit file, the points drawn, the length and sector count
// in force, and the flags that say whose map it is and whether the Circuit Mapping panel shows it. Also
// the rule that gives a segment its sector and the square range every map view is fitted into.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace circuit {

constexpr int kMaxRecords = 35000;  // records of a circuit file
constexpr int kRecordFields = 5;
constexpr int kMaxMapPoints = kMaxRecords - 2;  // n + 2 records for n points
constexpr int kMinMapPoints = 2;
constexpr double kAxisMargin = 10.0;  // metres around the square range
// No circuit lies this far from its origin, in metres or in the centimetres of a GPS track: a file that
// reaches further is damaged, and its map would have no place on a graph.
constexpr double kMaxMapCoordinate = 1e9;
constexpr double kMilesPerMetre = 0.00062137;
constexpr int kBandLineSlots = 50;

using Record = std::array<double, kRecordFields>;

// Extents of a map, in metres.
struct Extents {
    double xMax = 0;
    double xMin = 0;
    double yMax = 0;
    double yMin = 0;
};

struct CircuitMapState {
    // Record 0: n, x max, x min, y max, y min; record 1: length, -, mark of point 0, -, -;
    // record r >= 2: x and y of point r - 2, mark of point r - 1.
    std::array<Record, kMaxRecords> circuitMap = {};
    std::array<double, kMaxRecords> mapX = {};
    std::array<double, kMaxRecords> mapY = {};
    int mapCount = 0;  // points of the computed map, one more than drawn and saved
    double circuitLength = 0;
    double sectorCount = 0;
    int circuitLoaded = 0;                    // circuitMap holds the loaded run's own circuit file
    int circuitMapShown = 0;                  // the Circuit Mapping panel shows a stored map
    std::array<double, 4> mapAxisRange = {};  // x min, x max, y min, y max (no margin)
    int mapTrackPlot = 0;
    std::string circuitFilePath;
    std::array<Record, kMaxRecords> circuitSaveBuffer = {};
    // The panel's map area still shows the stored map as read (no computation drawn over it since).
    bool storedMapDrawn = false;

    // The floating map panel CMAP, a child of the graph panel, and its left, top, width and height: all 0
    // until it is first placed, then kept for the whole program run so the map reopens where it was left.
    int cmapPanel = 0;
    std::array<int, 4> cmapGeometry = {};
    int cmapTrackPlot = 0;  // the floating map's transparent track, which carries its cursors

    // Sector bands of the lap graph: the lines at sector starts and ends (slot 0 unused).
    std::array<int, kBandLineSlots> sectorBandPlots = {};
    std::array<int, kBandLineSlots> sectorLabelPlots = {};
    std::vector<int> sectorBandShapes;  // the bands and their numbers, removed with the lines
    // Split points of the lap in view: the map point of splits 1..3 (0 none) and their markers on CMAP.
    std::array<int, 3> sectorPoint = {};
    std::array<int, 3> splitMarkerPlots = {};
    // The video and slip views' track: finish line and split lines, speed caption, cursor disk.
    std::array<int, 4> trackMarkerPlots = {};
    int videoSpeedAnnotation = 0;
    int slipCursorCircle = 0;
    // The Circuit Mapping graph's cursors at their last release (the local-gain question).
    int mapCursorPrevA = 0;
    int mapCursorPrevB = 0;
};

extern CircuitMapState mapState;

// The loaded run's own circuit file is in memory.
bool circuitLoaded();
// A circuit is known to the lap graph: the run's own one loaded, or the Circuit Mapping panel showing one.
bool circuitKnown();

// The point count of the map image (field 0 of record 0), 0 when it is not a usable count.
int storedPointCount();
// The sector mark of point i (0..n-1), and the sector of the segment from point i - 1 to point i (i >= 1):
// the mark of its first point.
double pointMark(int i);
double segmentSector(int i);

// The square range around the extents: the narrower side widened equally on both sides.
std::array<double, 4> squareRange(const Extents& e);
// Extents of the first `count` points of mapX/mapY.
Extents pointExtents(int count);
// Extents held in record 0 of the image.
Extents headerExtents();
// Stores the square range in mapAxisRange and sets both axes of the graph to it with the margin.
void fitMapAxes(int panel, int graph, const Extents& e);

}  // namespace circuit
