// Saving the J-box's calibration block as the default calibrations, and programming it into a J-box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jbox_fixture.h"

namespace {

using namespace testsupport;
using devices::jbox;
using namespace ui;

class JboxDefaults : public JboxTest {
  protected:
    // The block holds (i*7+1)&0xFF, so for example byte 40 is 281&0xFF = 25; the sensor on input 1
    // keeps Save and Program enabled.
    void SetUp() override {
        JboxTest::SetUp();
        std::array<int, 78> block;
        for (int i = 0; i < 78; ++i) block[i] = (i * 7 + 1) & 0xFF;
        sim->setCalibrationBlock(block);
        connectWith(104, {sensor(1), kNone, kNone, kNone});
        platform::makeFolders("c:\\MORVEX\\QUORVIST");
    }
    std::string fileText() const {
        // Read in binary so the CR LF line ends stay visible to the comparison.
        std::ifstream in(platform::hostPath(devices::defaultCalibrationFile()), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeFile(const std::string& text) {
        std::ofstream(platform::hostPath(devices::defaultCalibrationFile()), std::ios::binary) << text;
    }
    // Answers yes, chooses Save, and lets one tick serve the request; whatever the outcome, the
    // request is cleared and the timer runs again.
    void save(const char* message) {
        popups.expectConfirm(1, "Save Calibrations as Default?");
        user.chooseMenuItem(bar(), MENUBAR_3_MENU1_Save);
        popups.expectMessage(message);
        tick();
        EXPECT_EQ(jbox.saveDefaultRequest, 0);
        EXPECT_TRUE(timerOn());
    }
};

// The file gets the 78 block bytes followed by 22 zeros, one number per CR LF line, making 100
// lines.
TEST_F(JboxDefaults, SaveWritesTheBlockAndTwentyTwoZeros) {
    save("CALIBRATION DATA SAVED");
    EXPECT_EQ(popups.shown().back().title, "INFO");
    std::string expected;
    for (int i = 0; i < 100; ++i) expected += std::to_string(i < 78 ? (i * 7 + 1) & 0xFF : 0) + "\r\n";
    EXPECT_EQ(fileText(), expected);
}

TEST_F(JboxDefaults, ABlockWithAGapOrWithoutItsTrailerLeavesTheFileAsItWas) {
    writeFile("old\r\n");
    // Byte 40 never arrives, so the save fails and the old file stays untouched.
    sim->dropBlockByte(40);
    save("CALIBRATION DATA SAVE ERROR");
    EXPECT_EQ(popups.shown().back().title, "ERROR");
    EXPECT_EQ(fileText(), "old\r\n");

    // A block that stalls past one read's time-out and then comes whole with its trailer: the trailer
    // is found, and only the byte that never came in time refuses the block.
    sim->dropBlockByte(-1);
    sim->pauseBlockAt(40, 0.3);
    save("CALIBRATION DATA SAVE ERROR");
    EXPECT_EQ(fileText(), "old\r\n");
    // Restores the normal pacing so the next case tests only the missing trailer.
    sim->pauseBlockAt(-1, 0);

    sim->dropBlockByte(-1);
    sim->setAnswer(Sim::Answer::SaveTrailer, false);
    save("CALIBRATION DATA SAVE ERROR");
    EXPECT_EQ(fileText(), "old\r\n");
}

TEST_F(JboxDefaults, AFolderThatCannotBeWrittenIsReported) {
    // With the folder removed, the save reports the failure and creates no file.
    platform::deleteFile(devices::defaultCalibrationFile());
    std::filesystem::remove_all(platform::hostPath("c:\\MORVEX"));
    save("IMPOSSIBLE TO SAVE CALIBRATION DATA");
    EXPECT_FALSE(platform::fileExists(devices::defaultCalibrationFile()));
}

TEST_F(JboxDefaults, ProgrammingSendsTheLowBytesOfTheFile) {
    std::string text;
    // 100 numbers, the first 300; only the first 78 go into the block, each as its low byte, so
    // 300 becomes 44.
    for (int i = 0; i < 100; ++i) text += std::to_string(i == 0 ? 300 : i) + "\n";
    writeFile(text);
    popups.expectConfirm(1, "Load Default Calibration?");
    user.chooseMenuItem(bar(), MENUBAR_3_MENU1_Program);
    popups.expectMessage("CALIBRATION DATA UPDATED");
    tick();
    const auto block = sim->calibrationBlock();
    EXPECT_EQ(block[0], 44) << "300 travels as its low byte";
    EXPECT_EQ(block[77], 77);
    ASSERT_EQ(sim->commands().size(), 1u);
    // One command: 6 bytes of header and the 78 block bytes.
    EXPECT_EQ(sim->commands()[0].size(), 6u + 78u);
    EXPECT_EQ(jbox.programDefaultRequest, 0);
    EXPECT_TRUE(timerOn());
}

}  // namespace
