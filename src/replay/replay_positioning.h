// The dashboard's slider: stops the replay and shows the dashboard at the chosen sample.
#pragma once

namespace replay {

int Playset(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace replay
