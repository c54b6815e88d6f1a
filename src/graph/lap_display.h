// The lap display: the lap named by the graph panel's lap label, put on screen as a plain single-run
// view. Every change of the lap in view ends here (a run loaded, a lap stepped or chosen, a strip
// edited): it ends every comparison, replots the lap, puts the cursor at the lap's start, redraws the
// analysis view that shares the panel and shows the graph panel.
#pragma once

#include <string_view>

namespace graph {

constexpr int kRedColour = 0xFF0000;
constexpr int kLapButtonGrey = 0xC0C0C0;

// Which lap list position a lap label names: "In/N" the last (lapCount), otherwise the number before
// the "/" plus 1; "Out/N", an empty label or one without digits give 1.
int lapFromLabel(std::string_view label, int lapCount);

// mode 0: a single-run view (the compared lap's label and time are hidden, the lap in palette colours);
// mode 1: run 1 as the red reference of a two-run compare, which the caller then redraws.
void showLap(int mode);

// The split marks the lap in view takes from the loaded circuit: 1 a timed lap, 0 the out or in lap,
// -1 none (no circuit loaded).
int splitMarkMode();

}  // namespace graph
