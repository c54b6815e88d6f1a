// Marks at the right end of the lap that show where the highlighted trace's band can be grabbed with the
// cursor (a small triangle at the level of its lowest and of its highest sample), and the trace plot that
// cursor 1 is placed on by sample index.
#pragma once

namespace graph {

// Replaces the marks of the last call with those of trace k (1..16) at the lap's last X `x`: none unless
// k is highlighted and shown; while one edge is dragged the other edge's mark is transparent. With no
// trace highlighted the band drag's state is cleared too.
void plotChannelCursorMarks(int k, double x);

// `cursorPlot` := the first trace plot on the graph (trace 0 first); unchanged when there is none.
void pickCursorPlot();

}  // namespace graph
