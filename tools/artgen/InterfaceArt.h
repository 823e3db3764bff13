#pragma once
#include "ArtAtlas.h"

namespace artgen {

// The interface atlas: "PellixAtlas" (day) or "PellixAtlasNight".
void AddInterfacePictures(AtlasBuilder& b, bool night);

// "PellixAtlasPre": the finale's large cards (day only).
void AddFinalePictures(AtlasBuilder& b);

// "PellixGlyphs": button-hint pictures for keyboard and pads (day only).
void AddGlyphPictures(AtlasBuilder& b);

// A solid white square for tinted fills, shared by the atlases that carry one.
void AddWhite(AtlasBuilder& b);

}  // namespace artgen
