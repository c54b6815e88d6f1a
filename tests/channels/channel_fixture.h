// Shared set-up of the channel tests: a clean channel state, the run's row names, a fresh drive c: and a
// script of the dialogs a test expects.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "channels/channel_state.h"
#include "core/run.h"
#include "platform/testing.h"
#include "support/drives.h"

namespace channeltest {

using RowNames = std::array<std::string, core::kChannelNames>;

// Rows 1 to 17 of a run written by the offload.
inline RowNames offloadNames() {
    return {"Space", "Rpm  ", "Speed", "Valve", "Ped1 ", "Ped2 ", "Valvp", "Steer", "Ttrr ",
            "Ttfr ", "Ttfl ", "Ttrl ", "Ax   ", "Ay   ", "TH20 ", "CHT  ", "SECT "};
}

inline void setRowNames(const RowNames& names) { core::run1.chanName = names; }

// A dialog the test expects, with the answer the user gives.
struct ExpectedDialog {
    platform::testing::DialogRequest::Kind kind;
    platform::testing::DialogAnswer answer;
};

class ChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        channels::resetChannelState();
        setRowNames(offloadNames());
        core::run1.chanPresent = {};
        platform::testing::setDialogHandler([this](const platform::testing::DialogRequest& request) {
            shown.push_back(request);
            if (script.empty()) {
                ADD_FAILURE() << "unexpected dialog: " << request.title << " / " << request.text;
                return platform::testing::DialogAnswer{};
            }
            ExpectedDialog next = script.front();
            script.pop_front();
            EXPECT_EQ(request.kind, next.kind) << request.title << " / " << request.text;
            return next.answer;
        });
    }
    void TearDown() override {
        EXPECT_TRUE(script.empty()) << script.size() << " expected dialog(s) never shown";
        platform::testing::setDialogHandler(nullptr);
    }

    void chooseFile(const std::string& path) {
        script.push_back({platform::testing::DialogRequest::FileSelect, {1, path}});
    }
    void cancelFile() { script.push_back({platform::testing::DialogRequest::FileSelect, {0, ""}}); }
    void acknowledge() { script.push_back({platform::testing::DialogRequest::Message, {0, ""}}); }

    testsupport::TempDrives drives;
    std::deque<ExpectedDialog> script;
    std::vector<platform::testing::DialogRequest> shown;
};

}  // namespace channeltest
