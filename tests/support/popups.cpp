/*
 * Scripts the answers to the program's dialogs during a test. Each expect or cancel call queues
 * one expected dialog kind, an optional piece of text to look for, and the answer to give. Once
 * installed as the platform's dialog handler, the script records each dialog the program opens,
 * matches it against the front of the queue and answers it. Unexpected dialogs and mismatches are
 * reported as non-fatal test failures. verifyAllUsed reports leftover expectations, and clear
 * empties both the queue and the history.
 */
#include "support/popups.h"

#include <gtest/gtest.h>

namespace testsupport {

using platform::testing::DialogAnswer;
using platform::testing::DialogRequest;

// These names appear in failure messages; "?" covers a kind value outside the listed cases.
const char* dialogKindName(DialogKind kind) {
    switch (kind) {
        case DialogRequest::Message:
            return "message";
        case DialogRequest::Confirm:
            return "confirm";
        case DialogRequest::Prompt:
            return "prompt";
        case DialogRequest::FileSelect:
            return "file";
        case DialogRequest::DirSelect:
            return "directory";
        case DialogRequest::Print:
            return "print";
    }
    return "?";
}

// Returns the script so that calls chain, as in expectConfirm(...).beforeAnswer(...).
PopupScript& PopupScript::push(DialogKind kind, std::string contains, int result, std::string text) {
    queue_.push_back({kind, std::move(contains), {result, std::move(text)}});
    return *this;
}

PopupScript& PopupScript::expectPrint(std::string pdfPath) {
    return push(DialogRequest::Print, {}, 1, std::move(pdfPath));
}
PopupScript& PopupScript::expectPrinter(std::string printerName) {
    // The text carries a printer name under the kPrintToPrinter result, instead of a file path
    // under result 1.
    return push(DialogRequest::Print, {}, platform::testing::kPrintToPrinter, std::move(printerName));
}
PopupScript& PopupScript::cancelPrint() { return push(DialogRequest::Print, {}, 0, {}); }

PopupScript& PopupScript::expectMessage(std::string textContains) {
    return push(DialogRequest::Message, std::move(textContains), 0, {});
}
PopupScript& PopupScript::expectConfirm(int answer, std::string textContains) {
    return push(DialogRequest::Confirm, std::move(textContains), answer, {});
}
PopupScript& PopupScript::expectPrompt(std::string response, std::string textContains) {
    // For a prompt, result 0 with the text is the OK answer, while cancelPrompt queues -1.
    return push(DialogRequest::Prompt, std::move(textContains), 0, std::move(response));
}
PopupScript& PopupScript::cancelPrompt(std::string textContains) {
    return push(DialogRequest::Prompt, std::move(textContains), -1, {});
}
PopupScript& PopupScript::expectFile(std::string logicalPath, std::string titleContains) {
    return push(DialogRequest::FileSelect, std::move(titleContains), 1, std::move(logicalPath));
}
PopupScript& PopupScript::cancelFile(std::string titleContains) {
    return push(DialogRequest::FileSelect, std::move(titleContains), 0, {});
}
PopupScript& PopupScript::expectDir(std::string logicalPath, std::string titleContains) {
    return push(DialogRequest::DirSelect, std::move(titleContains), 1, std::move(logicalPath));
}
PopupScript& PopupScript::cancelDir(std::string titleContains) {
    return push(DialogRequest::DirSelect, std::move(titleContains), 0, {});
}

PopupScript& PopupScript::beforeAnswer(std::function<void()> hook) {
    // Attaches the hook to the most recently queued dialog; if nothing is queued, the hook is
    // dropped and the test fails.
    if (queue_.empty())
        ADD_FAILURE() << "beforeAnswer needs a dialog queued first";
    else
        queue_.back().beforeAnswer = std::move(hook);
    return *this;
}

void PopupScript::install() {
    // The handler captures this, so the script must outlive the handler until uninstall replaces
    // it with nullptr.
    platform::testing::setDialogHandler([this](const DialogRequest& request) { return answer(request); });
}

void PopupScript::uninstall() { platform::testing::setDialogHandler(nullptr); }

DialogAnswer PopupScript::answer(const DialogRequest& request) {
    // Every dialog is recorded, expected or not, so shown() and lastText() see it.
    shown_.push_back(request);
    const std::string seen = std::string(dialogKindName(request.kind)) + " popup, title \"" + request.title +
                             "\", text \"" + request.text + "\"";
    // Unexpected: the safe answer (no, cancel) so that the program goes on and the test shows the rest.
    const DialogAnswer refuse{request.kind == DialogRequest::Prompt ? -1 : 0, {}};
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected " << seen;
        return refuse;
    }
    // Copied, not referenced, because the pop below destroys the queued element.
    Expected next = queue_.front();
    // A wrong kind leaves the expectation queued, where it can still match a later dialog.
    if (next.kind != request.kind) {
        ADD_FAILURE() << "expected a " << dialogKindName(next.kind) << " popup, got a " << seen;
        return refuse;
    }
    queue_.pop_front();
    // The hook runs while the dialog counts as open, before the text check and before the answer
    // is returned.
    if (next.beforeAnswer) next.beforeAnswer();
    // The wanted text may appear in either the text or the title. A mismatch is reported, but the
    // scripted answer is still returned.
    if (!next.contains.empty() && request.text.find(next.contains) == std::string::npos &&
        request.title.find(next.contains) == std::string::npos)
        ADD_FAILURE() << "expected a " << dialogKindName(next.kind) << " popup showing \"" << next.contains
                      << "\", got a " << seen;
    return next.answer;
}

void PopupScript::verifyAllUsed() {
    for (const auto& e : queue_)
        ADD_FAILURE() << "a " << dialogKindName(e.kind) << " popup"
                      << (e.contains.empty() ? std::string() : " showing \"" + e.contains + "\"")
                      << " was expected but never shown";
    // Cleared so that the same leftovers are not reported a second time.
    queue_.clear();
}

void PopupScript::clear() {
    queue_.clear();
    shown_.clear();
}

}  // namespace testsupport
