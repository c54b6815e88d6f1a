// The gauge style of a numeric indicator: a dial painted by the program, its needle at the number, and
// the number given to assistive technology like a slide's.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QWidget>
#include <cmath>

#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"

namespace {

using namespace platform;
namespace pt = platform::testing;

constexpr int GD_PANEL = 9030;
constexpr int GD_GAUGE = 1;

// Loads a panel with one double numeric indicator in gauge style over -5 to 5, shown with one
// decimal, and keeps its widget for rendering and accessibility queries.
class GaugeDial : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        addPanelDef({GD_PANEL,
                     "Gauge",
                     300,
                     300,
                     {{.id = GD_GAUGE,
                       .kind = Kind::Numeric,
                       .rect = {10, 10, 200, 200},
                       .indicator = true,
                       .isDouble = true,
                       .numStyle = NumStyle::Gauge,
                       .minValue = -5.0,
                       .maxValue = 5.0,
                       .increment = 0.1,
                       .precision = 1,
                       .accessibleName = "Oil"}}});
        panel = loadPanel(0, GD_PANEL);
        displayPanel(panel);
        // Cast to QWidget so the dial can be rendered and asked for its accessible interface.
        dial = static_cast<QWidget*>(pt::controlWidget(panel, GD_GAUGE));
    }

    // The angle (degrees, counter-clockwise from 3 o'clock) of the red needle's tip region.
    double needleAngle() const {
        QImage image(dial->size(), QImage::Format_RGB32);
        dial->render(&image);
        double sx = 0, sy = 0;
        int n = 0;
        const double cx = image.width() / 2.0, cy = image.height() / 2.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Only strongly red pixels beyond 0.4 of the half width from the centre count, so
                // pixels near the hub are left out of the direction.
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90 &&
                    std::hypot(x - cx, y - cy) > 0.4 * image.width() / 2) {
                    sx += x - cx;
                    // Image y grows downward, so cy - y makes up positive and the angle
                    // counter-clockwise.
                    sy += cy - y;
                    ++n;
                }
            }
        // NaN when no red pixel was found, which fails every EXPECT_NEAR.
        return n == 0 ? NAN : std::atan2(sy, sx) * 180 / M_PI;
    }

    int panel = 0;
    QWidget* dial = nullptr;
};

TEST_F(GaugeDial, NeedleStandsAtTheNumberAndOutOfRangeNumbersStopAtTheEnds) {
    struct Case {
        double value;
        double angle;  // 225 degrees at the minimum, clockwise through 90 to -45 at the maximum
    };
    // The angle is 225 - 270 * (value + 5) / 10: 2.5 gives 22.5, 0 gives 90, -5 gives 225, which
    // atan2 reports as -135; 50 stops at the maximum, -45.
    for (const Case c : {Case{-5.0, -135.0}, {0.0, 90.0}, {5.0, -45.0}, {2.5, 22.5}, {50.0, -45.0}}) {
        setCtrlVal(panel, GD_GAUGE, c.value);
        EXPECT_NEAR(needleAngle(), c.angle, 4.0) << c.value;
    }
}

TEST_F(GaugeDial, TellsItsNumberAndNameToAssistiveTechnology) {
    setCtrlVal(panel, GD_GAUGE, -2.34);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(dial);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Oil");
    // The value text is rounded to the indicator's one decimal, while the value interface reports
    // the unrounded -2.34.
    EXPECT_EQ(a->text(QAccessible::Value), "-2.3");
    ASSERT_NE(a->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), -2.34);
    EXPECT_DOUBLE_EQ(a->valueInterface()->minimumValue().toDouble(), -5.0);
    EXPECT_NEAR(a->valueInterface()->maximumValue().toDouble(), 5.0, 1e-9);
}

}  // namespace
