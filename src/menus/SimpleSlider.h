#pragma once
// A button that follows the finger sideways between its start and `endX`, reporting how far
// along it is; `doneSliding` is true for exactly one frame after the finger lets go.
#include "menus/SimpleButton.h"

namespace pellix {

class SimpleSlider : public SimpleButton {
public:
    float endX = 0;  // right end of travel, local x
    bool sliding = false;
    bool doneSliding = false;
    float percentage = 0;

    void Awake() override;
    void Update() override;

private:
    Vec3 startPos{};  // local position at creation: the left end of travel
    bool wasTouched = false;
    Vec3 touchOffset{};
};

}  // namespace pellix
