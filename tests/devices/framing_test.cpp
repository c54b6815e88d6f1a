// The command framing on a real pseudo-terminal: the frame on the wire, the flush before it, and the
// reply-header search under its budget.
#include "devices/framing.h"

#include <gtest/gtest.h>

#include "platform/serial.h"
#include "platform/testing.h"
#include "support/pty_port.h"

using testsupport::Bytes;
using testsupport::PtyPort;
using testsupport::TempPorts;

namespace {

// Each test runs on a virtual clock and opens COM4 at the device baud rate. Members are built
// before SetUp runs, so the pseudo-terminal behind COM4 already exists when openComPort opens it.
class FramingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::testing::useVirtualClock(true);
        ASSERT_EQ(devices::openComPort(4, devices::kDeviceBaud), 0);
    }
    void TearDown() override { platform::testing::useVirtualClock(false); }
    TempPorts ports;
    PtyPort device{4};
};

TEST_F(FramingTest, AFrameGoesOutWholeAfterStaleInputIsDiscarded) {
    device.write({0xFA, 0x76, 0x01});  // left over from an earlier exchange
    const double before = platform::testing::virtualSeconds();
    // A 0.1 argument lets 0.15 virtual seconds pass. The frame read back is 0xFF followed by the
    // five bytes given.
    devices::sendCommand(4, 0xFD, 0xFC, 0xFB, 0xFA, 0x76, 0.1);
    EXPECT_NEAR(platform::testing::virtualSeconds() - before, 0.15, 1e-9);
    EXPECT_EQ(device.read(6, 0.5), (Bytes{0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x76}));
    // The stale bytes already formed this header, so finding none shows they were discarded before
    // the frame went out.
    EXPECT_EQ(devices::waitReplyHeader(4, 0xFA, 0x76, 0.02, 2, 1), 0);
}

TEST_F(FramingTest, TheHeaderSearchKeepsToItsBudget) {
    // Each case sets the budgets of reads and passes, and found is 1 when the header turns up
    // within them. next shows where the search stopped. With 2 reads and 2 passes, the four bytes
    // before 0xFA are used up and 0xFA is left for the caller.
    const struct {
        const char* name;
        Bytes input;
        int reads, passes;
        int found;
        int next;  // the byte the caller reads after the wait, -99 for none
    } cases[] = {
        {"header at once", {0xFA, 0x76, 0x10}, 5, 3, 1, 0x10},
        {"noise before h1 in the first pass", {0x00, 0x76, 0xFA, 0x76, 0x11}, 5, 3, 1, 0x11},
        {"h1 in the second pass", {1, 2, 3, 4, 5, 6, 0xFA, 0x76, 0x12}, 5, 3, 1, 0x12},
        {"bytes between h1 and h2 are skipped", {0xFA, 0x33, 0x76, 0x13}, 5, 3, 1, 0x13},
        {"h1 beyond the budget", {1, 2, 3, 4, 0xFA, 0x76}, 2, 2, 0, 0xFA},
        {"h1 without h2", {0xFA, 1, 2}, 2, 2, 0, -99},
        {"silent device", {}, 3, 2, 0, -99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flushing each case keeps bytes a case leaves unread from reaching the next case.
        platform::FlushInQ(4);
        device.write(c.input);
        EXPECT_EQ(devices::waitReplyHeader(4, 0xFA, 0x76, 0.02, c.reads, c.passes), c.found);
        EXPECT_EQ(platform::ComRdByte(4), c.next);
    }
}

TEST_F(FramingTest, TheWaitsTimeOutStaysForTheBody) {
    devices::sendCommand(4, 0xFD, 0xFC, 0xFB, 0xFA, 0x80, 0.5);
    device.write({0xFA, 0x80});
    ASSERT_EQ(devices::waitReplyHeader(4, 0xFA, 0x80, 0.03, 3, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    // Nothing follows the header, so this read times out within 0.4 s of real time. The port
    // therefore keeps the 0.03 s wait of the header search, not the 0.5 given to sendCommand.
    EXPECT_EQ(platform::ComRdByte(4), platform::COM_TIMEOUT);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.4);
}

TEST_F(FramingTest, APortThatCannotOpenIsReported) {
    // COM9 leads to a path that does not exist, so the open returns a negative value.
    ports.link(9, ports.folder() + "/gone");
    EXPECT_LT(devices::openComPort(9, devices::kDeviceBaud), 0);
}

}  // namespace
