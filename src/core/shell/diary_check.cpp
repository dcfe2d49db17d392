/*
 * Tells whether a data file is usable as a diary, checking the header first, then the numbers in
 * it, then the file's size against them. It stops at the first problem, so the facts hold only
 * what was learned up to there.
 */
#include "core/shell/diary_check.h"

#include <memory>

#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"

namespace core {

using platform::FileError;

std::optional<std::string> DataFileProblem(platform::FileSystem& files, const std::string& table,
                                           const std::string& path, DataFileFacts* facts) {
    DataFileFacts local;
    DataFileFacts& f = facts != nullptr ? *facts : local;
    f = DataFileFacts{};
    std::string deciphered;
    FileError e = ReadHeaderFile(files, path, table, deciphered);
    if (e != FileError::None) {
        return "the header cannot be read (" + platform::ErrorTitle(e) + ")";
    }
    if (deciphered == kDecipherFailed || !IsValidHeader(deciphered)) {
        return std::string("the header is not valid");
    }
    f.deciphered = deciphered;
    DiaryHeader header(deciphered);
    f.recordLength = header.Number(field::RecordLength);
    f.lastRecord = header.LastRecord();
    // The shortest record that holds an entry's count, date and flag.
    if (f.recordLength < 13 || f.recordLength > kMaxRecordLength) {
        return "record length " + std::to_string(f.recordLength) + " is not usable";
    }
    // A count of 1 passes: record 1 is the header, so such a diary simply has no entries yet.
    if (f.lastRecord < 1) {
        return "the record count " + std::to_string(f.lastRecord) + " is not usable";
    }
    std::unique_ptr<platform::ByteFile> file;
    std::uint64_t needed = 0;
    e = files.Open(path, platform::OpenMode::Read, file);
    // Each step runs only while no error has occurred, so the single test after the close covers
    // them all.
    if (e == FileError::None) e = file->Size(f.size);
    if (e == FileError::None)
        e = BytesNeeded(*file, f.size, static_cast<int>(f.recordLength), f.lastRecord, needed);
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) return "cannot be read (" + platform::ErrorTitle(e) + ")";
    // Only a shortfall is a problem; a file longer than needed is accepted.
    if (f.size < needed) {
        return "the file is " + std::to_string(f.size) + " bytes, too short for " +
               std::to_string(f.lastRecord) + " records of " + std::to_string(f.recordLength) +
               " bytes";
    }
    return std::nullopt;
}

}  // namespace core
