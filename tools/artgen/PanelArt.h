#pragma once
// Dialog frames, plaques, previews, option marks and the other non-button interface pieces.
#include "ArtAtlas.h"
#include "ArtPalette.h"

namespace artgen {

void AddPanelPictures(AtlasBuilder& b, const Look& look, bool night);

}  // namespace artgen
