// The DATA BROWSER panel DATA: year, circuit and day rings, the drivers-by-runs table, the selected
// run's summary with its editors and comment, and the buttons that leave it.
#pragma once

#include "platform/resource.h"

namespace ui {

enum DataBrowserControl {
    DATA_YR = 1,
    DATA_EVNT,
    DATA_DAY,
    DATA_DRIVERS,
    DATA_DPATH,
    DATA_TEXTMSG,  // label "N. LAPS"
    DATA_TEXTMSG_2,
    DATA_TEXTMSG_3,
    DATA_TEXTMSG_4,
    DATA_TEXTMSG_6,
    DATA_TEXTMSG1,  // lap count
    DATA_TEXTMSG2,  // best lap
    DATA_TEXTMSG3,  // driver
    DATA_TEXTMSG4,  // start time
    DATA_TEXTMSG6,  // highest engine speed
    DATA_FILECOMMENT,
    DATA_SAVECOMMENT,
    DATA_SKIPINFO,
    DATA_TESTDATA,
    DATA_VIDEOINFO,
    DATA_GPSINFO,
};

constexpr int kDataCommentLength = 200;

platform::PanelDef dataBrowserPanel();

}  // namespace ui
