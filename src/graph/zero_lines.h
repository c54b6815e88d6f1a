// Dashed grey lines at the height where a trace's physical value is 0: the steering trace and traces 12
// and 13. Each line first removes the one it drew before.
#pragma once

namespace graph {

void plotStripZeroLine(int steerChannel);  // trace steerChannel + 3; nothing for 0
void plotAuxZeroLine1();                   // trace 12
void plotAuxZeroLine2();                   // trace 13

}  // namespace graph
