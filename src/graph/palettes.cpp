/*
 * Turns a channel row's palette index into a colour from a fixed table of dark-scheme and
 * light-scheme pairs. The outdoor setting and the print flag pick which colour of each pair is
 * used. fill computes both palettes and stores them in graphState; traceColour and tableColour
 * only read those arrays, so the init functions must run again after either flag changes. While
 * printing, every palette entry passes through readableOnPaper, which darkens a colour step by
 * step until it contrasts enough with the light paper.
 */
#include "graph/palettes.h"

#include <array>
#include <algorithm>
#include <cmath>

#include "core/settings.h"
#include "graph/graph_state.h"
#include "platform/ui.h"

namespace graph {

namespace {

using platform::makeColor;

struct PaletteEntry {
    int dark;
    int light;
};

// Entry k-1 serves palette index k; the comment on each line names the rows that use it.
constexpr std::array<PaletteEntry, kPaletteSize> kPalette = {{
    {makeColor(255, 0, 0), makeColor(31, 114, 35)},        // 1 the X companion row
    {makeColor(0, 255, 0), makeColor(255, 0, 0)},          // 2 engine speed, unknown names
    {makeColor(255, 255, 0), makeColor(81, 80, 32)},       // 3 Speed
    {makeColor(0, 255, 255), makeColor(29, 62, 112)},      // 4 Valve
    {makeColor(255, 255, 255), makeColor(0, 0, 0)},        // 5 Ped1
    {makeColor(255, 0, 255), makeColor(255, 0, 255)},      // 6 Ped2
    {makeColor(128, 0, 0), makeColor(128, 0, 0)},          // 7 Valvp
    {makeColor(160, 160, 160), makeColor(160, 160, 160)},  // 8 Steer
    {makeColor(0, 128, 0), makeColor(0, 128, 0)},          // 9 Ttrr
    {makeColor(0, 0, 255), makeColor(0, 0, 128)},          // 10 Ttfr
    {makeColor(128, 128, 0), makeColor(128, 128, 0)},      // 11 Ttfl
    {makeColor(0, 128, 128), makeColor(0, 128, 128)},      // 12 Ttrl
    {makeColor(128, 0, 128), makeColor(128, 0, 128)},      // 13 Ax, Yrate
    {makeColor(102, 102, 255), makeColor(0, 0, 128)},      // 14 Ay, Lean
    {makeColor(255, 128, 128), makeColor(255, 128, 128)},  // 15 TH20
    {makeColor(255, 32, 32), makeColor(185, 0, 92)},       // 16 CHT
    {makeColor(174, 94, 255), makeColor(0, 159, 0)},       // 17 EGT
    {makeColor(128, 0, 255), makeColor(128, 0, 255)},      // 18 SECT
    {makeColor(255, 128, 0), makeColor(255, 128, 0)},      // 19 Det
    {makeColor(83, 166, 166), makeColor(64, 0, 128)},      // 20 Ttrl2
    {makeColor(128, 128, 255), makeColor(79, 79, 255)},    // 21 Ttfl2
    {makeColor(128, 64, 0), makeColor(128, 64, 0)},        // 22 Ttfr2
    {makeColor(128, 255, 255), makeColor(0, 0, 128)},      // 23 Ttrr2
    {makeColor(248, 86, 236), makeColor(104, 118, 164)},   // 24 Trq
    {makeColor(181, 219, 204), makeColor(142, 104, 149)},  // 25 Gyro
    {makeColor(165, 172, 21), makeColor(252, 53, 3)},      // 26 Tpfl
    {makeColor(174, 97, 19), makeColor(4, 90, 251)},       // 27 Tpfr
    {makeColor(4, 146, 187), makeColor(60, 105, 44)},      // 28 Tprl
    {makeColor(46, 171, 137), makeColor(200, 68, 131)},    // 29 Tprr
}};

// Dark value when both flags are 0, light value when either is 1, the sum of the two otherwise.
int schemeColour(const PaletteEntry& e) {
    const int outdoor = core::settings.outdoorColours, print = graphState.printColours;
    const int dark = (outdoor == 0 && print == 0) ? e.dark : 0;
    const int light = (outdoor == 1 || print == 1) ? e.light : 0;
    return dark + light;
}

// Slot 0 is never written; lookup keeps index 0 from being read.
void fill(std::array<int, kPaletteSize + 1>& palette) {
    for (int k = 1; k <= kPaletteSize; ++k) palette[k] = readableOnPaper(schemeColour(kPalette[k - 1]));
}

double luminance(int colour) {
    // Each 0..255 channel is made linear: small values by a straight division, the rest by a power
    // curve, before the weighted sum.
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((colour >> 16) & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
           0.0722 * linear(colour & 0xFF);
}

int scaled(int colour, double factor) {
    // Each channel is multiplied and truncated; with a factor between 0 and 1 it stays within
    // 0..255 and cannot spill into its neighbour.
    const auto part = [&](int shift) { return int(((colour >> shift) & 0xFF) * factor) << shift; };
    return part(16) | part(8) | part(0);
}

int lookup(const std::array<int, kPaletteSize + 1>& palette, int index) {
    return index >= 1 && index <= kPaletteSize ? palette[index] : 0;
}

}  // namespace

double contrastRatio(int a, int b) {
    const double la = luminance(a), lb = luminance(b);
    // Adding 0.05 to both keeps the ratio finite for black and bounds it to 1..21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int readableOnPaper(int colour) {
    // Screen colours, and values outside 0..0xFFFFFF such as negative ones, pass through
    // unchanged.
    if (graphState.printColours != 1 || colour < 0 || colour > 0xFFFFFF) return colour;
    double factor = 1.0;
    int shown = colour;
    // Each pass scales the original colour, not the previous result, down by another 1/64. White
    // takes 32 passes: at 33/64 it is 0x838383 with a contrast of about 2.9, and at 32/64 it is
    // 0x7F7F7F with about 3.0. Black reads at about 15.9 on this paper, so the loop ends at the
    // latest when the factor reaches 0.
    while (contrastRatio(shown, kPaperColour) < kPaperContrast && factor > 0) {
        factor -= 1.0 / 64;
        shown = scaled(colour, factor);
    }
    return shown;
}

bool lightScheme() { return core::settings.outdoorColours == 1 || graphState.printColours == 1; }

void initTracePalette() {
    // Unlike the palette entries, the plot-area and grid colours below are not adjusted for paper.
    fill(graphState.tracePalette);
    // A black or light plot area under a dim grid.
    graphState.plotAreaColour = schemeColour({makeColor(0, 0, 0), makeColor(224, 224, 224)});
    graphState.gridColour = schemeColour({makeColor(32, 32, 32), makeColor(195, 195, 195)});
}

void initTablePalette() { fill(graphState.tablePalette); }

int traceColour(int index) { return lookup(graphState.tracePalette, index); }

int tableColour(int index) { return lookup(graphState.tablePalette, index); }

}  // namespace graph
