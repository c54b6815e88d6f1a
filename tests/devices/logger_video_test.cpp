// Linking a camera video to a run from the CONNECT panel.
#include <gtest/gtest.h>

#include "core/run_store.h"
#include "devices/logger_fixture.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace {

using namespace ui;

class LoggerVideo : public testsupport::LoggerTest {
  protected:
    void SetUp() override {
        LoggerTest::SetUp();
        drives.addDrive('d');
        platform::makeFolders("d:\\Cam 1.0");
        const char clip[] = "not really a video";
        platform::writeByteImage("d:\\Cam 1.0\\GOPR0001.MP4", clip, sizeof clip);
        runFolder = core::runStoreRoot() + "\\2026\\MONZA\\07-OCT\\JOHN";
        platform::makeFolders(runFolder);
        platform::writeByteImage(runFolder + "\\07OCTJOHN001.tdf", clip, 2);
    }
    std::string runFolder;
};

TEST_F(LoggerVideo, TheVideoIsCopiedNextToTheRunUnderItsName) {
    core::settings.cameraType = 2;
    startLogger();
    const int p = connect();
    ASSERT_TRUE(visible(p, PANEL_6_CAM));
    popups.expectFile("d:\\Cam 1.0\\GOPR0001.MP4", "Video File Select")
        .expectMessage("Select Data Run to link Video File")
        .expectFile(runFolder + "\\07OCTJOHN001.tdf", "Data File Select");
    user.click(p, PANEL_6_CAM);
    EXPECT_EQ(platform::fileSize(runFolder + "\\07OCTJOHN001.MP4"), 19);
    char image[260] = {};
    ASSERT_EQ(platform::readByteImage(core::dataFolderPath("defvideodir.txt"), image, 260), 260);
    EXPECT_STREQ(image, "d:\\Cam 1.0");

    // Cancelling the run: nothing is copied, the folder is remembered all the same; the next dialog
    // opens there.
    platform::deleteFile(runFolder + "\\07OCTJOHN001.MP4");
    popups.expectFile("d:\\Cam 1.0\\GOPR0001.MP4").expectMessage().cancelFile("Data File Select");
    user.click(p, PANEL_6_CAM);
    EXPECT_FALSE(platform::fileExists(runFolder + "\\07OCTJOHN001.MP4"));
    EXPECT_EQ(popups.shown()[popups.shown().size() - 3].startFolder, "d:\\Cam 1.0");
}

// A copy the run's folder refuses: nothing half-copied is left, and the error stays on screen for its two
// seconds before the panel goes.
TEST_F(LoggerVideo, AFailedCopyLeavesNothingAndShowsItsError) {
    core::settings.cameraType = 2;
    startLogger();
    const int p = connect();
    platform::testing::refuseNewFiles(runFolder);
    platform::testing::useVirtualClock(true);
    popups.expectFile("d:\\Cam 1.0\\GOPR0001.MP4", "Video File Select")
        .expectMessage("Select Data Run to link Video File")
        .expectFile(runFolder + "\\07OCTJOHN001.tdf", "Data File Select");
    const double before = platform::testing::virtualSeconds();
    user.click(p, PANEL_6_CAM);
    const double paused = platform::testing::virtualSeconds() - before;
    platform::testing::useVirtualClock(false);
    EXPECT_FALSE(platform::fileExists(runFolder + "\\07OCTJOHN001.MP4"));
    EXPECT_DOUBLE_EQ(paused, 2.0);
}

TEST_F(LoggerVideo, NoCameraNoButton) {
    startLogger();
    EXPECT_FALSE(visible(connect(), PANEL_6_CAM));
}

}  // namespace
