// The trace and table palettes: a channel row's palette index (1..29) turned into a colour, for the dark
// scheme (bright colours on a dark plot area) or the light one (outdoor option, or while printing).
#pragma once

namespace graph {

// Fills the trace palette, then the grid and plot-area colours, for the scheme of the moment.
void initTracePalette();
// Fills the table palette for the scheme of the moment.
void initTablePalette();
// The colour of a palette index; black (0) for an index outside 1..29.
int traceColour(int index);
int tableColour(int index);
// True while the light scheme applies.
bool lightScheme();

// The paper's colour under a printed graph: the light plot area.
constexpr int kPaperColour = 0xE0E0E0;
// The least contrast a line, point or text needs to read on paper.
constexpr double kPaperContrast = 3.0;
// Contrast of two colours (0xRRGGBB) by their relative luminance: 1 (the same) to 21 (black on white).
double contrastRatio(int a, int b);
// While printing, a colour too pale for the paper is darkened, its hue kept, just enough to read on it;
// otherwise (and transparent) the colour as given.
int readableOnPaper(int colour);

}  // namespace graph
