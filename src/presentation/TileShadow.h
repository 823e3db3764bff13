#pragma once
// A card's shadow: its own object beside the card view (on the board, not under the card), so
// that it stays flat on the board while the card hops, squeezes and flips.
#include "engine/Component.h"

namespace pellix {

class Transform;
class TwoDeeSprite;

class TileShadow : public Cloneable<TileShadow> {
public:
    TwoDeeSprite* sprite = nullptr;
    Transform* trans = nullptr;

    TileShadow() = default;
    // Template copies find their own sprite and transform when they wake.
    TileShadow(const TileShadow& o) : Cloneable<TileShadow>(o) {}

    void Awake() override;
};

}  // namespace pellix
