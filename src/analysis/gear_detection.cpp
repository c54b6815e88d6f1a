/*
 * Estimates a lap's gears from its rpm and speed. findLapGears turns each sample into rpm per m/s,
 * seeds clusters of ratios, gathers the samples near each seed and averages each cluster into a
 * centre. plausibleGears accepts centres by their count and spacing. detectGears runs both on the
 * shown lap and, when comparing, on the compare lap, using lap values already loaded and writing
 * into the shared `gears` state.
 */
#include "analysis/gear_detection.h"

#include <algorithm>

#include "core/compare_state.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "laps/same_run_compare.h"

namespace analysis {

GearState gears;

namespace {

constexpr double kSeedStep = 10.0;
constexpr double kSeedSpacing = 70.0;
constexpr double kWindow = 20.0;
constexpr int kLeastGears = 4;
constexpr double kLeastSpacing = 40.0;
constexpr double kKmhToMs = 1000.0 / 3600.0;

int lapSamples(const core::Run& run, int lap) {
    if (lap < 1 || lap >= static_cast<int>(run.lapBound.size())) return 0;
    // The count never goes below 0 and never beyond the lap buffers' capacity.
    return std::clamp(run.lapBound[lap] - run.lapBound[lap - 1], 0, graph::kLapCapacity);
}

bool found(double centre) { return centre < kNoRatio; }

// The first n values of a per-lap array (zeros where it holds fewer).
void copyLap(const std::vector<double>& from, int n, std::vector<double>& to) {
    const int have = std::min(n, static_cast<int>(from.size()));
    std::copy_n(from.begin(), have, to.begin());
    std::fill(to.begin() + have, to.begin() + n, 0.0);
}

}  // namespace

GearState::GearState() : gearRatio(graph::kLapCapacity, 0.0), gearRatio2(graph::kLapCapacity, 0.0) {
    gearCentre.fill(kNoRatio);
    gearCentre2.fill(kNoRatio);
}

void findLapGears(const double* rpm, const double* kmh, int n, double* ratio, GearClusters& clusters,
                  GearCentres& centres) {
    for (auto& c : clusters) c.fill(kNoRatio);
    centres.fill(kNoRatio);
    for (int i = 0; i < n; ++i) {
        const double speed = kmh[i] * kKmhToMs;
        // 3600 rpm at 72 km/h (20 m/s) gives 180. A stopped sample repeats the previous ratio
        // rather than dividing by zero; a stopped first sample gives 0.
        ratio[i] = speed > 0.0 ? rpm[i] / speed : (i > 0 ? ratio[i - 1] : 0.0);
    }
    // Seeds only move down; a higher cluster is seeded well above the seed below it.
    std::array<double, kGears> seed;
    seed.fill(kNoRatio);
    for (int i = 0; i < n; ++i) {
        const double r = ratio[i];
        if (!(r > 0.0)) continue;
        for (int g = 0; g < kGears; ++g)
            if (r < seed[g] - kSeedStep && (g == 0 || r > seed[g - 1] + kSeedSpacing)) {
                seed[g] = r;
                break;
            }
    }
    std::array<int, kGears> members = {};
    for (int g = 0; g < kGears; ++g) clusters[g][0] = seed[g];
    for (int i = 0; i < n; ++i) {
        const double r = ratio[i];
        if (!(r > 0.0)) continue;
        for (int g = 0; g < kGears; ++g)
            if (r > seed[g] - kWindow && r < seed[g] + kWindow && members[g] < kClusterEntries - 1) {
                clusters[g][++members[g]] = r;
                break;
            }
    }
    for (int g = 0; g < kGears; ++g) {
        double sum = 0.0;
        int count = 0;
        for (double v : clusters[g])
            if (v < kNoRatio) {
                sum += v;
                ++count;
            }
        // The seed is averaged in with its members. An unseeded cluster keeps kNoRatio as its
        // centre.
        if (count > 0) centres[g] = sum / count;
    }
}

bool plausibleGears(const GearCentres& c, bool spacingWaived) {
    const int count = static_cast<int>(std::count_if(c.begin(), c.end(), found));
    if (count < kLeastGears) return false;
    if (spacingWaived) return true;
    // The spacing test is skipped for the run's last laps, from lapCount − 1 on.
    if (c[0] < kLeastSpacing) return false;
    for (int g = 0; g + 1 < kGears; ++g)
        if (found(c[g]) && found(c[g + 1]) && c[g + 1] - c[g] < kLeastSpacing) return false;
    return true;
}

namespace {

double largestCentre(const GearCentres& c) {
    // Returns the highest found centre that exceeds the one below it, or c[0] when there is none.
    for (int g = kGears - 1; g >= 1; --g)
        if (found(c[g]) && c[g] > c[g - 1]) return c[g];
    return c[0];
}

}  // namespace

int detectGears(int lap, int compareLap, int source, int twoRun) {
    using graph::graphState;
    GearState& s = gears;
    if (compareLap == 0) compareLap = 1;
    // These buffers are reused across calls; copyLap zero-fills them past the lap's data.
    static std::vector<double> rpm(graph::kLapCapacity), kmh(graph::kLapCapacity);
    const int n = lapSamples(core::run1, lap);
    const bool pairs = source == 1 && twoRun == 0;  // the same run's reference lap as the compare kept it
    copyLap(pairs ? laps::sameRun.refPair[1] : graphState.chanVal[1], n, rpm);
    copyLap(pairs ? laps::sameRun.refPair[2] : graphState.chanVal[2], n, kmh);
    findLapGears(rpm.data(), kmh.data(), n, s.gearRatio.data(), s.gearCluster, s.gearCentre);
    for (auto& c : s.gearCluster2) c.fill(kNoRatio);
    s.gearCentre2.fill(kNoRatio);
    bool ok = plausibleGears(s.gearCentre, lap >= core::run1.lapCount - 1);
    if (source == 1) {
        const core::Run& run = twoRun == 1 ? core::run2 : core::run1;
        const auto& values = twoRun == 1 ? graph::compareValues.cmpChanVal : graph::compareValues.refTrace;
        const int n2 = lapSamples(run, compareLap);
        copyLap(values[1], n2, rpm);
        copyLap(values[2], n2, kmh);
        findLapGears(rpm.data(), kmh.data(), n2, s.gearRatio2.data(), s.gearCluster2, s.gearCentre2);
        ok = ok && plausibleGears(s.gearCentre2, compareLap >= run.lapCount - 1);
    }
    // On failure, the ratios and centres have already been overwritten, but gearRatioMin and
    // gearRatioMax keep their earlier values.
    if (!ok) return 1;
    s.gearRatioMin = s.gearCentre[0];
    s.gearRatioMax = largestCentre(s.gearCentre);
    if (source == 1) {
        s.gearRatioMin2 = s.gearCentre2[0];
        s.gearRatioMax2 = largestCentre(s.gearCentre2);
    }
    return 0;
}

}  // namespace analysis
