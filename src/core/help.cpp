#include "core/help.h"

#include "core/app_state.h"
#include "core/settings.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/help.h"

namespace core {

namespace {

struct HelpTopic {
    std::string_view topic;
    std::string_view italianName = {};  // empty: the topic's own name
    bool languageSuffix = true;         // "-UK" / "-ITA" before ".jpg"
};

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
    if (app.helpBitmap > 0) platform::discardBitmap(app.helpBitmap);
    app.helpBitmap = 0;
    platform::getBitmapFromFile(app.helpImagePath, app.helpBitmap);  // an unreadable file: an empty picture
    if (platform::panelExists(app.helpPanel)) platform::discardPanel(app.helpPanel);
    app.helpPanel = platform::loadPanel(0, ui::HELP);
    platform::setCtrlBitmap(app.helpPanel, ui::HELP_IMAGE, app.helpBitmap);
    platform::installPopup(app.helpPanel);
}

int exithelp(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    platform::discardPanel(app.helpPanel);
    platform::discardBitmap(app.helpBitmap);
    app.helpPanel = 0;
    app.helpBitmap = 0;
    return 0;
}

}  // namespace core
