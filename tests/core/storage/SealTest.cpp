/*
 * Checks that diary text seals to fixed, repeatable results and that a changed record, password or
 * seal file is refused. Scripted randomness goes into a key set, and SealText and OpenText work on
 * single records with it. NewSeal fills a seal file and returns its keys, EncodeSealFile and
 * ParseSealFile carry that file through bytes, and OpenSeal gets the keys back from the password.
 * ChainOf condenses the file's lists under the keys, so a test calls it again after each change to
 * them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/storage/save_entry.h"
#include "core/storage/seal.h"

namespace {

using namespace core::seal;

// Randomness as the test scripts it: queued byte runs first, then a counter.
struct ScriptedRandom {
    // Queue and counter are shared because Fn hands out a copyable function: runs added by Will
    // after Fn was called still reach it, and it keeps working once this struct is gone.
    std::shared_ptr<std::deque<std::vector<unsigned char>>> queue =
        std::make_shared<std::deque<std::vector<unsigned char>>>();
    std::shared_ptr<unsigned char> counter = std::make_shared<unsigned char>(0);
    void Will(unsigned char first, std::size_t n) {
        std::vector<unsigned char> run(n);
        for (std::size_t i = 0; i < n; ++i) run[i] = static_cast<unsigned char>(first + i);
        queue->push_back(run);
    }
    RandomBytes Fn() const {
        return [q = queue, c = counter](unsigned char* out, std::size_t n) {
            if (!q->empty()) {
                // One queued run answers one request of exactly its length, so a test also pins
                // the size of the draws. On a mismatch the assertion leaves the lambda with out
                // unfilled and the run still queued.
                ASSERT_EQ(q->front().size(), n);
                std::copy(q->front().begin(), q->front().end(), out);
                q->pop_front();
                return;
            }
            // The counter carries on between calls, so two 24-byte draws from a new source give
            // 00..17 and then 18..2f. It wraps to 0 after 255.
            for (std::size_t i = 0; i < n; ++i) out[i] = (*c)++;
        };
    }
};

// The keys of the answers computed by tests/data/seal_kat.py: key 00..1f,
// identity a0..af, record nonce 40..57.
std::shared_ptr<SealKeys> FixedKeys(ScriptedRandom& random) {
    // chainKey is not set here, so these keys serve for sealing and opening records, not for
    // ChainOf.
    auto keys = std::make_shared<SealKeys>();
    for (std::size_t i = 0; i < kKeyBytes; ++i) keys->key.data()[i] = static_cast<unsigned char>(i);
    for (std::size_t i = 0; i < kIdBytes; ++i)
        keys->identity[i] = static_cast<unsigned char>(0xA0 + i);
    keys->random = random.Fn();
    return keys;
}

struct Known {
    const char* name;
    const char* date;
    std::string plain;
    const char* sealed;
};

class SealKnownAnswer : public ::testing::TestWithParam<Known> {};

TEST_P(SealKnownAnswer, SealsToTheComputedTextAndOpensBack) {
    const Known& k = GetParam();
    ScriptedRandom random;
    random.Will(0x40, kNonceBytes);
    auto keys = FixedKeys(random);
    Tag tag{};
    const std::string sealed = SealText(*keys, k.date, k.plain, &tag);
    EXPECT_EQ(sealed, k.sealed);
    EXPECT_EQ(sealed.size(), SealedChars(k.plain.size()));
    // Three routes to the tag must agree: from sealing, from opening, and from TagOf, which needs
    // no keys.
    Tag opened{};
    EXPECT_EQ(OpenText(*keys, k.date, sealed, &opened), k.plain);
    EXPECT_EQ(opened, tag);
    EXPECT_EQ(TagOf(sealed), tag);
}

// Both sealed texts start with the nonce 40..57 as 32 base64 characters. The texts of 10 and 63
// characters both come to 139 characters, since padding fills them to the same size.
INSTANTIATE_TEST_SUITE_P(
    Records, SealKnownAnswer,
    ::testing::Values(
        Known{"Short", "12-16-2026", "Dear diary",
              "QEFCQ0RFRkdISUpLTE1OT1BRUlNUVVZXkFxkAvCEEHf9jQe-r5xlkpK6rcQTWVOaajH9RQkEI5AW-"
              "QJuVZKEEP-y9EwK2trxm2t96G-FtJy2_Aj0E7JMVP4Ri7DEWBl0f8M4pJDnvDI"},
        Known{"FullBlock", "01-02-2027", std::string(63, 'x'),
              "QEFCQ0RFRkdISUpLTE1OT1BRUlNUVVZXrEF9CKiYAW73jP_G1-Qd6urC1bxrISviEkmFPXF8W-"
              "hugXoWLer8aIfKjDRyoqKJ4xMFkBf9zOTOhHCMa8o01At16bHpA8wLTDNJUAMkByc"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Seal, PaddingHidesLengthsWithinABlockOnly) {
    // Padding adds at least one byte, so a text of exactly kPadBlock characters already needs a
    // second block.
    EXPECT_EQ(SealedChars(0), SealedChars(kPadBlock - 1));
    EXPECT_LT(SealedChars(kPadBlock - 1), SealedChars(kPadBlock));
    // The longest sealed entry fills the longest record exactly or nearly.
    const std::size_t room = core::kMaxRecordText - core::kEntryHeadChars;
    EXPECT_LE(SealedChars(core::kMaxSealedEntryText), room);
    EXPECT_GT(SealedChars(core::kMaxSealedEntryText + 1), room);
    // The last argument says whether the entry is to be sealed; the same text one character over
    // the sealed limit still fits unsealed.
    EXPECT_TRUE(core::EntryTextFits(std::string(core::kMaxSealedEntryText, 'a'), true));
    EXPECT_FALSE(core::EntryTextFits(std::string(core::kMaxSealedEntryText + 1, 'a'), true));
    EXPECT_TRUE(core::EntryTextFits(std::string(core::kMaxSealedEntryText + 1, 'a'), false));
}

TEST(Seal, ARecordOpensOnlyForItsDateAndDiary) {
    ScriptedRandom random;
    auto keys = FixedKeys(random);
    const std::string sealed = SealText(*keys, "12-16-2026", "secret");
    EXPECT_FALSE(OpenText(*keys, "12-17-2026", sealed));
    // The second key set has the same key bytes, so the flipped identity bit alone must cause the
    // refusal.
    auto other = FixedKeys(random);
    other->identity[0] ^= 1;
    EXPECT_FALSE(OpenText(*other, "12-16-2026", sealed));
    std::string altered = sealed;
    // Character 40 lies past the 32 nonce characters, and the replacement is still valid base64,
    // so the refusal comes from the changed content and not from decoding.
    altered[40] = altered[40] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(OpenText(*keys, "12-16-2026", altered));
    // Four characters fewer still decode: 139 become 135, which is 101 bytes instead of 104.
    EXPECT_FALSE(OpenText(*keys, "12-16-2026", sealed.substr(0, sealed.size() - 4)));
    EXPECT_FALSE(OpenText(*keys, "12-16-2026", "not base64 !"));
}

TEST(Seal, EveryWriteTakesAFreshNonce) {
    auto keys = FixedKeys(*std::make_unique<ScriptedRandom>());
    keys->random = SystemRandom();
    EXPECT_NE(SealText(*keys, "12-16-2026", "same"), SealText(*keys, "12-16-2026", "same"));
}

TEST(Seal, NewSealTakesItsRandomnessInOrderAndDerivesTheChainKey) {
    ScriptedRandom random;
    // The runs must be queued in the order NewSeal draws them. Salt and identity are both 16
    // bytes, so the length check cannot notice a swap; the hex comparisons below do.
    random.Will(0x10, kSaltBytes);
    random.Will(0xA0, kIdBytes);
    random.Will(0x00, kKeyBytes);
    SealFile file;
    auto keys = NewSeal("Secret", TestLimits(), random.Fn(), file);
    ASSERT_TRUE(keys);
    EXPECT_EQ(Hex(file.salt.data(), kSaltBytes), "101112131415161718191a1b1c1d1e1f");
    EXPECT_EQ(Hex(file.identity.data(), kIdBytes), "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");
    // seal_kat.py: BLAKE2b keyed with the diary key, subkey 1, "QMchain_".
    EXPECT_EQ(Hex(keys->chainKey.data(), kKeyBytes),
              "ef7812e215436bc72fd34187c5caf8d269ff2da7e5584411e636cdd910ed1c2d");
    // NewSeal must leave the file with a chain that already matches its contents.
    EXPECT_EQ(file.chain, ChainOf(*keys, file));
}

TEST(Seal, PasswordOpensWhateverItsCaseAndAChangedOneRewrapsTheSameKey) {
    SealFile file;
    auto keys = NewSeal("  Secret ", TestLimits(), SystemRandom(), file);
    ASSERT_TRUE(keys);
    std::string problem;
    // Going through bytes shows that the encoded file alone, with the password, is enough to
    // recover the key.
    auto reread = ParseSealFile(EncodeSealFile(file), problem);
    ASSERT_TRUE(reread) << problem;
    EXPECT_FALSE(OpenSeal(*reread, "secrets", SystemRandom()));
    EXPECT_FALSE(OpenSeal(*reread, "", SystemRandom()));
    auto opened = OpenSeal(*reread, "SECRET", SystemRandom());
    ASSERT_TRUE(opened);
    EXPECT_EQ(Hex(opened->key.data(), kKeyBytes), Hex(keys->key.data(), kKeyBytes));

    // Sealed before the password change, this record shows at the end that Rewrap, which alters
    // the file in place, leaves existing records readable.
    const std::string sealed = SealText(*keys, "12-16-2026", "kept");
    ASSERT_TRUE(Rewrap(*reread, *opened, "New one", TestLimits()));
    EXPECT_FALSE(OpenSeal(*reread, "secret", SystemRandom()));
    auto rewrapped = OpenSeal(*reread, "new ONE", SystemRandom());
    ASSERT_TRUE(rewrapped);
    EXPECT_EQ(OpenText(*rewrapped, "12-16-2026", sealed), "kept");
}

TEST(Seal, ChangedLimitsOrIdentityInTheFileOpenNothing) {
    SealFile file;
    ASSERT_TRUE(NewSeal("pw", TestLimits(), SystemRandom(), file));
    // The password stays right in both cases, so a refusal can only come from the one altered
    // field.
    SealFile raised = file;
    raised.limits.ops += 1;
    EXPECT_FALSE(OpenSeal(raised, "pw", SystemRandom()));
    SealFile moved = file;
    moved.identity[3] ^= 0x40;
    EXPECT_FALSE(OpenSeal(moved, "pw", SystemRandom()));
}

TEST(Seal, ChainChangesWithRemovalOrderAndLength) {
    SealFile file;
    auto keys = NewSeal("pw", TestLimits(), SystemRandom(), file);
    ASSERT_TRUE(keys);
    ManifestItem a{"01-01-2026", {}};
    ManifestItem b{"01-02-2026", {}};
    b.tag[0] = 1;
    file.items = {a, b};
    const Chain both = ChainOf(*keys, file);
    file.items = {b, a};
    EXPECT_NE(ChainOf(*keys, file), both);
    file.items = {a};
    EXPECT_NE(ChainOf(*keys, file), both);
    // Putting the first order back must give the first value again: the chain depends on the
    // contents, not on earlier calls.
    file.items = {a, b};
    EXPECT_EQ(ChainOf(*keys, file), both);

    // The details lists: each change, the lists' places and the version too.
    file.bookmarks = {a, b};
    file.keywords = {b};
    const Chain all = ChainOf(*keys, file);
    EXPECT_NE(all, both);
    const std::vector<std::pair<const char*, std::function<void(SealFile&)>>> changes = {
        {"bookmark removed", [&](SealFile& f) { f.bookmarks = {b}; }},
        {"bookmarks reordered",
         [&](SealFile& f) {
             f.bookmarks = {b, a};
         }},
        {"keyword tag", [&](SealFile& f) { f.keywords[0].tag[3] ^= 1; }},
        {"keyword moved to the bookmarks",
         [&](SealFile& f) {
             // Read in a row, the lists are a, b, b before and after this change. Only the border
             // between them moves, from 2 and 1 items to 3 and 0, so the chain must cover that
             // too.
             f.bookmarks = {a, b, b};
             f.keywords.clear();
         }},
        {"lists swapped", [&](SealFile& f) { std::swap(f.bookmarks, f.keywords); }},
        {"first version", [&](SealFile& f) { f.version = kEntriesOnlyVersion; }},
    };
    for (const auto& [name, change] : changes) {
        // Each change works on its own copy, so none can hide behind an earlier one.
        SealFile changed = file;
        change(changed);
        EXPECT_NE(ChainOf(*keys, changed), all) << name;
    }
    // The first version's chain is the entries' alone, as it always was.
    SealFile first = file;
    first.version = kEntriesOnlyVersion;
    const Chain firstChain = ChainOf(*keys, first);
    // With the entries-only version the lists do not count, so emptying them must leave the chain
    // as it was.
    first.bookmarks.clear();
    first.keywords.clear();
    EXPECT_EQ(ChainOf(*keys, first), firstChain);
}

TEST(Seal, AFileTakenToTheNextVersionKeepsItsWrappedKey) {
    SealFile file;
    ScriptedRandom random;
    auto keys = NewSeal("pw", TestLimits(), random.Fn(), file);
    ASSERT_TRUE(keys);
    SealFile first = file;
    first.version = kEntriesOnlyVersion;
    std::string problem;
    auto read = ParseSealFile(EncodeSealFile(first), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_TRUE(OpenSeal(*read, "pw", SystemRandom()));
    // Only the number is raised, without Rewrap, so the wrapped key must not depend on the
    // version.
    read->version = kFormatVersion;
    EXPECT_TRUE(OpenSeal(*read, "pw", SystemRandom()));
}

TEST(Seal, SealFileReaderNamesWhatIsWrong) {
    SealFile file;
    file.limits = TestLimits();
    file.items = {ManifestItem{"01-01-2026", {}}};
    file.keywords = {ManifestItem{"01-01-2026", {}}};
    file.keywords[0].tag[15] = 7;
    const std::string bytes = EncodeSealFile(file);
    // One entry, no bookmarks and one keyword make two items. The two extra counts belong to the
    // bookmarks and keywords, as the first version's size below has neither.
    ASSERT_EQ(bytes.size(), kFixedBytes + 2 * kCountBytes + 2 * kItemBytes + kChainBytes);
    std::string problem;
    ASSERT_TRUE(ParseSealFile(bytes, problem));
    EXPECT_EQ(ParseSealFile(bytes, problem)->items, file.items);
    EXPECT_EQ(ParseSealFile(bytes, problem)->bookmarks, file.bookmarks);
    EXPECT_EQ(ParseSealFile(bytes, problem)->keywords, file.keywords);
    // Cutting a whole item, or an item and a count, leaves a plausible size, so the reader has to
    // compare it with the counts in the file.
    for (std::size_t cut : {std::size_t{1}, kItemBytes, kItemBytes + kCountBytes}) {
        EXPECT_FALSE(ParseSealFile(bytes.substr(0, bytes.size() - cut), problem)) << cut;
        EXPECT_EQ(problem, "the seal file's size does not match its list of records");
    }
    std::string foreign = bytes;
    foreign[0] = 'X';
    EXPECT_FALSE(ParseSealFile(foreign, problem));
    EXPECT_EQ(problem, "not a seal file");
    std::string later = bytes;
    later[4] = 3;
    EXPECT_FALSE(ParseSealFile(later, problem));
    EXPECT_EQ(problem, "seal format 3 is not known");
    // The first version: entries only, still read.
    SealFile first = file;
    first.version = kEntriesOnlyVersion;
    // Encoding as the first version drops the keyword that the structure still holds, which is why
    // it reads back empty.
    const std::string firstBytes = EncodeSealFile(first);
    ASSERT_EQ(firstBytes.size(), kFixedBytes + kItemBytes + kChainBytes);
    auto read = ParseSealFile(firstBytes, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->version, kEntriesOnlyVersion);
    EXPECT_EQ(read->items, file.items);
    EXPECT_TRUE(read->keywords.empty());
    std::string greedy = bytes;
    // The limit is stored low byte first, so a 1 in its byte 7 means 256^7. Parsing has to refuse
    // it, before OpenSeal would derive a key with it.
    greedy[16 + 7] = 1;  // a memory limit of 2^56 bytes
    EXPECT_FALSE(ParseSealFile(greedy, problem));
    EXPECT_EQ(problem, "the seal file's key derivation limits are out of range");
}

}  // namespace
