/*
 * Translates between colour roles and their names through one table, which must keep the order of
 * the enum's values.
 */
#include "presentation/PellixColor.h"

#include <array>

namespace pellix {
namespace {
constexpr std::array<std::string_view, kPellixColorCount> kNames{
    "COLOR_ONE",  "COLOR_TWO", "COLOR_BOARD",    "TEXT_LIGHT", "TEXT_DARK",
    "TEXT_SCORE", "COLOR_BG",  "COLOR_HIGHCARD", "COLOR_GOLD", "COLOR_HIGHLIGHT"};
}

bool PellixColorFromName(std::string_view name, PellixColor& role) {
    for (int i = 0; i < kPellixColorCount; ++i) {
        if (kNames[i] == name) {
            // Written only on a match, so a failed lookup leaves the caller's value as it was.
            role = static_cast<PellixColor>(i);
            return true;
        }
    }
    return false;
}

std::string_view PellixColorName(PellixColor role) {
    const int i = static_cast<int>(role);
    // A number outside the enum gives an empty name.
    return i >= 0 && i < kPellixColorCount ? kNames[i] : std::string_view();
}

}  // namespace pellix
