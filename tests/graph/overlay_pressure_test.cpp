// The tyre-pressure overlay: each tyre's pressure at the cursor with the lap's highest and lowest, in bar
// or psi, for the shown lap and the compared one.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "overlay_fixture.h"
#include "platform/table.h"

namespace graphtest {
namespace {

using graph::graphState;

constexpr int kFirstTyreTrace = 8;  // display rows 9..12: front left, front right, rear left, rear right
constexpr const char* kNames[4] = {"Tpfl ", "Tpfr ", "Tprl ", "Tprr "};
constexpr int kMaxAt = 100, kMinAt = 200;

using Texts = std::array<std::string, 3>;

class PressureOverlay : public OverlayTest {
  protected:
    void SetUp() override {
        OverlayTest::SetUp();
        core::run1.tyrePressureDivisor = core::kBarDivisor;
        for (int w = 0; w < 4; ++w) {
            channel(kFirstTyreTrace + w, kNames[w], 0.0);
            setTyre(w, 1.0 + w / 10.0, 2.0, 0.5);
        }
        refill();
        user.click(panel, ui::PANEL_GETTPMS);
        ASSERT_TRUE(platform::panelExists(vtpmsPanel()));
    }
    // Tyre w's pressure on the shown lap: `cursor` at the readout sample, its extremes elsewhere.
    static void setTyre(int w, double cursor, double max, double min) {
        const int k = kFirstTyreTrace + w;
        auto& v = graphState.chanVal[k];
        v.assign(graph::kLapCapacity, cursor);
        v[kMaxAt] = max;
        v[kMinAt] = min;
        graphState.chanMaxIndex[k] = kMaxAt;
        graphState.chanMinIndex[k] = kMinAt;
    }
    Texts texts(int w, bool compared = false) const {
        Texts t;
        for (int which = 0; which < 3; ++which)
            t[which] = text(vtpmsPanel(), ui::pressureText(w, which, compared));
        return t;
    }
    int colour(int w, bool compared = false) const {
        return attr(vtpmsPanel(), ui::pressureText(w, 0, compared), CtrlAttr::TextColour);
    }
    static inline const Texts kInitial = {"0.00 bar", "0.00 max", "0.00 min"};
};

TEST_F(PressureOverlay, TextsInBarOrPsiWithTheLapsExtremes) {
    struct Case {
        double divisor, cursor, max, min;
        Texts shown;
    };
    const Case cases[] = {
        {core::kBarDivisor, 1.853, 2.104, 1.5, {"1.85  bar", "2.10  max", "1.50  min"}},
        {10.0, 26.44, 30.0, 22.06, {"26.4  psi", "30.0  max", "22.1  min"}},
        {0.0, 3.0, 31.25, 0.0, {" 3.0  psi", "31.2  max", " 0.0  min"}},  // nothing decoded yet: psi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        core::run1.tyrePressureDivisor = c.divisor;
        setTyre(0, c.cursor, c.max, c.min);
        refill();
        EXPECT_EQ(texts(0), c.shown);
        EXPECT_EQ(colour(0), 0x000000);
        EXPECT_EQ(texts(0, true), kInitial);  // no compared lap
    }
    // While the table shows maxima the value text still reads the cursor.
    core::run1.tyrePressureDivisor = core::kBarDivisor;
    setTyre(0, 1.853, 2.104, 1.5);
    refill(0, 0, 1);
    EXPECT_EQ(texts(0), (Texts{"1.85  bar", "2.10  max", "1.50  min"}));
    std::string line;
    platform::getTableCellVal(panel, ui::PANEL_TLABELS, {1, 1}, line);
    EXPECT_EQ(line, "Tpfl =     2.10  bar");
}

TEST_F(PressureOverlay, ATyreFollowsOnlyWhileItsOwnRowShowsIt) {
    refill();
    const Texts frontRight = texts(1);
    auto& rows = channels::channelState;
    rows.rowEnable[kFirstTyreTrace + 1] = 0;  // front right not shown
    for (int w = 0; w < 4; ++w) setTyre(w, 1.7, 2.0, 0.5);
    refill();
    EXPECT_EQ(texts(1), frontRight);
    EXPECT_EQ(texts(0)[0], "1.70  bar");
    rows.rowEnable[kFirstTyreTrace + 1] = 1;
    graphState.hiddenFlag[kFirstTyreTrace + 1] = kFirstTyreTrace + 2;  // struck out in the table
    refill();
    EXPECT_EQ(texts(1)[0], "1.70  bar");

    // A name that differs in letter case is no pressure; with no other pressure row the overlay goes.
    for (int w = 1; w < 4; ++w) rows.rowEnable[kFirstTyreTrace + w] = 0;
    nameTrace(kFirstTyreTrace, "TPFL ");
    refill();
    EXPECT_EQ(graphState.pressureFound, 0);
    EXPECT_FALSE(platform::panelExists(vtpmsPanel()));
    EXPECT_FALSE(visible(panel, ui::PANEL_GETTPMS));
}

TEST_F(PressureOverlay, ComparedLapOfTheSameRunOrOfTheSecondRun) {
    auto& cmp = graph::compareValues;
    core::settings.toneFlag = 1;
    for (int w = 0; w < 4; ++w) {
        auto& ref = cmp.refTrace[kFirstTyreTrace + w];
        ref.assign(graph::kLapCapacity, 1.25);
        ref[300] = 2.5;
        ref[400] = 0.75;
        cmp.refPressureMaxIndex[w] = 300;
        cmp.refPressureMinIndex[w] = 400;
    }
    compareAt(2);
    refill(2, 0);
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(colour(w), 0xFF0000) << w;
        EXPECT_EQ(texts(w, true), (Texts{"1.25  bar", "2.50  max", "0.75  min"})) << w;
        EXPECT_EQ(colour(w, true), 0x0066FF) << w;
    }
    testsupport::saveScreenshot(vtpmsPanel(), "pressure_overlay_two_laps");

    // Two runs: the second run carries the front left pressure at the same trace, the front right at
    // another one; only the first follows.
    compareAt(2, 1);
    cmp.run2ChannelSlot[kFirstTyreTrace] = kFirstTyreTrace - 1;
    cmp.run2ChannelSlot[14] = kFirstTyreTrace;
    auto& second = cmp.cmpChanVal[kFirstTyreTrace];
    second.assign(graph::kLapCapacity, 1.5);
    second[500] = 3.0;
    cmp.cmpMaxIndex[kFirstTyreTrace] = 500;
    cmp.cmpMinIndex[kFirstTyreTrace] = 0;
    graphState.readoutIndex2 = 7;
    refill(2, 1);
    EXPECT_EQ(texts(0, true), (Texts{"1.50  bar", "3.00  max", "1.50  min"}));
    EXPECT_EQ(texts(1, true), (Texts{"1.25  bar", "2.50  max", "0.75  min"}));
}

TEST_F(PressureOverlay, AClosedOverlayIsNotWrittenAndReopensWithItsFirstTexts) {
    user.click(vtpmsPanel(), ui::VTPMS_EXITVTPMS);
    setTyre(0, 1.9, 2.0, 0.5);
    refill();
    EXPECT_EQ(graphState.pressureFound, 1);
    EXPECT_TRUE(visible(panel, ui::PANEL_GETTPMS));
    user.click(panel, ui::PANEL_GETTPMS);
    EXPECT_EQ(texts(0), kInitial);
    refill();
    EXPECT_EQ(texts(0)[0], "1.90  bar");
    testsupport::saveScreenshot(vtpmsPanel(), "pressure_overlay_one_lap");
}

}  // namespace
}  // namespace graphtest
