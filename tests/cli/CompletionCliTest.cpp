/*
 * Runs the completion scripts that the command-line binary prints in a real bash and zsh. The
 * parameterised test writes a script that sources the bash version, sets up a command line and
 * calls the completion function directly; a table of typed lines gives the expected offers. The
 * zsh test checks only that the command gets registered with the shell.
 */
#include <gtest/gtest.h>

#include "cli/binary_support.h"

namespace clitest {
namespace {

// The completion script as the shell runs it: what it offers after the
// words typed so far.
struct Typed {
    const char* name;
    // Pasted unescaped between the parentheses of a bash array, so shell quoting counts: a closing
    // '' makes an empty last word, which asks for all the formats.
    const char* words;  // the command line, the last word being completed
    // Sorted, with a space after each offer, the last one too, because tr turns every newline into
    // a space.
    std::string offered;
};
class Completion : public BinaryFixture, public ::testing::WithParamInterface<Typed> {};

TEST_P(Completion, OffersWhatTheCommandTableHolds) {
    std::ofstream(root_ / "a-file.md") << "x";
    // COMP_CWORD is the index of the last word: "quillmark-cli ex" makes two words and so gives 1.
    // The cd lets the relative a- find a-file.md.
    std::ofstream(root_ / "run.sh") << "source <(" << Quote(QM_CLI_BINARY) << " completion bash)\n"
                                    << "cd " << Quote(root_.string()) << "\n"
                                    << "COMP_WORDS=(" << GetParam().words << ")\n"
                                    << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                                    << "_quillmark_cli\n"
                                    << "printf '%s\\n' \"${COMPREPLY[@]}\" | sort | tr '\\n' ' '\n";
    Outcome o = Run("bash " + Quote((root_ / "run.sh").string()));
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Completion,
    ::testing::Values(
        Typed{"Commands", "quillmark-cli ex", "export "},
        Typed{"AfterAGlobalValue", "quillmark-cli --diary ann st", "stats "},
        Typed{"CommandOptions", "quillmark-cli write --diary ann --",
              "--append --diary --edit --help --json --password-stdin --program-dir --settings "
              "--storage --today --version "},
        Typed{"ExportFormats", "quillmark-cli export --format ''",
              "html json markdown rednotebook text "},
        Typed{"ImportFormats", "quillmark-cli import --diary ann --format j", "jrnl json "},
        Typed{"Paths", "quillmark-cli import --from a-", "a-file.md "},
        Typed{"Shells", "quillmark-cli completion z", "zsh "}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BinaryFixture, ZshCompletionLoadsThroughBashcompinit) {
    if (std::system("command -v zsh >/dev/null 2>&1") != 0) GTEST_SKIP() << "no zsh here";
    std::ofstream(root_ / "run.zsh") << "autoload -U compinit && compinit -u\n"
                                     << "source <(" << Quote(QM_CLI_BINARY) << " completion zsh)\n"
                                     << "print -r -- ${_comps[quillmark-cli]}\n";
    // -f keeps the user's own zsh startup files out of the result.
    Outcome o = Run("zsh -f " + Quote((root_ / "run.zsh").string()));
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("_bash_complete"), std::string::npos) << o.out;
}

TEST_F(BinaryFixture, CompletionIsMadeForBashOrZshOnly) {
    EXPECT_EQ(Run(Quote(QM_CLI_BINARY) + " completion fish").code, 2);
}

}  // namespace
}  // namespace clitest
