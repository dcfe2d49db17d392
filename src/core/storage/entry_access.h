#pragma once

#include "core/shell/shared_state.h"
#include "platform/file_errors.h"

namespace core {

// Reading entry records of the open diary (state.OpenSlot). Each opens and
// closes the data file itself.

// Reads record TargetRecord into WorkText (head + deciphered text), sets
// EntryHead, EntryEnciphered and RecordLength. Shows its own failure
// messages; false on failure. Does nothing (true) when OpenSlot <= 0.
bool ReadEntry(Session& session);

// Record TargetRecord as stored, trimmed, into WorkText. Shows its failure.
bool ReadRecordRaw(Session& session);

// WorkText := the date of record TargetRecord; refreshes FirstEntryDate and
// LastEntryDate when FirstEntryDate is not a valid date. No messages.
platform::FileError ReadEntryDate(Session& session);

// FoundRecord := the record of SearchDate, or the neighbour the probe order
// gives. No messages.
platform::FileError FindRecordByDate(Session& session);

// The moves keep ShownRecord within 2..LastRecord, set TargetRecord and run
// ReadEntry; the result is ReadEntry's.
bool MoveAhead1(Session& session);
bool MoveBack1(Session& session);
bool MoveAhead15(Session& session);
bool MoveBack15(Session& session);

}  // namespace core
