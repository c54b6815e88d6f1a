/*
 * Host byte I/O for the file services: reads accept only regular files, and a whole file is
 * replaced by filling a uniquely named temporary beside it, giving it the old file's mode, syncing
 * it and renaming it over the target. Appends are written in place and synced. Two process-wide
 * sets, filled by tests through refuseWriting and refuseNewFiles, make a file refuse writes or a
 * folder refuse new files. mayWrite and createTemporaryBeside consult these sets before the real
 * checks, and clearRefusals empties both. A symbolic link is resolved first, so the link survives
 * a replacement.
 */
#include "platform/files_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

namespace platform::fileio {

namespace {

// Attempts at a fresh temporary name before giving up (another writer could hold the same one).
constexpr int kTemporaryNameAttempts = 100;
// readAllBytes grows its buffer by this step and stops at the first short chunk, so a file of
// exactly 2 MiB takes a third, empty read.
constexpr std::size_t kReadChunk = 1 << 20;

std::set<std::string>& refusedFiles() {
    static std::set<std::string> files;
    return files;
}

std::set<std::string>& refusedFolders() {
    static std::set<std::string> folders;
    return folders;
}

// For example "/a/b" gives "/a", "/a" gives "/" and "a" gives ".". The result is compared byte for
// byte with what refuseNewFiles stored, with no normalisation.
std::string folderOf(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

// The test refusal is checked before access(), which may report a privileged user as able to
// write. errno is set as a real denial would set it, so callers can branch on errno either way.
bool mayWrite(const std::string& host) {
    if (refusedFiles().contains(host)) {
        errno = EACCES;
        return false;
    }
    return ::access(host.c_str(), W_OK) == 0;
}

// The name has the form target.pid-counter.part. O_EXCL makes an existing name fail with EEXIST,
// and only that error leads to another attempt. Any other failure returns at once with errno kept
// for the caller. The static counter persists across calls, so successive temporaries in one
// process get different names.
Descriptor createTemporaryBeside(const std::string& target, std::string& name) {
    if (refusedFolders().contains(folderOf(target))) {
        errno = EACCES;
        return Descriptor();
    }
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
    // Only a link is resolved. A missing path, an ordinary file, or a link that realpath cannot
    // resolve returns host unchanged.
    if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return host;
    char resolved[PATH_MAX];
    return ::realpath(host.c_str(), resolved) ? std::string(resolved) : host;
}

}  // namespace

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

Descriptor openForReading(const std::string& host) {
    // Looked at before opening, so that no device is opened; checked again on the descriptor, in case
    // the name was replaced meanwhile. Without O_NONBLOCK, opening a FIFO waits for a writer.
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Descriptor();
    Descriptor fd(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Descriptor();
    // O_NONBLOCK was needed only for the open, so it is cleared here and later reads block
    // normally.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return Descriptor();
    return fd;
}

// read may return fewer bytes than asked, so this loops. EINTR is retried, and a zero return ends
// the loop, so a count below size means the end of the file.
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
        // A zero return counts as failure so the loop cannot spin forever.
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

// A missing, non-regular or unreadable file gives nullopt, while an empty file gives an empty
// string. A 1.5 MiB file fills one full chunk, then reads 0.5 MiB short and returns.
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

namespace {

// The fallback for a folder that takes no new files: the writable target is rewritten where it is.
bool writeInPlace(const std::string& target, const std::function<bool(int fd)>& fill) {
    // O_TRUNC discards the old content, so a shorter new content leaves no old tail behind.
    const Descriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC));
    return fd.valid() && fill(fd.get()) && ::fsync(fd.get()) == 0;
}

}  // namespace

bool replaceAtomically(const std::string& host, const std::function<bool(int fd)>& fill, bool inPlace) {
    const std::string target = replaceTarget(host);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A folder, device or FIFO at the target is never replaced.
    if (exists && !S_ISREG(existing.st_mode)) return false;
    // A rename would replace a file the user may not write; writing in place would be refused.
    if (exists && !mayWrite(target)) return false;
    std::string temporary;
    Descriptor fd = createTemporaryBeside(target, temporary);
    // Writing in place is the fallback only when inPlace is set, the target exists, and creation
    // failed with a permission error. Running out of names or any other error simply fails.
    if (!fd.valid()) return inPlace && exists && (errno == EACCES || errno == EPERM) && writeInPlace(target, fill);
    bool ok = fill(fd.get());
    // Copying all permission bits, including setuid and sticky, lets the replacement keep the old
    // file's mode. A new file keeps 0666 less the umask.
    if (ok && exists) ok = ::fchmod(fd.get(), existing.st_mode & 07777) == 0;
    ok = ok && ::fsync(fd.get()) == 0;
    // The rename is the only step that touches the target. On any earlier failure the temporary is
    // unlinked and the target is unchanged.
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

bool appendBytes(const std::string& host, const char* data, std::size_t size) {
    struct stat existing {};
    const bool exists = ::stat(host.c_str(), &existing) == 0;
    // An existing file must be regular and writable. A new file is refused only when its folder is
    // in the test set.
    if (exists ? !S_ISREG(existing.st_mode) || !mayWrite(host) : refusedFolders().contains(folderOf(host)))
        return false;
    const Descriptor fd(::open(host.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    return fd.valid() && writeFully(fd.get(), data, size) && ::fsync(fd.get()) == 0;
}

void refuseWriting(const std::string& hostFile) { refusedFiles().insert(hostFile); }
void refuseNewFiles(const std::string& hostFolder) { refusedFolders().insert(hostFolder); }

void clearRefusals() {
    refusedFiles().clear();
    refusedFolders().clear();
}

}  // namespace platform::fileio
