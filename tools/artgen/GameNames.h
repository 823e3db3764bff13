#pragma once
// The picture names the game asks of each atlas, taken from the game's own list
// (src/presentation/TwoDeeNames.h), and the check that a drawn atlas holds exactly those.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AtlasWriter.h"

namespace artgen {

// The game's names for `atlas` in index order; nothing for an atlas the game names no pictures
// of by index (the glyph atlas is looked up by name only).
std::optional<std::vector<std::string>> GameNames(std::string_view atlas);

// Throws std::runtime_error naming every listed picture that was not drawn and every drawn one
// the list lacks: either shifts the indices the game uses. Atlases without a list pass.
void CheckAgainstGameNames(const PackedAtlas& atlas);

}  // namespace artgen
