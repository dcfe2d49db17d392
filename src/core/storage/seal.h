#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The cryptography of a sealed diary, all of it libsodium's: Argon2id from
// the password to a key, that key wrapping the diary's random key, every
// entry text sealed with XChaCha20-Poly1305, a keyed BLAKE2b chain over the
// list of sealed records. Layouts: docs/formats/sealed-diary.md.
namespace core::seal {

inline constexpr std::size_t kKeyBytes = 32;
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kIdBytes = 16;
inline constexpr std::size_t kNonceBytes = 24;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kChainBytes = 32;
inline constexpr std::size_t kWrappedBytes = kKeyBytes + kTagBytes;
inline constexpr std::size_t kPadBlock = 64;
// Version 2 lists the bookmark and keyword items beside the entries;
// version 1 (entries only) is still read, and written as 2 at its next write.
inline constexpr std::uint16_t kFormatVersion = 2;
inline constexpr std::uint16_t kEntriesOnlyVersion = 1;
// The cipher flag of an entry record whose text is sealed.
inline constexpr char kSealedFlag = '2';
// What a sealed diary's header holds in its password field: the password
// itself is no longer kept anywhere.
inline constexpr std::string_view kPasswordMarker = "***************";
// The seal file beside the data file: base name + this.
inline constexpr std::string_view kSealExtension = ".qmv";

// The stored characters of a sealed text of `plainBytes` bytes: base64
// (URL-safe, unpadded) of the nonce, the padded text and the tag.
constexpr std::size_t SealedChars(std::size_t plainBytes) {
    const std::size_t padded = (plainBytes / kPadBlock + 1) * kPadBlock;
    const std::size_t n = kNonceBytes + padded + kTagBytes;
    return 4 * (n / 3) + (n % 3 == 0 ? 0 : n % 3 + 1);
}
// The longest text whose sealed form fits in `chars` stored characters
// (texts of one padding block seal alike, so the last byte of a block decides).
constexpr std::size_t LongestSealable(std::size_t chars) {
    std::size_t longest = 0;
    for (std::size_t n = kPadBlock - 1; SealedChars(n) <= chars; n += kPadBlock) longest = n;
    return longest;
}

// Fills `out` with `n` random bytes: the system's generator, or a scripted
// one in tests.
using RandomBytes = std::function<void(unsigned char* out, std::size_t n)>;
RandomBytes SystemRandom();

// 32 bytes in memory of libsodium's guarded allocator: locked, never swapped
// out, wiped when freed.
class SecretKey {
  public:
    SecretKey();
    ~SecretKey();
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }
    bool Valid() const { return bytes_ != nullptr; }

  private:
    unsigned char* bytes_;
};

// Argon2id's cost, kept in the seal file so that it can be raised later.
struct KdfLimits {
    std::uint64_t ops = 0;
    std::uint64_t mem = 0;
};
// libsodium's MODERATE limits: what a new seal uses.
KdfLimits DefaultLimits();
// The smallest limits libsodium accepts: for tests only.
KdfLimits TestLimits();

using Tag = std::array<unsigned char, kTagBytes>;
using Chain = std::array<unsigned char, kChainBytes>;

// One sealed record as the seal file lists it: its date and its text's tag.
struct ManifestItem {
    std::string date;  // "mm-dd-yyyy"
    Tag tag{};
    bool operator==(const ManifestItem&) const = default;
};

// The seal file's contents.
struct SealFile {
    std::uint16_t version = kFormatVersion;
    KdfLimits limits;
    std::array<unsigned char, kSaltBytes> salt{};
    std::array<unsigned char, kIdBytes> identity{};
    std::array<unsigned char, kNonceBytes> wrapNonce{};
    std::array<unsigned char, kWrappedBytes> wrappedKey{};
    std::vector<ManifestItem> items;  // the sealed records, in file order
    // The sealed items of the bookmark and keyword files, in file order
    // (version 2 on; a version 1 file lists none).
    std::vector<ManifestItem> bookmarks;
    std::vector<ManifestItem> keywords;
    Chain chain{};

    bool ListsDetails() const { return version >= 2; }
};

inline constexpr std::size_t kFixedBytes = 132;  // everything before the items
inline constexpr std::size_t kItemBytes = 10 + kTagBytes;
inline constexpr std::size_t kCountBytes = 4;

std::string EncodeSealFile(const SealFile& file);
// Nothing, with `problem` saying what is wrong, when `bytes` is no seal file.
std::optional<SealFile> ParseSealFile(std::string_view bytes, std::string& problem);

// What reading and writing a sealed diary needs once the password opened it.
struct SealKeys {
    SecretKey key;       // the diary's own key
    SecretKey chainKey;  // derived from it, for the chain
    std::array<unsigned char, kIdBytes> identity{};
    RandomBytes random;
};

// The password as the key is derived from it: trimmed and in small letters,
// since the program compares passwords without regard to case.
std::string PasswordForKey(std::string_view password);

// A new seal for `password` (Windows-1252, as typed): random key, identity
// and salt. `file` gets the header fields and an empty list. Nothing when
// the derivation cannot have its memory.
std::shared_ptr<SealKeys> NewSeal(std::string_view password, const KdfLimits& limits,
                                  RandomBytes random, SealFile& file);
// The keys of `file`, or nothing: a wrong password, or a seal file altered.
std::shared_ptr<SealKeys> OpenSeal(const SealFile& file, std::string_view password,
                                   RandomBytes random);
// Wraps the diary's key anew for `password` (fresh salt, `limits`); the
// records are untouched. False when the derivation cannot have its memory.
bool Rewrap(SealFile& file, const SealKeys& keys, std::string_view password,
            const KdfLimits& limits);

// Seals an entry's text for the record of `date`: fresh nonce, the diary's
// identity and the date as associated data. The stored characters; `tag`
// gets the text's tag.
std::string SealText(const SealKeys& keys, std::string_view date, std::string_view plain,
                     Tag* tag = nullptr);
// The text of a record of `date`, or nothing when it does not open: altered,
// moved from another date or sealed by another diary.
std::optional<std::string> OpenText(const SealKeys& keys, std::string_view date,
                                    std::string_view sealed, Tag* tag = nullptr);
// The tag of a sealed text without opening it; nothing when `sealed` is not
// a sealed text's form.
std::optional<Tag> TagOf(std::string_view sealed);

// The chain over the seal file's fixed part and its items (from version 2
// its bookmark and keyword items too).
Chain ChainOf(const SealKeys& keys, const SealFile& file);

// Bytes as lower-case hex, for the settings store.
std::string Hex(const unsigned char* bytes, std::size_t n);

}  // namespace core::seal
