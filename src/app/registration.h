// Everything the program registers with the run-time before its first panel loads: the panel and menu bar
// definitions, every callback, and the main menu's roads to the device screens. The entry point and every
// test or benchmark that needs the whole program call this one function.
#pragma once

namespace app {

void registerProgram();

}  // namespace app
