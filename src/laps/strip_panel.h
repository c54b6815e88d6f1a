// The STRIP MODIFIER's callbacks: opened from the graph panel's Add Strip button, a strip added at
// graph cursor 1 by one of four buttons, the strips number of a lap, and EXIT.
#pragma once

namespace laps {

int addstrip(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int finish(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int se1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int se2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int se3(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int chgnstr(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitband(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace laps
