// The INI settings store rewrites the whole file on every change: whatever
// it read must read the same afterwards. (SettingsContractTest holds it to
// QSettings; these cases need no Qt.)

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/ini_settings.h"

namespace {

namespace fs = std::filesystem;

class IniSettingsStore : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qmini-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    fs::path dir_;
};

// A last value that runs to the end of the file, inside open quotes, with a
// lone backslash or with an escaped line break, once took the rewrite's line
// break into itself (and a key added after it into its text); a section name
// that opened quotes took the sections after it; an indented section line
// after a comment was read as a key, and written back unindented took the
// keys set after it into a section of its own.
TEST_F(IniSettingsStore, WhatWasReadReadsTheSameAfterARewrite) {
    struct Case {
        const char* name;
        const char* text;  // holds [Drives] A:
    };
    const Case cases[] = {
        {"OpenQuotes", "[Drives]\nA%3A=\"/media/x, y\r\n"},
        {"OpenQuotesThenBackslash", "[Drives]\nA%3A=\"/media/x \\"},
        {"LoneBackslash", "[Drives]\nA%3A=/media/x  \\"},
        {"ListThenLoneBackslash", "[Drives]\nA%3A=one, two \\"},
        {"EscapedLineBreakAtTheEnd", "[Drives]\nA%3A=/media/x \\\r\r"},
        {"Closed", "[Drives]\nA%3A=\"/media/x\""},
        {"SectionNameOpensQuotes", "[Odd\"name]\n\"\n[Drives]\nA%3A=/media/a\n"},
        {"IndentedSectionAfterAComment", "[Drives;\n\t[=\nA%3A=/media/a\n"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.text);
        platform::IniSettingsStore store(path);
        const std::string before = store.Get("Drives", "A:", "<none>");
        ASSERT_TRUE(store.Set("Drives", "B:", "/media/b")) << c.name;
        ASSERT_TRUE(store.Set("Form", "Top", "7")) << c.name;
        platform::IniSettingsStore reread(path);
        EXPECT_EQ(reread.Get("Drives", "A:", "<none>"), before) << c.name;
        EXPECT_EQ(reread.Get("Drives", "B:", "<none>"), "/media/b") << c.name;
        EXPECT_EQ(reread.Get("Form", "Top", "<none>"), "7") << c.name;
    }
}

}  // namespace
