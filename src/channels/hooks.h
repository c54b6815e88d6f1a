// Services of the graph, the cursor readouts, the comparison and the run pairing that loading a
// configuration calls. Those parts of the program fill these in when they start; an empty hook does
// nothing, so a configuration can be loaded before any graph exists.
#pragma once

#include <functional>
#include <string_view>

namespace channels {

// The comparison state that decides how the graph's load button acts.
struct CompareView {
    int overlayActive = 0;     // a same-run comparison is overlaid
    int compareStage = 0;      // 2: a second run is being chosen
    int twoRunCompare = 0;     // two runs are compared
    int browserRequester = 0;  // the data browser was opened for a comparison
};

struct ChannelHooks {
    std::function<void()> clearTraceMarks;         // row states, highlight and hidden marks, band dragging
    std::function<void()> resetChannelTableFlags;  // channel-table flags found anew at the next refill
    std::function<void(int mode)> plotLapTraces;   // mode 0: delete every plot and draw every shown row
    std::function<void()> refillConfigPanel;       // the CHANNEL CONFIG panel from the rows
    std::function<int()> traceDragged;             // non-zero once the user dragged a trace band
    std::function<void(std::string_view name)> showConfigName;  // the configuration name on the graph
    std::function<CompareView()> compareView;
    std::function<void()> endSameRunCompare;    // overlay and stage to 0, then the single-run view
    std::function<void()> matchRun2Channels;    // second run's rows take the settings by name
    std::function<void()> redrawTwoRunCompare;  // zero lines, lap labels and times, both runs, lap buttons
};

extern ChannelHooks hooks;

// Calls a hook when it is set.
template <typename Hook, typename... Args>
void callHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace channels
