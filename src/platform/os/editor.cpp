/*
 * Supplies the steps for editing a text in the user's own editor. The command text from
 * EditorCommand is split by SplitCommandWords, and RunAndWait runs the words on a path such as one
 * from MakePrivateTempFile. Removing that file after use is left to the caller.
 */
#include "platform/os/editor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

std::optional<std::string> EditorCommand() {
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return std::string(value);
    }
    return std::nullopt;
}

// Scans once, with `quote` holding the open quote character. `inWord` is kept apart from `word` so
// that '' still yields an empty argument, and a"b c"d becomes the single word ab cd.
std::optional<std::vector<std::string>> SplitCommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = '\0';
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quote == '\'') {
            if (c == '\'') {
                quote = '\0';
            } else {
                word += c;
            }
        } else if (quote == '"') {
            if (c == '"') {
                // Inside double quotes a backslash escapes only a quote or another backslash;
                // before anything else it stays in the word.
                quote = '\0';
            } else if (c == '\\' && i + 1 < command.size() &&
                       (command[i + 1] == '"' || command[i + 1] == '\\')) {
                word += command[++i];
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == '\\') {
            if (i + 1 >= command.size()) return std::nullopt;
            word += command[++i];
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != '\0') return std::nullopt;
    if (inWord) words.push_back(std::move(word));
    if (words.empty()) return std::nullopt;
    return words;
}

std::optional<std::string> MakePrivateTempFile(const std::string& suffix) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
    if (pattern.back() != '/') pattern += '/';
    pattern += "quillmark-XXXXXX" + suffix;
    // mkstemps opens with O_CREAT | O_EXCL and mode 0600.
    const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return std::nullopt;
    // The mode given at creation is narrowed by the umask, while fchmod sets it exactly.
    if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        close(fd);
        unlink(pattern.c_str());
        return std::nullopt;
    }
    close(fd);
    return pattern;
}

// `words` must not be empty, or `path` itself would be run as the program.
int RunAndWait(const std::vector<std::string>& words, const std::string& path) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(const_cast<char*>(path.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and buffered output copied from the parent. A failed exec
        // therefore reaches the caller as status 127, not -1.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal handled in the parent can interrupt the wait, which is then retried.
        if (errno != EINTR) return -1;
    }
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace platform
