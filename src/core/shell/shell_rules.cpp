/*
 * Decides how the main window and its dialogs behave, without needing a window: start and exit
 * placement, rows of the open list, the password caption, what pressing Open leads to and which
 * buttons work with no diary open. The two placement functions form a round trip through the
 * "Form" settings, where a missing "Top" marks a first run. The other functions answer from the
 * catalogue, directory or count they are given and change none of them.
 */
#include "core/shell/shell_rules.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/shell/messages.h"
#include "core/storage/diary_file.h"

namespace core {

namespace {

// Used on a first run and for a damaged placement; a stored placement that merely lacks its width
// or height takes 7380 or 4830 instead.
constexpr long kDesignWidth = 7290;
constexpr long kDesignHeight = 4140;

// A whole number; a window pushed above or left of the screen's edge has a
// negative position, which is as good as any other.
bool ReadNumber(const std::string& text, long& value) {
    std::string t = core::Trim(text);
    const bool negative = !t.empty() && t[0] == '-';
    const std::string digits = negative ? t.substr(1) : t;
    // At most nine digits fit even a 32-bit long, so std::stol below cannot throw for range; a
    // lone "-" leaves no digits and is refused.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stol(t);
    return true;
}

}  // namespace

std::string PlacementText(long value) { return std::to_string(value); }

StartPlacement ReadStartPlacement(platform::SettingsStore& settings, long screenWidth,
                                  long screenHeight) {
    StartPlacement start;
    core::Placement& p = start.placement;
    const std::string top = settings.Get("Form", "Top", "Default");
    if (top != "Default") {
        const std::string state = settings.Get("Form", "WindowState", "2");
        long topValue = 0, width = 0, height = 0;
        bool ok = ReadNumber(top, topValue) &&
                  ReadNumber(settings.Get("Form", "Width", "7380"), width) &&
                  ReadNumber(settings.Get("Form", "Height", "4830"), height);
        const std::string left = settings.Get("Form", "Left", "Default");
        // Centres by the stored width when no "Left" is stored: a screen of 15360 and a width of
        // 7380 give 3990. After a failed read the width may still be 0, but then ok is false and
        // this value is not used.
        long leftValue = (screenWidth - width) / 2;
        if (ok && left != "Default") ok = ReadNumber(left, leftValue);
        if (ok) {
            p.top = topValue;
            p.left = leftValue;
            p.width = width;
            p.height = height;
            // Any stored state other than "2" starts as normal, so a stored "1" comes back as 0.
            p.state = state == "2" ? 2 : 0;
            return start;
        }
        // A damaged placement: centred, normal.
        p.width = kDesignWidth;
        p.height = kDesignHeight;
        p.left = (screenWidth - p.width) / 2;
        p.top = (screenHeight - p.height) / 2;
        p.state = 0;
        return start;
    }
    start.firstRun = true;
    p.width = kDesignWidth;
    p.height = kDesignHeight;
    p.left = (screenWidth - p.width) / 2;
    p.top = (screenHeight - p.height) / 2;
    p.state = 2;
    settings.Set("Form", "WindowState", "2");
    // Storing "Top" ends the first run: the next start finds a number here instead of "Default".
    settings.Set("Form", "Top", PlacementText(p.top));
    settings.Set("Form", "Left", PlacementText(p.left));
    settings.Set("Form", "Height", PlacementText(p.height));
    settings.Set("Form", "Width", PlacementText(p.width));
    return start;
}

void StorePlacementOnExit(platform::SettingsStore& settings, const core::Placement& placement) {
    settings.Set("Form", "WindowState", std::to_string(placement.state));
    // Leaves the earlier position and size in the store, so they remain available for a start that
    // is not maximised.
    if (placement.state == 2) return;
    settings.Set("Form", "Top", PlacementText(placement.top));
    settings.Set("Form", "Left", PlacementText(placement.left));
    settings.Set("Form", "Height", PlacementText(placement.height));
    settings.Set("Form", "Width", PlacementText(placement.width));
}

std::vector<std::string> ListGraphics(const platform::FileSystem& files,
                                      const std::string& programDir) {
    return files.List(programDir, ".bmp");
}

std::vector<OpenListRow> SortedOpenList(const core::DiaryCatalog& catalog) {
    std::vector<OpenListRow> rows;
    for (int slot = 1; slot <= catalog.count; ++slot) rows.push_back(OpenListRowOf(catalog, slot));
    // Names compare as the list box saw them, padded to the field's width.
    std::stable_sort(rows.begin(), rows.end(), [](const OpenListRow& a, const OpenListRow& b) {
        return core::LowerCase(core::PadRight(a.owner, 55)) <
               core::LowerCase(core::PadRight(b.owner, 55));
    });
    return rows;
}

int PreselectedRow(const std::vector<OpenListRow>& sortedRows) {
    // Starts at the second row because the first is the fallback anyway; an empty list gives -1.
    for (std::size_t i = 1; i < sortedRows.size(); ++i) {
        if (sortedRows[i].lastUsed) return static_cast<int>(i);
    }
    return sortedRows.empty() ? -1 : 0;
}

std::string PasswordCaption(const core::DiaryCatalog& catalog, PasswordFor subject, int slot) {
    if (subject == PasswordFor::ExportedFile)
        return std::string(core::shellmsg::kPasswordCaptionImport);
    std::string owner;
    // A slot outside the catalogue, such as the default 0, leaves the name empty and the caption
    // is the tail alone.
    if (slot >= 1 && slot <= catalog.count) {
        std::string header = catalog.Slot(slot).header;
        owner = core::DiaryHeader(header).OwnerName();
    }
    return owner + std::string(core::shellmsg::kPasswordCaptionTail);
}

OpenChoice ChooseOpen(const core::DiaryCatalog& catalog, int openSlot, int slot) {
    // Tested before the password, so choosing the diary that is already open does not lead to a
    // prompt.
    if (slot == openSlot) return OpenChoice::AlreadyOpen;
    std::string header = catalog.Slot(slot).header;
    if (!core::DiaryHeader(header).Password().empty()) return OpenChoice::NeedsPassword;
    return OpenChoice::Open;
}

NoDiaryButtons NoDiaryState(int diaryCount) {
    return NoDiaryButtons{diaryCount<core::kMaxDiaries, diaryCount> 0};
}

}  // namespace core
