// The standard dialogs: message, confirm, prompt, file and folder selection. Each blocks its caller in a
// nested event loop (timers keep ticking) and, while a test has set a handler, asks the handler instead.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/detail/runtime_state.h"
#include "platform/detail/test_hooks.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace platform {
namespace detail {

testing::DialogHandler& dialogHandler() {
    static testing::DialogHandler handler;
    return handler;
}

std::optional<testing::DialogAnswer> askHandler(testing::DialogRequest request) {
    auto& handler = dialogHandler();
    if (!handler) return std::nullopt;
    testing::DialogHandler keep = handler;  // the handler may replace itself while answering
    return keep(request);
}

namespace {

constexpr std::size_t MAX_PATH_LENGTH = 260;  // what every caller's path buffer holds
constexpr const char* DEFAULT_FOLDER = "c:\\";

bool english = true;
std::string programName;  // the title of a dialog whose caller gives none
std::string lastFolder;   // logical; where a file dialog opens when its caller names no usable folder

struct Captions {
    const char* ok;
    const char* yes;
    const char* no;
    const char* cancel;
    const char* save;
    const char* select;
    std::string outsideDrives;
};

const Captions& captions() {
    static const Captions en{"OK",
                             "Yes",
                             "No",
                             "Cancel",
                             "Save",
                             "Select",
                             "The chosen folder is not on one of the program's drives (c: is the home "
                             "folder; other drives are links in ~/.quorvist/drives):\n"};
    static const Captions it{"OK",
                             "Si",
                             "No",
                             "Annulla",
                             "Salva",
                             "Seleziona",
                             "La cartella scelta non si trova su un disco del programma (c: e' la "
                             "cartella home; gli altri dischi sono collegamenti in ~/.quorvist/drives):\n"};
    return english ? en : it;
}

// Every dialog window has a title: the caller's, else the program's name.
std::string titled(std::string_view title) { return title.empty() ? programName : std::string(title); }

// Dialogs have no parent window: a callback running in the dialog's loop (a timer tick) may discard any
// panel, and the dialog on the caller's stack must not go with it. Application-modal, they still block
// every panel.
QWidget* dialogParent() { return nullptr; }

// The width a dialog keeps for its title: all that the title needs, as far as the screen allows.
int widthForTitle(const QString& title) { return std::min(titleBarWidth(title), screenArea().width()); }

// A message box sizes itself to its text and buttons whenever its layout changes, and a window manager cuts
// the title of a window narrower than the title needs ("ER...R"). A row that holds only the title's width
// keeps every such size wide enough.
void keepRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    const int width = widthForTitle(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

// Runs a dialog in a nested loop; the program's callbacks that run meanwhile come from Qt.
int runModal(QDialog& dialog) {
    ++runtime().modalRuns;
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec();
}

std::string extensionOf(std::string_view spec) {
    // "*.cfg" or "*.avi;*.mp4": the first extension.
    const auto star = spec.find("*.");
    if (star == std::string_view::npos) return {};
    auto ext = spec.substr(star + 1);
    ext = ext.substr(0, ext.find_first_of("; ,"));
    return ext == ".*" ? std::string() : std::string(ext);
}

std::string startFolderFor(std::string_view requested) {
    if (!requested.empty() && folderExists(requested)) return std::string(requested);
    if (!lastFolder.empty() && folderExists(lastFolder)) return lastFolder;
    return DEFAULT_FOLDER;
}

QStringList nameFilters(const FileSelect& request) {
    QStringList filters;
    const std::string_view list = request.typeList.empty() ? request.defaultSpec : request.typeList;
    if (!list.empty()) filters << toQString(list).split(';', Qt::SkipEmptyParts).join(' ');
    if (!request.restrictExtension || filters.isEmpty()) filters << "*";
    return filters;
}

// Folders compare as the file system finds them: case ignored, a trailing backslash ignored.
bool sameFolder(std::string_view a, std::string_view b) {
    auto trim = [](std::string_view f) { return f.ends_with('\\') ? f.substr(0, f.size() - 1) : f; };
    a = trim(a);
    b = trim(b);
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
    });
}

// A chosen or typed name becomes the caller's path: the restricted extension added when missing.
int finishFileChoice(const FileSelect& request, const std::string& start, std::string chosen,
                     std::string& path) {
    if (chosen.empty()) return 0;
    if (request.restrictFolder && !sameFolder(pathDirectory(chosen), start)) return 0;
    if (request.restrictExtension) {
        const std::string ext =
            extensionOf(request.typeList.empty() ? request.defaultSpec : request.typeList);
        if (!ext.empty() && pathFileName(chosen).find('.') == std::string_view::npos) chosen += ext;
    }
    if (chosen.size() > MAX_PATH_LENGTH) return ERR_OUT_OF_RANGE;
    if (request.mustExist && !fileExists(chosen)) return 0;
    lastFolder = std::string(pathDirectory(chosen));
    path = std::move(chosen);
    return 1;
}

// A file or folder dialog in the program's language, with the program's drives in its side bar.
void prepareFileDialog(QFileDialog& dialog) {
    followDialogLanguage();
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QList<QUrl> drives;
    for (const auto& [letter, folder] : mappedDriveFolders())
        drives << QUrl::fromLocalFile(toQString(folder));
    dialog.setSidebarUrls(drives);
}

void hideCancel(QDialog& dialog) {
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) cancel->hide();
}

// A folder or file the user picked outside every mapped drive cannot be used by the program.
std::string toLogical(const std::string& host, std::string_view dialogTitle) {
    std::string logical = logicalPath(host);
    if (logical.empty()) messagePopup(titled(dialogTitle), captions().outsideDrives + host);
    return logical;
}

// A test's answer is the logical path chosen, or a host path ("/...") as the window would return it.
std::string answeredPath(const std::string& answer, std::string_view dialogTitle) {
    return answer.starts_with('/') ? toLogical(answer, dialogTitle) : answer;
}

}  // namespace

// The window manager draws the title between the window menu's icon on one side and the minimise,
// maximise and close buttons on the other, each about as wide as the title bar is high, and cuts a title
// that does not fit. The title is measured in the platform's title font, bold as title bars draw it; one
// more button's width covers the frame's borders and the gaps around the text.
int titleBarWidth(const QString& title) {
    constexpr int kFrameButtons = 4;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int button = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(font).horizontalAdvance(title) + (kFrameButtons + 1) * button;
}

// Qt's own texts in the file and print dialogs (columns, side bar, tool tips) follow the program's
// language, as far as Qt's translations are installed; without them the dialogs stay in English.
void followDialogLanguage() {
    static QTranslator* italian = nullptr;
    if (english) {
        if (italian) QCoreApplication::removeTranslator(italian);
        return;
    }
    if (!italian) {
        italian = new QTranslator(QCoreApplication::instance());
        if (!italian->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete italian;
            italian = nullptr;
            return;
        }
    }
    QCoreApplication::installTranslator(italian);  // installing it again only moves it to the front
}

void resetDialogMemory() { lastFolder.clear(); }

}  // namespace detail

using namespace detail;

void setDialogLanguageEnglish(bool isEnglish) { english = isEnglish; }
void setProgramName(std::string_view name) { programName = std::string(name); }

void messagePopup(std::string_view title, std::string_view text) {
    if (askHandler({testing::DialogRequest::Message, titled(title), std::string(text), {}, 0})) return;
    QMessageBox box(QMessageBox::NoIcon, toQString(titled(title)), toQString(text), QMessageBox::NoButton,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(captions().ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    keepRoomForTitle(box);
    runModal(box);
}

int confirmPopup(std::string_view title, std::string_view text) {
    if (auto answer = askHandler({testing::DialogRequest::Confirm, titled(title), std::string(text), {}, 0}))
        return answer->result != 0 ? 1 : 0;
    QMessageBox box(QMessageBox::Question, toQString(titled(title)), toQString(text), QMessageBox::NoButton,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(captions().yes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(captions().no, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);  // closing the window counts as no
    keepRoomForTitle(box);
    runModal(box);
    return box.clickedButton() == yes ? 1 : 0;
}

int promptPopup(std::string_view title, std::string_view message, std::string& response, int maxLength) {
    if (auto answer = askHandler(
            {testing::DialogRequest::Prompt, titled(title), std::string(message), {}, maxLength})) {
        if (answer->result < 0) {
            response.clear();
            return ERR_FAILED;
        }
        // The entry refuses whatever is typed beyond the maximum.
        response = maxLength > 0 ? firstCharacters(answer->text, std::size_t(maxLength)) : answer->text;
        return STATUS_OK;
    }
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(toQString(titled(title)));
    dialog.setMinimumWidth(widthForTitle(dialog.windowTitle()));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(toQString(message), &dialog);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* entry = new QLineEdit(&dialog);
    if (maxLength > 0) entry->setMaxLength(maxLength);
    layout->addWidget(entry);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(captions().ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(captions().cancel, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (runModal(dialog) != QDialog::Accepted) {
        response.clear();
        return ERR_FAILED;
    }
    response = toStdString(entry->text());
    return STATUS_OK;
}

int fileSelectPopup(const FileSelect& request, std::string& path) {
    const std::string start = startFolderFor(request.startFolder);
    if (auto answer = askHandler({testing::DialogRequest::FileSelect, titled(request.title),
                                  std::string(request.typeList), start, 0})) {
        if (answer->result <= 0) return answer->result < 0 ? ERR_FAILED : 0;
        const std::string chosen = answeredPath(answer->text, request.title);
        if (chosen.empty()) return ERR_FAILED;
        return finishFileChoice(request, start, chosen, path);
    }
    QFileDialog dialog(dialogParent(), toQString(titled(request.title)),
                       QString::fromStdString(hostPath(start)));
    prepareFileDialog(dialog);
    dialog.setOption(QFileDialog::ReadOnly, !request.allowNewFolders);
    dialog.setNameFilters(nameFilters(request));
    dialog.setAcceptMode(request.button == FileButton::Save ? QFileDialog::AcceptSave
                                                            : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (request.button == FileButton::Save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const char* accept = request.button == FileButton::Save     ? captions().save
                         : request.button == FileButton::Select ? captions().select
                                                                : captions().ok;
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, captions().cancel);
    if (!request.allowCancel) hideCancel(dialog);
    if (!request.defaultSpec.empty() && request.defaultSpec.find('*') == std::string_view::npos)
        dialog.selectFile(toQString(request.defaultSpec));
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    const std::string logical = toLogical(toStdString(dialog.selectedFiles().front()), request.title);
    if (logical.empty()) return ERR_FAILED;
    return finishFileChoice(request, start, logical, path);
}

int dirSelectPopup(std::string_view startFolder, std::string_view title, bool allowCancel,
                   bool allowNewFolders, std::string& path) {
    const std::string start = startFolderFor(startFolder);
    if (auto answer = askHandler({testing::DialogRequest::DirSelect, titled(title), {}, start, 0})) {
        if (answer->result <= 0 || answer->text.empty()) return answer->result < 0 ? ERR_FAILED : 0;
        const std::string chosen = answeredPath(answer->text, title);
        if (chosen.empty()) return ERR_FAILED;
        path = chosen;
        return 1;
    }
    QFileDialog dialog(dialogParent(), toQString(titled(title)), QString::fromStdString(hostPath(start)));
    prepareFileDialog(dialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::ReadOnly, !allowNewFolders);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLabelText(QFileDialog::Accept, captions().select);
    dialog.setLabelText(QFileDialog::Reject, captions().cancel);
    if (!allowCancel) hideCancel(dialog);
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    const std::string logical = toLogical(toStdString(dialog.selectedFiles().front()), title);
    if (logical.empty()) return ERR_FAILED;
    if (logical.size() > MAX_PATH_LENGTH) return ERR_OUT_OF_RANGE;
    path = logical;
    return 1;
}

}  // namespace platform
