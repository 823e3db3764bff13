// The slider: a button whose held touch drags it along its track.
#include "menus/SimpleSlider.h"

#include <algorithm>

#include "engine/Transform.h"
#include "input/KaInput.h"
#include "input/TouchRecords.h"
#include "util/KaHelp.h"

namespace pellix {

// Drags a button along a horizontal track that starts where Awake finds it. ButtonUpdate has to
// run first in Update, since it settles whether usingSlide is held this frame.
void SimpleSlider::Awake() {
    SimpleButton::Awake();
    startPos = transform().localPosition;
}

void SimpleSlider::Update() {
    ButtonUpdate();
    if (!usingSlide) {
        doneSliding = wasTouched;
        wasTouched = false;
        return;
    }
    if (!wasTouched) {
        wasTouched = true;
        // Remembers where the button was grabbed, so it does not jump to the finger.
        touchOffset = KaInput::WorldPos(usingSlide->startPos) - transform().localPosition;
    }
    // The max keeps the clamp's bounds in order if endX lies left of the start.
    const float x = std::clamp(KaInput::WorldPos(usingSlide->curPos).x - touchOffset.x, startPos.x,
                               std::max(startPos.x, endX));
    transform().localPosition = {x, startPos.y, startPos.z};
    percentage = KaHelp::Delerp(startPos.x, endX, x);
    sliding = true;
}

}  // namespace pellix
