/*
 * Backs fake serial ports with pseudo-terminals for tests. TempPorts points the platform's ports
 * folder at a temporary directory for its lifetime. PtyPort opens a pty pair, puts the slave in
 * raw mode and links it in that folder as COMn, so the program opens it by port number while the
 * test writes to and reads from the nonblocking master. Link paths are built from whatever folder
 * is set at the time of the call.
 */
#include "support/pty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/serial.h"

namespace testsupport {

namespace {
std::string linkPath(int com) { return platform::portsFolder() + "/COM" + std::to_string(com); }
}  // namespace

TempPorts::TempPorts() { platform::setPortsFolder(dir_.path().toStdString()); }

TempPorts::~TempPorts() {
    platform::closeAllComPorts();
    platform::setPortsFolder({});
}

std::string TempPorts::folder() const { return dir_.path().toStdString(); }

void TempPorts::link(int com, const std::string& device) const {
    const std::string path = folder() + "/COM" + std::to_string(com);
    ::unlink(path.c_str());
    if (::symlink(device.c_str(), path.c_str()) != 0) std::perror("symlink");
}

void TempPorts::unlink(int com) const { ::unlink((folder() + "/COM" + std::to_string(com)).c_str()); }

PtyPort::PtyPort(int com) {
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) {
        std::perror("openpty");
        master_ = -1;
        return;
    }
    // The slave is made raw before any byte passes, so no echo or line editing alters the data.
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    spareSlave_ = slave;
    slaveName_ = ::ptsname(master_);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (com > 0) linkAs(com);
}

PtyPort::~PtyPort() {
    // Removes only the link this port made.
    if (linkedCom_ > 0) ::unlink(linkPath(linkedCom_).c_str());
    if (spareSlave_ >= 0) ::close(spareSlave_);
    if (master_ >= 0) ::close(master_);
}

void PtyPort::linkAs(int com) {
    const std::string path = linkPath(com);
    ::unlink(path.c_str());
    if (::symlink(slaveName_.c_str(), path.c_str()) != 0) std::perror("symlink");
    linkedCom_ = com;
}

void PtyPort::write(const Bytes& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd pfd{master_, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
        } else {
            return;
        }
    }
}

void PtyPort::write(std::uint8_t byte) const { write(Bytes{byte}); }

Bytes PtyPort::read(std::size_t count, double seconds) const {
    Bytes out;
    while (out.size() < count) {
        const int b = readByte(seconds);
        // Stops at the first timeout and returns the bytes read so far; the wait starts over for
        // each byte.
        if (b < 0) break;
        out.push_back(static_cast<std::uint8_t>(b));
    }
    return out;
}

int PtyPort::readByte(double seconds) const {
    for (;;) {
        std::uint8_t b = 0;
        const ssize_t n = ::read(master_, &b, 1);
        if (n == 1) return b;
        // EINTR retries at once, and EAGAIN falls through to poll.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return -1;
        pollfd pfd{master_, POLLIN, 0};
        // The wait is in milliseconds, so 0.5 seconds becomes 500. A timeout or a poll error gives
        // -1, and so does a wake-up without readable data, such as a hang-up.
        if (::poll(&pfd, 1, static_cast<int>(seconds * 1000)) <= 0) return -1;
        if (!(pfd.revents & POLLIN)) return -1;
    }
}

int PtyPort::unreadByProgram() const {
    int n = 0;
    // Counts bytes the master wrote that are still waiting on the kept slave side; returns -1 if
    // the ioctl fails.
    if (::ioctl(spareSlave_, FIONREAD, &n) != 0) return -1;
    return n;
}

}  // namespace testsupport
