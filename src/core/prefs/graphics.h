#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The entry graphic dialog's list: "None" first, then every picture name
// of the program directory, trimmed, in the order given. A name the
// header's 12 characters cannot hold, or one that is not a plain file name,
// is not offered: stored cut short or as a path it would name another file.
std::vector<std::string> GraphicChoices(const std::vector<std::string>& pictureNames);

// The item the dialog opens on: the first whose name equals `stored`
// (trimmed) whatever the case of its letters; 0 ("None") when none does.
int GraphicChoiceIndex(const std::vector<std::string>& choices, std::string_view stored);

// The name OK hands back for the item at `index`: empty for "None";
// nothing when no item stands there (one was removed as invalid).
std::optional<std::string> ChosenGraphic(const std::vector<std::string>& choices, int index);

inline constexpr std::size_t kMaxGraphicName = 12;

}  // namespace core
