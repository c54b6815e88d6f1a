// The web view control: a browser object with three calls. GoHome leaves the view empty, Stop ends what
// is under way, Navigate asks for a page. Nothing comes back from any call and no event is raised.
// The view fetches the image of a request with an HTTP GET, without holding up the user, and shows it at
// the size the request's "size=" key gives. Only the latest request's answer is shown. A fetch that
// finds no network, takes too long, grows too large, or brings an HTTP error or no image leaves a grey
// area with one line saying so.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class WebBrowser {
  public:
    virtual ~WebBrowser() = default;
    virtual void GoHome() = 0;
    virtual void Stop() = 0;
    virtual void Navigate(std::string_view url) = 0;
};

// The browser object of a web view control, as a handle (> 0) that stays the same for the control's
// life; < 0 for a stale panel or a control of another kind.
int getWebBrowser(int panel, int control);
// The object behind a handle; nullptr once its panel is gone.
WebBrowser* webBrowser(int handle);

// The lines a failed fetch shows, in the user's language. `httpStatus` takes the code and the service's
// own words ("%d %s").
struct WebViewTexts {
    std::string offline = "No map image: no network connection";
    std::string httpStatus = "No map image: the map service answered %d %s";
    std::string notImage = "No map image: the map service sent no image";
    std::string cut = "No map image: the answer was cut short";
    std::string tooLarge = "No map image: the answer is too large";
};
void setWebViewTexts(WebViewTexts texts);

constexpr int kWebFetchTimeoutMs = 10000;
constexpr long long kWebFetchMaxBytes = 5LL * 1024 * 1024;

}  // namespace platform
