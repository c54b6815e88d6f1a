// The tyre-pressure monitor's texts: pressure by the J-box's unit bit, temperature by the program's unit.
#include <gtest/gtest.h>

#include "devices/tpms_monitor.h"

namespace {

TEST(TpmsText, PressureFollowsTheUnitBit) {
    struct Case {
        int byte;
        const char* text;
    };
    const Case cases[] = {
        {0x1E, "30.00 psi"}, {0x5E, "30.50 psi"}, {0x9E, "2.07 bar"}, {0xDE, "2.10 bar"},
        {0x00, "0.00 psi"},  {0x7F, "63.50 psi"}, {-99, "29.00    "},  // a byte that did not arrive: no unit
    };
    for (const Case& c : cases) EXPECT_EQ(devices::tpmsPressureText(c.byte), c.text) << "byte " << c.byte;
}

TEST(TpmsText, TemperatureInDegreesOfTheProgramsUnit) {
    EXPECT_EQ(devices::tpmsTemperatureText(65, false), "25 degC");
    EXPECT_EQ(devices::tpmsTemperatureText(65, true), "77 degF");
    EXPECT_EQ(devices::tpmsTemperatureText(0, false), "-40 degC");
    EXPECT_EQ(devices::tpmsTemperatureText(0, true), "-40 degF");
    EXPECT_EQ(devices::tpmsTemperatureText(41, true), "33 degF");
}

}  // namespace
