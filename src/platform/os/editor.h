#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The user's editor, as the tool starts it for `write --edit`.

// $VISUAL, else $EDITOR; nothing when neither names one.
std::optional<std::string> EditorCommand();

// Splits an editor command into words as a shell splits a word list, without
// any of a shell's expansions: blanks separate, '...' and "..." quote, a
// backslash takes the next character as it is. Nothing for an unbalanced
// quote or a command without words.
std::optional<std::vector<std::string>> SplitCommandWords(const std::string& command);

// Makes an empty file readable and writable by its owner only, created
// exclusively (never through a link) in $TMPDIR or /tmp, with the ending
// `suffix`; its path, or nothing when it cannot be made.
std::optional<std::string> MakePrivateTempFile(const std::string& suffix);

// Starts `words` with `path` appended as its last argument (fork and exec,
// found on $PATH, no shell), waits for it and gives its exit status; -1 when
// it could not be started or ended by a signal.
int RunAndWait(const std::vector<std::string>& words, const std::string& path);

}  // namespace platform
