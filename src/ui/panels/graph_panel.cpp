/*
 * Builds the graph panel's definition as one flat list of control definitions that `graphPanelDef`
 * returns inside a `PanelDef`. It first adds the lap graph and its two tables, then calls the
 * toolbar, lap, name-strip and analysis-view helpers in turn, and each helper appends to the same
 * vector, so the order of the calls fixes the order of the controls. Positions come from a few
 * layout constants tied to the panel size in the header. The analysis views' controls all start
 * hidden and several share the right half of the graph area. The main graph, the toolbar (except
 * its compared-lap buttons), the lap controls and the file names start visible.
 */
#include "ui/panels/graph_panel.h"

#include <array>
#include <string_view>
#include <vector>

#include "ui/ids.h"

namespace ui {

using platform::CtrlDef;
using platform::Kind;

namespace {

// The lap graph fills the left of the panel under the toolbar; the value table takes the rest of its
// height on the right, the delta table sits under the value table. The program places the two tables
// again from the graph's geometry at every refill, with the same result.
constexpr int kToolTop = 6;
// Toolbar buttons are 28 px square unless a tool gives its own width.
constexpr int kToolSize = 28;
// The toolbar row ends at 6 + 28 = 34, so the graph starts 6 px below it.
constexpr int kGraphTop = 40;
constexpr int kGraphWidth = 960;
constexpr int kGraphHeight = 680;
// 1300 - 960 = 340 px for the value and delta tables beside the graph.
constexpr int kTableWidth = kGraphPanelWidth - kGraphWidth;
// 800 - 40 - 680 - 4 = 76: the delta table runs from y 720 to 796, 4 px short of the panel's
// bottom edge.
constexpr int kDeltaHeight = kGraphPanelHeight - kGraphTop - kGraphHeight - 4;
constexpr int kStripTop = kNameStripTop;  // run names and comparison, under the graph
// 40 + 680 + 8 = 728; changing the graph's top or height without changing kNameStripTop in the
// header stops the build here.
static_assert(kStripTop == kGraphTop + kGraphHeight + 8);
// The views open in the right half of the graph, x 480 to 960, so kViewWidth is 480.
constexpr int kViewLeft = kGraphWidth / 2;               // where the analysis views open
constexpr int kViewWidth = kGraphWidth - kViewLeft;

// One toolbar button: its control id, accessible name, image and callback, whether it starts
// visible, and its width.
struct Tool {
    int id;
    std::string_view label;  // the button's accessible name
    std::string_view image;
    // Empty when the entry gives no callback.
    std::string_view callback = {};
    // Only the compared-lap buttons set this false.
    bool visible = true;
    int width = kToolSize;
};

// The toolbar in groups: files, laps, zoom, readouts, comparison, analysis views, strips and circuit,
// side panels, output.
const std::vector<std::vector<Tool>>& toolGroups() {
    // Built on the first call and kept for the program's life, so each call returns the same table
    // by reference.
    static const std::vector<std::vector<Tool>> groups = {
        {{PANEL_EXITDATA, "Exit", "tool_exit", "exitdata"},
         {PANEL_CHDIR, "Data Folder", "tool_data_folder", "chdir", true, 52}},
        {{PANEL_LOADCFG, "Load Channel Config", "tool_load_config", "Load3"},
         {PANEL_CFG, "Channel Config", "tool_channel_config", "cfg"}},
        {{PANEL_TEXTMSG_6, "Lap List", "tool_lap_list", "laplist"},
         {PANEL_LAPMIN, "Previous Lap", "tool_lap_previous", "lapm"},
         {PANEL_LAPPLUS, "Next Lap", "tool_lap_next", "lapp"}},
        {{PANEL_ZOOMIN, "Zoom In", "tool_zoom_in", "Zoomin"},
         {PANEL_ZOOMOUT, "Zoom Out", "tool_zoom_out", "Zoomout"},
         {PANEL_RESTORE, "Restore Graph Size", "tool_restore", "RestoreGraph"},
         {PANEL_PLOT, "Plot Data Traces", "tool_plot", "PlotData"}},
        {{PANEL_MMA, "Max and Min", "tool_max_min", "mma"}, {PANEL_DELTA, "Difference", "tool_delta", "deltam"}},
        {{PANEL_COMP, "Compare Laps", "tool_compare_laps", "Compare"},
         {PANEL_COMPFILE, "Compare Runs", "tool_compare_runs", "Compf"},
         {PANEL_TEXTMSG_7, "Compared Lap List", "tool_lap_list_2", "laplist2", false},
         {PANEL_LAPMIN2, "Previous Compared Lap", "tool_lap_previous_2", "lapm2", false},
         {PANEL_LAPPLUS2, "Next Compared Lap", "tool_lap_next_2", "lapp2", false}},
        {{PANEL_Histo, "Histogram and XY", "tool_histogram", "histo"},
         {PANEL_XY, "Histogram and XY Setup", "tool_xy_setup", "hxy"},
         {PANEL_CRCW, "Circuit by Channel", "tool_circuit_window", "crw"},
         {PANEL_BRKSLIP, "Slip", "tool_slip", "Slip"},
         {PANEL_PWR, "Torque Index", "tool_torque", "pwrplot"},
         {PANEL_GPSCFG, "GPS Track", "tool_gps", "gpsw"},
         {PANEL_VIDEO, "Video", "tool_video", "Video"},
         {PANEL_LAPLIVE, "Live Simulation", "tool_live", "Laplive"}},
        {{PANEL_CIRCUIT, "Circuit Mapping", "tool_circuit_mapping", "circuit"},
         {PANEL_ADDSTRIP, "Add Strip", "tool_add_strip", "addstrip"}},
        {{PANEL_GETVISIO, "Steering", "tool_steering", "visiopan"},
         {PANEL_GETTPMS, "Tyre Pressures", "tool_tyre_pressure", "tpmspan"}},
        {{PANEL_EXCEL, "Export CSV", "tool_export", "export"}, {PANEL_PRINTGRAPH, "Print Graph", "tool_print", "printgraph"}},
    };
    return groups;
}

// Places the buttons left to right from x = 8, with 4 px after each button and 10 more after each
// group. Example: Exit at 8, Data Folder at 8 + 28 + 4 = 40 (52 wide), so the next group starts at
// 40 + 52 + 4 + 10 = 106.
void addToolbar(std::vector<CtrlDef>& controls) {
    int left = 8;
    for (const auto& group : toolGroups()) {
        for (const Tool& t : group) {
            controls.push_back({.id = t.id,
                                .kind = Kind::PictureButton,
                                .label = t.label,
                                .rect = {left, kToolTop, t.width, kToolSize},
                                .callback = t.callback,
                                .image = t.image,
                                .visible = t.visible});
            // The step is taken for hidden buttons too, so showing the compared-lap buttons later
            // moves nothing else.
            left += t.width + 4;
        }
        left += 10;
    }
}

// A text message with its starting text, visible unless told otherwise.
CtrlDef text(int id, std::string_view initial, platform::Rect rect, bool visible = true) {
    return {.id = id, .kind = Kind::TextMessage, .rect = rect, .text = initial, .visible = visible};
}

// Every graph made here starts hidden; the main lap graph is built directly in graphPanelDef so
// that it stays visible.
CtrlDef graph(int id, platform::Rect rect, int cursors, std::string_view callback = {}) {
    return {.id = id,
            .kind = Kind::Graph,
            .rect = rect,
            .callback = callback,
            .cursors = cursors,
            .visible = false};
}

// A slide over -range..range.
CtrlDef slider(int id, std::string_view label, int left, std::string_view callback, double range, double step) {
    // All sliders sit on the name strip's second row at y 750 and start hidden. The step also
    // picks the precision: 0.01 gives two decimals, so the Ay offset runs -1.00..1.00, while a
    // step of 1 gives whole numbers over -30..30.
    return {.id = id,
            .kind = Kind::Numeric,
            .label = label,
            .rect = {left, kStripTop + 22, 120, 36},
            .callback = callback,
            .isDouble = true,
            .numStyle = platform::NumStyle::Slide,
            .minValue = -range,
            .maxValue = range,
            .increment = step,
            .precision = step < 1.0 ? 2 : 0,
            .visible = false};
}

// A lap time in three texts (minutes, ":ss", ":mmm"), each as wide as its text and the second and
// third flush against the one before, so that they read as one time.
void addLapTime(std::vector<CtrlDef>& controls, const std::array<int, 3>& ids, platform::Rect at,
                bool visible) {
    // The three parts are 20, 26 and 34 px wide, so at x = 0 they start at 0, 20 and 46 and end at
    // 80.
    constexpr int widths[3] = {20, 26, 34};
    for (int k = 0; k < 3; ++k) {
        CtrlDef t = text(ids[k], "", {at.left, at.top, widths[k], 22}, visible);
        t.sizeToText = true;
        // Each part after the first is tied to the part before it; 0 marks the first part as tied
        // to none.
        t.flushAfter = k > 0 ? ids[k - 1] : 0;
        at.left += widths[k];
        controls.push_back(t);
    }
}

// Adds the lap label and time at the right of the toolbar, and the two lap lists over the top left
// of the graph. The second list is for the compared run and starts hidden.
void addLapControls(std::vector<CtrlDef>& controls) {
    // Lap label and lap time at the right of the toolbar.
    constexpr int left = 1160;
    // The label spans 1160..1216, and the time that follows at 1218 ends at 1298, inside the 1300
    // px panel.
    controls.push_back(text(PANEL_LAP, "", {left, 10, 56, 22}));
    // The ids are given left to right, so PANEL_LAPTIME3 holds the minutes here.
    addLapTime(controls, {PANEL_LAPTIME3, PANEL_LAPTIME1, PANEL_LAPTIME2}, {left + 58, 10}, true);
    controls.push_back({.id = PANEL_LAPLIST,
                        .kind = Kind::ListBox,
                        .rect = {12, kGraphTop + 8, 230, 330},
                        .callback = "sellap",
                        .fixedPitch = true});
    // Beside the first list at x 250, and hidden until it is shown.
    controls.push_back({.id = PANEL_LAPLIST2,
                        .kind = Kind::ListBox,
                        .rect = {250, kGraphTop + 8, 230, 330},
                        .callback = "sellap2",
                        .visible = false,
                        .fixedPitch = true});
}

// Adds the first strip row at y 728 with the data file and config file names, each a read-only
// string with a text label in front. Below it goes a hidden second row for a two-run compare.
void addNameStrip(std::vector<CtrlDef>& controls) {
    controls.push_back(text(PANEL_DATAFILE, "Data File:", {8, kStripTop, 76, 22}));
    controls.push_back(
        {.id = PANEL_DATAF, .kind = Kind::String, .rect = {86, kStripTop, 170, 22}, .indicator = true});
    controls.push_back(text(PANEL_CONFIGFILE, "Config File:", {270, kStripTop, 84, 22}));
    controls.push_back(
        {.id = PANEL_CONFIGF, .kind = Kind::String, .rect = {356, kStripTop, 200, 22}, .indicator = true});

    // The compare row is 30 px under the file names, at y 758.
    const int top = kStripTop + 30;
    // The key of a compare: each lamp lit in the colour of its run's traces (the compared run's colour is
    // set when the compare starts).
    controls.push_back({.id = PANEL_CMP1,
                        .kind = Kind::Led,
                        .rect = {8, top + 3, 16, 16},
                        .initial = 1,
                        .onColour = 0xFF0000,
                        .visible = false});
    controls.push_back(text(PANEL_FILENAME_1, "", {28, top, 170, 22}, false));
    controls.push_back(
        {.id = PANEL_CMP2, .kind = Kind::Led, .rect = {206, top + 3, 16, 16}, .initial = 1, .visible = false});
    controls.push_back(text(PANEL_FILENAME_2, "", {226, top, 170, 22}, false));
    // The compared lap's label, then its time from x 462 to 542.
    controls.push_back(text(PANEL_LAP_2, "", {404, top, 56, 22}, false));
    // The compared lap's minutes, seconds and milliseconds, left to right.
    addLapTime(controls, {PANEL_LAPTIME1C, PANEL_LAPTIME2C, PANEL_LAPTIME3C}, {462, top}, false);
}

// Adds every analysis view's controls, all hidden. Each view places them within x 480..960 of the
// graph area, except the three event sliders on the name strip, so the views overlap one another.
void addAnalysisViews(std::vector<CtrlDef>& controls) {
    // Each half is 240 by 340 px.
    constexpr int halfW = kViewWidth / 2, halfH = kGraphHeight / 2;
    // Histogram and XY: the program places the four graphs in the half that the main graph leaves.
    controls.push_back(graph(PANEL_HST, {kViewLeft, kGraphTop, halfW, halfH}, 1));
    controls.push_back(graph(PANEL_HST2, {kViewLeft + halfW, kGraphTop, halfW, halfH}, 1));
    controls.push_back(graph(PANEL_GXY, {kViewLeft, kGraphTop + halfH, halfW, halfH}, 1, "UpdateMarker_1"));
    controls.push_back(graph(PANEL_GXY2, {kViewLeft + halfW, kGraphTop + halfH, halfW, halfH}, 1, "UpdateMarker_2"));

    // Circuit by channel: a framed half with the map, the channel choices and the colour scales.
    controls.push_back({.id = PANEL_CRSPLIT,
                        .kind = Kind::Decoration,
                        .rect = {kViewLeft, kGraphTop, kViewWidth, kGraphHeight},
                        .visible = false});
    // The circuit view's controls are inset 12 px, so they start at x 492.
    const int l = kViewLeft + 12;
    controls.push_back({.id = PANEL_CHNC,
                        .kind = Kind::Ring,
                        .label = "Channel",
                        .rect = {l, kGraphTop + 26, 140, 24},
                        .callback = "sector",
                        .visible = false});
    controls.push_back({.id = PANEL_DBCH,
                        .kind = Kind::CheckBox,
                        .label = "Second Channel",
                        .rect = {l + 160, kGraphTop + 26, 130, 24},
                        .callback = "dch",
                        .visible = false});
    controls.push_back({.id = PANEL_CHNC_2,
                        .kind = Kind::Ring,
                        .label = "Second Channel",
                        .rect = {l + 300, kGraphTop + 26, 140, 24},
                        .callback = "sector",
                        .visible = false});
    // The map is 456 by 480 px at y 100, with three cursors.
    CtrlDef map = graph(PANEL_CRC, {l, kGraphTop + 60, kViewWidth - 24, 480}, 3, "UpdateCircgMarker");
    map.accessibleName = "Circuit by Channel Map";
    map.equalAspect = true;  // the track to scale, as on every other map
    map.snapCursors = true;
    controls.push_back(map);
    // The colour scales sit under the map at y 592.
    const int scaleTop = kGraphTop + 552;
    const int scaleWidth = 210;
    // Row 0 holds the first channel's scale and five value labels, row 1 the second channel's.
    const int scaleIds[2][6] = {
        {PANEL_SCALE, PANEL_NUM0, PANEL_NUM1, PANEL_NUM2, PANEL_NUM3, PANEL_NUM4},
        {PANEL_SCALE_2, PANEL_NUM0_2, PANEL_NUM1_2, PANEL_NUM2_2, PANEL_NUM3_2, PANEL_NUM4_2}};
    // Starting label texts, shown from left to right along each scale.
    const char* const startTexts[5] = {"5", "4", "3", "2", "1"};
    for (int lane = 0; lane < 2; ++lane) {
        // The lanes start at x 492 and x 722, so the second one ends at 932.
        const int left = l + lane * (scaleWidth + 20);
        controls.push_back({.id = scaleIds[lane][0],
                            .kind = Kind::Picture,
                            .rect = {left, scaleTop, scaleWidth, 16},
                            .image = "colour_scale",
                            .visible = false});
        // The labels step by (k × 174) / 4 in integer arithmetic: offsets 0, 43, 87, 130 and 174.
        // The last one, 40 px wide, reaches 4 px past the bar's end.
        for (int k = 0; k < 5; ++k)
            controls.push_back(text(scaleIds[lane][k + 1], startTexts[k],
                                    {left + k * (scaleWidth - 36) / 4, scaleTop + 18, 40, 20}, false));
    }
    controls.push_back(text(PANEL_DISTMSG, "", {l, kGraphTop + 600, kViewWidth - 24, 22}, false));

    // Slip and GPS track views.
    controls.push_back(graph(PANEL_SLIP, {kViewLeft, kGraphTop, kViewWidth, 560}, 1, "UpdateCircsMarker"));
    controls.back().snapCursors = true;
    // The graph without cursors below it spans y 606..716.
    controls.push_back(graph(PANEL_LEG, {kViewLeft, kGraphTop + 566, kViewWidth, 110}, 0));
    // The SAVE button sits at x 870..950, y 670..700.
    controls.push_back({.id = PANEL_SAVEGPSCIRC,
                        .kind = Kind::CommandButton,
                        .label = "SAVE",
                        .rect = {kGraphWidth - 90, kGraphTop + 630, 80, 30},
                        .callback = "savegpsc",
                        .visible = false});
    // The event levels: braking and acceleration in whole steps, the lateral offset in hundredths.
    controls.push_back(slider(PANEL_BRK, "Brake Level", 570, "brkadj", 30.0, 1.0));
    controls.push_back(slider(PANEL_ACC, "Accel Level", 700, "accadj", 30.0, 1.0));
    controls.push_back(slider(PANEL_ALAT, "Ay offset", 830, "alat", 1.0, 0.01));

    // Torque index.
    controls.push_back(graph(PANEL_PWR1, {kViewLeft, kGraphTop, kViewWidth, halfH}, 1));
    controls.push_back(graph(PANEL_PWR2, {kViewLeft, kGraphTop + halfH, kViewWidth, halfH}, 1));

    // Video: the player, its commands, the friction circle and the engine speed.
    controls.push_back({.id = PANEL_WMP,
                        .kind = Kind::MediaPlayer,
                        .rect = {kViewLeft, kGraphTop, kViewWidth, 360},
                        .visible = false});
    // The command bar sits 6 px under the 360 px player, at y 406.
    const int cmdTop = kGraphTop + 366;
    controls.push_back({.id = PANEL_PLAYERCOMM,
                        .kind = Kind::Decoration,
                        .rect = {kViewLeft, cmdTop, kViewWidth, 40},
                        .visible = false});
    controls.push_back({.id = PANEL_PLAY,
                        .kind = Kind::CommandButton,
                        .label = "PLAY",
                        .rect = {kViewLeft + 10, cmdTop + 6, 80, 28},
                        .callback = "play",
                        .visible = false});
    controls.push_back({.id = PANEL_STOP,
                        .kind = Kind::CommandButton,
                        .label = "STOP",
                        .rect = {kViewLeft + 100, cmdTop + 6, 80, 28},
                        .callback = "stop",
                        .visible = false});
    controls.push_back(text(PANEL_PMSG, "", {kViewLeft + 200, cmdTop + 10, 120, 20}, false));
    // The friction-circle graph spans 270 by 268 px from y 452, so it ends at y 720, level with
    // the graph's bottom.
    CtrlDef gg = graph(PANEL_AXY, {kViewLeft, cmdTop + 46, 270, 268}, 0);
    gg.equalAspect = true;  // the circles of equal acceleration stay round
    controls.push_back(gg);
    controls.push_back(text(PANEL_RPM, "0", {kViewLeft + 290, cmdTop + 80, 100, 24}, false));
    controls.push_back(text(PANEL_MRPM, "0", {kViewLeft + 290, cmdTop + 110, 100, 24}, false));
    // Fires every 0.1 s once enabled; it starts disabled.
    controls.push_back({.id = PANEL_VIDEOTIMER, .kind = Kind::Timer, .callback = "vid", .interval = 0.1, .enabled = false});
    controls.push_back(text(PANEL_VIDEOCIRCMSG, "CIRCUIT NOT AVAILABLE", {kViewLeft, kGraphTop, kViewWidth, 24}, false));
}

}  // namespace

// Adds the lap graph and its two tables first, then each group of controls, and returns the panel
// at 1300 by 800. The main graph carries kGraphCursors (17) cursors and stays visible.
platform::PanelDef graphPanelDef() {
    std::vector<CtrlDef> controls;
    controls.push_back({.id = PANEL_GRAPH,
                        .kind = Kind::Graph,
                        .rect = {0, kGraphTop, kGraphWidth, kGraphHeight},
                        .callback = "UpdateMarker",
                        .cursors = kGraphCursors});
    // The value table fills the 340 px beside the graph for the graph's full height.
    controls.push_back({.id = PANEL_TLABELS,
                        .kind = Kind::Table,
                        .rect = {kGraphWidth, kGraphTop, kTableWidth, kGraphHeight},
                        .callback = "mxx",
                        .indicator = true,
                        .columns = 1,
                        .fixedPitch = true});
    // The delta table sits directly under the value table, 76 px high.
    controls.push_back({.id = PANEL_TLABELS_2,
                        .kind = Kind::Table,
                        .rect = {kGraphWidth, kGraphTop + kGraphHeight, kTableWidth, kDeltaHeight},
                        .callback = "Space",
                        .indicator = true,
                        .columns = 1,
                        .fixedPitch = true});
    addToolbar(controls);
    addLapControls(controls);
    addNameStrip(controls);
    addAnalysisViews(controls);
    return {.id = PANEL,
            .title = "Graph",
            .width = kGraphPanelWidth,
            .height = kGraphPanelHeight,
            .controls = std::move(controls)};
}

}  // namespace ui
