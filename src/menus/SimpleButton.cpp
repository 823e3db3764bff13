// Button hit testing, touch capture, the held look and the click sounds.
#include "menus/SimpleButton.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/Pellix.h"
#include "input/KaInput.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

void SimpleButton::Awake() {
    Create();
}

void SimpleButton::Create() {
    if (awoken) return;
    awoken = true;
    trans = &transform();
    if (!sprite) sprite = gameObject()->GetComponent<TwoDeeSprite>();
    disabled = false;
    if (text) textStart = text->position() - trans->position();
    Refresh();
}

void SimpleButton::OnDisable() {
    // A button that goes away while held gives up the claim, or no other button could capture.
    if (currentButton == this) currentButton = nullptr;
}

void SimpleButton::OnDestroy() {
    if (currentButton == this) currentButton = nullptr;
}

SimpleButton::Area SimpleButton::WorldArea() const {
    const Vec3 p = trans ? trans->position() : transform().position();
    const float left = p.x + touchRect.x - touchRect.width / 2;
    const float bottom = p.y + touchRect.y - touchRect.height / 2;
    return {left, bottom, left + touchRect.width, bottom + touchRect.height};
}

bool SimpleButton::Contains(Vec2 screenPos) const {
    const Vec3 w = KaInput::WorldPos(screenPos);
    return WorldArea().Contains({w.x, w.y});
}

void SimpleButton::Update() {
    ButtonUpdate();
}

bool SimpleButton::Capture() {
    if (currentButton && currentButton != this) return false;
    TouchArray<Slide>& slides = KaInput::GetSlides();
    const int count = slides.Count();
    bool captured = false;
    for (int n = 0; n < count; ++n) {
        if (slides.Count() == 0) break;
        Slide* s = slides.Get(0);
        if (!s) break;
        // While the board takes moves a touch that starts here is ours wherever it goes, so a
        // drag from a button never becomes a move; otherwise it must stay inside and not flick.
        const bool qualifies = Pellix::canMove
                                   ? Contains(s->startPos)
                                   : Contains(s->startPos) && Contains(s->curPos) && !s->flick;
        if (!qualifies) continue;  // stays unconsumed: the next look sees it again
        slides.Consume(s);
        if (captured) continue;
        captured = true;
        selected = s->state == SlideState::RELEASED && Contains(s->curPos);
        usingSlide = s;
        currentButton = this;
        if (selected && !soundless && sounds) sounds->Click(kClickVolume);
    }
    return captured;
}

void SimpleButton::ButtonUpdate() {
    if (!touchable || disableAllButtons) return;
    if (!trans) Create();
    const bool captured = Capture();

    if (Pellix::canMove) {
        TouchArray<Flick>& flicks = KaInput::GetFlicks();
        for (int i = flicks.Count() - 1; i >= 0; --i) {
            Flick* f = flicks.Get(i);
            if (f && Contains(f->startPos)) flicks.Consume(f);
        }
    }

    const bool prior = touched && !disabled;
    if (captured != prior) {
        touched = captured;
        if (touched && !soundless && sounds) sounds->DeepClick(kDeepClickVolume);
        Refresh();
    } else {
        touched = prior;
    }
}

void SimpleButton::SetState(bool down, bool setSelected) {
    selected = setSelected;
    touched = down;
    Refresh();
}

void SimpleButton::Lock(bool flag) {
    touchable = !flag;
    touched = flag;
    Refresh();
    touched = false;
}

void SimpleButton::Refresh() {
    if (sprite) {
        const std::string& frame = touched ? downTexture : upTexture;
        if (!frame.empty()) sprite->SetTexture(frame);  // dirty only when the frame changes
    }
    if (text) {
        const Vec3 at = trans ? trans->position() : transform().position();
        text->SetPosition(at + textStart + Vec3(0, touched ? textDisplace : 0, 0));
    }
    if (!touched) {
        usingSlide = nullptr;
        if (currentButton == this) currentButton = nullptr;
    }
}

void SimpleButton::SetData(const ButtonData* data) {
    if (!data || !data->Usable()) return;
    downTexture = data->downTexture;
    upTexture = data->upTexture;
    Refresh();
}

}  // namespace pellix
