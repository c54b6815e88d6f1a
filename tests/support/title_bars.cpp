#include "support/title_bars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/testing.h"

namespace testsupport {

TitleBarReader::TitleBarReader() { qApp->installEventFilter(this); }
TitleBarReader::~TitleBarReader() { qApp->removeEventFilter(this); }

bool TitleBarReader::eventFilter(QObject* watched, QEvent* event) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isWindow()) return false;
    // The dialog is read once it has shown and sized itself, from its own loop.
    QTimer::singleShot(0, this, [this, guard = QPointer<QDialog>(dialog)] {
        if (!guard) return;
        // A box lays itself out again whenever the window system changes something in it (a window manager
        // activating it, say) and may take another size then: it is read after one more layout.
        if (QLayout* layout = guard->layout()) layout->invalidate();
        QCoreApplication::sendPostedEvents(guard.data(), QEvent::LayoutRequest);
        TitleBar bar;
        bar.title = guard->windowTitle().toStdString();
        bar.width = guard->width();
        bar.needed = platform::testing::titleBarWidth(bar.title);
        auto* box = qobject_cast<QMessageBox*>(guard.data());
        if (box) bar.text = box->text().toStdString();
        shown_.push_back(bar);
        if (box && box->defaultButton())
            box->defaultButton()->click();
        else
            guard->reject();
    });
    return false;
}

}  // namespace testsupport
