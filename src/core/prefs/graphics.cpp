/*
 * Builds the list of the entry graphic dialog and converts between a stored picture name and its
 * place in that list. Item 0 stands for "None" in all three functions, so the two lookups need a
 * list that GraphicChoices made.
 */
#include "core/prefs/graphics.h"

#include "core/common/text.h"
#include "core/prefs/messages.h"
#include "core/windows/entry_rules.h"

namespace core {

std::vector<std::string> GraphicChoices(const std::vector<std::string>& pictureNames) {
    std::vector<std::string> choices{std::string(prefs_text::kNone)};
    for (const std::string& name : pictureNames) {
        std::string trimmed = Trim(name);
        // The size is tested after trimming: "Picture1.bmp", with 12 bytes, is offered, and a name
        // one byte longer is skipped.
        if (trimmed.empty() || trimmed.size() > kMaxGraphicName || !IsPlainGraphicName(trimmed))
            continue;
        choices.push_back(std::move(trimmed));
    }
    return choices;
}

int GraphicChoiceIndex(const std::vector<std::string>& choices, std::string_view stored) {
    const std::string wanted = Trim(stored);
    if (wanted.empty()) return 0;
    // Item 0 is not compared, so a stored "none" can match only a picture of that name.
    for (std::size_t i = 1; i < choices.size(); ++i) {
        if (EqualsNoCase(choices[i], wanted)) return static_cast<int>(i);
    }
    return 0;
}

std::optional<std::string> ChosenGraphic(const std::vector<std::string>& choices, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return std::nullopt;
    if (index == 0) return std::string();
    return Trim(choices[static_cast<std::size_t>(index)]);
}

}  // namespace core
