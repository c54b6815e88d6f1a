// Bitmaps read from picture files, and pictures shown in controls.
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

#include "platform/detail/runtime_state.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace platform {

using namespace detail;

// Reads a picture file into a new bitmap handle; the handle is made and stored even when reading
// fails, so a handle comes back on failure too.
int getBitmapFromFile(std::string_view path, int& bitmap) {
    Bitmap bmp;
    bmp.source = std::string(path);
    const std::string host = hostPath(path);
    bool loaded = false;
    // An empty host path skips reading, which leaves the pixmap null.
    if (!host.empty()) {
        QImageReader reader(QString::fromStdString(host));
        const QImage image = reader.read();
        if (!image.isNull()) {
            bmp.pixmap = QPixmap::fromImage(image);
            loaded = true;
        }
    }
    // A missing or unreadable file still gives a bitmap: an empty one.
    bitmap = newHandle();
    runtime().bitmaps.emplace(bitmap, std::move(bmp));
    return loaded ? STATUS_OK : ERR_FAILED;
}

int setCtrlBitmap(int panel, int control, int bitmap) {
    Control* c = findControl(panel, control);
    // Tells a missing control on an existing panel apart from a panel that does not exist.
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    const Bitmap* bmp = nullptr;
    // Bitmap 0 clears the control's picture: the null pixmap below is set on the label or button.
    if (bitmap != 0) {
        auto it = runtime().bitmaps.find(bitmap);
        if (it == runtime().bitmaps.end()) return ERR_INVALID_HANDLE;
        bmp = &it->second;
    }
    const QPixmap pixmap = bmp ? bmp->pixmap : QPixmap();
    // Only labels and push buttons take a picture; any other widget is refused before bitmapSource
    // changes.
    if (auto* label = qobject_cast<QLabel*>(c->widget.data()))
        label->setPixmap(pixmap);
    else if (auto* button = qobject_cast<QPushButton*>(c->widget.data()))
        button->setIcon(QIcon(pixmap));
    else
        return ERR_WRONG_KIND;
    // The source is kept only for a bitmap that really loaded; an empty bitmap or a clear leaves
    // it empty.
    c->bitmapSource = bmp && !bmp->pixmap.isNull() ? bmp->source : std::string();
    return STATUS_OK;
}

int discardBitmap(int bitmap) { return runtime().bitmaps.erase(bitmap) ? STATUS_OK : ERR_INVALID_HANDLE; }

int getBitmapSize(int bitmap, int& width, int& height) {
    auto it = runtime().bitmaps.find(bitmap);
    if (it == runtime().bitmaps.end()) return ERR_INVALID_HANDLE;
    // An empty bitmap is still a valid handle and reports a size of 0 by 0.
    width = it->second.pixmap.width();
    height = it->second.pixmap.height();
    return STATUS_OK;
}

bool bitmapIsEmpty(int bitmap) {
    auto it = runtime().bitmaps.find(bitmap);
    // An unknown handle counts as empty, so this cannot tell a discarded handle from an unreadable
    // file.
    return it == runtime().bitmaps.end() || it->second.pixmap.isNull();
}

}  // namespace platform
