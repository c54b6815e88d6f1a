/*
 * TokenReader turns a file, named by a logical path, into white-space or extra-separator delimited
 * tokens. It reads through a fixed block that fill() reloads whenever next() reaches its end, so a
 * token may span two blocks. A path that does not resolve leaves the descriptor invalid. After
 * that, next() just returns false. Read errors and overlong tokens are remembered in flags that
 * end all later reading.
 */
#include "platform/token_reader.h"

#include "platform/files.h"

namespace platform {

namespace {

fileio::Descriptor openLogical(std::string_view logicalPath) {
    const std::string host = hostPath(logicalPath);
    // An empty host path means the logical path could not be resolved. The default descriptor it
    // gives is invalid, so isOpen() is false.
    return host.empty() ? fileio::Descriptor() : fileio::openForReading(host);
}

}  // namespace

TokenReader::TokenReader(std::string_view logicalPath, std::string_view extraSeparators)
    : fd_(openLogical(logicalPath)), extra_(extraSeparators) {}

bool TokenReader::separator(char c) const {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           extra_.find(c) != std::string::npos;
}

bool TokenReader::fill() {
    if (!fd_.valid() || failed_) return false;
    const long long got = fileio::readUpTo(fd_.get(), block_.data(), block_.size());
    // A negative count from readUpTo marks the reader failed for good. The block is emptied, and
    // fill() refuses all later reads.
    if (got < 0) failed_ = true;
    pos_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    return end_ > 0;
}

bool TokenReader::next(std::string& token) {
    token.clear();
    // Once a token has been too long, every later call returns false, because the reading position
    // inside that token is not meaningful.
    if (tooLong_) return false;
    for (;;) {  // skip separators
        if (pos_ == end_ && !fill()) return false;
        while (pos_ < end_ && separator(block_[pos_])) ++pos_;
        if (pos_ < end_) break;
    }
    for (;;) {  // the token, up to the next separator or the end of the file
        while (pos_ < end_ && !separator(block_[pos_])) {
            if (token.size() == kMaxTokenLength) {
                tooLong_ = true;
                token.clear();
                return false;
            }
            token.push_back(block_[pos_++]);
        }
        // When the block is used up in the middle of a token, it is refilled and the token
        // continues. The end of the file finishes the token, which has at least one character; the
        // call returns true unless a read failed.
        if (pos_ < end_ || !fill()) return !failed_;
    }
}

}  // namespace platform
