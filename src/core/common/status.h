#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_errors.h"
#include "platform/messages.h"

namespace core {

// How an operation ended, as far as a caller must act on it. The command-line
// tool maps this straight to its exit code (0, 1, 3; a cancel is a refusal).
enum class StatusKind { Ok, Refused, Failed, Cancelled };

// The one result of every fallible core routine: what happened, the file
// error number when a file operation failed, and the message the windows show
// for it (text, title, icon), made from the subsystem's own message table at
// the place the failure is known. `code` is the subsystem's own enum value,
// for callers that branch on a particular refusal; 0 means "no particular".
struct [[nodiscard]] Status {
    StatusKind kind = StatusKind::Ok;
    int code = 0;
    platform::FileError error = platform::FileError::None;
    platform::Message message;

    bool Ok() const { return kind == StatusKind::Ok; }
    bool IsCancelled() const { return kind == StatusKind::Cancelled; }
    // Something for the user to read: every status but Ok and Cancelled.
    bool HasMessage() const { return !Ok() && !IsCancelled(); }

    static Status Success() { return {}; }
    static Status Cancel() { return Status{StatusKind::Cancelled, 0, {}, {}}; }
    template <typename Code>
    static Status Refusal(Code code, platform::Message message) {
        return Status{StatusKind::Refused, static_cast<int>(code), platform::FileError::None,
                      std::move(message)};
    }
    template <typename Code>
    static Status Failure(Code code, platform::FileError error, platform::Message message) {
        return Status{StatusKind::Failed, static_cast<int>(code), error, std::move(message)};
    }
};

// A value or the status that explains its absence.
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}          // NOLINT: implicit by design
    Result(Status status) : status_(std::move(status)) {}  // NOLINT: implicit by design

    bool Ok() const { return value_.has_value(); }
    const Status& status() const { return status_; }
    // The value of a failed result does not exist: reaching for it is a
    // fault of the caller, stopped here rather than read as garbage.
    T& value() { return Checked(); }
    const T& value() const { return const_cast<Result*>(this)->Checked(); }
    T* operator->() { return &Checked(); }
    const T* operator->() const { return &const_cast<Result*>(this)->Checked(); }
    T& operator*() { return Checked(); }
    const T& operator*() const { return const_cast<Result*>(this)->Checked(); }

  private:
    T& Checked() {
        if (!value_) {
            std::fputs("quillmark: the value of a failed result was used\n", stderr);
            std::abort();
        }
        return *value_;
    }

    std::optional<T> value_;
    Status status_;
};

// The critical message titled "Error " and the number with a leading blank
// ("Error  53"): the form of every failure without a message of its own.
inline platform::Message NumberedError(std::string_view text, int number) {
    return platform::Message{std::string(text), "Error  " + std::to_string(number),
                             platform::Icon::Critical, platform::Buttons::Ok};
}

// The texts of an operation's failure message: disk full and drive not
// ready have their own; any other failure shows `other` titled "Error  n".
struct FailureTexts {
    std::string_view diskFull;
    std::string_view diskFullTitle;
    std::string_view notReady;
    std::string_view other;
};
inline constexpr std::string_view kTitleDiskNotReady = "Disk Not Ready";

// The critical message for a failed file operation, chosen from `texts`.
inline platform::Message FileFailureMessage(platform::FileError error, const FailureTexts& texts) {
    using platform::FileError;
    if (error == FileError::DiskFull && !texts.diskFull.empty())
        return platform::Message{std::string(texts.diskFull), std::string(texts.diskFullTitle),
                                 platform::Icon::Critical, platform::Buttons::Ok};
    if (error == FileError::DiskNotReady && !texts.notReady.empty())
        return platform::Message{std::string(texts.notReady), std::string(kTitleDiskNotReady),
                                 platform::Icon::Critical, platform::Buttons::Ok};
    return NumberedError(texts.other, platform::ErrorNumber(error));
}

// For work that goes on after a failure and answers for all of it: keeps the
// graver of the two, the earlier when they weigh the same (a failure
// outweighs a refusal, which outweighs success).
inline void KeepGraver(Status& kept, const Status& next) {
    auto weight = [](const Status& s) {
        return s.kind == StatusKind::Failed ? 2 : s.HasMessage() ? 1 : 0;
    };
    if (weight(next) > weight(kept)) kept = next;
}

// Shows the status's message, when it has one (not for Ok or Cancelled).
inline void ShowIfAny(platform::MessageBoxes& boxes, const Status& status) {
    if (status.HasMessage()) boxes.Show(status.message);
}

// The command-line tool's exit code for a status.
inline int ExitCodeFor(const Status& status) {
    switch (status.kind) {
        case StatusKind::Ok:
            return 0;
        case StatusKind::Refused:
        case StatusKind::Cancelled:
            return 1;
        case StatusKind::Failed:
            return 3;
    }
    return 3;
}

}  // namespace core
