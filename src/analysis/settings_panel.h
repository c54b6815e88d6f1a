// The Histogram and XY settings window: opened by the graph panel's XY button, it edits the view
// settings, saves them when the user confirms and redraws the histogram and XY view when it is open.
#pragma once

namespace analysis {

struct SettingsPanelState {
    int hxyPanel = 0;  // the window while it is open
    int hxyDirty = 0;  // 1 once the user committed a change in it
};

extern SettingsPanelState settingsPanel;

int hxy(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int lst1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int xchn1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int ychn1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int manmax(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int minh1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int maxh1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int div1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exithxy(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

void setHxyTooltips();

}  // namespace analysis
