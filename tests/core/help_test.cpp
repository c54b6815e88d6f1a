// The HELP window: sized to its picture and the screen, closed by Exit, Escape or its close box, and a
// line naming the picture's file when there is none to show.
#include "core/help.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "browser_fixture.h"
#include "platform/files.h"
#include "support/screenshot.h"
#include "ui/panels/help.h"

namespace browsertest {
namespace {

// Where the English DATA picture is looked for; the uiFlags value of 1 set in SetUp selects the
// English pictures.
constexpr const char* kPicture = "c:\\MORVEX\\QUORVIST\\Help\\UK\\DATA-UK.jpg";

class HelpWindow : public BrowserTest {
  protected:
    void SetUp() override {
        BrowserTest::SetUp();
        core::settings.uiFlags = 1;
        // A 1024 by 600 screen, the bounds that expectInside checks against.
        platform::testing::setScreenArea(1024, 600);
    }
    // Writes a solid JPEG of the given size where helpPicture("DATA") looks for it, making its
    // folders first; a failed assertion in here ends only this helper, not the calling test.
    static void writePicture(int width, int height) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(&buffer, "JPG"));
        platform::makeFolders(platform::pathDirectory(kPicture));
        ASSERT_GE(platform::writeByteImage(kPicture, jpeg.constData(), static_cast<int>(jpeg.size())), 0);
    }
    // Reads a control's position and size; left and top are taken inside the panel, which is why
    // expectInside compares them with the panel's own width and height.
    static platform::Rect ctrlRect(int control) {
        platform::Rect r;
        const int help = core::app.helpPanel;
        platform::getCtrlAttr(help, control, CtrlAttr::Left, r.left);
        platform::getCtrlAttr(help, control, CtrlAttr::Top, r.top);
        platform::getCtrlAttr(help, control, CtrlAttr::Width, r.width);
        platform::getCtrlAttr(help, control, CtrlAttr::Height, r.height);
        return r;
    }
    // The panel's position and size on the screen.
    static platform::Rect panelRect() {
        platform::Rect r;
        const int help = core::app.helpPanel;
        platform::getPanelAttr(help, platform::PanelAttr::Left, r.left);
        platform::getPanelAttr(help, platform::PanelAttr::Top, r.top);
        platform::getPanelAttr(help, platform::PanelAttr::Width, r.width);
        platform::getPanelAttr(help, platform::PanelAttr::Height, r.height);
        return r;
    }
    // The panel lies on the screen and holds the control whole.
    static void expectInside(const platform::Rect& panel, const platform::Rect& control) {
        EXPECT_GE(panel.left, 0);
        EXPECT_GE(panel.top, 0);
        EXPECT_LE(panel.left + panel.width, 1024);
        EXPECT_LE(panel.top + panel.height, 600);
        EXPECT_GE(control.left, 0);
        EXPECT_GE(control.top, 0);
        EXPECT_LE(control.left + control.width, panel.width);
        EXPECT_LE(control.top + control.height, panel.height);
    }
    // The HELP panel's window, used to close it as its close box would.
    static QWidget* window() {
        return static_cast<QWidget*>(platform::testing::panelWidget(core::app.helpPanel));
    }
};

TEST_F(HelpWindow, ABigPictureIsScaledDownWithItsProportionsToFitTheScreen) {
    struct Case {
        int width, height;
        bool scaled;
    };
    // 1600 x 1200 and 3000 x 500 are wider than the 1024-wide screen and must shrink; for the wide
    // one the width, not the height, sets the scale. 40 x 30 fits and keeps its size.
    for (const Case c : {Case{1600, 1200, true}, Case{3000, 500, true}, Case{40, 30, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        writePicture(c.width, c.height);
        ASSERT_TRUE(core::helpPicture("DATA"));
        const platform::Rect panel = panelRect(), picture = ctrlRect(HELP_IMAGE),
                             exit = ctrlRect(HELP_EXITHELP);
        expectInside(panel, picture);
        expectInside(panel, exit);
        EXPECT_LE(panel.height + 50, 600) << "room is left for the window's title bar";
        EXPECT_GE(exit.top, picture.top + picture.height) << "Exit lies below the picture";
        // Proportions kept within 0.02, the slack that rounding to whole pixels needs; for 3000 x
        // 500 the ratio is 6.
        EXPECT_NEAR(double(picture.width) / picture.height, double(c.width) / c.height, 0.02);
        EXPECT_EQ(picture.width < c.width, c.scaled);
        EXPECT_EQ(platform::testing::bitmapSource(core::app.helpPanel, HELP_IMAGE), kPicture);
        if (c.width == 1600) testsupport::saveScreenshot(core::app.helpPanel, "fix-help-1024x600");
        // Exit discards the panel, so the next case's helpPicture opens a new one.
        user.click(core::app.helpPanel, HELP_EXITHELP);
        EXPECT_FALSE(platform::panelExists(core::app.helpPanel));
    }
}

TEST_F(HelpWindow, EscapeAndTheCloseBoxLeaveItAsExitDoes) {
    writePicture(400, 300);
    // Escape is sent to the Exit button, the close box is the window's close; each pass opens the
    // help anew after the previous one has gone.
    for (bool escape : {true, false}) {
        ASSERT_TRUE(core::helpPicture("DATA"));
        const int help = core::app.helpPanel;
        // Kept before closing, since closing sets app.helpPanel to 0 and releases the bitmap.
        const int bitmap = core::app.helpBitmap;
        if (escape)
            QTest::keyClick(static_cast<QWidget*>(platform::testing::controlWidget(help, HELP_EXITHELP)),
                            Qt::Key_Escape);
        else
            window()->close();
        EXPECT_FALSE(platform::panelExists(help)) << (escape ? "Escape" : "close box");
        EXPECT_TRUE(platform::bitmapIsEmpty(bitmap));
        EXPECT_EQ(core::app.helpPanel, 0);
    }
}

TEST_F(HelpWindow, AMissingPictureIsNamedOnOneLine) {
    // No picture is written in this test, so the DATA picture file is absent; helpPicture still
    // returns true and opens the panel.
    ASSERT_TRUE(core::helpPicture("DATA"));
    int pictureShown = -1, lineShown = -1;
    platform::getCtrlAttr(core::app.helpPanel, HELP_IMAGE, CtrlAttr::Visible, pictureShown);
    platform::getCtrlAttr(core::app.helpPanel, HELP_MISSING, CtrlAttr::Visible, lineShown);
    EXPECT_EQ(pictureShown, 0);
    ASSERT_EQ(lineShown, 1);
    std::string line;
    platform::getCtrlVal(core::app.helpPanel, HELP_MISSING, line);
    // The line names the host's path of the picture, not the program's c: path.
    EXPECT_EQ(line, "Help picture not found: " + platform::hostPath(kPicture));
    expectInside(panelRect(), ctrlRect(HELP_MISSING));
    expectInside(panelRect(), ctrlRect(HELP_EXITHELP));
    testsupport::saveScreenshot(core::app.helpPanel, "fix-help-missing");
    // Closes the help so that its panel does not outlive the test.
    user.click(core::app.helpPanel, HELP_EXITHELP);
}

}  // namespace
}  // namespace browsertest
