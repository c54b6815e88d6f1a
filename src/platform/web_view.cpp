#include "platform/web_view.h"

#include <QFrame>
#include <QPointer>
#include <map>
#include <vector>

#include "platform/detail/runtime_state.h"
#include "platform/detail/web_view_widget.h"
#include "platform/testing.h"
#include "platform/ui.h"

namespace platform {

namespace detail {

namespace {

int lastHandle = 0;
std::map<int, WebViewWidget*>& handles() {
    static std::map<int, WebViewWidget*> map;
    return map;
}

}  // namespace

WebViewWidget::WebViewWidget(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);
    handle_ = ++lastHandle;
    handles()[handle_] = this;
}

WebViewWidget::~WebViewWidget() { handles().erase(handle_); }

void WebViewWidget::GoHome() {
    ++record_.goHome;
    current_.clear();
}

void WebViewWidget::Stop() { ++record_.stops; }

void WebViewWidget::Navigate(std::string_view url) {
    current_ = std::string(url);
    record_.requests.push_back(current_);
}

QWidget* createWebView(QWidget* parent) { return new WebViewWidget(parent); }

WebViewWidget* webViewWidget(int panel, int control) {
    Control* c = findControl(panel, control);
    if (!c || !c->widget) return nullptr;
    return dynamic_cast<WebViewWidget*>(c->widget.data());
}

}  // namespace detail

int getWebBrowser(int panel, int control) {
    if (!detail::findPanel(panel)) return ERR_INVALID_HANDLE;
    detail::WebViewWidget* w = detail::webViewWidget(panel, control);
    return w ? w->handle() : ERR_WRONG_KIND;
}

WebBrowser* webBrowser(int handle) {
    auto it = detail::handles().find(handle);
    return it == detail::handles().end() ? nullptr : it->second;
}

namespace testing {

WebViewRecord webViewRecord(int panel, int control) {
    detail::WebViewWidget* w = detail::webViewWidget(panel, control);
    return w ? w->record() : WebViewRecord{};
}

}  // namespace testing

}  // namespace platform
