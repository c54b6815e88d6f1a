#include "platform/web_view.h"

#include <gtest/gtest.h>

#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"

using namespace platform;

namespace {

constexpr int kPanelId = 9300;
constexpr int kView = 1, kButton = 2;

TEST(WebView, KeepsAndRecordsEveryRequestWhileItsPanelLives) {
    platform::testing::resetRuntime();
    addPanelDef({kPanelId,
                 "map",
                 500,
                 460,
                 {{.id = kView, .kind = Kind::WebView, .label = "MAP", .rect = {10, 10, 400, 400}},
                  {.id = kButton, .kind = Kind::CommandButton, .label = "OK", .rect = {420, 10, 60, 30}}}});
    const int panel = loadPanel(0, kPanelId);
    ASSERT_GT(panel, 0);
    const int handle = getWebBrowser(panel, kView);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(getWebBrowser(panel, kView), handle) << "one object for the control's life";
    EXPECT_LT(getWebBrowser(panel, kButton), 0);

    WebBrowser* browser = webBrowser(handle);
    ASSERT_NE(browser, nullptr);
    browser->GoHome();
    browser->Stop();
    browser->Navigate("http://localhost/a");
    browser->Navigate("http://localhost/b");
    const platform::testing::WebViewRecord r = platform::testing::webViewRecord(panel, kView);
    EXPECT_EQ(r.goHome, 1);
    EXPECT_EQ(r.stops, 1);
    EXPECT_EQ(r.requests, (std::vector<std::string>{"http://localhost/a", "http://localhost/b"}));

    discardPanel(panel);
    platform::testing::resetRuntime();
    EXPECT_EQ(webBrowser(handle), nullptr) << "a stale handle reaches nothing";
    EXPECT_LT(getWebBrowser(panel, kView), 0);
}

}  // namespace
