// The least any search of a diary must do, for bench/find.sh to set the
// tool's find beside: read the data file (from the page cache, as the
// timed runs find it) and decipher every enciphered entry with the diary's
// key. Nothing is lowered, compared, kept or printed but one checksum.
//
//   find_floor DATAFILE          reads in blocks of 64 KiB, as the tool does
//   find_floor DATAFILE --mmap   maps the file whole instead of reading it

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

struct Diary {
    int recordLength = 0;
    long lastRecord = 0;
    core::EntryKeyValues key{};
};

// The header (record 1, whatever the record length) gives the record
// length, the number of records and the entry key.
bool ReadHeader(int fd, Diary& diary) {
    std::string record(core::kHeaderReadLength, '\0');
    const ssize_t got = pread(fd, record.data(), record.size(), 0);
    if (got < 2) return false;
    const std::size_t count =
        static_cast<unsigned char>(record[0]) | (static_cast<unsigned char>(record[1]) << 8);
    if (count + 2 > static_cast<std::size_t>(got)) return false;
    std::string header =
        core::HeaderDecipher(core::Trim(record.substr(2, count)), core::BuiltInHeaderTable());
    core::DiaryHeader h(header);
    diary.recordLength = h.RecordLength();
    diary.lastRecord = h.LastRecord();
    diary.key = core::KeyValuesFromHeader(header);
    return core::IsUsableRecordLength(diary.recordLength);
}

// The stored text without the blanks that pad it to the record's length,
// stepped over eight at a time.
std::string_view WithoutPadding(std::string_view text) {
    std::size_t n = text.size();
    while (n >= 8 && std::memcmp(text.data() + n - 8, "        ", 8) == 0) n -= 8;
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

// Deciphers the enciphered records of `bytes` (whole records); adds the
// length of each deciphered text to `sum`.
void DecipherRecords(std::string_view bytes, const Diary& diary, std::string& plain,
                     std::size_t& sum) {
    const auto length = static_cast<std::size_t>(diary.recordLength);
    for (std::size_t at = 0; at + length <= bytes.size(); at += length) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t count = p[0] | (static_cast<std::size_t>(p[1]) << 8);
        if (count < 11 || count > length - 2) continue;
        if (p[2 + 10] != '1') continue;
        const std::string_view text = WithoutPadding(bytes.substr(at + 2 + 11, count - 11));
        if (core::EntryDecipherInto(text, diary.key, plain)) sum += plain.size();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: find_floor DATAFILE [--mmap]\n");
        return 2;
    }
    const bool mapped = argc > 2 && std::strcmp(argv[2], "--mmap") == 0;
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    Diary diary;
    if (fd < 0 || !ReadHeader(fd, diary)) return 1;
    const auto length = static_cast<std::size_t>(diary.recordLength);
    const std::size_t end = static_cast<std::size_t>(diary.lastRecord) * length;
    std::string plain;
    std::size_t sum = 0;
    if (mapped) {
        struct stat st {};
        if (fstat(fd, &st) != 0 || static_cast<std::size_t>(st.st_size) < end) return 1;
        void* base = mmap(nullptr, end, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (base == MAP_FAILED) return 1;
        DecipherRecords(std::string_view(static_cast<const char*>(base), end).substr(length), diary,
                        plain, sum);
        munmap(base, end);
    } else {
        std::string block(kBlockBytes / length * length, '\0');
        for (std::size_t at = length; at < end;) {
            const ssize_t got =
                pread(fd, block.data(), std::min(block.size(), end - at), static_cast<off_t>(at));
            if (got <= 0) return 1;
            DecipherRecords(std::string_view(block.data(), static_cast<std::size_t>(got)), diary,
                            plain, sum);
            at += static_cast<std::size_t>(got);
        }
    }
    close(fd);
    std::printf("%zu\n", sum);
    return 0;
}
