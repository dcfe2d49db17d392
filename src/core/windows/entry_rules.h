#pragma once

#include <string>
#include <string_view>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/diary_file.h"

namespace core {

// The rules of the entry window, free of widgets so they can be tested on
// their own. Texts are compared trimmed of blanks (code 32) at both ends.

// The permanence rule: an entry is editable when the diary allows
// changeable entries or when it is dated the same day as the newest entry
// at opening. Invalid dates never match.
bool IsEditableEntry(bool changeableEntries, std::string_view entryDate,
                     std::string_view newestEntryDate);
// The same for the entry on show of the open diary (false with no diary).
bool IsEditableEntry(Session& session);

enum class FindRule { TooFewEntries = 1 };
// Find compares entries with each other: with fewer than two (LastRecord
// below 3) it is refused, with its message, from every place that starts it.
Status FindAllowed(long lastRecord);

// Colours of the entry text when an entry is shown: the past-entry colours
// while changeable entries are off and the entry is of an earlier day.
bool ShowsPastColours(bool changeableEntries, std::string_view entryDate,
                      std::string_view newestEntryDate);
// Colours when the appearance is applied: the normal colours only when the
// entry is editable, the past-entry colours otherwise.
bool AppearanceUsesPastColours(bool changeableEntries, std::string_view entryDate,
                               std::string_view newestEntryDate);

struct EditMenuState {
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool operator==(const EditMenuState&) const = default;
};
// Enabling of the Edit menu each time it opens: Cut and Copy follow the
// selection, Paste the clipboard; a permanent entry loses Cut and Paste.
EditMenuState EditMenuEnabling(std::string_view selection, std::string_view clipboard,
                               bool permanent);

enum class SaveCheck { Unchanged, Permanent, Ask, Save };
// What SaveIfChanged does with the text on show: nothing when only blanks at
// the ends differ, nothing for a permanent entry, the question when the
// diary prompts and the entry had text when shown, else a silent save.
SaveCheck CheckSaveIfChanged(std::string_view text, std::string_view loadedText, bool permanent,
                             bool promptBeforeSave);

enum class CloseSave { Skip, Ask, Save };
// The saving step of the closing: asks (or saves) a changed entry unless the
// question was asked already in this command; a new entry that was empty
// when shown and has text now is saved without a question.
CloseSave CheckSaveAtClose(std::string_view text, std::string_view loadedText, bool saveAsked,
                           bool promptBeforeSave);

enum class SpellGate { Permanent, TooShort, Go };
// Spell Check refuses a permanent entry and a text of fewer than two
// characters (trimmed).
SpellGate CheckSpellCheck(bool permanent, std::string_view text);
// Spelling at closing: the newest entry on show, with text, and the diary's
// switch on.
bool SpellCheckAtClose(std::string_view text, long shownRecord, long lastRecord,
                       bool autoSpellCheckOnExit);

struct NavigationState {
    bool back = false;      // Back 15, Back 1, First Entry
    bool ahead = false;     // Ahead 1, Ahead 15, Last Entry
    bool calendar = false;  // Goto Calendar
    bool operator==(const NavigationState&) const = default;
};
NavigationState NavigationEnabling(long shownRecord, long lastRecord);

// The caption of the entry window: trimmed OwnerName + "'s Diary".
std::string EntryWindowCaption(const DiaryHeader& header);

// A margin graphic named in a header is a plain file name in the program
// directory: empty names, path separators, drive letters and ".." are refused.
bool IsPlainGraphicName(std::string_view name);

// The placement stored in the header, as the open flow applies it.
Placement PlacementFromHeader(const DiaryHeader& header);

// A size beyond the screen becomes the screen's, and a window is moved back
// onto the screen. Sizes are in twips.
Placement FitPlacementToScreen(Placement placement, long screenWidth, long screenHeight);

// The main window's placement when a diary opens: the header's, fitted to
// the screen; but the four-character fields keep 9999 for a value that did
// not fit, and then the window keeps the place and size it has (from the
// settings store, which holds whole numbers). The state is the header's.
Placement PlacementAtOpen(const Placement& stored, const Placement& current, long screenWidth,
                          long screenHeight);

// LayoutEntryWindow in twips: `graphicWidth` is the picture's natural width.
struct EntryLayout {
    long textTop = 25;
    long textLeft = 35;
    long textHeight = 0;
    long textWidth = 0;
    long imageWidth = 0;  // 0: no picture
    bool operator==(const EntryLayout&) const = default;
};
inline constexpr long kMaxGraphicWidth = 1600;
EntryLayout LayoutEntry(bool graphicSet, long graphicWidth, long mainOuterHeight,
                        long mainOuterWidth);

}  // namespace core
