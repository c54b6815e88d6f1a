// The analysis views that share the graph panel with the lap graph: which one is open, how the lap graph
// is given back its whole rectangle and shrunk for the next view, the steps every view opening takes,
// and the closing of a view.
#pragma once

#include <initializer_list>

#include "analysis/analysis_state.h"

namespace analysis {

// A second run's lap is drawn beside the first: a two-run compare, or run 1's lap changed during one.
bool comparisonFlag();

// The lap graph's whole rectangle, from its current one and the view that shaped it. `slipLeft` is the
// left edge of the graph the GPS track view puts at the left; `videoEntry` the rectangle the video view
// stored, used when the lap graph was narrower than the video.
Rect fullGraphRect(int previousMode, Rect current, int videoWidth, int slipLeft, Rect videoEntry);

struct HistoXyLayout {
    Rect graph, hst, hst2, gxy, gxy2;
};
// The histogram and XY view beside the half-width lap graph, from any previous view: halves, or quarters
// with the second run's graphs on the right.
HistoXyLayout histoXyLayout(int previousMode, Rect current, int videoWidth, int slipLeft, Rect videoEntry,
                            bool compare);

// Helpers the views share.
namespace frame {
int panel();  // the graph panel
void setVisible(int control, bool visible);
void setVisible(std::initializer_list<int> controls, bool visible);
void setRect(int control, const Rect& r);
int slipLeft();  // left edge of the circuit graph PANEL_SLIP
void replotMainGraph();
void leaveVideoView();  // the video view's readouts hidden, its player closed
void plainFrame();
// A view graph's background by the colour scheme, its axis texts and grid (gridColour < 0: kept).
void colourGraph(int control, int axisColour, int gridColour);
// The first steps of a view opening: the circuit window's second lane left, the open view's settings
// saved, with `slides` the settings read again into the three level slides, the marker cursors hidden.
// Returns the view open until now.
int beginViewOpening(bool slides);
}  // namespace frame

// The steps of a view opening, in their order.
void leaveCircuitWindow();            // the circuit window's rings kept, its second lane closed
void saveOnSwitch(int previousMode);  // the settings saved when a view was open
void hideMarkerCursors();
Rect readGraphRect();  // the lap graph's rectangle, also into graphGeometry
void enterMode(int mode);
void frameMainGraph();  // the sunken, bordered frame of an open view
void markMainGraph();  // sector bands again, the sunken frame of an open view
void colourHistoXyView();
void showHistoXyControls();
void placeCircuitMapPanel();  // the floating circuit map, where it was last placed
void drawHistoXyView();

// The view buttons that depend on the run and the open view.
void applyButtonRules(int mode);

// Closes the open view: 0 wholly (the lap graph's plots deleted, the caller replots), 1 during a
// comparison (the graph widened, its traces kept).
void closeAnalysisWindow(int partial);
int exitmulti(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The four histogram and XY graphs in quarters beside the half-width lap graph as it stands, the second
// run's on the right: a two-run compare drawn while the view is open.
void placeCompareQuarters();

// The histogram and XY view, opened from whichever view is open.
void openHistoXyView();
int histo(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace analysis
