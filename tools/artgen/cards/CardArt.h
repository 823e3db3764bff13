#pragma once
// The card atlases: bodies, face frames, pupils, numbers, decorations and the small card extras.
#include "../ArtAtlas.h"

namespace artgen {

// Adds every picture of "pellixAtlasCards" (night = false) or "pellixAtlasCardsNight" (night =
// true).
void AddCardPictures(AtlasBuilder& builder, bool night);

}  // namespace artgen
