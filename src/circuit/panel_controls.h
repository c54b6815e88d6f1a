// Small helpers of the Circuit Mapping panel's callbacks: showing, hiding and dimming its controls, the
// map graph's second cursor, the distance box and the two-language messages.
#pragma once

#include <initializer_list>

namespace circuit {

void showControls(std::initializer_list<int> controls, bool visible);
void dimControls(std::initializer_list<int> controls, bool dimmed);
void setMapGraphVisible(bool visible);
// Cursor 2 of the map graph: on (enabled, blue) in adjustment mode, otherwise off (disabled, transparent).
void setSecondCursor(bool on);
// The distance box: a length in metres shown in metres (0 digits) or miles (4 digits); editable or not.
void showDistance(double metres);
void setDistanceEditable(bool editable);
// The box's value in metres.
double distanceInMetres();
double sliderValue(int control);
void setSliderValue(int control, double value);

void circuitMessage(const char* titleEn, const char* textEn, const char* titleIt, const char* textIt);
bool circuitConfirm(const char* titleEn, const char* textEn, const char* titleIt, const char* textIt);

}  // namespace circuit
