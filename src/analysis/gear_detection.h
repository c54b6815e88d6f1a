// Gears found from the ratio of engine speed to road speed: in each gear that ratio is nearly constant,
// so a lap's ratios gather in up to six clusters whose centres stand for the gears.
#pragma once

#include <array>
#include <vector>

namespace analysis {

constexpr int kGears = 6;
constexpr int kClusterEntries = 60;  // the seed and up to 59 members
constexpr double kNoRatio = 2000.0;  // an empty entry, a cluster without seed, a centre not found

using GearClusters = std::array<std::array<double, kClusterEntries>, kGears>;
using GearCentres = std::array<double, kGears>;

struct GearState {
    std::vector<double> gearRatio, gearRatio2;  // per sample of the analysed and the compared lap, rpm per m/s
    GearClusters gearCluster = {}, gearCluster2 = {};
    GearCentres gearCentre = {}, gearCentre2 = {};
    double gearRatioMin = 0.0, gearRatioMax = 0.0, gearRatioMin2 = 0.0, gearRatioMax2 = 0.0;
    GearState();
};

extern GearState gears;

// One lap's ratios (engine speed rpm over road speed km/h turned into m/s; a sample at standstill repeats
// the one before, the first one 0) into `ratio`, and its clusters and centres.
void findLapGears(const double* rpm, const double* kmh, int n, double* ratio, GearClusters& clusters,
                  GearCentres& centres);
// The lap's gears are believable: four found at least and, unless `spacingWaived`, the first centre and
// the gaps between neighbouring found centres 40 or more.
bool plausibleGears(const GearCentres& centres, bool spacingWaived);

// Gears of run 1's lap `lap` (source 0: the plotted lap's traces; 1: the compared pair of laps, with
// `compareLap` of run 1, or of run 2 when `twoRun`, examined too). 0 when found, 1 otherwise.
int detectGears(int lap, int compareLap, int source, int twoRun);

}  // namespace analysis
