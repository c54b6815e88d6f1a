// The Histogram and XY settings window PANEL_10: the histogram's channel, bin count and fixed range, and
// the XY plot's two channels.
#pragma once

#include "platform/resource.h"

namespace ui {

enum HxySettingsControl {
    PANEL_10_LST = 1,
    PANEL_10_XCHN,
    PANEL_10_YCHN,
    PANEL_10_DIV,
    PANEL_10_AM,
    PANEL_10_MINH,
    PANEL_10_MAXH,
    PANEL_10_EXITHISTO,
    PANEL_10_MSGTXT,
    PANEL_10_DECORATION,
};

constexpr int kHxyMinDivisions = 2;
constexpr int kHxyMaxDivisions = 30;

platform::PanelDef hxySettingsPanelDef();

}  // namespace ui
