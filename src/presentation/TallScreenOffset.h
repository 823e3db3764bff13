#pragma once
// Shifts its object up by how much taller than 3:2 the screen is (fully at 16:9 and beyond).
#include "engine/Component.h"
#include "engine/PlatformServices.h"

namespace pellix {

class Transform;

class TallScreenOffset : public Cloneable<TallScreenOffset> {
public:
    float offsetY = 50;       // the shift at full tallness
    float originalY = 0;      // local y without the shift
    float iphoneXOffset = 0;  // extra shift on phones with a notch

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // 0 up to 3:2, 1 at 16:9 (from the camera's half-height); unclamped it goes beyond both.
    static float GetTallness(bool clamped);
    void Calculate(bool returnToOrigin);
    float GetOffset() const { return offset; }

private:
    float offset = 0;
    Transform* trans = nullptr;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int saveWidth = -1, saveHeight = -1;
};

}  // namespace pellix
