// Byte-exact host file I/O under the file services: host names are passed through unchanged, and a whole
// file is replaced through a temporary file in the same folder, synced, then renamed over the target.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform::fileio {

// An open descriptor, closed on destruction.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&&) = delete;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

  private:
    int fd_;
};

// Opens an existing regular file for reading; invalid on failure. A FIFO, a device or a folder in its
// place is refused at once, without waiting for a writer and without opening a device.
Descriptor openForReading(const std::string& host);
// Reads until `size` bytes or the end of the file; the count read, < 0 on a read error.
long long readUpTo(int fd, char* buf, std::size_t size);
bool writeFully(int fd, const char* data, std::size_t size);
long long sizeOf(int fd);  // < 0 on error

std::optional<std::string> readAllBytes(const std::string& host);

// `fill` writes the new content to the descriptor it is given; the target changes only when it returns
// true and the temporary file is safely on disk. An existing target the user may not write is left alone
// (failure); when only its folder refuses the temporary file, a writable target is written in place,
// unless `inPlace` is false: the write then fails and the target stays as it was.
bool replaceAtomically(const std::string& host, const std::function<bool(int fd)>& fill, bool inPlace = true);
bool appendBytes(const std::string& host, const char* data, std::size_t size);

// Refusals the permission bits do not show to a privileged user, set by tests: the file's own write
// permission missing, or a folder refusing new files. Host paths; cleared by clearRefusals().
void refuseWriting(const std::string& hostFile);
void refuseNewFiles(const std::string& hostFolder);
void clearRefusals();

}  // namespace platform::fileio
