// State of the graph display and its cursor readouts: the graph panel's handle, the X base, the lap in
// view, the per-lap trace arrays that every plot rewrites, the plot handles of everything drawn on the lap
// graph, the cursor, zoom and trace-highlight state, and the colour palettes. One instance, `graphState`.
//
// Trace k (0..16) belongs to display row k + 1. Per-lap arrays are indexed by the sample offset within the
// lap in view and hold kLapCapacity values; a longer lap is shown up to that many samples.
#pragma once

#include <array>
#include <vector>

namespace graph {

constexpr int kTraces = 17;
constexpr int kLapCapacity = 35000;
constexpr int kFilterPad = 500;  // copies of the first and the last value around a filtered lap
constexpr int kFilterBufferSize = kLapCapacity + 2 * kFilterPad;
constexpr int kSplitSlots = 3;
constexpr int kPaletteSize = 29;   // palette indexes 1..29
constexpr double kAxisMin = -7.0;  // both Y axes of the lap graph
constexpr double kAxisMax = 105.0;
constexpr int kTableRows = 80;    // every row the channel value table can have, header and delta rows too
constexpr int kScannedRows = 26;  // rows 0..25 take part in the one-highlight scan, the marking and the reset

using TraceDoubles = std::array<double, kTraces>;
using TraceInts = std::array<int, kTraces>;
using LapArray = std::vector<double>;  // kLapCapacity values, allocated once

struct GraphState {
    int graphPanel = 0;     // handle of the graph panel PANEL
    int xAxisDistance = 0;  // X base of every lap plot: 0 time (s), 1 distance (m)

    // The lap in view (lap-list positions, 1 the out lap .. lapCount the in lap).
    int curLap = 0;      // the shown lap of run 1
    int curLap2 = 0;     // the compared lap
    int refLap = 0;      // the reference lap kept by a comparison
    int lapSamples = 0;  // samples of the lap last plotted (at most kLapCapacity)

    // Per-lap arrays of the lap in view.
    LapArray lapDist;                            // metres covered since the lap's first sample
    LapArray lapX;                               // X of the shown lap: seconds or metres
    LapArray lapXRef;                            // X of run 1's compared lap in a same-run comparison
    LapArray lapX2;                              // X of run 2's compared lap
    LapArray lapDist2;                           // metres covered in run 2's compared lap
    std::array<LapArray, kTraces> plotY;         // each trace placed in its band
    int plotYExtent = kLapCapacity;              // every plotY entry from here on is 0
    std::array<LapArray, kTraces> chanVal;       // physical values, converted and filtered
    TraceInts chanValExtent = [] {               // every chanVal[k] entry from chanValExtent[k] on is 0
        TraceInts all{};
        all.fill(kLapCapacity);
        return all;
    }();
    std::array<LapArray, kTraces> filterBuffer;  // padded filter input, filtered in place
    TraceDoubles chanMax = {}, chanMin = {};
    TraceInts chanMaxIndex = {}, chanMinIndex = {};
    TraceDoubles traceScaleMax = {}, traceScaleMin = {};  // physical values at a band's top and bottom
    TraceDoubles chanMedian = {};
    TraceDoubles traceGain = {}, traceOffset = {};  // the conversion of the lap's last sample
    double plotXmax = 0.0, plotXmin = 0.0;          // X range of the lap in view
    double lapXmax = 0.0, lapXmin = 0.0;            // X range of the last plot made unzoomed
    int lapPlotted = 0;

    // Plots on the lap graph.
    TraceInts plotStyle = {};  // 5 fat line while highlighted, else 0
    TraceInts tracePlot = {};  // 0: not plotted
    int cursorLinePlot = 0;

    // Split counter (trace 16): the first steps of the lap and their markers.
    std::array<double, kSplitSlots> splitX = {};
    std::array<double, kSplitSlots> splitFraction = {};  // % of the lap's distance
    std::array<std::array<double, 3>, kSplitSlots> splitMarkX = {}, splitMarkY = {};
    std::array<int, kSplitSlots> splitMarkPlot = {};

    // Zero lines: the steering trace and traces 12 and 13.
    LapArray zeroLineY, auxZeroLineY1, auxZeroLineY2;
    int zeroLinePlot = 0, auxZeroLinePlot1 = 0, auxZeroLinePlot2 = 0;
    int steerChannel = 0;  // 1..8: the steering trace is steerChannel + 3
    int gyroChannel = 0;
    int steerFound = 0, pressureFound = 0;  // found by the last refill of the channel value table
    int visioShown = 0, vtpmsShown = 0;     // the steering and tyre-pressure overlays are open
    int visioReload = 0, vtpmsReload = 0;   // reload them at the next refill
    int visioPanel = 0, vtpmsPanel = 0;     // the overlays' panels as last loaded
    int visioLeft = 0, visioTop = 0;        // where each overlay opens; both 0: not placed yet
    int vtpmsLeft = 0, vtpmsTop = 0;
    double theoYaw = 0.0, theoYaw2 = 0.0;  // theoretical yaw rate (deg/s) of the shown and compared lap
    int run2SteerTrace = 0;                // second run's trace matched to the steering row; 0 none

    // Cursor 1 and the readout positions.
    double cursorX = 0.0, cursorY = 0.0;
    int cursorIndex = 0, cursorIndex2 = 0;
    int readoutIndex = 0, readoutIndex2 = 0;

    // Zoom and the shift of a two-run overlay.
    int zoomed = 0;
    double zoomXmin = 0.0, zoomXmax = 0.0;
    double axisXmin = 0.0, axisXmax = 0.0;  // the graph's X range read at a zoom
    double compareShift = 0.0;
    int shifting = 0;  // 1 while a shift is armed
    LapArray shiftedX;
    double shiftOriginX = 0.0, shiftCursorX = 0.0;

    // Trace highlight and hiding from the channel table.
    TraceInts fatFlag = {};
    TraceInts hiddenFlag = {};  // 0 shown, k + 1 while trace k is hidden
    int stripDragMode = 0;
    std::array<int, kTableRows> tableRowState = {};  // 0 normal, 1 highlighted, 2 hidden, 3 marked
    int tableClickGuard = 0;                         // 1 cursor moved, 2 a release on the table ignored
    int tablePressed = 0;  // 1 from a left press on the channel value table to the release that ends it

    // Band drag.
    int bandGrabbed = 0, grabAtMin = 0, grabAtMax = 0;
    int traceDragged = 0;  // the trace of the last band rewritten by a drag

    // Colour palettes, entry k for palette index k (entry 0 unused).
    std::array<int, kPaletteSize + 1> tracePalette = {};
    std::array<int, kPaletteSize + 1> tablePalette = {};
    int gridColour = 0;      // the lap graph's grid
    int plotAreaColour = 0;  // the lap graph's plot area and frame
    int printColours = 0;  // 1 while the graph is being printed

    // Kept here until the subsystems that own them set them: whether run 1 has a video or a .gps
    // companion (>= 0).
    int videoFile = -1;
    int gpsFile = -1;
    int mmaState = 0;  // maximum/minimum cursors: 0 off, 1 maxima, 2 minima
    // The video view's times, shared by the cursor follow and the circuit (the rest is the replay's).
    double videoDuration = 0.0, videoExpectedPos = 0.0, videoLapEnd = 0.0, videoLastSeek = 0.0;  // seconds
    std::array<int, 2> slipGraphSize = {};  // the video view's map graph, pixels (0: as laid out)
    // The circuit-by-channel view's compared-lap offset of its map point, read once by the next refresh.
    int mapReadoutIndex2 = 0;
    int mapReadoutPending = 0;

    // The comparison's difference trace by sample offset of the compared lap: the time between the two
    // laps on the distance base, the distance on the time base. The comparison writes it.
    LapArray deltaRaw;
    // The delta tool's X difference at the cursor (s or m, by the X base).
    double deltaX = 0.0;
    // The band edge marks of the highlighted trace (lowest, highest level), and the plot cursor 1 is
    // placed on by sample index.
    std::array<int, 2> bandMarkPlot = {};
    int cursorPlot = 0;
};

extern GraphState graphState;

// Allocates the per-lap arrays (idempotent; they keep their content).
void allocateGraphState();
// Every member back to its start-up value, the arrays allocated and zero.
void resetGraphState();

}  // namespace graph
