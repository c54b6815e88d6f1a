/*
 * Finds channel slots by comparing a name with run 1's or run 2's channel names. Letter case is
 * ignored but length is not, so trailing blanks must match. Tyre temperature slots are recognised
 * by four fixed names.
 */
#include "replay/channel_lookup.h"

#include <algorithm>
#include <cctype>

#include "core/channel_names.h"
#include "core/run.h"

namespace replay {

namespace {

// Equal only when both names have the same length and every pair of characters matches after
// std::tolower on its unsigned byte value.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr std::string_view kTyreTempNames[] = {"Ttfr ", "Ttfl ", "Ttrr ", "Ttrl "};

}  // namespace

int channelIndexByName(std::string_view name, int run) {
    // Run 1's names are renamed before every lookup, even a lookup into run 2.
    core::applyLegacyTyreRenames(core::run1);
    if (sameName(name, "Gear")) return -1;
    const core::Run& r = run == 0 ? core::run1 : core::run2;
    for (int k = 0; k < core::kChannelNames; ++k)
        if (sameName(name, r.chanName[k])) return k;
    // A name that is not found gives 0, the same value as a match in slot 0.
    return 0;
}

int isTyreTempChannel(int slot) {
    if (slot < 4 || slot > 7) return 0;
    const std::string& name = core::run1.chanName[slot];
    return std::any_of(std::begin(kTyreTempNames), std::end(kTyreTempNames),
                       [&](std::string_view t) { return sameName(name, t); })
               ? 1
               : 0;
}

}  // namespace replay
