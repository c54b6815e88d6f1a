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
    // Longer than any number of the formats read this way: such a token ends the reading, unread.
    static constexpr std::size_t kMaxTokenLength = 64;

    // Tokens are separated by runs of white space and of the extra separator characters.
    explicit TokenReader(std::string_view logicalPath, std::string_view extraSeparators = {});
    bool isOpen() const { return fd_.valid(); }
    // The next token; false at the end of the file, on a read error (failed()) or at a token longer than
    // kMaxTokenLength (tooLong(): the reading stops there without looking for the token's end).
    bool next(std::string& token);
    bool failed() const { return failed_; }
    bool tooLong() const { return tooLong_; }

  private:
    bool separator(char c) const;
    bool fill();

    fileio::Descriptor fd_;
    std::string extra_;
    std::array<char, 65536> block_ = {};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool failed_ = false;
    bool tooLong_ = false;
};

}  // namespace platform
