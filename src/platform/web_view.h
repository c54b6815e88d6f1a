// The web view control: a browser object with three calls. GoHome leaves the view empty, Stop ends what
// is under way, Navigate asks for a page. Nothing comes back from any call and no event is raised. This
// view keeps and records every request it is given and shows its area empty; a view that fetches and
// shows the image of a request replaces it behind the same interface.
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

}  // namespace platform
