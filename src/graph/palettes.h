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

}  // namespace graph
