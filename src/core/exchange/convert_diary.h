#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/shell/catalogue.h"
#include "platform/progress.h"

namespace core {

enum class ConvertCode {
    SelectFile = 1,
    OnlyVersion1,
    SelectType,
    InvalidFileName,
    GenInfoMissing,
    CatalogueFull,
    NotListed,
    NameInUse,
    Failed,
};

// The version 1.0 cipher, decoding: key number k (k = 1..20, then again from
// 1) added to the code of the k-th character. Nothing when a code would pass
// 255 or fall below 0.
std::optional<std::string> DecodeVersion1(std::string_view text, const std::array<int, 21>& key);

// The checks of the Convert button before anything is read: a path, the
// conversion type and the ".qmu" extension, a directory part, "GenInfo.qmr"
// beside the file, and room in the catalogue (at most 50 diaries).
Status CheckConvertChoice(const platform::FileSystem& files, const std::string& path,
                          const std::string& typeText, int diaryCount);

// Asked while the owner's name is already in use: the typed answer (empty
// when the input box was cancelled, which gives the default name), or
// nothing to stop the conversion (refused, nothing left behind).
using AskNewName = std::function<std::optional<std::string>(const std::string& nameInUse)>;

struct ConvertDone {
    int slot = 0;
    std::string fileName;  // "D" + 7 digits + ".qmd"
    std::string ownerName;
    long entries = 0;
    long storedPlain = 0;         // entries the new key cannot encipher, stored plain
    std::string plainCharacters;  // the characters that stood in the way, each once
};

// Converts the ".qmu" diary at `path` (after CheckConvertChoice): reads its
// block in "GenInfo.qmr", writes the complete new data file under a
// temporary name, asks for another name while the owner's name is in use,
// writes the header last, renames the file to the first free "D#######.qmd"
// and only then adds the diary to the catalogue. The old files are only
// read. On failure nothing is left behind and the catalogue is unchanged.
Result<ConvertDone> ConvertOldDiary(Session& session, const std::string& path,
                                    const Placement& mainWindow, const AskNewName& askName,
                                    platform::Progress& progress);

}  // namespace core
