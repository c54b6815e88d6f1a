// Everything the program registers with the run-time before its first panel loads: the panel and menu bar
// definitions and every subsystem's callbacks.
#pragma once

namespace core {

void registerProgram();

}  // namespace core
