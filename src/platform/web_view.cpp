/*
 * WebViewWidget is a framed grey view that fetches one http or https address at a time and shows
 * the answer as an image, or a one-line status when the fetch fails. Navigate starts the request,
 * a progress check aborts answers over the size limit, and finished() decides between image and
 * status before paintEvent draws it. Each widget registers a handle in a process-wide map on
 * construction and removes it on destruction; getWebBrowser and webBrowser resolve these handles.
 * setWebViewTexts supplies the status texts, and the testing functions read a widget's record and
 * pixels or change the fetch limits.
 */
#include "platform/web_view.h"

#include <QByteArray>
#include <QBuffer>
#include <QFrame>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <map>
#include <vector>

#include "platform/detail/runtime_state.h"
#include "platform/detail/web_view_widget.h"
#include "platform/testing.h"
#include "platform/ui.h"

namespace platform {

namespace detail {

namespace {

// Handles start at 1 and only grow, so no handle is reused within the process.
int lastHandle = 0;
std::map<int, WebViewWidget*>& handles() {
    static std::map<int, WebViewWidget*> map;
    return map;
}

WebViewTexts& texts() {
    static WebViewTexts t;
    return t;
}

// Navigate reads the timeout when it builds a request. The byte limit is read at each progress
// report and again when the answer is checked, so setWebFetchLimits affects later fetches.
int fetchTimeoutMs = kWebFetchTimeoutMs;
long long fetchMaxBytes = kWebFetchMaxBytes;

// Decoding a small answer must not claim much memory for an image that says it is huge.
constexpr int kImageAllocationLimitMb = 64;
// The progress check sets a property under this name on a reply it aborts. This lets finished()
// show the size text rather than a network-error text.
const char* const kFailure = "quorvistFailure";

const QColor kGrey(0xE0, 0xE0, 0xE0);

// "600x400" from the request's size key; invalid when there is none.
QSize requestedSize(const QUrl& url) {
    const QString size = QUrlQuery(url).queryItemValue("size");
    const QStringList parts = size.split('x');
    if (parts.size() != 2) return {};
    bool okW = false, okH = false;
    const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    if (!okW || !okH || w <= 0 || h <= 0 || w > 4096 || h > 4096) return {};
    return {w, h};
}

}  // namespace

WebViewWidget::WebViewWidget(QWidget* parent) : QFrame(parent), net_(new QNetworkAccessManager(this)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kGrey);
    setPalette(p);
    // A redirect could lead anywhere: the view talks to the address it was given or to no one.
    net_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // A widget is reachable by handle only between construction and destruction.
    handle_ = ++lastHandle;
    handles()[handle_] = this;
}

WebViewWidget::~WebViewWidget() {
    dropPending();
    // The pending reply is dropped before the handle goes, so no answer arrives for a widget that
    // is no longer registered.
    handles().erase(handle_);
}

testing::WebViewRecord WebViewWidget::record() const {
    testing::WebViewRecord r = record_;
    r.fetching = !pending_.isNull();
    r.status = status_;
    if (!image_.isNull()) {
        // The reported size is the requested one when the address gave a size, otherwise the
        // decoded image's own size.
        const QSize shown = size_.isValid() ? size_ : image_.size();
        r.imageWidth = shown.width();
        r.imageHeight = shown.height();
    }
    return r;
}

void WebViewWidget::dropPending() {
    if (!pending_) return;
    QNetworkReply* reply = pending_;
    pending_ = nullptr;
    // The reply is disconnected before the abort, so the signals the abort raises never reach
    // finished() or the progress check.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

// This returns to an empty grey frame: no address, image or status.
void WebViewWidget::GoHome() {
    ++record_.goHome;
    dropPending();
    current_.clear();
    image_ = QImage();
    status_.clear();
    update();
}

// Stopping keeps whatever image or status is already shown.
void WebViewWidget::Stop() {
    ++record_.stops;
    dropPending();
}

void WebViewWidget::fail(std::string line) {
    image_ = QImage();
    status_ = std::move(line);
    update();
}

// Every address is recorded, rejected ones included. A replaced request is dropped before the new
// one starts.
void WebViewWidget::Navigate(std::string_view url) {
    current_ = std::string(url);
    record_.requests.push_back(current_);
    dropPending();
    const QUrl target(QString::fromStdString(current_));
    if (!target.isValid() || (target.scheme() != "http" && target.scheme() != "https") || target.host().isEmpty()) {
        fail(texts().offline);
        return;
    }
    // The size comes from this address even before the answer arrives. paintEvent uses it for the
    // next image.
    size_ = requestedSize(target);
    QNetworkRequest request(target);
    request.setTransferTimeout(fetchTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = net_->get(request);
    pending_ = reply;
    QObject::connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // Progress from a reply that a later Navigate replaced is ignored. Qt reports total as -1
        // when the length is unknown, and then only the received count can exceed the limit.
        if (reply != pending_) return;
        if (received > fetchMaxBytes || total > fetchMaxBytes) {
            reply->setProperty(kFailure, QString::fromStdString(texts().tooLarge));
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

// The checks run in order: the view's own abort, then an HTTP status of 300 or more, then a
// network error, then the body size, then image decoding. The first that fails picks the status
// text.
void WebViewWidget::finished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != pending_) return;  // an answer to a request that a later one replaced
    pending_ = nullptr;
    const QVariant failure = reply->property(kFailure);
    if (failure.isValid()) {
        fail(failure.toString().toStdString());
        return;
    }
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = code.isValid() ? code.toInt() : 0;
    // Redirects are never followed, so a 3xx answer also ends here, with the httpStatus text.
    if (status >= 300) {
        const QByteArray reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        std::string line = texts().httpStatus;
        const std::size_t d = line.find("%d"), s = line.find("%s");
        if (s != std::string::npos) line.replace(s, 2, reason.left(80).toStdString());
        if (d != std::string::npos && d < line.size()) line.replace(d, 2, std::to_string(status));
        fail(line);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // Status 0 means no HTTP answer came, for example a refused connection, which gives
        // "offline". A known status means the transfer broke off after the answer began, which
        // gives "cut".
        fail(status > 0 ? texts().cut : texts().offline);
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.size() > fetchMaxBytes) {
        fail(texts().tooLarge);
        return;
    }
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is in megabytes and caps the memory the decoder may claim for the decoded image,
    // whatever size the file claims.
    reader.setAllocationLimit(kImageAllocationLimitMb);
    QImage image = reader.read();
    if (image.isNull()) {
        fail(texts().notImage);
        return;
    }
    image_ = std::move(image);
    status_.clear();
    update();
}

void WebViewWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect area = contentsRect();
    if (!image_.isNull()) {
        // With a requested size, the image is drawn at that size from the top-left corner and
        // clipped to the frame. Without one, it is scaled to fill the content area.
        const QSize shown = size_.isValid() ? size_ : area.size();
        p.setClipRect(area);
        p.drawImage(QRect(area.topLeft(), shown), image_);
        return;
    }
    if (!status_.empty()) {
        p.setPen(Qt::black);
        // The status text is centred and word-wrapped, with 8 pixels kept clear on each side.
        p.drawText(area.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(status_));
    }
}

QWidget* createWebView(QWidget* parent) { return new WebViewWidget(parent); }

WebViewWidget* webViewWidget(int panel, int control) {
    Control* c = findControl(panel, control);
    if (!c || !c->widget) return nullptr;
    // The result is null when the control is unknown or is a control of another kind.
    return dynamic_cast<WebViewWidget*>(c->widget.data());
}

}  // namespace detail

// A stale panel gives ERR_INVALID_HANDLE. An unknown control, or one that is not a web view, gives
// ERR_WRONG_KIND.
int getWebBrowser(int panel, int control) {
    if (!detail::findPanel(panel)) return ERR_INVALID_HANDLE;
    detail::WebViewWidget* w = detail::webViewWidget(panel, control);
    return w ? w->handle() : ERR_WRONG_KIND;
}

WebBrowser* webBrowser(int handle) {
    auto it = detail::handles().find(handle);
    return it == detail::handles().end() ? nullptr : it->second;
}

void setWebViewTexts(WebViewTexts t) { detail::texts() = std::move(t); }

namespace testing {

WebViewRecord webViewRecord(int panel, int control) {
    detail::WebViewWidget* w = detail::webViewWidget(panel, control);
    return w ? w->record() : WebViewRecord{};
}

int webViewPixel(int panel, int control, int x, int y) {
    detail::WebViewWidget* w = detail::webViewWidget(panel, control);
    if (!w) return -1;
    // The widget is rendered as it would paint now, frame included. The result is 0xRRGGBB, or -1
    // when there is no view or the point lies outside it.
    const QImage shot = w->grab().toImage();
    if (!shot.rect().contains(x, y)) return -1;
    return static_cast<int>(shot.pixel(x, y) & 0xFFFFFF);
}

void setWebFetchLimits(int timeoutMs, long long maxBytes) {
    detail::fetchTimeoutMs = timeoutMs;
    detail::fetchMaxBytes = maxBytes;
}

}  // namespace testing

}  // namespace platform
