#pragma once
// The palettes and the colour roles every palette defines.
#include <cstdint>
#include <string_view>

namespace pellix {

enum class PaletteType : int { Normal = 0, Night = 1, Red = 2 };

enum class PellixColor : int {
    COLOR_ONE = 0,
    COLOR_TWO = 1,
    COLOR_BOARD = 2,
    TEXT_LIGHT = 3,
    TEXT_DARK = 4,
    TEXT_SCORE = 5,
    COLOR_BG = 6,
    COLOR_HIGHCARD = 7,
    COLOR_GOLD = 8,
    COLOR_HIGHLIGHT = 9,
};
constexpr int kPellixColorCount = 10;

// The role named exactly as in the enum ("TEXT_DARK"); false for any other text.
bool PellixColorFromName(std::string_view name, PellixColor& role);
std::string_view PellixColorName(PellixColor role);

}  // namespace pellix
