#pragma once
// Orthographic camera looking along +z: `orthographicSize` is half the view height in world
// units; the width follows the aspect of the output. It clears to `backgroundColor` and draws
// the renderers whose object layer bit is set in `cullingMask`.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pellix {

class Camera : public Cloneable<Camera> {
public:
    float orthographicSize = 5;
    float aspect = 0;  // width / height; 0: take it from the output size
    Color backgroundColor{0.2f, 0.2f, 0.25f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;
    int depth = 0;  // cameras draw in ascending depth
    bool clearBackground = true;

    static Camera* main();  // the first enabled camera of lowest depth, or none
    // Every enabled camera of an active object, in order of enabling.
    static const std::vector<Camera*>& Active();

    void OnEnable() override;
    void OnDisable() override;

    // Conversions between window pixels (origin top left) and world units, for an output of
    // the given size in pixels.
    Vec2 ScreenToWorld(Vec2 pixel, int outputWidth, int outputHeight) const;
    Vec2 WorldToScreen(Vec3 world, int outputWidth, int outputHeight) const;
    float PixelsPerUnit(int outputHeight) const { return outputHeight / (2 * orthographicSize); }
    float EffectiveAspect(int outputWidth, int outputHeight) const {
        return aspect > 0 ? aspect : (outputHeight > 0 ? float(outputWidth) / outputHeight : 1.f);
    }
};

}  // namespace pellix
