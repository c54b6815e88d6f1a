// Maps made on the Circuit Mapping panel from runs driven along real circuit centre lines come out in the
// circuit's shape and length.
#include <gtest/gtest.h>

#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "graph/lap_fixture.h"
#include "graph/lap_plot.h"
#include "support/screenshot.h"
#include "track_geometry.h"
#include "ui/panels/circuit_mapping.h"

namespace {

using namespace circuit;
using namespace trackgeometry;

class RealGeometry : public graphtest::LapTest {
  protected:
    // Run 1 of one lap: the driven lap at `rate` samples a second, speed in trace 2 and Ay in trace 13.
    void loadLap(const DrivenLap& lap, int rate) {
        core::Run& r = core::run1;
        const int n = static_cast<int>(lap.distance.size());
        for (int i = 0; i < n; ++i) {
            r.sample(i, 0) = 1000.0 * i / rate;
            r.sample(i, 2) = lap.speed[i];
            r.sample(i, 13) = lap.ay[i];
        }
        r.sampleCount = n;
        r.lapCount = 1;
        r.lapBound = {};
        r.lapBound[1] = n;
        core::sampleRate = rate;
        graph::graphState.curLap = 1;
        showTrace(2, "Speed");
        showTrace(13, "Ay   ");
        linearChannel(13, 12.94, 0);  // the raw value is the acceleration in g
    }
};

TEST_F(RealGeometry, ClosedMapAtGainOneAndAHalfFollowsTheCentreLine) {
    for (const char* name : {"mugello.geojson", "monza.geojson"}) {
        const CentreLine line = readCentreLine(fixturePath(std::string("circuits/") + name));
        ASSERT_GT(line.length, 4000) << name;
        for (int rate : {10, 50}) {
            platform::testing::resetRuntime();
            mapState = CircuitMapState{};
            mapCalc = MapComputation{};
            panelState = CircuitPanelState{};
            const DrivenLap lap = driveLap(line, rate);
            loadLap(lap, rate);
            const int graphPanel = openGraphPanel();
            graph::plotLapTraces(0);

            user.click(graphPanel, ui::PANEL_CIRCUIT);
            const int panel = panelState.circuitPanel;
            ASSERT_GT(panel, 0);
            user.setChecked(panel, ui::PANEL_8_CWISE, line.signedArea > 0);
            user.enterNumber(panel, ui::PANEL_8_AYS, 1.50);

            const int drawn = mapState.mapCount - 1;
            const double length = closedLength(mapState.mapX.data(), mapState.mapY.data(), drawn);
            const double rms =
                alignedRms(line, mapState.mapX.data(), mapState.mapY.data(), mapCalc.mapDist.data(), drawn);
            EXPECT_NEAR(length, line.length, 0.005 * line.length) << name << " at " << rate << " Hz";
            EXPECT_LT(rms, 0.01 * line.length) << name << " at " << rate << " Hz";
            std::printf("%s %d Hz: %d samples, %d points, length %.1f of %.1f m, RMS %.1f m\n", name, rate,
                        int(lap.distance.size()), drawn, length, line.length, rms);
            testsupport::saveScreenshot(panel,
                                        std::string("circuit_mapping_") + name + "_" + std::to_string(rate));
        }
    }
}

}  // namespace
