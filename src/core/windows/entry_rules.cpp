/*
 * Turns header fields, record numbers and texts into decisions for the entry window: what may be
 * edited, saved or searched, which colours and menu items apply, and where things are placed. The
 * functions return a verdict or a layout for the caller to act on and keep no state of their own.
 * Permanence is passed to the menu, save and spelling checks as a flag, while placement runs from
 * the header through the screen fit to the final choice at opening.
 */
#include "core/windows/entry_rules.h"

#include <algorithm>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/windows/messages.h"

namespace core {

bool IsEditableEntry(bool changeableEntries, std::string_view entryDate,
                     std::string_view newestEntryDate) {
    return changeableEntries || SameDay(entryDate, newestEntryDate);
}

bool IsEditableEntry(Session& session) {
    // Tested before Open(), so the header is read only when a slot is in use.
    if (session.state.OpenSlot <= 0) return false;
    DiaryHeader header(session.Open().header);
    return IsEditableEntry(header.Flag(field::ChangeableEntries), session.state.Shown.EntryDate,
                           session.state.NewestEntryDate);
}

bool ShowsPastColours(bool changeableEntries, std::string_view entryDate,
                      std::string_view newestEntryDate) {
    if (changeableEntries) return false;
    auto entry = Date::Parse(entryDate);
    auto newest = Date::Parse(newestEntryDate);
    // A date that does not parse gives the normal colours here, whereas AppearanceUsesPastColours
    // gives the past ones, since such a date matches no day.
    return entry && newest && *entry < *newest;
}

bool AppearanceUsesPastColours(bool changeableEntries, std::string_view entryDate,
                               std::string_view newestEntryDate) {
    return !IsEditableEntry(changeableEntries, entryDate, newestEntryDate);
}

EditMenuState EditMenuEnabling(std::string_view selection, std::string_view clipboard,
                               bool permanent) {
    EditMenuState s;
    s.cut = s.copy = !Trim(selection).empty();
    s.paste = !Trim(clipboard).empty();
    // Copy stays enabled because it leaves the entry's text as it is.
    if (permanent) s.cut = s.paste = false;
    return s;
}

SaveCheck CheckSaveIfChanged(std::string_view text, std::string_view loadedText, bool permanent,
                             bool promptBeforeSave) {
    std::string loaded = Trim(loadedText);
    // Comes before the permanence test, so leaving an untouched permanent entry gives Unchanged
    // and not Permanent.
    if (Trim(text) == loaded) return SaveCheck::Unchanged;
    if (permanent) return SaveCheck::Permanent;
    // An entry that was empty when shown is saved without the question, even when the diary
    // prompts.
    if (promptBeforeSave && !loaded.empty()) return SaveCheck::Ask;
    return SaveCheck::Save;
}

CloseSave CheckSaveAtClose(std::string_view text, std::string_view loadedText, bool saveAsked,
                           bool promptBeforeSave) {
    std::string loaded = Trim(loadedText);
    std::string now = Trim(text);
    // Emptying an entry counts as a change too. Once the question has been asked, an entry that
    // had text falls through to Skip.
    if (!saveAsked && !loaded.empty() && now != loaded) {
        return promptBeforeSave ? CloseSave::Ask : CloseSave::Save;
    }
    if (loaded.empty() && !now.empty()) return CloseSave::Save;
    return CloseSave::Skip;
}

SpellGate CheckSpellCheck(bool permanent, std::string_view text) {
    if (permanent) return SpellGate::Permanent;
    if (Trim(text).size() < 2) return SpellGate::TooShort;
    return SpellGate::Go;
}

bool SpellCheckAtClose(std::string_view text, long shownRecord, long lastRecord,
                       bool autoSpellCheckOnExit) {
    return !Trim(text).empty() && shownRecord == lastRecord && autoSpellCheckOnExit;
}

NavigationState NavigationEnabling(long shownRecord, long lastRecord) {
    // Entries start at record 2, so 2 is the first and nothing lies behind it. With lastRecord 2
    // and that record shown, all three are off.
    return NavigationState{shownRecord != 2, shownRecord != lastRecord, lastRecord > 2};
}

std::string EntryWindowCaption(const DiaryHeader& header) {
    return header.OwnerName() + "'s Diary";
}

bool IsPlainGraphicName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find_first_of("/\\:") != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    // The cast matters where char is signed: an accented letter above 127 would otherwise be
    // negative and be refused as a control character.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32; });
}

Placement PlacementFromHeader(const DiaryHeader& header) {
    Placement p;
    p.top = header.Number(field::MainTop);
    p.left = header.Number(field::MainLeft);
    p.height = header.Number(field::MainHeight);
    p.width = header.Number(field::MainWidth);
    long state = header.Number(field::MainWindowState);
    // A stored state outside 0 to 2 falls back to 0, the state for which PlacementAtOpen uses the
    // stored place.
    p.state = (state >= 0 && state <= 2) ? static_cast<int>(state) : 0;
    return p;
}

Placement FitPlacementToScreen(Placement p, long screenWidth, long screenHeight) {
    // Sizes are cut before the position is worked out, as the furthest allowed left and top depend
    // on them. With a screen 12000 wide, a window 5000 wide at left 9000 moves to 7000. A screen
    // measure of 0 or less leaves its axis alone.
    if (screenWidth > 0 && p.width > screenWidth) p.width = screenWidth;
    if (screenHeight > 0 && p.height > screenHeight) p.height = screenHeight;
    if (screenWidth > 0) p.left = std::clamp(p.left, 0L, std::max(0L, screenWidth - p.width));
    if (screenHeight > 0) p.top = std::clamp(p.top, 0L, std::max(0L, screenHeight - p.height));
    return p;
}

Placement PlacementAtOpen(const Placement& stored, const Placement& current, long screenWidth,
                          long screenHeight) {
    constexpr long kFieldMax = 9999;
    Placement p = stored;
    // One field at the limit is enough to drop all four, so stored and current values are never
    // mixed.
    if (stored.top >= kFieldMax || stored.left >= kFieldMax || stored.height >= kFieldMax ||
        stored.width >= kFieldMax) {
        p = current;
    } else if (stored.state == 0) {
        p = FitPlacementToScreen(stored, screenWidth, screenHeight);
    } else {
        // A minimised or maximised window keeps its normal place.
        p = current;
    }
    p.state = stored.state;
    return p;
}

EntryLayout LayoutEntry(bool graphicSet, long graphicWidth, long mainOuterHeight,
                        long mainOuterWidth) {
    EntryLayout l;
    // A width of 2000 is held to 1600, which puts the text at 1635 and, in a window 9000 wide,
    // leaves it 7155. A negative width counts as 0.
    long m = std::min(std::max(graphicWidth, 0L), kMaxGraphicWidth);
    if (!graphicSet) m = 0;
    l.imageWidth = m;
    l.textLeft = m + 35;
    l.textHeight = std::max(mainOuterHeight - 2105, 0L);
    l.textWidth = std::max(mainOuterWidth - 245 - m, 0L);
    return l;
}

Status FindAllowed(long lastRecord) {
    // Record 3 is the second entry, the least that Find can work with.
    if (lastRecord >= 3) return Status::Success();
    return Status::Refusal(FindRule::TooFewEntries, windows_text::FindNeedsTwo());
}

}  // namespace core
