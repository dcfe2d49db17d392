/*
 * Checks how an editor command line is cut into words by shell-like quoting rules, with no value
 * at all for a command that cannot be used, such as one with an open quote.
 */
#include <gtest/gtest.h>

#include "platform/os/editor.h"

namespace platform {
namespace {

using Words = std::vector<std::string>;

TEST(Editor, SplitsLikeAShellWordList) {
    struct Row {
        const char* command;
        std::optional<Words> words;
    };
    // An empty pair of quotes is one empty word, whereas blanks alone give no list.
    const Row rows[] = {
        {"vim", Words{"vim"}},
        {"  code --wait  -n ", Words{"code", "--wait", "-n"}},
        {"'my editor' \"a b\"", Words{"my editor", "a b"}},
        {"emacs\\ client -c", Words{"emacs client", "-c"}},
        {"x\"y z\"'w'", Words{"xy zw"}},
        {"ed \"say \\\"hi\\\"\" '$HOME'", Words{"ed", "say \"hi\"", "$HOME"}},
        {"''", Words{""}},
        {"vi 'open", std::nullopt},
        {"vi \\", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(SplitCommandWords(row.command), row.words) << row.command;
}

}  // namespace
}  // namespace platform
