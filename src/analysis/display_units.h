// How the analysis views show a channel's values and find a channel by name. Values stay metric; with
// imperial units a speed is shown in mph and the temperatures in degrees Fahrenheit.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace analysis {

struct DisplayConversion {
    double gain = 1.0;  // shown = gain x value + offset
    double offset = 0.0;
};

// The conversion of the channel named `name` (five characters, compared whole without regard to case).
DisplayConversion displayConversion(std::string_view name, bool imperial);
// The same with the program's unit setting.
DisplayConversion displayConversion(std::string_view name);

// The first trace 0..16 whose name equals `name`; traces 3..16 count only when their row is present in
// the run's channel table (entry 25 + k above 0). -1 when none.
int findTrace(std::string_view name, const std::array<std::string, 17>& chanName,
              const std::array<double, 273>& linTable);

}  // namespace analysis
