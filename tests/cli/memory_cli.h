/*
 * Gives tests a fixture that runs command lines in-process and hands back exit code, output and
 * error text. Each Run builds new streams and a new environment, while the fake platform lives as
 * long as the test, so files written by one command are there for the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "core/common/text.h"
#include "platform/fake/fakes.h"

namespace cli {

struct CliResult {
    int code = -1;
    std::string out;
    std::string err;
};

// Commands run in-process on an in-memory storage directory "/diaries/";
// "/out/" takes what they write elsewhere.
class MemoryCli : public ::testing::Test {
  protected:
    static constexpr const char* kDir = "/diaries/";

    MemoryCli() {
        fakes.memoryFiles.AddDirectory(kDir);
        fakes.memoryFiles.AddDirectory("/out");
    }

    // Takes args by value because the storage option is inserted in front. A password of nullopt
    // leaves it unset in the environment, which differs from an empty one.
    CliResult Run(std::vector<std::string> args, const std::string& input = "",
                  std::optional<std::string> password = std::nullopt,
                  std::optional<std::string> exportPassword = std::nullopt) {
        args.insert(args.begin(), {"--storage", kDir});
        std::istringstream in(input);
        std::ostringstream out, err;
        Environment env;
        env.password = std::move(password);
        env.exportPassword = std::move(exportPassword);
        env.editor = editor;
        platform::Platform p = fakes.Get();
        CliResult r;
        r.code = cli::Run(args, in, out, err, p, env);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // A diary with one entry written on each of `days` (December 2026).
    void Diary(const std::string& name, const std::vector<std::pair<int, std::string>>& days,
               const std::string& password = "") {
        // An empty password means a diary created without one.
        std::optional<std::string> pw =
            password.empty() ? std::nullopt : std::optional<std::string>(password);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(Run({"create", name}, "", pw).code, 0);
        for (const auto& [day, text] : days) {
            // Day 5 gives --today 12-05-2026, so each text lands on its own date.
            CliResult w =
                Run({"--today", "12-" + core::ZeroPad(day, 2) + "-2026", "write", "--diary", name},
                    text, pw);
            ASSERT_EQ(w.code, 0) << w.err;
        }
    }

    std::string File(const std::string& path) { return fakes.memoryFiles.Get(path); }
    std::map<std::string, std::string> Snapshot() { return fakes.memoryFiles.Files(); }

    platform::FakePlatform fakes;
    std::optional<std::string> editor;  // what $VISUAL or $EDITOR names
};

}  // namespace cli
