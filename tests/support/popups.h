// The popup script of a test: the answer of each dialog the test expects, in order. A dialog nobody
// expected fails the test and shows its title and text; so does a queued answer left unused.
//
//   popups.expectConfirm(1, "Delete the lap");   // answers Yes; the text must contain "Delete the lap"
//   popups.expectPrompt("12");                    // types 12 and presses OK
//   popups.expectFile("c:\\data\\run.tdf");       // chooses that file
//   popups.expectConfirm(1, "SET POSITION").beforeAnswer([&] { user.tick(panel, TIMER); });
//   user.click(panel, PANEL_DELETE);
//   EXPECT_TRUE(popups.allUsed());
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing.h"

namespace testsupport {

using DialogKind = platform::testing::DialogRequest::Kind;

class PopupScript {
  public:
    // Each expectation: the kind of dialog, an optional piece of its text (or title) that must appear,
    // and the answer given.
    PopupScript& expectMessage(std::string textContains = {});
    PopupScript& expectConfirm(int answer, std::string textContains = {});
    PopupScript& expectPrompt(std::string response, std::string textContains = {});
    PopupScript& cancelPrompt(std::string textContains = {});
    PopupScript& expectFile(std::string logicalPath, std::string titleContains = {});
    PopupScript& cancelFile(std::string titleContains = {});
    PopupScript& expectDir(std::string logicalPath, std::string titleContains = {});
    PopupScript& cancelDir(std::string titleContains = {});
    // The print dialog: prints to the PDF file `pdfPath` (a logical or host path) or to a printer, or is
    // cancelled.
    PopupScript& expectPrint(std::string pdfPath);
    PopupScript& expectPrinter(std::string printerName);
    PopupScript& cancelPrint();
    // Runs `hook` while the last queued dialog is open, just before it is answered: timers tick while a
    // real dialog waits for the user.
    PopupScript& beforeAnswer(std::function<void()> hook);

    // Answers every dialog from the script from now on (the fixture installs it).
    void install();
    static void uninstall();

    bool allUsed() const { return queue_.empty(); }
    // Fails the test for every answer still queued, then forgets them.
    void verifyAllUsed();
    bool noneShown() const { return shown_.empty(); }
    const std::vector<platform::testing::DialogRequest>& shown() const { return shown_; }
    // The text of the last dialog shown, "" when none.
    std::string lastText() const { return shown_.empty() ? std::string() : shown_.back().text; }
    void clear();

  private:
    struct Expected {
        DialogKind kind;
        std::string contains;
        platform::testing::DialogAnswer answer;
        std::function<void()> beforeAnswer = {};
    };
    PopupScript& push(DialogKind kind, std::string contains, int result, std::string text);
    platform::testing::DialogAnswer answer(const platform::testing::DialogRequest& request);

    std::deque<Expected> queue_;
    std::vector<platform::testing::DialogRequest> shown_;
};

const char* dialogKindName(DialogKind kind);

}  // namespace testsupport
