/*
 * Finds a colour by position: the palette's number picks the row, the role's number the entry.
 */
#include "presentation/PaletteColors.h"

#include "presentation/PaletteSwapper.h"

namespace pellix {

Color PaletteColors::GetColor(PellixColor role) {
    return GetColor(PaletteSwapper::GetCurrentPalette(), role);
}

Color PaletteColors::GetColor(PaletteType palette, PellixColor role) {
    const PaletteColors* table = I();
    const size_t p = static_cast<size_t>(palette), r = static_cast<size_t>(role);
    // As size_t a negative number becomes huge, so one comparison per index covers both ends.
    if (!table || p >= table->colors.size() || r >= table->colors[p].colors.size())
        return Color::White();
    return table->colors[p].colors[r].color;
}

}  // namespace pellix
