// The STRIP MODIFIER (ADDBAND): a missed end-of-lap or sector strip added at graph cursor 1. Four picture
// buttons in a row (end of lap, S1, S2, S3), the strips number of a lap, the message line and EXIT.
#pragma once

#include "platform/resource.h"

namespace ui {

enum StripModifierControl {
    ADDBAND_FINISH = 1,
    ADDBAND_S1,
    ADDBAND_S2,
    ADDBAND_S3,
    ADDBAND_TOTS,
    ADDBAND_EXIT,
    ADDBAND_TEXTMSG,
};

platform::PanelDef stripModifierPanel();

}  // namespace ui
