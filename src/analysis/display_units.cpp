/*
 * Gives the gain and offset a channel's values are shown with, and finds a trace by name in the
 * run's channel names. Traces 3 to 16 count only when table entry 25 + k is above 0.
 */
#include "analysis/display_units.h"

#include "core/settings.h"
#include "platform/text.h"

namespace analysis {

namespace {

constexpr double kMph = 0.62137;
constexpr std::string_view kTemperatures[] = {"Ttfr ", "Ttfl ", "Ttrr ", "Ttrl ", "Ttfr2",
                                              "Ttfl2", "Ttrr2", "Ttrl2", "EGT  ", "TH20 "};

}  // namespace

DisplayConversion displayConversion(std::string_view name, bool imperial) {
    if (!imperial) return {};
    if (platform::equalsNoCase(name, "Speed")) return {kMph, 0.0};
    // All ten temperature names, the exhaust and water ones included, go to Fahrenheit: 20 is
    // shown as 1.8 x 20 + 32 = 68.
    for (std::string_view t : kTemperatures)
        if (platform::equalsNoCase(name, t)) return {1.8, 32.0};
    return {};
}

DisplayConversion displayConversion(std::string_view name) { return displayConversion(name, core::imperial()); }

int findTrace(std::string_view name, const std::array<std::string, 17>& chanName,
              const std::array<double, 273>& linTable) {
    for (int k = 0; k < 17; ++k) {
        // Traces 0 to 2 are searched whatever the table holds. A NaN entry fails the test, so its
        // trace is skipped.
        if (k >= 3 && !(linTable[static_cast<std::size_t>(25 + k)] > 0.0)) continue;
        if (platform::equalsNoCase(name, chanName[static_cast<std::size_t>(k)])) return k;
    }
    return -1;
}

}  // namespace analysis
