/*
 * Gathers fixed-length records or plain bytes in memory and writes them out in blocks of about 256
 * KiB. A record is a two-byte count, low byte first, then its text padded with blanks. Neither
 * writer flushes itself at the end, so the caller must finish with Flush or lose the tail.
 */
#include "core/exchange/record_io.h"

#include "core/common/text.h"

namespace core {

using platform::FileError;

namespace {
constexpr std::size_t kBufferBytes = 256 * 1024;
}  // namespace

void AddUnique(std::string& set, std::string_view more) {
    for (char c : more) {
        if (set.find(c) == std::string::npos) set += c;
    }
}

std::string RecordImage(std::string_view text, int recordLength) {
    const auto width = static_cast<std::size_t>(recordLength - 2);
    std::string image;
    image.reserve(static_cast<std::size_t>(recordLength));
    // Text longer than the width is kept whole, which makes the image longer than recordLength. At
    // length 302 a short text gets the count 300, stored as bytes 44 and 1.
    const std::size_t count = text.size() < width ? width : text.size();
    image += static_cast<char>(count & 0xFF);
    image += static_cast<char>((count >> 8) & 0xFF);
    image.append(text);
    if (text.size() < width) image.append(width - text.size(), ' ');
    return image;
}

RecordWriter::RecordWriter(platform::ByteFile& file, int recordLength, long firstRecord)
    : file_(file),
      length_(static_cast<std::size_t>(recordLength)),
      next_(firstRecord),
      bufferFirst_(firstRecord) {}

FileError RecordWriter::Append(std::string_view text) {
    if (text.size() > length_ - 2) return FileError::Damaged;
    const std::size_t count = length_ - 2;
    buffer_ += static_cast<char>(count & 0xFF);
    buffer_ += static_cast<char>((count >> 8) & 0xFF);
    buffer_.append(text);
    buffer_.append(count - text.size(), ' ');
    ++next_;
    if (buffer_.size() >= kBufferBytes) return Flush();
    return FileError::None;
}

FileError RecordWriter::Flush() {
    if (buffer_.empty()) return FileError::None;
    // Records count from 1: with length 130, a buffer starting at record 2 goes to offset 130.
    FileError e = file_.WriteAt(static_cast<std::uint64_t>(bufferFirst_ - 1) * length_,
                                buffer_.data(), buffer_.size());
    // Emptied even when the write failed, so the caller must stop at the first error.
    buffer_.clear();
    bufferFirst_ = next_;
    return e;
}

FileError StreamWriter::Append(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferBytes) return Flush();
    return FileError::None;
}

FileError StreamWriter::Flush() {
    if (buffer_.empty()) return FileError::None;
    FileError e = file_.WriteAt(offset_, buffer_.data(), buffer_.size());
    offset_ += buffer_.size();
    buffer_.clear();
    return e;
}

}  // namespace core
