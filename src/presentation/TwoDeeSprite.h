#pragma once
// The sprite placed on scene objects: a TwoDeeSpriteInternal that, when a TwoDeeSpriteBounds
// lists it, is cut to that rectangle whenever its geometry is uploaded.
#include <array>
#include <memory>
#include <vector>

#include "engine/Transform.h"
#include "presentation/SpriteClipping.h"
#include "presentation/TwoDeeSpriteInternal.h"

namespace pellix {

class TwoDeeSpriteBounds;

class TwoDeeSprite : public TwoDeeSpriteInternal {
public:
    using Intersection = SpriteClipping::Intersection;

    TwoDeeSprite() = default;
    TwoDeeSprite(const TwoDeeSprite& o);
    std::unique_ptr<Component> Clone() const override;

    TwoDeeSpriteBounds* bounds = nullptr;
    std::array<Vec3, 4> boundPoints{};  // bottom-left, top-left, top-right, bottom-right (world)
    bool hasBounds = false;             // fresh bound points arrived this frame
    SpriteClipping::Edges boundLines{};
    std::vector<Vec3> saveVerts;
    bool updateBounds = true;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    MeshData GetMeshData(const MeshData* savedData) override;

    std::vector<Vec3> SliceQuad(const std::vector<Vec3>& points, int recursion) const {
        return SpriteClipping::SliceQuad(points, boundLines, recursion);
    }

protected:
    void AfterEndOfFrame() override;

private:
    bool Moved() const;
    Affine drawnAt_{};
};

}  // namespace pellix
