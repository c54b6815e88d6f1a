/*
 * Checks two things about a web view control. First, it hands out one browser object per control,
 * which records go-home, stop and navigate calls while its panel lives, and whose handle leads
 * nowhere once the panel is discarded and the runtime reset. Second, its fetch path against a
 * local map server: a served image is drawn at the requested size, each failure leaves a grey box
 * with one status line, and only the newest request's answer is shown. The fetch fixture shortens
 * the fetch timeout in SetUp and puts the default back in TearDown, resetting the runtime both
 * times.
 */
#include "platform/web_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/map_server.h"

#include "platform/resource.h"
#include "platform/testing.h"
#include "platform/ui.h"

using namespace platform;

namespace {

constexpr int kPanelId = 9300;
constexpr int kView = 1, kButton = 2;

TEST(WebView, KeepsAndRecordsEveryRequestWhileItsPanelLives) {
    // Starts from a reset runtime, so the panel and handle below are the only ones alive; the same
    // reset near the end is what the stale-handle check runs after.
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
    // A second lookup must give the same handle; asking the button for a browser gives a negative
    // result because it is no web view.
    EXPECT_EQ(getWebBrowser(panel, kView), handle) << "one object for the control's life";
    EXPECT_LT(getWebBrowser(panel, kButton), 0);

    WebBrowser* browser = webBrowser(handle);
    ASSERT_NE(browser, nullptr);
    browser->GoHome();
    browser->Stop();
    browser->Navigate("http://localhost/a");
    browser->Navigate("http://localhost/b");
    // The record counts go-home and stop calls and keeps every navigated URL in call order, so two
    // navigations give two entries rather than the latest one.
    const platform::testing::WebViewRecord r = platform::testing::webViewRecord(panel, kView);
    EXPECT_EQ(r.goHome, 1);
    EXPECT_EQ(r.stops, 1);
    EXPECT_EQ(r.requests, (std::vector<std::string>{"http://localhost/a", "http://localhost/b"}));

    // After the discard and a reset, the old browser handle resolves to nullptr and the old panel
    // handle no longer yields a browser.
    discardPanel(panel);
    platform::testing::resetRuntime();
    EXPECT_EQ(webBrowser(handle), nullptr) << "a stale handle reaches nothing";
    EXPECT_LT(getWebBrowser(panel, kView), 0);
}

}  // namespace

namespace fetch {

using testsupport::MapServer;
using testsupport::waitFor;

constexpr int kFetchPanel = 9301;
// Each fetch is given 4000 ms; settled() waits three times that, 12000 ms, so a fetch that times
// out still settles inside the wait.
constexpr int kFetchTimeoutMs = 4000;

class WebViewFetch : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::testing::resetRuntime();
        // Short enough that the silent server's case ends soon, long enough for a loaded machine's answer.
        platform::testing::setWebFetchLimits(kFetchTimeoutMs, platform::kWebFetchMaxBytes);
        addPanelDef({kFetchPanel, "map", 640, 440, {{.id = kView, .kind = Kind::WebView, .label = "MAP", .rect = {10, 10, 602, 402}}}});
        panel = loadPanel(0, kFetchPanel);
        // The panel is shown because the fetch tests read drawn pixels from the view.
        displayPanel(panel);
        browser = webBrowser(getWebBrowser(panel, kView));
    }
    void TearDown() override {
        // Puts the default timeout back so the shortened one does not reach later tests.
        platform::testing::setWebFetchLimits(platform::kWebFetchTimeoutMs, platform::kWebFetchMaxBytes);
        platform::testing::resetRuntime();
    }
    std::string url(const std::string& query = "?center=45.500000,9.250000&zoom=16&size=600x400") const {
        return server.address() + "/maps/api/staticmap" + query;
    }
    platform::testing::WebViewRecord record() const { return platform::testing::webViewRecord(panel, kView); }
    // True once the record shows no fetch in progress, polling for up to 12000 ms; false means the
    // fetch never ended.
    bool settled() const { return waitFor([&] { return !record().fetching; }, 3 * kFetchTimeoutMs); }

    MapServer server;
    int panel = 0;
    WebBrowser* browser = nullptr;
};

TEST_F(WebViewFetch, ShowsTheServedImageAtTheRequestsSize) {
    const std::string query = "?center=45.500000,9.250000&zoom=16&size=600x400&markers=color:blue|label:x|45.500000,"
                              "9.250000&sensor=false";
    browser->Navigate(url(query));
    ASSERT_TRUE(settled());
    ASSERT_EQ(server.requests().size(), 1u);
    // The path and query reach the service exactly as built (the bar travels as %7C).
    std::string got = server.requests()[0];
    // The server sees each bar as %7C; every occurrence is turned back into "|" so the path can be
    // compared with the query as built.
    for (std::size_t at; (at = got.find("%7C")) != std::string::npos;) got.replace(at, 3, "|");
    EXPECT_EQ(got, "/maps/api/staticmap" + query);
    const auto r = record();
    // An empty status line is what a successful fetch leaves.
    EXPECT_EQ(r.status, "");
    EXPECT_EQ(r.imageWidth, 600);
    EXPECT_EQ(r.imageHeight, 400);
    EXPECT_EQ(platform::testing::webViewPixel(panel, kView, 300, 200), 0x2080C0);
    // The served colour at the centre and near the far corner shows the image fills the whole 600
    // x 400 area.
    EXPECT_EQ(platform::testing::webViewPixel(panel, kView, 590, 390), 0x2080C0) << "stretched to 600 x 400";
}

// Each case builds its own server, so the knob set for one failure never reaches the fixture's
// server or the next case. The silent case ends only through the 4000 ms timeout.
TEST_F(WebViewFetch, EveryFailureLeavesAGreyBoxWithOneLine) {
    const struct {
        const char* what;
        std::function<void(MapServer&)> knob;
        std::string line;
    } cases[] = {
        {"404", [](MapServer& s) { s.setStatus(404); }, "No map image: the map service answered 404 Not Found"},
        {"non-image", [](MapServer& s) { s.setNotImage(true); }, "No map image: the map service sent no image"},
        {"6 MB", [](MapServer& s) { s.setHugeBody(true); }, "No map image: the answer is too large"},
        {"no answer", [](MapServer& s) { s.setSilent(true); }, "No map image: no network connection"},
    };
    for (const auto& c : cases) {
        MapServer s;
        c.knob(s);
        browser->Navigate(s.address() + "/maps/api/staticmap?size=600x400");
        ASSERT_TRUE(settled()) << c.what;
        const auto r = record();
        EXPECT_EQ(r.status, c.line) << c.what;
        EXPECT_EQ(r.imageWidth, 0) << c.what;
        // 0xE0E0E0 at (5, 5) is the grey box that replaces the image after each failure.
        EXPECT_EQ(platform::testing::webViewPixel(panel, kView, 5, 5), 0xE0E0E0) << c.what;
    }
    // A cut answer shows no image either, whichever way the cut is noticed.
    server.setCutBody(true);
    browser->Navigate(url());
    ASSERT_TRUE(settled());
    EXPECT_EQ(record().imageWidth, 0);
    // Only a non-empty status is required, because the wording depends on how the cut is noticed.
    EXPECT_NE(record().status, "");
}

// The first request answers red after 400 ms; the test waits until the server has seen it, then
// sends a second that answers green at once.
TEST_F(WebViewFetch, OnlyTheLatestRequestsAnswerIsShown) {
    server.setDelayMs(400);
    server.setColour(0xFF0000);
    browser->Navigate(url("?size=600x400&n=1"));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    server.setDelayMs(0);
    server.setColour(0x00FF00);
    browser->Navigate(url("?size=600x400&n=2"));
    ASSERT_TRUE(settled());
    // A predicate that never holds turns waitFor into a plain 700 ms wait, past the first answer's
    // 400 ms delay; the green pixel then shows the late red answer was dropped.
    waitFor([] { return false; }, 700);  // the older answer would have come by now
    EXPECT_EQ(platform::testing::webViewPixel(panel, kView, 300, 200), 0x00FF00);
}

TEST_F(WebViewFetch, AStoppedServerGivesTheOfflineBox) {
    browser->Navigate(url());
    ASSERT_TRUE(settled());
    ASSERT_GT(record().imageWidth, 0);
    // After one successful image, stopping the server must clear the image (width 0) and give the
    // offline line on the next request.
    server.stop();
    browser->Navigate(url("?size=600x400&again"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(record().status, "No map image: no network connection");
    EXPECT_EQ(record().imageWidth, 0);
}

}  // namespace fetch
