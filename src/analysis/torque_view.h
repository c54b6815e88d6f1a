// The torque index view: under the halved lap graph, the torque index curve of the lap shown and the
// curves of the run's laps one colour a lap. A sample's index is the inertial force plus rolling
// resistance and drag over the road speed; each engine-speed bin keeps the largest index met in it.
#pragma once

#include <vector>

#include "analysis/analysis_state.h"

namespace analysis {

constexpr int kMaxTorqueBins = 1024;
constexpr int kOpeningBins = 100, kLapChangeBins = 50;
constexpr double kTorqueCap = 25.0;
constexpr int kTorqueMass = 100;

struct TorqueCurve {
    std::vector<double> edge, maximum;  // bins lower edges (rpm) and bin maxima, not yet scaled
};

// One lap's curve from its engine speed (rpm) and road speed (km/h); `runningMax` is raised by every
// value taken.
TorqueCurve torqueCurve(const double* rpm, const double* kmh, int n, double sampleRate, int bins, double valueCap,
                        int mass, int k1, int k2, int k3, double& runningMax);

// The curves plotted: mode 0 the lap shown on PANEL_PWR1, mode 1 laps 2 to min(lapCount, 12) - 1 on
// PANEL_PWR2, each scaled by the running maximum of the call so far. Adds plots, deletes none.
void computeTorqueIndex(int bins, double valueCap, int mass, int k1, int k2, int k3, int mode);
// The colour of lap `lap`'s curve in mode 1.
int torqueLapColour(int lap);

struct TorqueLayout {
    Rect graph, pwr1, pwr2;
};
TorqueLayout torqueLayout(int previousMode, Rect cur, int videoWidth, int slipLeft);

// Both graphs emptied and drawn again with `bins`.
void redrawTorqueView(int bins);
// The bins of the curves as last drawn, to draw them again alike.
int torqueBinsShown();
void openTorqueView();
int pwrplot(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace analysis
