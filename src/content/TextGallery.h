#pragma once
// A screen for looking at text: `--gallery text` shows a sample of every language (a title, a
// wrapped sentence, a coloured run and an inline picture) in its own font; `--gallery text CODE`
// ("ar", "ja", ...) shows one language at full size. Add "night" for the night look.
#include <string>
#include <vector>

namespace pellix {

// False with a message when the words name no language.
bool BuildTextGallery(const std::vector<std::string>& words, std::string& error);

}  // namespace pellix
