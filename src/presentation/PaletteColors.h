#pragma once
// The colour table: one colour per role for every palette, looked up by position.
#include <vector>

#include "engine/Math.h"
#include "presentation/PellixColor.h"
#include "util/KaSingleton.h"

namespace pellix {

class PaletteColors : public KaSingleton<PaletteColors> {
public:
    struct ColorDefinition {
        PellixColor index = PellixColor::COLOR_ONE;
        Color color;
    };
    struct ColorMap {
        PaletteType paletteType = PaletteType::Normal;
        std::vector<ColorDefinition> colors;  // one per role, in role order
    };

    std::vector<ColorMap> colors;  // one per palette, in palette order

    // The current palette's colour for the role; opaque white when the table has none.
    static Color GetColor(PellixColor role);
    static Color GetColor(PaletteType palette, PellixColor role);
};

}  // namespace pellix
