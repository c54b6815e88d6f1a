// The captions of a graph read back as the screen shows them, and the check that each one that keeps clear
// of the plots can be told to name its own mark.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <string>
#include <vector>

namespace platform::detail {
class GraphWidget;
}

namespace testsupport {

struct CaptionShown {
    std::string text;
    QPointF mark;   // the point it names, pixels of the graph
    QRectF box;     // where it is painted
    QLineF leader;  // the line painted from the box towards the mark; null when none
    bool keepClear = false;
};

std::vector<CaptionShown> captionsShown(const platform::detail::GraphWidget& graph);
// Every caption the graph has, in order, those left out for want of room with a null box and line.
std::vector<CaptionShown> captionsPlaced(const platform::detail::GraphWidget& graph);

// Every caption of the graph that keeps clear: whole inside the plot area; over no marker (a marker, a
// plotted point, a polygon), no other caption and no mark that another caption names; its line through no
// other caption and across no other line, and no other line through its box; its line going to its mark
// (ending there or at the edge of the marker there); and its box's centre nearer its own mark than any
// other such caption's mark.
// With `CoverNothing`, only the first two: for a crowd that leaves no room for the rest.
enum class CaptionRules { All, CoverNothing };
// With `allShown` false, a caption left out for want of room is let be and the others are checked.
void expectCaptionsNameTheirMarks(const platform::detail::GraphWidget& graph,
                                  CaptionRules rules = CaptionRules::All, bool allShown = true);

// Whether the graph's captions that keep clear could all keep the rules above, with a pixel and a half to
// spare, each at one of the places its placement weighs: every combination of those places tried, in a
// plain search of the test's own (with `everyCombination` false, only whether each caption has a place
// that keeps them by itself). Also expects the placement, given the captions as the graph gives them, to
// put them where the graph shows them (so that the places searched are the graph's own).
bool captionsCanNameTheirMarks(const platform::detail::GraphWidget& graph, bool everyCombination = true);

// The marked sectors a map shows (its red fat lines): no caption that keeps clear is shown over any part
// of one, its own included, where it has a place among those its placement weighs that breaks no more of
// the rules above by itself than where it is shown and keeps every sector clear, the others where they are
// shown or at such places of their own, all of them keeping the rules between them.
void expectCaptionsClearOfSectors(const platform::detail::GraphWidget& graph);
// Of each marked sector the map shows, more than a pixel's length lies clear of the captions.
void expectEverySectorShows(const platform::detail::GraphWidget& graph);
// How long a stretch of the marked sectors the caption `text` lies over, in pixels along them.
double sectorsUnder(const platform::detail::GraphWidget& graph, const std::string& text);

}  // namespace testsupport
