/*
 * Handles the replay dashboard's controls: start and stop, the speed buttons, the two gauge
 * channel lists, the lap switch and exit. Startlive toggles liveReplay.liveRunning and calls
 * startReplay or stopReplay. These set whether the timer runs and at what interval, lock the lists
 * while running and reset cars and checkpoints. Slow and Fast change the timer interval only while
 * running, painting a button in lap 1's colour at either limit. A gauge list maps the chosen name
 * to a run 1 slot and sets that gauge's caption, range and precision from the slot's trace scale.
 * Exlive ends the dashboard and gives the graph panel back.
 */
#include "replay/replay_controls.h"

#include <algorithm>
#include <string>

#include "analysis/channel_map.h"
#include "circuit/circuit_map.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/cursor_follow.h"
#include "graph/graph_state.h"
#include "graph/graph_toolbar.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "replay/channel_lookup.h"
#include "replay/dashboard_readouts.h"
#include "replay/live_dashboard.h"
#include "replay/replay_state.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/live_replay.h"

namespace replay {

namespace {

using platform::CtrlAttr;

int P() { return liveReplay.livePanel; }

// The name chosen in a channel list; false for an empty list.
bool chosenName(int list, std::string& name) {
    // Fails when the control reports an error or nothing is selected.
    int index = -1;
    return platform::getCtrlIndex(P(), list, index) >= 0 && index >= 0 &&
           platform::getValueFromIndex(P(), list, index, name) >= 0;
}

int chosenSlot(int list) {
    std::string name;
    // No choice gives slot 0, as does a name that channelIndexByName does not find.
    return chosenName(list, name) ? channelIndexByName(name, 0) : 0;
}

void setTimerInterval(double seconds) {
    platform::setCtrlAttr(P(), ui::PANEL_20_TIMER, CtrlAttr::Interval, seconds);
}

void paint(int button, int colour) { platform::setCtrlAttr(P(), button, CtrlAttr::ButtonColour, colour); }

void lockLists(bool locked) {
    for (int list : {ui::PANEL_20_G1, ui::PANEL_20_G2}) {
        // Lists are set to mode 0 while locked and 1 while free; both get kListColour as
        // background either way.
        platform::setCtrlAttr(P(), list, CtrlAttr::CtrlMode, locked ? 0 : 1);
        platform::setCtrlAttr(P(), list, CtrlAttr::TextBgColour, kListColour);
    }
}

// A rate below one sample a second gives no interval and no tick ratio: the replay does not start.
bool ratesUsable() { return liveReplay.rateRun1 >= 1 && liveReplay.rateRun2 >= 1; }

void setStartButton(int running) { platform::setCtrlVal(P(), ui::PANEL_20_START, running); }

void startReplay() {
    ReplayState& r = liveReplay;
    const auto& g = graph::graphState;
    lockLists(true);
    // A single-run replay plays both laps at run 1's rate; a two-run compare uses each run's own
    // rate.
    if (core::compare.twoRunCompare == 0) {
        r.rateRun1 = r.rateRun2 = core::run1.baseRate;
    } else {
        r.rateRun1 = core::run1.baseRate;
        r.rateRun2 = core::run2.baseRate;
    }
    // On an unusable rate the replay is left stopped, the button released and the lists unlocked,
    // with the timer untouched.
    if (!ratesUsable()) {
        r.liveRunning = 0;
        setStartButton(0);
        lockLists(false);
        return;
    }
    // The timer ticks at the faster rate: rates of 10 and 20 give 0.05 s. rateRatio1 is run 2's
    // rate over run 1's and rateRatio2 the inverse, and both tick counters restart at 0.
    r.liveInterval = 1.0 / std::max(r.rateRun1, r.rateRun2);
    r.rateRatio1 = r.rateRun2 / r.rateRun1;
    r.rateRatio2 = r.rateRun1 / r.rateRun2;
    r.rateTick1 = r.rateTick2 = 0;
    setTimerInterval(r.liveInterval);
    platform::setCtrlAttr(P(), ui::PANEL_20_TIMER, CtrlAttr::Enabled, 1);

    const ReplayMode mode = replayMode();
    // A single lap without a two-run compare restarts the car at point 0 with no distance covered
    // and hides the time difference. Same-run and two-run compares take both lap lengths and reset
    // cars and checkpoints. Any other mode changes neither.
    if (mode == ReplayMode::SingleLap && core::compare.twoRunCompare == 0) {
        r.lapSamples1 = graph::lapLength(g.curLap);
        r.carPoint1 = 0;
        r.trackLen = 0.0;
        r.trackShare[0] = 0.0;
        platform::setCtrlAttr(P(), ui::PANEL_20_TEXTMSG_3, CtrlAttr::Visible, 0);
    } else if (mode == ReplayMode::SameRun || mode == ReplayMode::TwoRun) {
        r.lapSamples1 = graph::lapLength(g.refLap);
        r.lapSamples2 = graph::lapLength(g.curLap2, mode == ReplayMode::TwoRun);
        resetCarsAndCheckpoints();
        platform::setCtrlVal(P(), ui::PANEL_20_ST, std::string_view(""));
    }
    paint(ui::PANEL_20_PLUS, kLap1Colour);
}

void stopReplay() {
    ReplayState& r = liveReplay;
    lockLists(false);
    // Leaves the dashboard as at opening: timer off, speed button colour restored, readouts blank,
    // cars parked, slider at 0, and indices, checkpoints and tick counters reset.
    platform::setCtrlAttr(P(), ui::PANEL_20_TIMER, CtrlAttr::Enabled, 0);
    paint(ui::PANEL_20_PLUS, kSpeedButtonColour);
    clearReadouts();
    parkCarDot(r.carDot1);
    if (core::compare.overlayActive == 1) parkCarDot(r.carDot2);
    platform::setCtrlVal(P(), ui::PANEL_20_PLAY, 0);
    r.replayIndex1 = r.replayIndex2 = 0;
    resetCarsAndCheckpoints();
    r.rateTick1 = r.rateTick2 = 0;
}

int gaugeOf(int list) { return list == ui::PANEL_20_G1 ? ui::PANEL_20_GA1 : ui::PANEL_20_GA2; }
int captionOf(int list) { return list == ui::PANEL_20_G1 ? ui::PANEL_20_GM1 : ui::PANEL_20_GM2; }

void changeGauge(int list) {
    // Timer callbacks are suspended while the slot and the gauge's range change, and resumed
    // afterwards.
    platform::suspendTimerCallbacks();
    int& slot = list == ui::PANEL_20_G1 ? liveReplay.gauge1Channel : liveReplay.gauge2Channel;
    slot = chosenSlot(list);
    applyGaugeRange(list);
    platform::resumeTimerCallbacks();
}

struct Tooltip {
    int control;
    const char* english;
    const char* italian;
};

// Each control's tooltip in both languages; setLaplivePanelTooltips applies them all.
constexpr Tooltip kTooltips[] = {
    {ui::PANEL_20_START, "Play Live Data", "Start/Stop Riproduzione"},
    {ui::PANEL_20_EXIT2, "Exit", "Esci"},
    {ui::PANEL_20_PLUS, "Increase Play Speed", "Aumenta Velocita' Riproduzione"},
    {ui::PANEL_20_MINUS, "Decrease Play Speed", "Diminuisci Velocita' Riproduzione"},
    {ui::PANEL_20_G1, "Right Hand Display Channel", "Seleziona Canale Destro Display"},
    {ui::PANEL_20_G2, "Left Hand Display Channel", "Seleziona Canale Sinistro Display"},
    {ui::PANEL_20_SELDRV, "Select Compare Data to Display", "Seleziona Dati da Visualizzare sul Display"},
    {ui::PANEL_20_ST, "Live Time Difference", "Differenza in Tempo Reale"},
    {ui::PANEL_20_CHRONO, "Lap Time in Progress", "Tempo sul Giro"},
    {ui::PANEL_20_PLAY, "Manual Positioning", "Posizionamento Manuale"},
};

}  // namespace

void paintSpeedButtonsNormal() {
    paint(ui::PANEL_20_PLUS, kSpeedButtonColour);
    paint(ui::PANEL_20_MINUS, kSpeedButtonColour);
}

void endReplay() {
    // liveRunning is cleared first; then the replay is stopped and the start button released, as
    // when Startlive turns it off.
    liveReplay.liveRunning = 0;
    stopReplay();
    setStartButton(0);
}

void takeGaugeChannels() {
    liveReplay.gauge1Channel = chosenSlot(ui::PANEL_20_G1);
    liveReplay.gauge2Channel = chosenSlot(ui::PANEL_20_G2);
}

void applyGaugeRange(int list) {
    const int slot = list == ui::PANEL_20_G1 ? liveReplay.gauge1Channel : liveReplay.gauge2Channel;
    const auto& g = graph::graphState;
    const bool logger = slot >= 3 && slot <= 16;
    // Only slots 3..16 take their trace's scale; any other slot gives a 0..0 range.
    const double max = logger ? g.traceScaleMax[slot] : 0.0, min = logger ? g.traceScaleMin[slot] : 0.0;
    std::string name;
    chosenName(list, name);
    platform::setCtrlVal(P(), captionOf(list), name);
    const bool fahrenheit = isTemperatureSlot(slot);
    const int gauge = gaugeOf(list);
    // A temperature converts both bounds: 0..100 becomes 32..212.
    platform::setCtrlAttr(P(), gauge, CtrlAttr::MaxValue, fahrenheit ? 1.8 * max + 32 : max);
    platform::setCtrlAttr(P(), gauge, CtrlAttr::MinValue, fahrenheit ? 1.8 * min + 32 : min);
    // One decimal only when both bounds lie strictly within -10..10: 0..5 gets one decimal, 0..120
    // none.
    platform::setCtrlAttr(P(), gauge, CtrlAttr::Precision, max < 10.0 && min > -10.0 ? 1 : 0);
}

int Startlive(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    ReplayState& r = liveReplay;
    r.liveRunning = r.liveRunning == 0 ? 1 : 0;
    setStartButton(r.liveRunning);  // pressed while the replay runs, whatever the press left it
    // Gauge channels are read from the lists on every press, before starting or stopping.
    takeGaugeChannels();
    platform::setCtrlVal(P(), ui::PANEL_20_CHRONO_2, std::string_view(" "));
    platform::setCtrlVal(P(), ui::PANEL_20_CHRONO_3, std::string_view(" "));
    if (r.liveRunning == 1)
        startReplay();
    else
        stopReplay();
    return 0;
}

int Slow(int, int, int event, void*, int, int) {
    ReplayState& r = liveReplay;
    if (event != platform::EVENT_COMMIT || r.liveRunning != 1) return 0;
    // Each press doubles the interval, for example 0.05 s to 0.1 s. At kSlowestInterval it is
    // capped and MINUS is painted in lap 1's colour; otherwise PLUS gets its normal colour back.
    r.liveInterval *= 2;
    if (r.liveInterval >= kSlowestInterval) {
        r.liveInterval = kSlowestInterval;
        setTimerInterval(r.liveInterval);
        paint(ui::PANEL_20_MINUS, kLap1Colour);
    } else {
        setTimerInterval(r.liveInterval);
        paint(ui::PANEL_20_PLUS, kSpeedButtonColour);
    }
    return 0;
}

int Fast(int, int, int event, void*, int, int) {
    ReplayState& r = liveReplay;
    if (event != platform::EVENT_COMMIT || r.liveRunning != 1) return 0;
    // Without two samples a second there is no fastest interval: the interval stays as it is.
    if (core::sampleRate <= 1) return 0;
    // The fastest interval is one over sampleRate - 1: a rate of 21 gives 0.05 s, so halving 0.08
    // s stops at 0.05 s and PLUS is painted.
    const double fastest = 1.0 / (core::sampleRate - 1);
    r.liveInterval /= 2;
    if (r.liveInterval <= fastest) {
        r.liveInterval = fastest;
        setTimerInterval(r.liveInterval);
        paint(ui::PANEL_20_PLUS, kLap1Colour);
    } else {
        setTimerInterval(r.liveInterval);
        paint(ui::PANEL_20_MINUS, kSpeedButtonColour);
    }
    return 0;
}

int g1(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) changeGauge(ui::PANEL_20_G1);
    return 0;
}

int g2(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) changeGauge(ui::PANEL_20_G2);
    return 0;
}

int seldrvr(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT)
        platform::getCtrlVal(P(), ui::PANEL_20_SELDRV, liveReplay.followedLap);
    return 0;
}

int Exlive(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    ReplayState& r = liveReplay;
    // Every write to the dashboard comes before discardPanel releases the panel that livePanel
    // names.
    platform::hidePanel(P());
    platform::setCtrlAttr(P(), ui::PANEL_20_TIMER, CtrlAttr::Enabled, 0);
    clearReadouts();
    setStartButton(0);
    // Left stopped, so that the first press of Play on the dashboard opened again starts the replay.
    r.liveRunning = 0;
    const auto& start = circuit::mapState.circuitMap[2];
    // The circuit graph's cursor goes back to the start point, map row 2.
    platform::setGraphCursor(P(), ui::PANEL_20_CIRC, 1, start[0], start[1]);
    platform::setCtrlVal(P(), ui::PANEL_20_CHRONO, std::string_view("0:00:000"));
    paintSpeedButtonsNormal();
    platform::setCtrlAttr(P(), ui::PANEL_20_MESSAGE, CtrlAttr::Visible, 0);
    r.replayIndex1 = 0;
    // liveMapShown 0 marks the circuit as no longer drawn.
    r.liveMapShown = 0;
    platform::discardPanel(P());

    auto& g = graph::graphState;
    // The graph panel gets its plot colour, toolbar sizes and channel map back before it is
    // displayed, and its tooltips after.
    platform::setGraphAttr(g.graphPanel, ui::PANEL_GRAPH, platform::GraphAttr::PlotBgColour,
                           g.plotAreaColour);
    graph::resetGraphToolbarSizes();
    analysis::drawChannelMap(0);
    platform::displayPanel(g.graphPanel);
    graph::setGraphPanelTooltips();
    return 0;
}

void setLaplivePanelTooltips() {
    // core::tr chooses between each tooltip's English and Italian text.
    for (const Tooltip& t : kTooltips)
        platform::setCtrlAttr(P(), t.control, CtrlAttr::TooltipText,
                              std::string_view(core::tr(t.english, t.italian)));
}

}  // namespace replay
