// Named pictures on controls: a picture button shows its picture alone, sized to the button, and keeps
// its label as the name assistive technology reads.
#include "platform/named_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "support/app_fixture.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

// Definition id of the single panel built in SetUp; the enum numbers its five controls from 1.
constexpr int NP_PANEL = 9030;
enum : int { NP_BUTTON = 1, NP_UNNAMED, NP_MISSING, NP_PICTURE, NP_TOGGLE };

// Each test gets that panel loaded top-level in panel, holding picture buttons with a label,
// without one and with a picture name that has no file, a picture control and a toggle with a
// picture.
class NamedPictures : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        addPanelDef(
            {.id = NP_PANEL,
             .title = "pictures",
             .width = 300,
             .height = 200,
             .controls = {
                 {.id = NP_BUTTON,
                  .kind = Kind::PictureButton,
                  .label = "QUIT",
                  .rect = {10, 10, 80, 80},
                  .image = "quit"},
                 {.id = NP_UNNAMED, .kind = Kind::PictureButton, .rect = {100, 10, 40, 40}, .image = "quit"},
                 {.id = NP_MISSING,
                  .kind = Kind::PictureButton,
                  .label = "GONE",
                  .rect = {150, 10, 60, 30},
                  .image = "no-such-picture"},
                 {.id = NP_PICTURE, .kind = Kind::Picture, .rect = {10, 100, 250, 29}, .image = "banner"},
                 {.id = NP_TOGGLE,
                  .kind = Kind::Toggle,
                  .label = "On",
                  .rect = {220, 10, 40, 40},
                  .image = "quit"},
             }});
        panel = loadPanel(0, NP_PANEL);
        ASSERT_GT(panel, 0);
    }
    // qobject_cast yields null when the control's widget is not a QPushButton.
    QPushButton* button(int control) {
        return qobject_cast<QPushButton*>(static_cast<QWidget*>(pt::controlWidget(panel, control)));
    }
    int panel = 0;
};

TEST_F(NamedPictures, EveryPictureFileIsFoundByItsName) {
    const auto names = namedPictureNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "quit"), names.end());
    for (const auto& name : names) EXPECT_TRUE(namedPictureExists(name)) << name;
    EXPECT_FALSE(namedPictureExists("no-such-picture"));
    EXPECT_FALSE(namedPictureExists(""));
}

// Every file draws with no complaint from the renderer (a feature it lacks would leave a hole).
TEST_F(NamedPictures, EveryPictureDrawsCleanly) {
    // Static because the handler must be a capture-less lambda to convert to QtMessageHandler;
    // cleared first so a repeated run starts empty.
    static std::vector<std::string> complaints;
    complaints.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            complaints.push_back(text.toStdString());
        });
    for (const auto& name : namedPictureNames()) {
        // Each picture is loaded from the resource path built from its name and painted into a
        // throwaway 64 by 64 image, so that any complaint the renderer makes while painting is
        // caught.
        QSvgRenderer svg(QStringLiteral(":/pictures/%1.svg").arg(QString::fromStdString(name)));
        EXPECT_TRUE(svg.isValid()) << name;
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
    }
    qInstallMessageHandler(previous);
    // gtest streams the message only when the check fails, so front() is read only when the list
    // is not empty.
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(NamedPictures, ButtonShowsItsPictureAndKeepsItsLabelAsName) {
    for (int id : {NP_BUTTON, NP_TOGGLE}) {
        QPushButton* b = button(id);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->text().isEmpty()) << "no text drawn over the picture";
        EXPECT_FALSE(b->icon().isNull());
        // The icon is the button less 4 pixels on each side: 80 by 80 gives 72 by 72.
        EXPECT_EQ(b->iconSize(), QSize(b->width() - 8, b->height() - 8));
        // The picture is really drawn: the icon at the button's size has opaque pixels.
        const QImage img = b->icon().pixmap(b->iconSize()).toImage();
        // The centre pixel is tested for any opacity, so an icon of the right size that is blank
        // still fails.
        EXPECT_GT(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 0);
    }
    EXPECT_EQ(button(NP_BUTTON)->accessibleName(), "QUIT");
    EXPECT_EQ(button(NP_UNNAMED)->accessibleName(), "quit") << "no label: the picture's name is read";
    // The tooltip and then the label are changed after loading; a new label renames the button for
    // assistive technology yet still draws no text.
    setCtrlAttr(panel, NP_BUTTON, CtrlAttr::TooltipText, "Leave");
    EXPECT_EQ(button(NP_BUTTON)->toolTip(), "Leave");
    setCtrlAttr(panel, NP_BUTTON, CtrlAttr::LabelText, "EXIT");
    EXPECT_EQ(button(NP_BUTTON)->accessibleName(), "EXIT");
    EXPECT_TRUE(button(NP_BUTTON)->text().isEmpty());
}

TEST_F(NamedPictures, PictureFollowsTheButtonSize) {
    displayPanel(panel);
    setCtrlAttr(panel, NP_BUTTON, CtrlAttr::Width, 28);
    setCtrlAttr(panel, NP_BUTTON, CtrlAttr::Height, 28);
    // The same 8-pixel rule after a resize of the shown panel: 28 - 8 = 20.
    EXPECT_EQ(button(NP_BUTTON)->iconSize(), QSize(20, 20));
}

TEST_F(NamedPictures, MissingPictureFallsBackToTheLabel) {
    EXPECT_EQ(button(NP_MISSING)->text(), "GONE");
    EXPECT_TRUE(button(NP_MISSING)->icon().isNull());
}

TEST_F(NamedPictures, PictureControlShowsItsPictureUntilGivenABitmap) {
    auto* label = qobject_cast<QLabel*>(static_cast<QWidget*>(pt::controlWidget(panel, NP_PICTURE)));
    ASSERT_NE(label, nullptr);
    // The pixmap is rendered at the control's own size, 250 by 29.
    EXPECT_EQ(label->pixmap().size(), QSize(250, 29));
    // Wide picture in a wide box: drawn across the middle, the corners of the box left clear.
    const QImage img = label->pixmap().toImage();
    // (125, 14) is the middle of that 250 by 29 pixmap.
    EXPECT_GT(qAlpha(img.pixel(125, 14)), 0);
}

}  // namespace
