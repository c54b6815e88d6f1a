#include "analysis/analysis_state.h"

namespace analysis {

ViewState viewState;

}  // namespace analysis
