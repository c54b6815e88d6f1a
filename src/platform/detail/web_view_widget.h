// Internal to the platform layer: the widget of the web view control.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <string>

#include "platform/testing.h"
#include "platform/web_view.h"

// The header holds only pointers to these network types, so forward declarations are enough and
// the full Qt network headers stay out of every includer.
class QNetworkAccessManager;
class QNetworkReply;

namespace platform::detail {

// A QFrame that is also the WebBrowser, so one object serves as the control's widget and as the
// target of GoHome, Stop and Navigate; record() returns record_ by value for tests.
class WebViewWidget : public QFrame, public WebBrowser {
  public:
    explicit WebViewWidget(QWidget* parent);
    ~WebViewWidget() override;
    int handle() const { return handle_; }
    testing::WebViewRecord record() const;

    void GoHome() override;
    void Stop() override;
    void Navigate(std::string_view url) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void dropPending();
    void finished(QNetworkReply* reply);
    void fail(std::string line);

    int handle_ = 0;
    std::string current_;
    testing::WebViewRecord record_;
    QNetworkAccessManager* net_ = nullptr;
    // QPointer nulls itself when the reply object is destroyed, so pending_ reads as null rather
    // than dangling once the reply is gone.
    QPointer<QNetworkReply> pending_;
    QImage image_;
    QSize size_;
    std::string status_;
};

QWidget* createWebView(QWidget* parent);

}  // namespace platform::detail
