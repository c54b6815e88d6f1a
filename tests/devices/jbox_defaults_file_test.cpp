// deft.txt: the default calibrations file read before programming a J-box, and written after a save.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/settings.h"
#include "devices/jbox_defaults.h"
#include "devices/jbox_state.h"
#include "platform/files.h"
#include "support/app_fixture.h"

namespace {

using namespace devices;

// No J-box here: the Load and Save menu callbacks are called directly, and the file and the global
// block are checked.
class JboxDefaultsFile : public testsupport::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        core::settings.uiFlags = 1;
        jbox = JboxState{};
        defaultCalBlock = {};
        platform::makeFolders("c:\\MORVEX\\QUORVIST");
    }
    void TearDown() override {
        AppTest::TearDown();
        core::settings = core::SystemSettings{};
        jbox = JboxState{};
        defaultCalBlock = {};
    }
    void writeFile(const std::string& text) {
        std::ofstream(platform::hostPath(defaultCalibrationFile()), std::ios::binary) << text;
    }
    // Gives count CR LF lines counting up from first; for example, numbers(3, 7) is
    // "7\r\n8\r\n9\r\n".
    static std::string numbers(int count, int first) {
        std::string text;
        for (int i = 0; i < count; ++i) text += std::to_string(first + i) + "\r\n";
        return text;
    }
    // Answers the confirm question and then calls the Load callback with empty arguments.
    void chooseLoad(int answer) {
        popups.expectConfirm(answer, "Load Default Calibration?");
        LoadFile(0, 0, nullptr, 0);
    }
};

TEST_F(JboxDefaultsFile, LoadReadsTheHundredNumbersAndSetsTheRequestOnce) {
    // 100 numbers from 300 to 399, kept whole in defaultCalBlock; they are cut to bytes only when
    // sent.
    writeFile(numbers(100, 300));
    chooseLoad(1);
    EXPECT_EQ(jbox.programDefaultRequest, 1);
    EXPECT_EQ(defaultCalBlock[0], 300) << "the file's values stay whole until they are sent";
    EXPECT_EQ(defaultCalBlock[99], 399);

    // A second choice before the poll serves the first asks again but reads nothing.
    writeFile(numbers(100, 7));
    // The file now starts at 7, but block[0] stays 300, showing the pending request blocks a
    // second read.
    chooseLoad(1);
    EXPECT_EQ(jbox.programDefaultRequest, 1);
    EXPECT_EQ(defaultCalBlock[0], 300);
}

// Answering no to either question sets no request and leaves the block at zero.
TEST_F(JboxDefaultsFile, NoToTheQuestionChangesNothing) {
    writeFile(numbers(100, 1));
    chooseLoad(0);
    popups.expectConfirm(0, "Save Calibrations as Default?");
    SaveFile(0, 0, nullptr, 0);
    EXPECT_EQ(jbox.programDefaultRequest, 0);
    EXPECT_EQ(jbox.saveDefaultRequest, 0);
    EXPECT_EQ(defaultCalBlock[0], 0);
}

TEST_F(JboxDefaultsFile, AMissingShortOrUnreadableFileIsRefused) {
    // Refused files: a missing one, one with 99 numbers, and ones with a token that is not a plain
    // integer (letters, a decimal, an exponent, nan, -inf).
    const std::string badFiles[] = {"",
                                    numbers(99, 1),
                                    numbers(50, 1) + "abc\r\n" + numbers(50, 1),
                                    numbers(50, 1) + "1.08\r\n" + numbers(49, 1),
                                    numbers(50, 1) + "1e2\r\n" + numbers(49, 1),
                                    numbers(50, 1) + "nan\r\n" + numbers(49, 1),
                                    numbers(50, 1) + "-inf\r\n" + numbers(49, 1)};
    for (const std::string& text : badFiles) {
        SCOPED_TRACE(text.substr(0, 200));
        // The empty entry stands for a missing file, so it deletes the file instead of writing it.
        if (text.empty())
            platform::deleteFile(defaultCalibrationFile());
        else
            writeFile(text);
        popups.expectConfirm(1, "Load Default Calibration?")
            .expectMessage("CANNOT OPEN DEFAULT CALIBRATION FILE");
        LoadFile(0, 0, nullptr, 0);
        EXPECT_EQ(jbox.programDefaultRequest, 0);
        EXPECT_EQ(defaultCalBlock[0], 0) << "a file that failed to read leaves the block as it was";
    }
}

TEST_F(JboxDefaultsFile, SaveWritesOneNumberALineAndReadsBack) {
    // kCalBlockBytes values 255-i followed by zeros, up to kCalFileNumbers entries.
    for (int i = 0; i < kCalFileNumbers; ++i) defaultCalBlock[i] = i < kCalBlockBytes ? 255 - i : 0;
    ASSERT_TRUE(writeDefaultCalibrations());
    std::ifstream in(platform::hostPath(defaultCalibrationFile()));
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) ++lines;
    EXPECT_EQ(lines, kCalFileNumbers);
    const auto written = defaultCalBlock;
    defaultCalBlock = {};
    // Reading back must give exactly what was written, zero padding included.
    ASSERT_TRUE(readDefaultCalibrations());
    EXPECT_EQ(defaultCalBlock, written);
}

}  // namespace
