// Reading a text file token by token from the front, a block at a time: a file of any size costs one
// block of memory and the caller decides how far to read, so a huge or padded file is never loaded whole.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/files_io.h"

namespace platform {

class TokenReader {
  public:
    static constexpr std::size_t kMaxTokenLength = 64;  // longer tokens come back cut to this length + 1

    // Tokens are separated by runs of white space and of the extra separator characters.
    explicit TokenReader(std::string_view logicalPath, std::string_view extraSeparators = {});
    bool isOpen() const { return fd_.valid(); }
    // The next token; false at the end of the file or on a read error (failed() tells them apart).
    bool next(std::string& token);
    bool failed() const { return failed_; }

  private:
    bool separator(char c) const;
    bool fill();

    fileio::Descriptor fd_;
    std::string extra_;
    std::array<char, 65536> block_ = {};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool failed_ = false;
};

}  // namespace platform
