#pragma once

#include <string>
#include <vector>

#include "core/shell/catalogue.h"
#include "platform/files.h"
#include "platform/settings_store.h"

// The decisions of the main window and its dialogs, as plain functions so
// tests can run them without a window.
namespace core {

// The placement the main window starts with: from the settings store, or on
// a first run (no "Form"/"Top") centred with the design size and maximised,
// which is then written to the store. Screen sizes in twips.
struct StartPlacement {
    Placement placement;
    bool firstRun = false;
};
StartPlacement ReadStartPlacement(platform::SettingsStore& settings, long screenWidth,
                                  long screenHeight);

// Stores the placement as the program ends: "WindowState" always, the four
// positions only when the window is not maximised.
void StorePlacementOnExit(platform::SettingsStore& settings, const Placement& placement);

// Text of a placement value for the settings store. The store has no width
// limit here, so the whole number is kept and a window returns at its size.
std::string PlacementText(long value);

// Names of the ".bmp" files of the program directory, in directory order.
std::vector<std::string> ListGraphics(const platform::FileSystem& files,
                                      const std::string& programDir);

// The open list's rows (one per slot, sorted by name without regard to
// case, as the list box sorts; same names in slot order) and the row to
// preselect: the first, unless a later one carries the last-used mark.
std::vector<OpenListRow> SortedOpenList(const DiaryCatalog& catalog);
int PreselectedRow(const std::vector<OpenListRow>& sortedRows);

// Whose password the prompt asks for: a diary's, or an exported entries file's.
enum class PasswordFor { Diary, ExportedFile };
// The caption of the password prompt; `slot` names the diary.
std::string PasswordCaption(const DiaryCatalog& catalog, PasswordFor subject, int slot = 0);

// What the open dialog decides when Open is pressed on `slot`.
enum class OpenChoice { AlreadyOpen, NeedsPassword, Open };
OpenChoice ChooseOpen(const DiaryCatalog& catalog, int openSlot, int slot);

// The main window's enabling while no diary is open.
struct NoDiaryButtons {
    bool newEnabled;
    bool openEnabled;
};
NoDiaryButtons NoDiaryState(int diaryCount);

}  // namespace core
