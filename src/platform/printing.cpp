// Printing a panel: the print dialog picks a printer or a PDF file, and the panel's window is drawn onto
// one page, fitted to it or at its screen size, keeping its proportions.
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/detail/runtime_state.h"
#include "platform/detail/test_hooks.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace platform {

namespace {

struct Chosen {
    std::unique_ptr<QPrinter> printer;
    std::string target;  // the file or printer, as the user named it
};

Chosen& chosen() {
    static Chosen c;
    return c;
}

int paintPanel(QWidget& window, QPrinter& printer, PrintScale scale) {
    // Recorded first and replayed on the page: a widget rendered straight onto a printer becomes one
    // picture, and its texts would no longer be text. Child panels are child widgets: they come along.
    QPicture picture;
    QPainter recorder(&picture);
    window.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    recorder.end();
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    // The replay already scales from the screen's resolution to the printer's (the screen size); what is
    // left fits the panel to the page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double replay = double(printer.logicalDpiX()) / std::max(1, picture.logicalDpiX());
    const QSize size = window.size();
    if (size.width() > 0 && size.height() > 0) {
        double fit = std::min(double(page.width()) / size.width(), double(page.height()) / size.height());
        if (scale == PrintScale::ScreenSize) fit = std::min(fit, replay);
        painter.scale(fit / replay, fit / replay);
    }
    painter.drawPicture(0, 0, picture);
    return painter.end() ? 1 : -1;
}

}  // namespace

int choosePrinter(int panel) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p || !p->window) return -1;
    Chosen& c = chosen();
    c.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    c.target.clear();
    QPrinter& printer = *c.printer;
    printer.setDocName(QString::fromStdString(p->title));
    const QSize size = p->window->size();
    printer.setPageOrientation(size.width() >= size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (auto answer = detail::askHandler({testing::DialogRequest::Print, p->title, {}, {}, 0})) {
        if (answer->result <= 0) {
            c.printer.reset();
            return 0;
        }
        c.target = answer->text;
        if (answer->result == testing::kPrintToPrinter) {
            printer.setPrinterName(QString::fromStdString(answer->text));
        } else {
            const std::string host = answer->text.starts_with('/') ? answer->text : hostPath(answer->text);
            printer.setOutputFormat(QPrinter::PdfFormat);
            // A path with no place on this machine must fail the print, not go to the printer.
            printer.setOutputFileName(QString::fromStdString(host.empty() ? "/nonexistent/" : host));
        }
        return 1;
    }
    QPrintDialog dialog(&printer, nullptr);
    dialog.setWindowTitle(QString::fromStdString(p->title));
    dialog.setWindowModality(Qt::ApplicationModal);
    ++detail::runtime().modalRuns;
    if (dialog.exec() != QDialog::Accepted) {
        c.printer.reset();
        return 0;
    }
    c.target = (printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()).toStdString();
    return 1;
}

int printChosenPanel(int panel, PrintScale scale) {
    detail::Panel* p = detail::findPanel(panel);
    Chosen& c = chosen();
    if (!p || !p->window || !c.printer) return -1;
    const int status = paintPanel(*p->window, *c.printer, scale);
    c.printer.reset();  // one print per choice
    return status;
}

std::string printTarget() { return chosen().target; }

}  // namespace platform
