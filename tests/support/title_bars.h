// The title bars of the real dialogs a test's steps open: each dialog is read as it shows and then answered
// with its default button, as a user pressing Enter would.
#pragma once

#include <QObject>
#include <string>
#include <vector>

namespace testsupport {

struct TitleBar {
    std::string title;
    std::string text;  // a message box's text, "" for other dialogs
    int width = 0;     // the window's, as shown
    int needed = 0;    // the width the title needs to show whole
};

// While it lives, every real dialog that shows is read into `shown()` and answered. Uninstall the popup
// script first, so that the program shows its real dialogs.
class TitleBarReader : public QObject {
  public:
    TitleBarReader();
    ~TitleBarReader() override;
    const std::vector<TitleBar>& shown() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::vector<TitleBar> shown_;
};

}  // namespace testsupport
