/*
 * Runs StartUp once for each row of a table and checks which storage directory it settles on, or
 * that it refuses to start. A directory given on the command line comes before the stored setting,
 * and the user's data directory is the fallback. The choice comes back in state.StorageDir, which
 * also carried the given directory in, and the diary scan then works on it. Notes and errors come
 * back in the result for the caller to show.
 */
#include <gtest/gtest.h>

#include "core/admin/start_up.h"
#include "core/shell/messages.h"
#include "core/shell/shell_fixture.h"

namespace core::testing {
namespace {

constexpr const char* kUserData = "/home/user/.local/share/LarkspireQuillmark/";
constexpr const char* kProgram = "/opt/quillmark/";

// What the start-up is given and what it must make of it.
struct StartCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    const char* programDir;     // the session's program directory
    const char* givenStorage;   // a storage directory given on the command line
    const char* storedSetting;  // "FileAccess"/"Directory"
    bool userDataThere;         // the user's data directory exists already
    bool starts;
    // Not compared when the start is refused, nor is the flag after it; userDataMade is checked in
    // both outcomes.
    const char* storageUsed;
    bool told;  // the missing stored directory is told
    bool userDataMade;
};

class StartUpCases : public ShellFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpCases, ChoosesTheDirectoriesAndScansOrRefusesToStart) {
    const StartCase& c = GetParam();
    state.StorageDir = c.givenStorage;
    state.ProgramDir = c.programDir;
    Files().AddDirectory(kProgram);
    Files().Put(std::string(kProgram) + "Margin.bmp", "BM");
    Files().Put(std::string(kProgram) + "notes.txt", "x");
    if (c.userDataThere) Files().AddDirectory(kUserData);
    // An empty entry in the table leaves the setting absent instead of storing a blank one.
    if (*c.storedSetting != '\0') fakes.settings.Set("FileAccess", "Directory", c.storedSetting);
    PutDiary("D0000001.qmd", NewHeader("Ann"));
    fakes.settings.Set("Form", "WindowState", "2");

    std::vector<std::string> made;
    // The callback really adds the directory, so the steps after it find the place they were
    // promised.
    StartUpPlace place{12000, 9000, kUserData, [&](const std::string& dir) {
                           made.push_back(dir);
                           Files().AddDirectory(dir);
                           return true;
                       }};
    const Result<StartUpDone> started = StartUp(session, place);

    ASSERT_EQ(started.Ok(), c.starts);
    // The callback is also called for a directory that exists: "StoredDirectoryGoneIsToldAndKept"
    // has it there already and still expects one call.
    EXPECT_EQ(made,
              c.userDataMade ? std::vector<std::string>{kUserData} : std::vector<std::string>{});
    EXPECT_TRUE(fakes.messages.Shown().empty());
    if (!c.starts) {
        EXPECT_EQ(started.status().message.text, std::string(shellmsg::kFatalStartUp.text));
        return;
    }
    EXPECT_EQ(state.StorageDir, c.storageUsed);
    EXPECT_EQ(started->storageNote.has_value(), c.told);
    EXPECT_EQ(started->graphics, std::vector<std::string>{"Margin.bmp"});
    EXPECT_EQ(started->placement.state, 2);
    // Ann's diary lies in kDir, so a start in the user data directory finds an empty catalogue and
    // leaves Open disabled.
    const bool annFound = state.StorageDir == kDir;
    EXPECT_EQ(catalog.count, annFound ? 1 : 0);
    EXPECT_EQ(started->buttons.openEnabled, annFound);
    EXPECT_EQ(state.OpenSlot, 0);
}

// A missing stored directory falls back with a note, while a missing given one refuses the start.
// In the first row "/elsewhere/" is missing too, but goes unmentioned because the given directory
// wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpCases,
    ::testing::Values(StartCase{"GivenDirectoryWins", kProgram, kDir, "/elsewhere/", false, true,
                                kDir, false, false},
                      StartCase{"StoredDirectory", kProgram, "", kDir, false, true, kDir, false,
                                false},
                      StartCase{"NothingStoredUsesUserData", kProgram, "", "", false, true,
                                kUserData, false, true},
                      StartCase{"StoredDirectoryGoneIsToldAndKept", kProgram, "", "/unplugged/",
                                true, true, kUserData, true, true},
                      StartCase{"NoProgramDirectory", "", kDir, "", false, false, "", false, false},
                      StartCase{"GivenDirectoryNotThere", kProgram, "/nowhere/", "", false, false,
                                "", false, false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace core::testing
