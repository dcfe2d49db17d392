/*
 * Seals diary texts with a random diary key, which is itself stored wrapped under a key derived
 * from the password. NewSeal and OpenSeal produce the SealKeys that the other operations need;
 * SealText and OpenText then work on single entries, while ChainOf binds the seal file's head and
 * lists into one keyed hash. EncodeSealFile and ParseSealFile turn a SealFile into bytes and back
 * without any key, so neither computes or checks the chain. After a change to a SealFile its chain
 * has to be computed again before it is encoded.
 */
#include "core/storage/seal.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

#include "core/common/text.h"

namespace core::seal {

namespace {

constexpr unsigned char kMagic[4] = {'Q', 'M', 'S', 'L'};
// Context of the chain key's derivation from the diary key (eight bytes, as
// libsodium's key derivation wants).
constexpr char kChainContext[] = "QMchain_";
// The highest derivation cost a seal file may ask for: four times libsodium's
// SENSITIVE limits, room for later raises.
constexpr std::uint64_t kMaxOps = 4 * crypto_pwhash_OPSLIMIT_SENSITIVE;
// The ULL matters: four times libsodium's 1 GiB is 4294967296, one more than 32-bit unsigned
// arithmetic can hold, and would wrap to 0.
constexpr std::uint64_t kMaxMem = 4ULL * crypto_pwhash_MEMLIMIT_SENSITIVE;

// SecretKey's constructor calls this, so code that holds a SecretKey or SealKeys can use libsodium
// without starting it again.
void Init() {
    // Idempotent; fails only when the system has no random source at all.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// The Put functions write the lowest byte first on every machine: 300 becomes the bytes 2C 01.
// GetLE reads the same order back.
void PutU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
template <std::size_t N>
void PutBytes(std::string& out, const std::array<unsigned char, N>& a) {
    out.append(reinterpret_cast<const char*>(a.data()), N);
}
// Walks from the last byte down to the first, so the highest byte is shifted furthest: 2C 01 gives
// 1 * 256 + 44 = 300. There is no bounds check; the caller must know that `at + bytes` lies within
// `in`.
std::uint64_t GetLE(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}
// Copies N bytes unchecked, so callers compare sizes before they come here.
template <std::size_t N>
void GetBytes(std::string_view in, std::size_t at, std::array<unsigned char, N>& a) {
    std::memcpy(a.data(), in.data() + at, N);
}

// The fixed part up to the wrapped key's nonce, with `version` in its place.
std::string FixedHead(const SealFile& file, std::uint16_t version) {
    std::string ad(reinterpret_cast<const char*>(kMagic), 4);
    PutU16(ad, version);
    // These two zero bytes put the limits at offset 8, where ParseSealFile reads them.
    PutU16(ad, 0);
    PutU64(ad, file.limits.ops);
    PutU64(ad, file.limits.mem);
    PutBytes(ad, file.salt);
    PutBytes(ad, file.identity);
    return ad;
}

// What the wrapping authenticates, so that limits, salt and identity cannot
// be swapped: the fixed part as version 1 laid it out, whatever the file's
// version. A seal taken to a later version without the password (the next
// write of an opened diary) keeps its wrapped key that way; the version
// itself is bound by the chain.
std::string WrapAssociated(const SealFile& file) { return FixedHead(file, kEntriesOnlyVersion); }

void PutItems(std::string& out, const std::vector<ManifestItem>& items) {
    PutU32(out, static_cast<std::uint32_t>(items.size()));
    for (const ManifestItem& item : items) {
        // Each date takes exactly ten bytes, since GetItems finds the tag by its fixed offset.
        // LinkItems fits the date the same way, so the chain is the same before writing and after
        // reading.
        out += FitRight(item.date, 10);
        PutBytes(out, item.tag);
    }
}

// Reads a count and its items at `at`; false when the bytes cannot hold them.
bool GetItems(std::string_view in, std::size_t& at, std::vector<ManifestItem>& items) {
    if (in.size() < at + kCountBytes) return false;
    const std::uint64_t count = GetLE(in, at, 4);
    at += kCountBytes;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow, and it stops a
    // huge count before the resize asks for memory. With items of 26 bytes (10 of date, 16 of tag)
    // and 77 bytes left, 77 / 26 = 2, so a count of 3 is refused.
    if ((in.size() - at) / kItemBytes < count) return false;
    items.resize(static_cast<std::size_t>(count));
    for (ManifestItem& item : items) {
        item.date.assign(in.substr(at, 10));
        GetBytes(in, at + 10, item.tag);
        at += kItemBytes;
    }
    return true;
}

// Overwrites `link` with the keyed hash of `step`. Callers copy the old link into `step` first, as
// nothing else carries it into the new one.
void Link(Chain& link, const SealKeys& keys, std::string_view step) {
    crypto_generichash(link.data(), kChainBytes,
                       reinterpret_cast<const unsigned char*>(step.data()), step.size(),
                       keys.chainKey.data(), kKeyBytes);
}

// Each item's link takes the previous link, its date and its tag.
void LinkItems(Chain& link, const SealKeys& keys, const std::vector<ManifestItem>& items) {
    std::string step;
    for (const ManifestItem& item : items) {
        step.assign(reinterpret_cast<const char*>(link.data()), kChainBytes);
        step += FitRight(item.date, 10);
        step.append(reinterpret_cast<const char*>(item.tag.data()), kTagBytes);
        Link(link, keys, step);
    }
}

// Runs Argon2id with the salt and limits held in `file`, so both must be set before the call. It
// is slow and memory-hungry by design, and false means the derivation could not be done, for
// instance for want of memory; a wrong password still gives true and simply another key.
bool Derive(std::string_view password, const SealFile& file, SecretKey& out) {
    const std::string normal = PasswordForKey(password);
    return crypto_pwhash(out.data(), kKeyBytes, normal.data(), normal.size(), file.salt.data(),
                         file.limits.ops, static_cast<std::size_t>(file.limits.mem),
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// Limits, salt and identity must be final before this runs, because they are authenticated with
// the wrapped key; changing one afterwards makes the unwrapping fail. The nonce is drawn anew at
// each wrapping. The output is the 32-byte key followed by its 16-byte tag.
void Wrap(SealFile& file, const SecretKey& passwordKey, const SecretKey& diaryKey,
          const RandomBytes& random) {
    random(file.wrapNonce.data(), kNonceBytes);
    const std::string ad = WrapAssociated(file);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        file.wrappedKey.data(), &written, diaryKey.data(), kKeyBytes,
        reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr,
        file.wrapNonce.data(), passwordKey.data());
}

// Deterministic, so the chain key is never stored: NewSeal and OpenSeal derive it again from the
// diary key. The subkey number 1 and the context are part of the format, and other values would
// give chains that no longer match existing files.
void DeriveChainKey(SealKeys& keys) {
    crypto_kdf_derive_from_key(keys.chainKey.data(), kKeyBytes, 1, kChainContext, keys.key.data());
}

// Binds a sealed text to its diary and its date: moved to another date or another diary, it no
// longer opens. The date must be the same bytes when sealing and opening, which is why SaveEntry
// passes the stored form.
std::string RecordAssociated(const SealKeys& keys, std::string_view date) {
    std::string ad(reinterpret_cast<const char*>(keys.identity.data()), kIdBytes);
    ad.append(date);
    return ad;
}

}  // namespace

RandomBytes SystemRandom() {
    Init();
    return [](unsigned char* out, std::size_t n) { randombytes_buf(out, n); };
}

// The memory does not start out as a usable key; whoever makes a SecretKey has to fill all its
// bytes before using it. When the allocation fails the constructor throws, so no object exists
// with a null pointer.
SecretKey::SecretKey() {
    Init();
    bytes_ = static_cast<unsigned char*>(sodium_malloc(kKeyBytes));
    if (bytes_ == nullptr) throw std::bad_alloc();
}

SecretKey::~SecretKey() { sodium_free(bytes_); }  // wipes before freeing

KdfLimits DefaultLimits() {
    return KdfLimits{crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

// These are also the lowest limits that ParseSealFile accepts.
KdfLimits TestLimits() { return KdfLimits{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

// The order of the fields has to match the offsets in ParseSealFile and the order hashed by
// ChainOf. The chain is written as it stands in `file`.
std::string EncodeSealFile(const SealFile& file) {
    std::string out = FixedHead(file, file.version);
    PutBytes(out, file.wrapNonce);
    PutBytes(out, file.wrappedKey);
    PutItems(out, file.items);
    // For a version without these lists, any bookmarks and keywords held in memory are left out of
    // the bytes, just as ChainOf leaves them out of the hash.
    if (file.ListsDetails()) {
        PutItems(out, file.bookmarks);
        PutItems(out, file.keywords);
    }
    PutBytes(out, file.chain);
    return out;
}

std::optional<SealFile> ParseSealFile(std::string_view bytes, std::string& problem) {
    // The size is tested first: it makes the comparison and all the fixed offsets read below stay
    // within `bytes`.
    if (bytes.size() < kFixedBytes + kChainBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        problem = "not a seal file";
        return std::nullopt;
    }
    SealFile file;
    file.version = static_cast<std::uint16_t>(GetLE(bytes, 4, 2));
    if (file.version != kFormatVersion && file.version != kEntriesOnlyVersion) {
        problem = "seal format " + std::to_string(file.version) + " is not known";
        return std::nullopt;
    }
    file.limits.ops = GetLE(bytes, 8, 8);
    file.limits.mem = GetLE(bytes, 16, 8);
    // A file is input: limits past any this program writes could make the
    // derivation take the machine's memory or hours.
    if (file.limits.ops < crypto_pwhash_OPSLIMIT_MIN || file.limits.ops > kMaxOps ||
        file.limits.mem < crypto_pwhash_MEMLIMIT_MIN || file.limits.mem > kMaxMem) {
        problem = "the seal file's key derivation limits are out of range";
        return std::nullopt;
    }
    GetBytes(bytes, 24, file.salt);
    GetBytes(bytes, 40, file.identity);
    GetBytes(bytes, 56, file.wrapNonce);
    GetBytes(bytes, 80, file.wrappedKey);
    // The chain is cut off the end first, so that no list count can reach into it.
    const std::string_view lists = bytes.substr(0, bytes.size() - kChainBytes);
    // The first list's count is the last field of the fixed part, so reading starts there: 80 + 48
    // bytes of wrapped key = 128.
    std::size_t at = kFixedBytes - kCountBytes;
    bool whole = GetItems(lists, at, file.items);
    if (whole && file.ListsDetails())
        whole = GetItems(lists, at, file.bookmarks) && GetItems(lists, at, file.keywords);
    // The lists must end exactly where the chain begins; leftover bytes are refused as well as
    // missing ones.
    if (!whole || at != lists.size()) {
        problem = "the seal file's size does not match its list of records";
        return std::nullopt;
    }
    GetBytes(bytes, at, file.chain);
    return file;
}

// " Secret " and "secret" give the same key. Existing seals depend on this form: a change here
// would derive other keys and leave them unopenable with their own passwords.
std::string PasswordForKey(std::string_view password) { return LowerCase(Trim(password)); }

// Fills `file` from scratch and returns its keys, or null when the derivation fails; `file` then
// has no wrapped key or chain and is not to be stored. The random draws come in a fixed order:
// salt, identity, diary key, then the nonce in Wrap.
std::shared_ptr<SealKeys> NewSeal(std::string_view password, const KdfLimits& limits,
                                  RandomBytes random, SealFile& file) {
    auto keys = std::make_shared<SealKeys>();
    keys->random = std::move(random);
    file = SealFile{};
    file.limits = limits;
    keys->random(file.salt.data(), kSaltBytes);
    keys->random(file.identity.data(), kIdBytes);
    keys->random(keys->key.data(), kKeyBytes);
    keys->identity = file.identity;
    SecretKey passwordKey;
    if (!Derive(password, file, passwordKey)) return nullptr;
    Wrap(file, passwordKey, keys->key, keys->random);
    // ChainOf hashes with this key and covers the wrapped key, so it comes after both this step
    // and Wrap.
    DeriveChainKey(*keys);
    file.chain = ChainOf(*keys, file);
    return keys;
}

// Null stands for a wrong password, changed limits, salt, identity or wrapped key, and a failed
// derivation alike. Success proves the wrapped key and what it authenticates, not the lists: those
// are covered by the chain, which the caller compares with ChainOf.
std::shared_ptr<SealKeys> OpenSeal(const SealFile& file, std::string_view password,
                                   RandomBytes random) {
    SecretKey passwordKey;
    if (!Derive(password, file, passwordKey)) return nullptr;
    auto keys = std::make_shared<SealKeys>();
    keys->random = std::move(random);
    const std::string ad = WrapAssociated(file);
    unsigned long long got = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            keys->key.data(), &got, nullptr, file.wrappedKey.data(), kWrappedBytes,
            reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), file.wrapNonce.data(),
            passwordKey.data()) != 0 ||
        got != kKeyBytes) {
        return nullptr;
    }
    keys->identity = file.identity;
    DeriveChainKey(*keys);
    return keys;
}

// Changes the password without touching the entries: the diary key stays the same, so texts sealed
// earlier still open. On false, `file` already has the new limits and salt beside the old wrapped
// key, so that copy must be dropped.
bool Rewrap(SealFile& file, const SealKeys& keys, std::string_view password,
            const KdfLimits& limits) {
    file.limits = limits;
    keys.random(file.salt.data(), kSaltBytes);
    SecretKey passwordKey;
    if (!Derive(password, file, passwordKey)) return false;
    Wrap(file, passwordKey, keys.key, keys.random);
    file.chain = ChainOf(keys, file);
    return true;
}

std::string SealText(const SealKeys& keys, std::string_view date, std::string_view plain,
                     Tag* tag) {
    // Rounds up to the next whole block and always adds at least one byte, which the padding's
    // marker needs: an empty text takes one block, and a text of exactly one block takes two. The
    // stored length thus shows the text's size only to the block.
    const std::size_t padded = (plain.size() / kPadBlock + 1) * kPadBlock;
    std::string buffer(kNonceBytes + padded + kTagBytes, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(buffer.data());
    keys.random(nonce, kNonceBytes);
    // The text is padded in place behind the nonce, then sealed over itself.
    unsigned char* body = nonce + kNonceBytes;
    std::memcpy(body, plain.data(), plain.size());
    std::size_t paddedLength = 0;
    sodium_pad(&paddedLength, body, plain.size(), kPadBlock, padded);
    const std::string ad = RecordAssociated(keys, date);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(body, &written, body, paddedLength,
                                               reinterpret_cast<const unsigned char*>(ad.data()),
                                               ad.size(), nullptr, nonce, keys.key.data());
    // The tag follows the sealed body directly; it is the value a manifest item keeps for this
    // entry.
    if (tag != nullptr) std::memcpy(tag->data(), body + paddedLength, kTagBytes);
    // The macro's length includes a closing zero byte, which the resize below cuts off again: 3
    // bytes need 5 places and leave 4 characters.
    std::string out(
        sodium_base64_ENCODED_LEN(buffer.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), nonce, buffer.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::strlen(out.c_str()));
    sodium_memzero(buffer.data(), buffer.size());
    return out;
}

namespace {

// Shared by OpenText and TagOf, which both rely on the length check here before they subtract the
// nonce and tag sizes.
std::optional<std::string> Unbase64(std::string_view sealed) {
    // Four characters carry three bytes, and the 3 covers the rounding: 10 characters get 7 + 3 =
    // 10 places for at most 7 bytes.
    std::string bin(sealed.size() * 3 / 4 + 3, '\0');
    std::size_t length = 0;
    // No characters are set to be ignored and no end pointer is given, so the whole input must be
    // base64; even a trailing blank makes it fail, and callers pass the text trimmed.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bin.data()), bin.size(), sealed.data(),
                          sealed.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
        return std::nullopt;
    }
    bin.resize(length);
    // A sealed text has at least one padded block, and whole blocks only, as SealText writes it.
    if (bin.size() < kNonceBytes + kPadBlock + kTagBytes ||
        (bin.size() - kNonceBytes - kTagBytes) % kPadBlock != 0) {
        return std::nullopt;
    }
    return bin;
}

}  // namespace

// Gives nothing for bad base64, a wrong key, another date or changed bytes, without telling them
// apart. `tag` is written only on success.
std::optional<std::string> OpenText(const SealKeys& keys, std::string_view date,
                                    std::string_view sealed, Tag* tag) {
    std::optional<std::string> bin = Unbase64(sealed);
    if (!bin) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(bin->data());
    const unsigned char* body = nonce + kNonceBytes;
    const std::size_t bodyLength = bin->size() - kNonceBytes;
    std::string plain(bodyLength - kTagBytes, '\0');
    const std::string ad = RecordAssociated(keys, date);
    unsigned long long got = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &got, nullptr, body, bodyLength,
            reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nonce,
            keys.key.data()) != 0) {
        return std::nullopt;
    }
    std::size_t unpadded = 0;
    // Finds the marker that sodium_pad put behind the text, so texts ending in zero bytes or
    // blanks come back at their exact length.
    if (sodium_unpad(&unpadded, reinterpret_cast<const unsigned char*>(plain.data()), got,
                     kPadBlock) != 0) {
        return std::nullopt;
    }
    plain.resize(unpadded);
    if (tag != nullptr) std::memcpy(tag->data(), body + bodyLength - kTagBytes, kTagBytes);
    return plain;
}

// Needs no key and checks only the form, so a tag from here does not show that the text would
// open.
std::optional<Tag> TagOf(std::string_view sealed) {
    std::optional<std::string> bin = Unbase64(sealed);
    if (!bin) return std::nullopt;
    Tag tag{};
    std::memcpy(tag.data(), bin->data() + bin->size() - kTagBytes, kTagBytes);
    return tag;
}

Chain ChainOf(const SealKeys& keys, const SealFile& file) {
    // Link 0 is the fixed part with the item count; each item's link takes
    // the previous link, so removal, reordering and cutting all change the
    // end. From version 2 the bookmark and keyword lists follow, each after
    // a link of its count.
    std::string fixed = FixedHead(file, file.version);
    // With the nonce, wrapped key and count added, these are the same bytes that open the encoded
    // file, so a change to any of them changes every later link.
    PutBytes(fixed, file.wrapNonce);
    PutBytes(fixed, file.wrappedKey);
    PutU32(fixed, static_cast<std::uint32_t>(file.items.size()));
    Chain link{};
    crypto_generichash(link.data(), kChainBytes,
                       reinterpret_cast<const unsigned char*>(fixed.data()), fixed.size(),
                       keys.chainKey.data(), kKeyBytes);
    LinkItems(link, keys, file.items);
    if (file.ListsDetails()) {
        // The count is linked even for an empty list, which marks where one list ends and the next
        // begins: an item moved from bookmarks to keywords changes the result.
        for (const std::vector<ManifestItem>* list : {&file.bookmarks, &file.keywords}) {
            std::string step(reinterpret_cast<const char*>(link.data()), kChainBytes);
            PutU32(step, static_cast<std::uint32_t>(list->size()));
            Link(link, keys, step);
            LinkItems(link, keys, *list);
        }
    }
    return link;
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
    // libsodium writes a closing zero byte, hence the extra place that pop_back removes: the bytes
    // 0A FF use 5 places and give "0aff".
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

}  // namespace core::seal
