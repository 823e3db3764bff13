// The floating triangles of the title screen.
#include "menus/Triangulous.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace pellix {

// A null piece still gets an entry, so rest_ and pieces keep matching indices.
void Triangulous::Start() {
    rest_.clear();
    for (Transform* t : pieces) rest_.push_back(t ? t->localPosition : Vec3());
}

void Triangulous::OnEnable() {
    time_ = 0;
}

void Triangulous::Update() {
    time_ += Time::deltaTime;
    for (size_t i = 0; i < pieces.size() && i < rest_.size(); ++i) {
        if (!pieces[i]) continue;
        const float phase = time_ * kBobRate + float(i) * 2.1f;
        // Offset from the rest place rather than the current one, so the bobbing never drifts. The
        // phase differs by 2.1 radians per piece, which keeps neighbours out of step.
        pieces[i]->localPosition = rest_[i] + Vec3(0, kBobHeight * std::sin(phase), 0);
        pieces[i]->localRotation = (i % 2 ? -1.f : 1.f) * kTurnRate * time_ + float(i) * 40;
    }
}

}  // namespace pellix
