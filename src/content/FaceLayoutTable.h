#pragma once
// The authored card data: the face layout of every rank 1 to 12 (where the artist drew each
// part, see tools/artgen/cards/LAYOUT.md), the frame counts of the face animations, the card
// view's object tree and the shadow template.
#include <string>

namespace pellix {

class AnimTile;
class FaceLayout;
class GameObject;
class TileShadow;

struct FaceLayoutTable {
    // The art is drawn for 100 x 140 card units; cells are 84 x 120 apart, so a card covers
    // 80 x 112 of its cell and leaves a gap around it.
    static constexpr float kCardViewScale = 0.8f;
    // Authoring depths (decorations -3 ... body 0) are taken at a hundredth, so a card's own
    // layers never interleave with a neighbour's, which is at least a third of a unit away.
    static constexpr float kLayerDepthScale = 0.01f;
};

// Fills the layout table and frame counts of every rank and finishes it.
void FillFaceLayoutTable(FaceLayout& layout);

// Adds the face layout table to `host`, with its shadow template (an inactive child).
FaceLayout* AddFaceLayout(GameObject* host);

// A card view: an AnimTile with its container, pivot, face parts, decorations, arms and edge,
// named as the view looks its parts up. Inactive when `active` is false (a template to copy).
AnimTile* BuildCardView(GameObject* parent, const std::string& name, bool active = true);

}  // namespace pellix
