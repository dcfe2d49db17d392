#pragma once

#include <string>
#include <string_view>

#include "platform/file_errors.h"
#include "platform/messages.h"

// The shape of every subsystem's message table, and the messages of a failed
// file operation that several subsystems share. A subsystem's table names
// only its own texts; the drive-not-ready and disk-full families live here,
// chosen by one rule.
namespace core {

// One message of a table: its text, title and icon (and buttons, for the
// few that ask).
struct Text {
    std::string_view text;
    std::string_view title;
    platform::Icon icon;
    platform::Buttons buttons = platform::Buttons::Ok;
};

inline platform::Message Box(const Text& t) {
    return platform::Message{std::string(t.text), std::string(t.title), t.icon, t.buttons};
}

// The critical message titled "Error " and the number with a leading blank
// ("Error  53"): the form of every failure without a message of its own.
inline platform::Message NumberedError(std::string_view text, int number) {
    return platform::Message{std::string(text), "Error  " + std::to_string(number),
                             platform::Icon::Critical, platform::Buttons::Ok};
}

namespace failure_text {

inline constexpr std::string_view kTitleDiskNotReady = "Disk Not Ready";
inline constexpr std::string_view kTitleDiskFull = "Disk Full";

// A drive that is not ready: most operations ask to try again, those that
// go on by themselves (a new day's entry, the scratchpad) only to correct it.
inline constexpr Text kNotReadyTryAgain{"Disk not ready. Please correct problem, then try again.",
                                        kTitleDiskNotReady, platform::Icon::Critical};
inline constexpr Text kNotReady{"Disk not ready. Please correct problem.", kTitleDiskNotReady,
                                platform::Icon::Critical};

// A full disk, in the two wordings the operations share; each operation
// titles it with its own name.
inline constexpr std::string_view kOutOfSpaceReattempt =
    "You are out of disk space. Make room on your disk and reattempt this procedure.";
inline constexpr std::string_view kOutOfSpaceTryAgain =
    "You are out of disk space. Make room on your hard drive then try this procedure again.";

}  // namespace failure_text

// What an operation says when a file operation fails: its message for a full
// disk and for a drive that is not ready (an empty text: none of its own),
// and for anything else `other`, titled "Error  n".
struct FailureTexts {
    Text diskFull{};
    Text notReady{};
    std::string_view other;
};

// The one rule that picks a failed file operation's message.
inline platform::Message FileFailureMessage(platform::FileError error, const FailureTexts& texts) {
    using platform::FileError;
    if (error == FileError::DiskFull && !texts.diskFull.text.empty()) return Box(texts.diskFull);
    if (error == FileError::DiskNotReady && !texts.notReady.text.empty())
        return Box(texts.notReady);
    return NumberedError(texts.other, platform::ErrorNumber(error));
}

}  // namespace core
