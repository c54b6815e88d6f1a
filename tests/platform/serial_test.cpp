// The serial layer against real pseudo-terminals: the COMn lookup, opening and busy ports, raw bytes,
// the one time-out per port, flushing, and closing without losing what was written.
#include "platform/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "support/pty_port.h"

using namespace platform;
using testsupport::Bytes;
using testsupport::PtyPort;
using testsupport::TempPorts;

namespace {

double secondsOf(auto&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class SerialTest : public ::testing::Test {
  protected:
    TempPorts ports;
};

TEST_F(SerialTest, PortNumbersMapToTheFixedDevicesUnlessALinkNamesThem) {
    const struct {
        int port;
        const char* device;
    } cases[] = {{1, "/dev/ttyS0"},
                 {16, "/dev/ttyS15"},
                 {17, "/dev/ttyUSB0"},
                 {48, "/dev/ttyUSB31"},
                 {49, "/dev/ttyACM0"},
                 {80, "/dev/ttyACM31"},
                 {81, "/dev/rfcomm0"},
                 {99, "/dev/rfcomm18"},
                 {0, ""},
                 {100, ""}};
    for (const auto& c : cases) EXPECT_EQ(comDevicePath(c.port), c.device) << "COM" << c.port;

    ports.link(17, "/dev/null");
    EXPECT_EQ(comDevicePath(17), ports.folder() + "/COM17");
    EXPECT_EQ(comDevicePath(18), "/dev/ttyUSB1");
}

TEST_F(SerialTest, TheScanOpenTellsABusyPortFromAMissingOne) {
    PtyPort free(3);
    PtyPort held(4);
    const int other = ::open(held.slaveName().c_str(), O_RDWR | O_NOCTTY);  // another program holds COM4
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ports.link(5, ports.folder() + "/no-such-device");
    ports.link(6, "/dev/null");  // exists, but no serial device

    EXPECT_GE(OpenCom(3, "COM3"), 0);
    EXPECT_EQ(OpenCom(4, "COM4"), COM_BUSY);
    const int missing = OpenCom(5, "COM5");
    EXPECT_LT(missing, 0);
    EXPECT_NE(missing, COM_BUSY);
    EXPECT_LT(OpenCom(6, "COM6"), 0);
    EXPECT_NE(OpenCom(6, "COM6"), COM_BUSY);
    EXPECT_FALSE(comIsOpen(4));

    // Our own open port is busy for anyone else, and free again once closed.
    ports.link(7, free.slaveName());
    EXPECT_EQ(OpenCom(7, "COM7"), COM_BUSY);
    EXPECT_EQ(CloseCom(3), 0);
    EXPECT_GE(OpenCom(7, "COM7"), 0);
    ::close(other);
}

TEST_F(SerialTest, BytesPassRawBothWaysWithoutEcho) {
    PtyPort device(2);
    ASSERT_EQ(OpenComConfig(2, "", 57600, 0, 8, 1), 0);
    SetComTime(2, 0.2);
    const Bytes special = {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x04, 0x7F, 0xFF, 0x00};
    device.write(special);
    Bytes got;
    for (size_t i = 0; i < special.size(); ++i) got.push_back(static_cast<std::uint8_t>(ComRdByte(2)));
    EXPECT_EQ(got, special);
    for (auto b : special) EXPECT_EQ(ComWrtByte(2, b), 1);
    EXPECT_EQ(device.read(special.size(), 0.5), special);
    EXPECT_EQ(device.read(1, 0.05), Bytes{});  // nothing echoed
    EXPECT_EQ(ComRdByte(2), COM_TIMEOUT);      // and nothing echoed to us
}

TEST_F(SerialTest, TheTimeOutBoundsEveryReadAndStaysUntilSetAgain) {
    PtyPort device(2);
    ASSERT_EQ(OpenComConfig(2, "", 57600, 0, 8, 1), 0);
    SetComTime(2, 0.05);
    EXPECT_GE(secondsOf([] { EXPECT_EQ(ComRdByte(2), COM_TIMEOUT); }), 0.045);
    EXPECT_GE(secondsOf([] { EXPECT_EQ(ComRdByte(2), COM_TIMEOUT); }), 0.045);

    // A block read stops at the first byte that does not come in time.
    device.write({1, 2, 3});
    char buf[8] = {};
    EXPECT_EQ(ComRd(2, buf, 8), 3);
    EXPECT_EQ(buf[2], 3);
    device.write({9, 8});
    EXPECT_EQ(ComRd(2, buf, 2), 2);
    EXPECT_EQ(buf[0], 9);
}

TEST_F(SerialTest, FlushInDiscardsWhatWasReceivedButNotRead) {
    PtyPort device(2);
    ASSERT_EQ(OpenComConfig(2, "", 57600, 0, 8, 1), 0);
    SetComTime(2, 0.1);
    device.write({1, 2, 3});
    EXPECT_EQ(ComRdByte(2), 1);  // 2 and 3 are now held by the layer
    device.write({4, 5});
    ASSERT_EQ(FlushInQ(2), 0);
    EXPECT_EQ(device.unreadByProgram(), 0);
    EXPECT_EQ(ComRdByte(2), COM_TIMEOUT);
    device.write(6);
    EXPECT_EQ(ComRdByte(2), 6);
}

TEST_F(SerialTest, WrittenBytesSurviveFlushOutCloseAndReopen) {
    PtyPort device(2);
    ASSERT_EQ(OpenComConfig(2, "", 57600, 0, 8, 1), 0);
    SetComTime(2, 0.1);
    ComWrtByte(2, 0xFE);
    ComWrtByte(2, 0xFF);
    EXPECT_EQ(FlushOutQ(2), 0);
    ComWrtByte(2, 0xFE);
    ASSERT_EQ(OpenComConfig(2, "", 57600, 0, 8, 1), 0);  // an open port is opened again
    ComWrtByte(2, 0x01);
    EXPECT_EQ(CloseCom(2), 0);
    EXPECT_EQ(device.read(4, 0.5), (Bytes{0xFE, 0xFF, 0xFE, 0x01}));

    // The device is still there for the next open.
    ASSERT_EQ(OpenComConfig(2, "", 57600, 0, 8, 1), 0);
    SetComTime(2, 0.2);
    device.write(0x42);
    EXPECT_EQ(ComRdByte(2), 0x42);
}

TEST_F(SerialTest, AClosedPortFailsAtOnce) {
    PtyPort device(2);
    ASSERT_EQ(OpenComConfig(2, "", 57600, 0, 8, 1), 0);
    SetComTime(2, 1.0);
    ASSERT_EQ(CloseCom(2), 0);
    char buf[2];
    const double took = secondsOf([&] {
        EXPECT_EQ(ComRdByte(2), COM_NO_PORT);
        EXPECT_LT(ComRd(2, buf, 2), 0);
        EXPECT_LT(ComWrtByte(2, 1), 0);
        EXPECT_LT(FlushInQ(2), 0);
        EXPECT_LT(SetComTime(2, 0.1), 0);
        EXPECT_LT(CloseCom(2), 0);
    });
    EXPECT_LT(took, 0.5);
    EXPECT_FALSE(comIsOpen(2));
}

TEST_F(SerialTest, SettingsTheLineCannotTakeAreRefused) {
    PtyPort device(2);
    EXPECT_LT(OpenComConfig(2, "", 12345, 0, 8, 1), 0);
    EXPECT_LT(OpenComConfig(2, "", 57600, 0, 9, 1), 0);
    EXPECT_FALSE(comIsOpen(2));
    EXPECT_EQ(OpenComConfig(2, "", 57600, 0, 8, 1), 0);  // the lock was let go after the refusals
}

}  // namespace
