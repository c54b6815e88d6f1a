// Printing a panel: the print dialog picks a printer or a PDF file, and the panel's window is drawn onto
// one page, fitted to it or at its screen size, keeping its proportions. A PDF file is made whole in
// memory and only then written, so a disk that fills up leaves no half file under its name.
#include "platform/printing.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/detail/runtime_state.h"
#include "platform/detail/test_hooks.h"
#include "platform/files.h"
#include "platform/files_io.h"
#include "platform/graph_widget.h"
#include "platform/ui.h"

namespace platform {

namespace detail {
std::function<void(int panel)>& printObserver() {
    static std::function<void(int panel)> observer;
    return observer;
}
}  // namespace detail

void testing::observePrints(std::function<void(int panel)> observer) {
    detail::printObserver() = std::move(observer);
}

namespace {

struct Chosen {
    std::unique_ptr<QPrinter> printer;
    std::string target;  // the file or printer, as the user named it
};

Chosen& chosen() {
    static Chosen c;
    return c;
}

// The resolution a graph's plotted layer is recorded at on the page: thin traces stay sharp and keep their
// colour where a picture of the screen's pixels would blur them.
constexpr double kLayerPixelsPerInch = 200;

// A widget and, over it, its children in their stacking order, each clipped to what of it shows inside
// its parents, as on the screen: a recording keeps no clip of its own, so a widget that paints past its
// edges (a table's rows wider than its view) would otherwise spill over its neighbours and off the panel.
// Each widget is recorded on its own, clipped in its own coordinates, and placed on the page's recording.
void recordWidget(QPainter& recorder, QWidget& widget, QPoint at, const QRect& shown,
                  QWidget::RenderFlags flags) {
    QPicture own;
    {
        QPainter painter(&own);
        painter.setClipRect(shown.translated(-at));
        widget.render(&painter, QPoint(), QRegion(), flags);
    }
    recorder.drawPicture(at, own);
    for (QObject* object : widget.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow() || child->isHidden()) continue;
        const QRect place(at + child->pos(), child->size());
        if (const QRect part = place & shown; !part.isEmpty())
            recordWidget(recorder, *child, place.topLeft(), part, {});
    }
}

int paintPanel(QWidget& window, QPagedPaintDevice& printer, int resolution, PrintScale scale,
               const QString& heading) {
    // The page: the panel fitted to it under the heading's line.
    QRect page = printer.pageLayout().paintRectPixels(resolution);
    page.moveTo(0, 0);
    QFont font = window.font();
    font.setPointSizeF(10);
    const int line = heading.isEmpty() ? 0 : QFontMetrics(font, &printer).height() * 3 / 2;
    const QSize size = window.size().expandedTo(QSize(1, 1));
    // Recorded first and replayed on the page: a widget rendered straight onto a printer becomes one
    // picture, and its texts would no longer be text. Child panels are child widgets: they come along.
    QPicture picture;
    QPainter recorder(&picture);
    const double replay = double(printer.logicalDpiX()) / std::max(1, picture.logicalDpiX());
    double fit = std::min(double(page.width()) / size.width(), double(page.height() - line) / size.height());
    if (scale == PrintScale::ScreenSize) fit = std::min(fit, replay);
    // fit: printer pixels to a pixel of the panel.
    detail::GraphWidget::setRecordingScale(
        int(std::ceil(kLayerPixelsPerInch * fit / std::max(1, resolution))));
    recordWidget(recorder, window, QPoint(), window.rect(), QWidget::DrawWindowBackground);
    detail::GraphWidget::setRecordingScale(1);
    recorder.end();
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    // Pictures (the graphs' plotted layers) go on the page whole, never as a lossy approximation.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    if (line > 0) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, page.width(), line), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         heading);
        painter.translate(0, line);
    }
    // The replay already scales from the screen's resolution to the printer's (the screen size); what is
    // left fits the panel to the page.
    painter.scale(fit / replay, fit / replay);
    painter.drawPicture(0, 0, picture);
    return painter.end() ? 1 : -1;
}

// A PDF file: the page made in memory, with the printer's page and resolution, then written through a
// temporary file that replaces the target only once every byte is on disk.
int printToPdfFile(QWidget& window, const QPrinter& printer, PrintScale scale, const QString& heading) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        if (paintPanel(window, writer, writer.resolution(), scale, heading) < 0) return -1;
    }
    const QByteArray& bytes = pdf.data();
    const bool written = fileio::replaceAtomically(
        printer.outputFileName().toStdString(),
        [&](int fd) { return fileio::writeFully(fd, bytes.constData(), std::size_t(bytes.size())); },
        /*inPlace=*/false);
    return written ? 1 : -1;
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
    detail::followDialogLanguage();  // built in the language chosen now, not the one of the last file dialog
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

int printChosenPanel(int panel, PrintScale scale, std::string_view heading) {
    detail::Panel* p = detail::findPanel(panel);
    Chosen& c = chosen();
    if (!p || !p->window || !c.printer) return -1;
    if (const auto& observe = detail::printObserver()) observe(panel);
    QPrinter& printer = *c.printer;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const QString title = detail::toQString(heading);
    const int status = toFile ? printToPdfFile(*p->window, printer, scale, title)
                              : paintPanel(*p->window, printer, printer.resolution(), scale, title);
    c.printer.reset();  // one print per choice
    return status;
}

int printChosenPanel(int panel, PrintScale scale) { return printChosenPanel(panel, scale, {}); }

std::string printTarget() { return chosen().target; }

}  // namespace platform
