/*
 * Fills a new PaletteColors component on the host with three maps, day, night and red, pairing
 * each colour role with its entry in the matching table.
 */
#include "content/PaletteTables.h"

#include "engine/GameObject.h"
#include "presentation/PaletteColors.h"

namespace pellix {

PaletteColors* AddPaletteColors(GameObject* host) {
    auto* pc = host->AddComponent<PaletteColors>();
    const std::array<std::pair<PaletteType, const PaletteTables::Table*>, 3> looks{{
        {PaletteType::Normal, &PaletteTables::kDay},
        {PaletteType::Night, &PaletteTables::kNight},
        {PaletteType::Red, &PaletteTables::kRed},
    }};
    for (const auto& [type, table] : looks) {
        PaletteColors::ColorMap map;
        map.paletteType = type;
        // The role's numeric value is the table index, so both must keep one order.
        for (int r = 0; r < kPellixColorCount; ++r)
            map.colors.push_back({static_cast<PellixColor>(r), (*table)[r]});
        pc->colors.push_back(std::move(map));
    }
    return pc;
}

}  // namespace pellix
