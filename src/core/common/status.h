#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/common/message_text.h"
#include "platform/file_errors.h"
#include "platform/messages.h"

namespace core {

// How an operation ended, as far as a caller must act on it. The command-line
// tool maps this straight to its exit code (0, 1, 3; a cancel is a refusal).
enum class StatusKind { Ok, Refused, Failed, Cancelled };

// A subsystem's own reason for a status, kept with the enum it belongs to:
// a caller that asks for a reason of another subsystem gets no match, never
// the number of someone else's reason read as its own.
class StatusCode {
  public:
    StatusCode() = default;
    template <typename E>
    requires std::is_enum_v<E> StatusCode(E value)  // NOLINT: implicit by design
        : domain_(&typeid(E)), value_(static_cast<int>(value)) {}

    // No particular reason.
    bool None() const { return domain_ == nullptr; }
    template <typename E>
    bool Is(E value) const {
        return domain_ != nullptr && *domain_ == typeid(E) && value_ == static_cast<int>(value);
    }
    // The reason as `E`, when it is one of `E`'s.
    template <typename E>
    std::optional<E> As() const {
        if (domain_ == nullptr || *domain_ != typeid(E)) return std::nullopt;
        return static_cast<E>(value_);
    }

    template <typename E>
    requires std::is_enum_v<E>
    friend bool operator==(const StatusCode& code, E value) { return code.Is(value); }
    friend bool operator==(const StatusCode& a, const StatusCode& b) {
        if (a.domain_ == nullptr || b.domain_ == nullptr) return a.domain_ == b.domain_;
        return *a.domain_ == *b.domain_ && a.value_ == b.value_;
    }

  private:
    const std::type_info* domain_ = nullptr;
    int value_ = 0;
};

// The one result of every fallible core routine: what happened, the file
// error number when a file operation failed, and the message the windows show
// for it (text, title, icon), made from the subsystem's own message table at
// the place the failure is known. `code` is the subsystem's own reason, for
// callers that branch on a particular refusal.
struct [[nodiscard]] Status {
    StatusKind kind = StatusKind::Ok;
    StatusCode code;
    platform::FileError error = platform::FileError::None;
    platform::Message message;

    bool Ok() const { return kind == StatusKind::Ok; }
    bool IsCancelled() const { return kind == StatusKind::Cancelled; }
    // Something for the user to read: every status but Ok and Cancelled.
    bool HasMessage() const { return !Ok() && !IsCancelled(); }

    static Status Success() { return {}; }
    static Status Cancel() { return Status{StatusKind::Cancelled, {}, {}, {}}; }
    static Status Refusal(StatusCode code, platform::Message message) {
        return Status{StatusKind::Refused, code, platform::FileError::None, std::move(message)};
    }
    static Status Failure(StatusCode code, platform::FileError error, platform::Message message) {
        return Status{StatusKind::Failed, code, error, std::move(message)};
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
