#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace core {

// Writes records one after another into a file of one record length,
// gathering them into large writes. Every record is padded with blanks to
// `width` characters (the record length less its two count bytes).
class RecordWriter {
  public:
    RecordWriter(platform::ByteFile& file, int recordLength, long firstRecord);
    // Damaged when the text does not fit the record.
    platform::FileError Append(std::string_view text);
    platform::FileError Flush();
    long NextRecord() const { return next_; }

  private:
    platform::ByteFile& file_;
    std::size_t length_;
    long next_;
    long bufferFirst_;
    std::string buffer_;
};

// Appends plain bytes (the text form) with large writes.
class StreamWriter {
  public:
    explicit StreamWriter(platform::ByteFile& file) : file_(file) {}
    platform::FileError Append(std::string_view bytes);
    platform::FileError Flush();

  private:
    platform::ByteFile& file_;
    std::uint64_t offset_ = 0;
    std::string buffer_;
};

// Adds the characters of `more` that `set` lacks, in order.
void AddUnique(std::string& set, std::string_view more);

// The count-and-text form of one record, padded to recordLength - 2.
std::string RecordImage(std::string_view text, int recordLength);

// Reads the stored text of records first..last (each trimmed, as readers
// trim) of an open file in one read, calling `each(record, text)` from the
// last record down. Damaged when a record is cut short or its count runs
// beyond it. Stops early when `each` returns false.
template <typename Each>
platform::FileError ReadRecordsDown(platform::ByteFile& file, int recordLength, long first,
                                    long last, Each&& each);

}  // namespace core

#include "core/exchange/record_io_inl.h"
