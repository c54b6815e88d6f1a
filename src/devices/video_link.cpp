// Linking a camera's video file to a run: the video is copied next to the run's .tdf under the run's name.
#include "core/device_state.h"
#include "core/run_store.h"
#include "core/settings.h"
#include "devices/logger.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/logger.h"

namespace devices {

using core::settings;
using core::tr;

namespace {

constexpr int kPathBytes = 260;
constexpr const char* kVideoDirFile = "defvideodir.txt";

// The folder of the last video linked, "" when none is remembered.
std::string lastVideoFolder() {
    char image[kPathBytes] = {};
    if (platform::readByteImage(core::dataFolderPath(kVideoDirFile), image, kPathBytes) < 0) return {};
    return textFromWire(image, kPathBytes - 1);  // a full image still ends within its bytes
}

void rememberVideoFolder(const std::string& folder) {
    char image[kPathBytes] = {};
    const std::string wire = wireFromText(folder).substr(0, kPathBytes - 1);
    std::copy(wire.begin(), wire.end(), image);
    platform::writeByteImage(core::dataFolderPath(kVideoDirFile), image, kPathBytes);
}

// The day folder into which the connected logger's runs are offloaded.
std::string defaultRunFolder() {
    const auto& l = core::logger;
    std::string folder = core::runStoreRoot();
    for (const std::string& level :
         {platform::format("%i", l.pcDateTime[5]), core::safeFolderName(l.loggerCircuit),
          core::safeFolderName(l.loggerDateText), core::safeFolderName(l.loggerDriver)})
        folder = platform::joinPath(folder, level);
    return folder;
}

}  // namespace

int camoffload(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    std::string folder = lastVideoFolder();
    const char* spec = settings.cameraType == 1 ? "*.avi" : settings.cameraType == 2 ? "*.mp4" : nullptr;
    if (!spec) return 0;
    std::string video;
    if (platform::fileSelectPopup({.startFolder = folder,
                                   .defaultSpec = spec,
                                   .typeList = spec,
                                   .title = "Video File Select",
                                   .restrictExtension = true,
                                   .mustExist = true},
                                  video) <= 0)
        return 0;
    const std::string ext = video.substr(video.rfind('.') + 1, 3);
    folder = std::string(platform::pathDirectory(video));
    rememberVideoFolder(folder);

    platform::messagePopup(
        tr("Select Run File", "Seleziona File Run"),
        tr("Select Data Run to link Video File", "Seleziona Run Dati a cui associare il File Video"));
    std::string run;
    if (platform::fileSelectPopup({.startFolder = defaultRunFolder(),
                                   .defaultSpec = "*.tdf",
                                   .typeList = "*.tdf",
                                   .title = "Data File Select",
                                   .restrictExtension = true,
                                   .mustExist = true},
                                  run) <= 0)
        return 0;
    const std::string copy = std::string(platform::pathWithoutExtension(run)) + "." + ext;

    const int p = platform::loadPanel(0, ui::FILECOPY);
    platform::setCtrlVal(p, ui::FILECOPY_TEXT, tr("File Copy in Progress.....", "Copia File in Corso....."));
    platform::displayPanel(p);
    platform::repaintCtrl(p, ui::FILECOPY_TEXT);  // the copy holds the loop
    // The copy goes through a temporary file: a video already there stays until the new one is whole.
    if (platform::copyFile(video, copy) < 0) {
        platform::setCtrlVal(p, ui::FILECOPY_TEXT, tr("File Copy Error", "Errore nel Copiare File"));
        platform::repaintCtrl(p, ui::FILECOPY_TEXT);
        platform::delaySeconds(2.0);
    }
    platform::discardPanel(p);
    return 0;
}

}  // namespace devices
