#include "analysis/analysis_views.h"

namespace analysis {

void closeAnalysisView() {}

void redrawAnalysisView(int) {}

void moveViewCursors() {}

void redrawSlipView() {}

void redrawChannelMap() {}

}  // namespace analysis
