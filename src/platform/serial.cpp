// Serial ports on the host's terminal devices (termios). Every wait is a poll() bounded by the port's one
// time-out; nothing here runs the event loop. Received bytes are read from the OS in blocks into the
// port's own buffer, so a byte-at-a-time reader costs no system call while bytes are waiting.
//
// An open port holds an advisory lock (flock) on its device: a second opener, in this process or
// another, is told the port is busy. The exclusive-tty flag keeps other programs away too; it is cleared
// again before closing, since a pseudo-terminal may outlive our descriptor and would refuse a reopen.
#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr double kDefaultTimeout = 1.0;  // seconds, until the caller sets its own

struct Port {
    int fd = -1;
    double timeout = kDefaultTimeout;
    long baud = 9600;
    std::vector<unsigned char> buffer;  // received, not yet read
    size_t next = 0;                    // first unread byte of buffer
};

std::mutex mutex;
std::map<int, Port> ports;
std::string folder;  // empty: the default under the home folder

using Clock = std::chrono::steady_clock;

Port* openPort(int port) {
    auto it = ports.find(port);
    return it == ports.end() ? nullptr : &it->second;
}

int timeoutMs(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::ceil(seconds * 1000.0));
}

speed_t speedFor(long baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return 0;
    }
}

// Opens the device without waiting for carrier and takes its lock. COM_BUSY when it exists but is held or
// refused, COM_NO_PORT when there is no such device (or no hardware behind the node).
int openDevice(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
            case EACCES:
            case EPERM:
            case EBUSY:
            case EAGAIN:
                return COM_BUSY;
            default:
                return COM_NO_PORT;  // ENOENT, ENODEV, ENXIO, EIO (a node with no hardware)
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
        return COM_BUSY;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {  // not a terminal device
        ::close(fd);
        fd = -1;
        return COM_NO_PORT;
    }
    ::ioctl(fd, TIOCEXCL);
    return 0;
}

int configure(int fd, long baud, int parity, int dataBits, int stopBits) {
    const speed_t speed = speedFor(baud);
    if (speed == 0) return COM_FAILED;
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return COM_FAILED;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    switch (dataBits) {
        case 5:
            tio.c_cflag |= CS5;
            break;
        case 6:
            tio.c_cflag |= CS6;
            break;
        case 7:
            tio.c_cflag |= CS7;
            break;
        case 8:
            tio.c_cflag |= CS8;
            break;
        default:
            return COM_FAILED;
    }
    switch (parity) {
        case 0:
            break;  // none
        case 1:
            tio.c_cflag |= PARENB | PARODD;
            break;  // odd
        case 2:
            tio.c_cflag |= PARENB;
            break;  // even
        default:
            return COM_FAILED;
    }
    if (stopBits == 2) {
        tio.c_cflag |= CSTOPB;
    } else if (stopBits != 1) {
        return COM_FAILED;
    }
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) return COM_FAILED;
    return 0;
}

// Waits, within the port's time-out and the time the pending bytes need on the wire, until the output
// queue is empty. A pseudo-terminal hands its bytes to the peer at once and never waits here.
void drainOutput(const Port& p) {
    int pending = 0;
    if (::ioctl(p.fd, TIOCOUTQ, &pending) != 0 || pending <= 0) return;
    const double wire = pending * 10.0 / static_cast<double>(p.baud > 0 ? p.baud : 9600);
    const auto deadline = Clock::now() + std::chrono::duration<double>(p.timeout + wire);
    while (Clock::now() < deadline) {
        if (::ioctl(p.fd, TIOCOUTQ, &pending) != 0 || pending <= 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void closeFd(Port& p) {
    if (p.fd < 0) return;
    drainOutput(p);
    ::ioctl(p.fd, TIOCNXCL);
    ::flock(p.fd, LOCK_UN);
    ::close(p.fd);
    p.fd = -1;
}

void sleepFor(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Refills the buffer: waits up to the time-out for bytes, then takes whatever the OS holds. false when
// nothing came (a hung-up device waits out the time-out, as a silent one would).
bool fill(Port& p) {
    const auto start = Clock::now();
    const double limit = p.timeout > 0 ? p.timeout : 0.0;
    for (;;) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double left = limit - elapsed;
        pollfd pfd{p.fd, POLLIN, 0};
        const int r = ::poll(&pfd, 1, left > 0 ? timeoutMs(left) : 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        if (pfd.revents & POLLIN) {
            unsigned char block[4096];
            const ssize_t n = ::read(p.fd, block, sizeof block);
            if (n > 0) {
                p.buffer.assign(block, block + n);
                p.next = 0;
                return true;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        }
        // Hung up or failing: nothing will come within the time-out.
        sleepFor(limit - std::chrono::duration<double>(Clock::now() - start).count());
        return false;
    }
}

int readByte(Port& p) {
    if (p.next >= p.buffer.size() && !fill(p)) return COM_TIMEOUT;
    return p.buffer[p.next++];
}

}  // namespace

void setPortsFolder(std::string f) {
    std::lock_guard lock(mutex);
    folder = std::move(f);
}

std::string portsFolder() {
    std::lock_guard lock(mutex);
    if (!folder.empty()) return folder;
    return QDir::homePath().toStdString() + "/.quorvist/ports";
}

std::string comDevicePath(int port) {
    if (port < kComMin || port > kComMax) return {};
    const std::string link = portsFolder() + "/COM" + std::to_string(port);
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0) return link;
    if (port <= 16) return "/dev/ttyS" + std::to_string(port - 1);
    if (port <= 48) return "/dev/ttyUSB" + std::to_string(port - 17);
    if (port <= 80) return "/dev/ttyACM" + std::to_string(port - 49);
    return "/dev/rfcomm" + std::to_string(port - 81);
}

int OpenCom(int port, const char* /*name*/) { return OpenComConfig(port, "", 9600, 0, 8, 1); }

int OpenComConfig(int port, const char* /*name*/, long baud, int parity, int dataBits, int stopBits,
                  int /*inQueue*/, int /*outQueue*/) {
    const std::string path = comDevicePath(port);
    if (path.empty()) return COM_NO_PORT;
    std::lock_guard lock(mutex);
    if (Port* old = openPort(port)) {
        closeFd(*old);
        ports.erase(port);
    }
    int fd = -1;
    if (const int r = openDevice(path, fd); r < 0) return r;
    if (const int r = configure(fd, baud, parity, dataBits, stopBits); r < 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return r;
    }
    Port p;
    p.fd = fd;
    p.baud = baud;
    ports[port] = std::move(p);
    return 0;
}

int CloseCom(int port) {
    std::lock_guard lock(mutex);
    Port* p = openPort(port);
    if (!p) return COM_NO_PORT;
    closeFd(*p);
    ports.erase(port);
    return 0;
}

int SetComTime(int port, double seconds) {
    std::lock_guard lock(mutex);
    Port* p = openPort(port);
    if (!p) return COM_NO_PORT;
    p->timeout = seconds > 0 ? seconds : 0.0;
    return 0;
}

int FlushInQ(int port) {
    std::lock_guard lock(mutex);
    Port* p = openPort(port);
    if (!p) return COM_NO_PORT;
    p->buffer.clear();
    p->next = 0;
    ::tcflush(p->fd, TCIFLUSH);
    return 0;
}

int FlushOutQ(int port) {
    std::lock_guard lock(mutex);
    Port* p = openPort(port);
    if (!p) return COM_NO_PORT;
    drainOutput(*p);
    return 0;
}

int ComWrtByte(int port, int byte) {
    std::lock_guard lock(mutex);
    Port* p = openPort(port);
    if (!p) return COM_NO_PORT;
    const unsigned char b = static_cast<unsigned char>(byte);
    const auto deadline = Clock::now() + std::chrono::duration<double>(p->timeout);
    for (;;) {
        const ssize_t n = ::write(p->fd, &b, 1);
        if (n == 1) return 1;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return COM_FAILED;
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) return COM_TIMEOUT;
        pollfd pfd{p->fd, POLLOUT, 0};
        ::poll(&pfd, 1, timeoutMs(left));
    }
}

int ComRdByte(int port) {
    std::lock_guard lock(mutex);
    Port* p = openPort(port);
    if (!p) return COM_NO_PORT;
    return readByte(*p);
}

int ComRd(int port, char* buffer, int count) {
    std::lock_guard lock(mutex);
    Port* p = openPort(port);
    if (!p) return COM_NO_PORT;
    int n = 0;
    while (n < count) {
        const int b = readByte(*p);
        if (b < 0) break;
        buffer[n++] = static_cast<char>(b);
    }
    return n;
}

bool comIsOpen(int port) {
    std::lock_guard lock(mutex);
    return openPort(port) != nullptr;
}

void closeAllComPorts() {
    std::lock_guard lock(mutex);
    for (auto& [number, p] : ports) closeFd(p);
    ports.clear();
}

}  // namespace platform
