#pragma once

#include <string>

#include "core/shell/shared_state.h"
#include "platform/progress.h"

namespace core {

inline constexpr int kMaxRecordText = 32754;

// Writes the entry on show (EntryDate, EntryEnciphered) with `text` into
// record TargetRecord, growing the record length first when it does not fit,
// then writes the header. Shows its own messages; true when written.
// `progress` is the "Adjusting Your Diary... Please Wait." panel.
bool SaveEntry(Session& session, const std::string& text, platform::Progress& progress);

enum class GrowOutcome { Grown, Refused, Failed };

// Rebuilds the data file with record texts of n characters (record length
// n + 2): the complete new file is written as base name + ".adj" and renamed
// over the data file in one step. On failure `entryText` goes to the clipboard.
GrowOutcome GrowRecordLength(Session& session, int n, const std::string& entryText,
                             platform::Progress& progress);

}  // namespace core
