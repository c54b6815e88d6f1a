// The graph panel PANEL: the lap graph with its channel value table and delta table, the lap lists and
// lap-time fields, the toolbar, and the controls of the analysis views that share the panel.
#pragma once

#include "platform/resource.h"

namespace ui {

enum GraphPanelControl {
    // The lap graph and its two tables.
    PANEL_GRAPH = 1,
    PANEL_TLABELS,
    PANEL_TLABELS_2,

    // Toolbar.
    PANEL_EXITDATA,
    PANEL_CHDIR,
    PANEL_LOADCFG,
    PANEL_CFG,
    PANEL_TEXTMSG_6,
    PANEL_LAPMIN,
    PANEL_LAPPLUS,
    PANEL_ZOOMIN,
    PANEL_ZOOMOUT,
    PANEL_RESTORE,
    PANEL_PLOT,
    PANEL_MMA,
    PANEL_DELTA,
    PANEL_COMP,
    PANEL_COMPFILE,
    PANEL_TEXTMSG_7,
    PANEL_LAPMIN2,
    PANEL_LAPPLUS2,
    PANEL_Histo,
    PANEL_XY,
    PANEL_CRCW,
    PANEL_BRKSLIP,
    PANEL_PWR,
    PANEL_GPSCFG,
    PANEL_VIDEO,
    PANEL_LAPLIVE,
    PANEL_CIRCUIT,
    PANEL_ADDSTRIP,
    PANEL_GETVISIO,
    PANEL_GETTPMS,
    PANEL_EXCEL,
    PANEL_PRINTGRAPH,

    // Lap label, lap time (minutes, ":ss", ":mmm") and lap lists.
    PANEL_LAP,
    PANEL_LAPTIME3,
    PANEL_LAPTIME1,
    PANEL_LAPTIME2,
    PANEL_LAPLIST,
    PANEL_LAPLIST2,

    // Run and configuration names.
    PANEL_DATAFILE,
    PANEL_DATAF,
    PANEL_CONFIGFILE,
    PANEL_CONFIGF,

    // Comparison: the two runs' names and marks, the compared lap's label and time.
    PANEL_CMP1,
    PANEL_FILENAME_1,
    PANEL_CMP2,
    PANEL_FILENAME_2,
    PANEL_LAP_2,
    PANEL_LAPTIME3C,
    PANEL_LAPTIME1C,
    PANEL_LAPTIME2C,

    // Histogram and XY view.
    PANEL_HST,
    PANEL_HST2,
    PANEL_GXY,
    PANEL_GXY2,

    // Circuit-by-channel view.
    PANEL_CRSPLIT,
    PANEL_CRC,
    PANEL_CHNC,
    PANEL_DBCH,
    PANEL_CHNC_2,
    PANEL_SCALE,
    PANEL_NUM0,
    PANEL_NUM1,
    PANEL_NUM2,
    PANEL_NUM3,
    PANEL_NUM4,
    PANEL_SCALE_2,
    PANEL_NUM0_2,
    PANEL_NUM1_2,
    PANEL_NUM2_2,
    PANEL_NUM3_2,
    PANEL_NUM4_2,
    PANEL_DISTMSG,

    // Slip and GPS track views.
    PANEL_SLIP,
    PANEL_LEG,
    PANEL_BRK,
    PANEL_ACC,
    PANEL_ALAT,
    PANEL_SAVEGPSCIRC,

    // Torque index view.
    PANEL_PWR1,
    PANEL_PWR2,

    // Video view.
    PANEL_WMP,
    PANEL_PLAYERCOMM,
    PANEL_PLAY,
    PANEL_STOP,
    PANEL_PMSG,
    PANEL_AXY,
    PANEL_RPM,
    PANEL_MRPM,
    PANEL_VIDEOTIMER,
    PANEL_VIDEOCIRCMSG,  // in place of the circuit when the run has none
};

// Sizes the program relies on.
constexpr int kGraphPanelWidth = 1300;
constexpr int kGraphPanelHeight = 800;
// The strip of run names under the lap graph: the run's data file, and in a two-run compare each run's
// name beside its colour.
constexpr int kNameStripTop = 728;
constexpr int kGraphCursors = 17;  // cursor 1 the user's, 2..17 one per trace 1..16

platform::PanelDef graphPanelDef();

}  // namespace ui
