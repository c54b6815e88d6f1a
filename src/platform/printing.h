// Printing a panel under a heading, and what tests see of a print.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ui.h"

namespace platform {

// As printChosenPanel(panel, scale), with the heading printed as one line of text above the panel. A PDF
// file is written whole or not at all: an older file of that name stays as it was.
int printChosenPanel(int panel, PrintScale scale, std::string_view heading);

namespace testing {
// Called with the panel just before each print draws it, while the panel shows what goes on the page;
// an empty function: none. resetRuntime() clears it.
void observePrints(std::function<void(int panel)> observer);
}  // namespace testing

}  // namespace platform
