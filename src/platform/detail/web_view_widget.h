// Internal to the platform layer: the widget of the web view control.
#pragma once

#include <QFrame>
#include <string>

#include "platform/testing.h"
#include "platform/web_view.h"

namespace platform::detail {

class WebViewWidget : public QFrame, public WebBrowser {
  public:
    explicit WebViewWidget(QWidget* parent);
    ~WebViewWidget() override;
    int handle() const { return handle_; }
    const testing::WebViewRecord& record() const { return record_; }

    void GoHome() override;
    void Stop() override;
    void Navigate(std::string_view url) override;

  private:
    int handle_ = 0;
    std::string current_;
    testing::WebViewRecord record_;
};

QWidget* createWebView(QWidget* parent);

}  // namespace platform::detail
