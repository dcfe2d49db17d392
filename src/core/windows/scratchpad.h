#pragma once

#include <string>
#include <string_view>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"

namespace core {

// The scratchpad window's design size and its smallest height, in twips.
inline constexpr long kPadDesignWidth = 3405;
inline constexpr long kPadDesignHeight = 4110;
inline constexpr long kPadMinHeight = 1380;
// Narrower than this a stored width is taken as damage.
inline constexpr long kPadMinWidth = 1000;
inline constexpr long kPadFieldMax = 9999;

// Where the scratchpad stands, in twips. State 0 normal, 1 minimised, 2
// maximised.
struct PadPlacement {
    int state = 0;
    long left = 0;
    long top = 0;
    long height = kPadDesignHeight;
    long width = kPadDesignWidth;
    bool operator==(const PadPlacement&) const = default;
};

// The design size centred on a screen of this size.
PadPlacement CentredPad(long screenWidth, long screenHeight);

// The placement the scratchpad opens with. On first use (state "X") the
// window is centred at its design size and the header takes that placement
// with state "0": `store` is then true and the caller writes the header.
// Stored values that make no sense give the centred design placement; a
// height under the minimum is raised; a window off the screen is brought
// back onto it.
struct PadOpening {
    PadPlacement placement;
    bool store = false;
};
PadOpening OpenPadPlacement(DiaryHeader& header, long screenWidth, long screenHeight);

// The closing's first stage: state "0" or "2" (a minimised window keeps the
// stored state) and the four numbers as "000#", each held to 0..9999 so it
// fits its four characters. The caller writes the header.
void StorePadPlacement(DiaryHeader& header, const PadPlacement& placement);

// Whether the note can be stored: trimmed it holds at most 2000 characters
// and the diary's key can encipher every character at its place. A refusal
// names the first character that cannot be held.
// In a sealed diary (`sealed`) every character can be held, and the note
// holds at most kMaxSealedPadNote characters.
Status CheckPadNote(std::string_view note, const EntryKeyValues& key, bool sealed = false);

// The note of the open diary, deciphered. A missing file is created (2000
// blanks) when `create`, else read as the empty note. A file that cannot
// be read is Failed with its message; a damaged one (a record that
// contradicts the format, or one that does not decipher) is Failed with
// code PadDamaged.
enum class PadCode { None = 0, TooLong, Unencipherable, Damaged, ReadFailed, WriteFailed };
Result<std::string> ReadPadNote(Session& session, bool create);
// Sets a damaged scratchpad file aside (renamed with ".damaged"), so that
// a new note never overwrites what may still be recovered from it. Gives
// the message that tells the user, or a failure.
Result<platform::Message> SetDamagedPadAside(Session& session);
// The message for a damaged file that stays where it is (the tool).
platform::Message PadDamagedMessage(const std::string& fileName);
// Trims, checks, enciphers and writes the note as record 1.
Status WritePadNote(Session& session, std::string_view note);

std::string PadFileName(Session& session);

}  // namespace core
