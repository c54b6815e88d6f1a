// The graph panel's final look whenever it is shown again: the toolbar's button sizes and the tooltips
// of its controls in the user's language.
#pragma once

#include <span>
#include <string_view>

namespace graph {

void resetGraphToolbarSizes();
void setGraphPanelTooltips();

struct GraphTooltip {
    int control;
    std::string_view english;
    std::string_view italian;
};
// The controls that carry a tooltip, in the order they get it.
std::span<const GraphTooltip> graphTooltips();
// The toolbar buttons that resetGraphToolbarSizes sizes.
std::span<const int> graphToolbarButtons();

}  // namespace graph
