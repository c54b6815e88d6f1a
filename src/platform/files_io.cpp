#include "platform/files_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform::fileio {

namespace {

// Attempts at a fresh temporary name before giving up (another writer could hold the same one).
constexpr int kTemporaryNameAttempts = 100;
constexpr std::size_t kReadChunk = 1 << 20;

Descriptor createTemporaryBeside(const std::string& target, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        name = target + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".part";
        Descriptor fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.valid() || errno != EEXIST) return fd;
    }
    return Descriptor();
}

// A symbolic link keeps pointing at the file it names; the file itself is replaced.
std::string replaceTarget(const std::string& host) {
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return host;
    char resolved[PATH_MAX];
    return ::realpath(host.c_str(), resolved) ? std::string(resolved) : host;
}

}  // namespace

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

Descriptor openForReading(const std::string& host) {
    Descriptor fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return Descriptor();
    return fd;
}

long long readUpTo(int fd, char* buf, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const ssize_t got = ::read(fd, buf + total, size - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(total);
}

bool writeFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

long long sizeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::optional<std::string> readAllBytes(const std::string& host) {
    const Descriptor fd = openForReading(host);
    if (!fd.valid()) return std::nullopt;
    std::string bytes;
    for (;;) {
        const std::size_t used = bytes.size();
        bytes.resize(used + kReadChunk);
        const long long got = readUpTo(fd.get(), bytes.data() + used, kReadChunk);
        if (got < 0) return std::nullopt;
        bytes.resize(used + static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < kReadChunk) return bytes;
    }
}

bool replaceAtomically(const std::string& host, const std::function<bool(int fd)>& fill) {
    const std::string target = replaceTarget(host);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return false;
    std::string temporary;
    Descriptor fd = createTemporaryBeside(target, temporary);
    if (!fd.valid()) return false;
    bool ok = fill(fd.get());
    if (ok && exists) ok = ::fchmod(fd.get(), existing.st_mode & 07777) == 0;
    ok = ok && ::fsync(fd.get()) == 0;
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

bool appendBytes(const std::string& host, const char* data, std::size_t size) {
    const Descriptor fd(::open(host.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    return fd.valid() && writeFully(fd.get(), data, size) && ::fsync(fd.get()) == 0;
}

}  // namespace platform::fileio
