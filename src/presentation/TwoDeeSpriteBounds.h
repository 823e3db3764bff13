#pragma once
// A world-space rectangle that the listed sprites are cut to. The rectangle is relative to this
// object's position; with a parent sprite, the parent's scale scales it.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pellix {

class Transform;
class TwoDeeSprite;

class TwoDeeSpriteBounds : public Cloneable<TwoDeeSpriteBounds> {
public:
    // Runs before the sprites, so they see this frame's rectangle.
    static constexpr int kExecutionOrder = -50;
    TwoDeeSpriteBounds() { executionOrder = kExecutionOrder; }

    std::vector<TwoDeeSprite*> sprites;
    Rect bounds;
    bool hasChanged = false;
    TwoDeeSprite* parent = nullptr;
    Transform* trans = nullptr;
    std::array<Vec3, 4> points{};
    Rect oldBounds;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The rectangle after the parent's scale, relative to this object.
    Rect ScaledBounds() const;

private:
    Vec3 oldPosition_{};
};

}  // namespace pellix
