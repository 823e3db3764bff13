/*
 * Turns its rectangle into four world points each frame and hands them to the listed sprites,
 * which then cut themselves. It runs before them, so hasChanged and the points they read belong to
 * the same frame.
 */
#include "presentation/TwoDeeSpriteBounds.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

void TwoDeeSpriteBounds::Awake() {
    if (!trans) trans = &transform();
}

// A missing or destroyed parent leaves the rectangle unscaled, and at scale 1 the correction terms
// vanish too. Only the parent's local scale counts, not that of its ancestors.
Rect TwoDeeSpriteBounds::ScaledBounds() const {
    if (!parent || !TwoDeeManager::IsAlive(parent)) return bounds;
    const Vec3 s = parent->transform().localScale;
    const float x = bounds.x, y = bounds.y, w = bounds.width, h = bounds.height;
    return {x * s.x + w * (1 - s.x) / 2, y * s.y - h * (1 - s.y) / 2, w * s.x, h * s.y};
}

void TwoDeeSpriteBounds::Update() {
    if (!trans) trans = &transform();
    const Rect r = ScaledBounds();
    const Vec3 p = trans->position();
    points = {Vec3{r.x + p.x, r.y + p.y, 0}, Vec3{r.x + p.x, r.y + r.height + p.y, 0},
              Vec3{r.x + r.width + p.x, r.y + r.height + p.y, 0},
              Vec3{r.x + r.width + p.x, r.y + p.y, 0}};
    // Entries whose sprite is gone are dropped; the others keep their clipping.
    std::erase_if(sprites, [](TwoDeeSprite* s) { return !TwoDeeManager::IsAlive(s); });
    for (TwoDeeSprite* s : sprites) {
        s->hasBounds = true;
        s->bounds = this;
        s->boundPoints = points;
    }
    // A window that moves re-cuts its sprites as much as one that changes size.
    hasChanged = !(r == oldBounds) || !(p.x == oldPosition_.x && p.y == oldPosition_.y);
    oldBounds = r;
    oldPosition_ = p;
}

void TwoDeeSpriteBounds::OnDestroy() {
    // Searches all live sprites instead of the list, since a copied sprite, or one taken off the
    // list, can still point here.
    TwoDeeManager::ForEachAlive([this](TwoDeeSpriteInternal* s) {
        if (auto* sprite = dynamic_cast<TwoDeeSprite*>(s); sprite && sprite->bounds == this) {
            sprite->bounds = nullptr;
            sprite->hasBounds = false;
            sprite->CommitLight();
        }
    });
}

}  // namespace pellix
