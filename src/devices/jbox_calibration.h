// Zeroing and calibrating the J-box's sensors: the double-click dialogues end by setting a request,
// which the poll serves with the matching exchange.
#pragma once

namespace devices {

int zeroin(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cal(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The exchanges, served by the poll inside its service frame.
void serveZero();
void serveZeroReset();
void serveCalibration();

// The last six bytes of a calibration: the five values' low bytes and the direction.
void sendCalibrationPoints();
// The J-box's echo of those six bytes, read and dropped.
void readCalibrationEcho();

}  // namespace devices
