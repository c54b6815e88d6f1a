/*
 * Looks up a help topic's English and Italian picture paths, loads the picture for the current
 * language into a freshly loaded HELP panel, sizes the panel to fit the screen and shows it as a
 * modal popup. The panel, the bitmap and the picture path are shared through app.helpPanel,
 * app.helpBitmap and app.helpImagePath. showHelpPicture fills these before layoutHelpPanel reads
 * them, and exithelp discards the panel and bitmap and zeroes both handles.
 */
#include "core/help.h"

#include <algorithm>

#include "core/app_state.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/help.h"

namespace core {

namespace {

// An empty italianName reuses topic for the Italian file. Without languageSuffix, both files drop
// their suffix: STEER gives Help\UK\STEER.jpg and Help\ITA\STEER.jpg, while ADDSTRIP gives
// Help\UK\ADDSTRIP-UK.jpg and Help\ITA\AGGIUNGIBANDA-ITA.jpg.
struct HelpTopic {
    std::string_view topic;
    std::string_view italianName = {};  // empty: the topic's own name
    bool languageSuffix = true;         // "-UK" / "-ITA" before ".jpg"
};

// helpPictures searches this table in order and takes the first entry whose topic matches.
constexpr HelpTopic kHelpTopics[] = {
    {"DATA"},
    {"CONN"},
    {"JBOX"},
    {"CONFIGSET"},
    {"FILEINFO"},
    {"CHNCONFIG"},
    {"COMPLAP"},
    {"COMPFILE"},
    {"MM"},
    {"CIRCUIT1"},
    {"CIRCUIT2"},
    {"CIRCUIT3"},
    {"SPLITTIME"},
    {"ISTO"},
    {"MULTICIRC"},
    {"MULTISLIP"},
    {"MULTITORQUE"},
    {"VIDEOW"},
    {"DELTA"},
    {"LAPLIVE"},
    {"LISTAVAL"},
    {"ADDSTRIP", "AGGIUNGIBANDA"},
    {"EXCEL"},
    {"BT"},
    {"HJB"},
    {"STEER", {}, false},
    {"TPMS", {}, false},
    {"TPMSMON", {}, false},
};

constexpr int kMargin = 10;
constexpr int kExitWidth = 80;
constexpr int kExitHeight = 30;
constexpr int kMinWidth = 360;      // room for the Exit button and a short line
constexpr int kMissingWidth = 900;  // one line naming the picture's file
constexpr int kLineHeight = 24;
// What the window system adds around a panel (title bar and borders), kept free of the screen area.
constexpr int kFrameWidth = 20;
constexpr int kFrameHeight = 50;

void place(int control, int left, int top, int width, int height) {
    platform::setCtrlAttr(app.helpPanel, control, platform::CtrlAttr::Left, left);
    platform::setCtrlAttr(app.helpPanel, control, platform::CtrlAttr::Top, top);
    platform::setCtrlAttr(app.helpPanel, control, platform::CtrlAttr::Width, width);
    platform::setCtrlAttr(app.helpPanel, control, platform::CtrlAttr::Height, height);
}

// Sizes the HELP panel to its picture, scaled down with its proportions kept until the panel and its
// Exit button fit the screen; without a picture, to the line that names the file expected.
void layoutHelpPanel() {
    int screenWidth = 0, screenHeight = 0, pictureWidth = 0, pictureHeight = 0;
    platform::getScreenArea(screenWidth, screenHeight);
    platform::getBitmapSize(app.helpBitmap, pictureWidth, pictureHeight);
    const int roomWidth = std::max(kMinWidth, screenWidth - kFrameWidth);
    // The floor keeps room for three margins, the Exit button and one text line, even when the
    // reported screen area is tiny or zero.
    const int roomHeight = std::max(3 * kMargin + kExitHeight + kLineHeight, screenHeight - kFrameHeight);
    const bool picture = pictureWidth > 0 && pictureHeight > 0;
    int shownWidth = std::min(kMissingWidth, roomWidth - 2 * kMargin), shownHeight = kLineHeight;
    if (picture) {
        // The scale is capped at 1, so a small picture is never enlarged. For example, a 2000x1000
        // picture on a 1920x1080 screen gives room of 1900x1030, ratios 1880/2000 = 0.94 and
        // 970/1000 = 0.97, and scale 0.94. It is shown at 1880x940 in a 1900x1000 panel.
        const double scale = std::min({1.0, double(roomWidth - 2 * kMargin) / pictureWidth,
                                       double(roomHeight - 3 * kMargin - kExitHeight) / pictureHeight});
        // The floor of 1 keeps the control at least one pixel in size when scaling truncates a
        // thin picture to 0.
        shownWidth = std::max(1, int(pictureWidth * scale));
        shownHeight = std::max(1, int(pictureHeight * scale));
    }
    // The panel never narrows below kMinWidth. A narrower picture is centred by the left offset
    // passed to place.
    const int width = std::max(kMinWidth, shownWidth + 2 * kMargin);
    const int height = shownHeight + 3 * kMargin + kExitHeight;
    platform::setPanelAttr(app.helpPanel, platform::PanelAttr::Width, width);
    platform::setPanelAttr(app.helpPanel, platform::PanelAttr::Height, height);
    const int control = picture ? ui::HELP_IMAGE : ui::HELP_MISSING;
    place(control, (width - shownWidth) / 2, kMargin, shownWidth, shownHeight);
    // Only one of the picture and the text line is visible at a time.
    platform::setCtrlAttr(app.helpPanel, picture ? ui::HELP_MISSING : ui::HELP_IMAGE,
                          platform::CtrlAttr::Visible, 0);
    place(ui::HELP_EXITHELP, (width - kExitWidth) / 2, height - kMargin - kExitHeight, kExitWidth, kExitHeight);
    if (!picture) {
        // When hostPath gives an empty string, the message falls back to the logical data-folder
        // path.
        const std::string host = platform::hostPath(app.helpImagePath);
        platform::setCtrlVal(app.helpPanel, ui::HELP_MISSING,
                             tr("Help picture not found: ", "Immagine di aiuto non trovata: ") +
                                 (host.empty() ? app.helpImagePath : host));
    }
    platform::centerPanel(app.helpPanel);
}

std::string pictureName(std::string_view folder, std::string_view name, std::string_view suffix) {
    std::string path = "Help\\";
    path.append(folder).append("\\").append(name);
    if (!suffix.empty()) path.append("-").append(suffix);
    return path + ".jpg";
}

}  // namespace

std::optional<HelpPictures> helpPictures(std::string_view topic) {
    for (const HelpTopic& t : kHelpTopics) {
        if (t.topic != topic) continue;
        const std::string_view italian = t.italianName.empty() ? t.topic : t.italianName;
        return HelpPictures{pictureName("UK", t.topic, t.languageSuffix ? "UK" : ""),
                            pictureName("ITA", italian, t.languageSuffix ? "ITA" : "")};
    }
    return std::nullopt;
}

bool helpPicture(std::string_view topic) {
    const auto pictures = helpPictures(topic);
    if (!pictures) return false;
    showHelpPicture(pictures->english, pictures->italian);
    return true;
}

void showHelpPicture(std::string_view englishPicture, std::string_view italianPicture) {
    // The data browser may read another drive; help pictures always come from drive c:.
    app.helpImagePath = dataFolderPath(english() ? englishPicture : italianPicture);
    // The old bitmap is discarded so repeated help requests do not pile up bitmaps. The handle is
    // reset to 0 so that a failed load leaves an empty picture, which layoutHelpPanel treats as
    // missing.
    if (app.helpBitmap > 0) platform::discardBitmap(app.helpBitmap);
    app.helpBitmap = 0;
    platform::getBitmapFromFile(app.helpImagePath, app.helpBitmap);  // an unreadable file: an empty picture
    if (platform::panelExists(app.helpPanel)) platform::discardPanel(app.helpPanel);
    // The panel is loaded before layoutHelpPanel, which sets attributes on app.helpPanel and reads
    // app.helpBitmap's size. Both must be current when it runs.
    app.helpPanel = platform::loadPanel(0, ui::HELP);
    platform::setCtrlBitmap(app.helpPanel, ui::HELP_IMAGE, app.helpBitmap);
    layoutHelpPanel();
    platform::installPopup(app.helpPanel);
}

// Only a commit event closes the panel, and every event returns 0. Zeroing the handles keeps
// showHelpPicture's helpBitmap > 0 test from discarding an already discarded bitmap.
int exithelp(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    platform::discardPanel(app.helpPanel);
    platform::discardBitmap(app.helpBitmap);
    app.helpPanel = 0;
    app.helpBitmap = 0;
    return 0;
}

}  // namespace core
