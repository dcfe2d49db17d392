#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Running the built quillmark-cli (or any shell command) in a private
// directory, with standard input from a file and both outputs kept.
namespace clitest {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A word for the shell, whatever it holds.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A fixture with a fresh directory (`root_`, holding "store"), removed after
// the test, and a way to run a command line there.
class BinaryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qmcli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directory(root_ / "store");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the shell command line `command` with `input` on standard input.
    Outcome Run(const std::string& command, const std::string& input = "") {
        std::ofstream(root_ / "in", std::ios::binary) << input;
        const std::string cmd = command + " <" + Quote((root_ / "in").string()) + " >" +
                                Quote((root_ / "out").string()) + " 2>" +
                                Quote((root_ / "err").string());
        const int status = std::system(cmd.c_str());
        Outcome o;
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = ReadAll(root_ / "out");
        o.err = ReadAll(root_ / "err");
        return o;
    }

    fs::path root_;
};

}  // namespace clitest
