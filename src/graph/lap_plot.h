// The lap plot: every shown channel of the lap in view drawn in its own band of the lap graph, against
// time or distance. Every change of what the graph must show ends here.
#pragma once

namespace graph {

// mode 0: every plot of the graph deleted, each trace in its palette colour (transparent while hidden);
// mode 1 (any other value): only this plot's own traces, sector bands and split markers deleted, every
// shown trace red, for the reference run of a two-run comparison.
void plotLapTraces(int mode);
// The lap graph's plot area, frame, grid and axis texts in the colours of the scheme in force
// (plotAreaColour, gridColour).
void colourLapGraph();

// The values of lap curLap as the lap plot computes them (lapX, chanVal), with nothing drawn and nothing
// asked; returns the lap's sample count.
int computeLapValues();

}  // namespace graph
