// Printing a panel: the print dialog picks a printer or a PDF file, and the panel's window is drawn onto
// one page, scaled to fit it and keeping its proportions.
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "platform/detail/runtime_state.h"
#include "platform/detail/test_hooks.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace platform {

namespace {

int paintPanel(QWidget& window, QPrinter& printer) {
    // Recorded first and replayed on the page: a widget rendered straight onto a printer becomes one
    // picture, and its texts would no longer be text.
    QPicture picture;
    QPainter recorder(&picture);
    window.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    recorder.end();
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    // The replay already scales from the screen's resolution to the printer's; what is left fits the
    // panel to the page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double replay = double(printer.logicalDpiX()) / std::max(1, picture.logicalDpiX());
    const QSize size = window.size();
    if (size.width() > 0 && size.height() > 0) {
        const double fit = std::min(double(page.width()) / size.width(), double(page.height()) / size.height());
        painter.scale(fit / replay, fit / replay);
    }
    painter.drawPicture(0, 0, picture);
    return painter.end() ? 1 : -1;
}

}  // namespace

int printPanel(int panel) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p || !p->window) return -1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(p->title));
    if (auto answer = detail::askHandler({testing::DialogRequest::Print, p->title, {}, {}, 0})) {
        if (answer->result <= 0) return 0;
        if (!answer->text.empty()) {
            const std::string host = answer->text.starts_with('/') ? answer->text : hostPath(answer->text);
            if (host.empty()) return -1;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(host));
        }
        return paintPanel(*p->window, printer);
    }
    QPrintDialog dialog(&printer, nullptr);
    dialog.setWindowTitle(QString::fromStdString(p->title));
    dialog.setWindowModality(Qt::ApplicationModal);
    ++detail::runtime().modalRuns;
    if (dialog.exec() != QDialog::Accepted) return 0;
    return paintPanel(*p->window, printer);
}

}  // namespace platform
