#pragma once
// The title screen's flourish once the decorative board is complete: a few small triangles that
// float and turn slowly above the board.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pellix {

class Transform;

class Triangulous : public Component {
public:
    static constexpr float kBobHeight = 7;   // world units up and down
    static constexpr float kBobRate = 1.7f;  // radians per second
    static constexpr float kTurnRate = 25;   // degrees per second

    std::vector<Transform*> pieces;  // set by the scene; their rest places are taken at start

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Vec3> rest_;
    float time_ = 0;
};

}  // namespace pellix
