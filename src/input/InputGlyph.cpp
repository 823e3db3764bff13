/*
 * Keeps a button hint in step with the device in use. Awake finds the picture and records where
 * the neighbouring object rests, OnEnable subscribes to the watcher's two change events, and both
 * lead to UpdateGlyph, which settles visibility, texture and the neighbour's place. A field
 * changed from outside shows its effect at the next update.
 */
#include "input/InputGlyph.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "input/InputWatcher.h"
#include "input/KavraInput.h"

namespace pellix {

InputActionType InputGlyph::Parse(std::string_view text) {
    if (text == "Game/Move") return InputActionType::Move;
    if (text == "Menu/Select") return InputActionType::Select;
    if (text == "Game/Preview") return InputActionType::Preview;
    Log::Warning("Cannot parse Input Action '" + std::string(text) + "'");
    return InputActionType::None;
}

void InputGlyph::SetShiftObject(Transform* object) {
    shiftObject = object;
    if (shiftObject) shiftStartPosition = shiftObject->localPosition;
}

void InputGlyph::Awake() {
    // A picture set beforehand is kept; otherwise the first component that implements GlyphPicture
    // is taken.
    if (!sprite)
        for (const auto& c : gameObject()->components())
            if (auto* p = dynamic_cast<GlyphPicture*>(c.get())) {
                sprite = p;
                break;
            }
    if (shiftObject) shiftStartPosition = shiftObject->localPosition;
    UpdateGlyph();
}

void InputGlyph::OnEnable() {
    // Zero means not subscribed, so enabling twice adds no second handler. The update at the end
    // catches device changes missed while disabled.
    if (!primaryHandler_)
        primaryHandler_ = InputWatcher::onChangePrimaryInput.Add([this] { OnChange(); });
    if (!gamepadHandler_)
        gamepadHandler_ = InputWatcher::onChangeGamepad.Add([this] { OnChange(); });
    UpdateGlyph();
}

// The handlers capture this object, so they are removed here and zeroed for the next OnEnable to
// add again.
void InputGlyph::OnDisable() {
    InputWatcher::onChangePrimaryInput.Remove(primaryHandler_);
    InputWatcher::onChangeGamepad.Remove(gamepadHandler_);
    primaryHandler_ = gamepadHandler_ = 0;
}

void InputGlyph::UpdateGlyph() {
    if (action == InputActionType::None) {
        shown = false;
        texture.clear();
        if (sprite) sprite->HideGlyph();
        return;
    }
    switch (showBehavior) {
        case ShowBehavior::AlwaysShow:
            shown = true;
            break;
        case ShowBehavior::ShowWithController:
            shown = InputWatcher::isUsingGamepad;
            break;
        case ShowBehavior::ShowWithControllerOrKeyboard:
            shown = InputWatcher::isUsingGamepad || InputWatcher::isUsingKeyboard;
            break;
    }
    texture = KavraInput::GetGlyph(action);
    if (sprite) {
        if (shown && !texture.empty())
            sprite->ShowGlyph(texture);
        else
            sprite->HideGlyph();
    }
    if (!shiftObject) return;
    // Starts from the remembered position, not the current one, so repeated updates do not add up.
    // With start x 2, scale 1, buffer 0.5 and Left, x becomes 0.5, and returns to 2 when hidden.
    Vec3 p = shiftStartPosition;
    if (shown) p.x += (transform().localScale.x + shiftBuffer) * static_cast<float>(shiftDirection);
    shiftObject->localPosition = p;
}

}  // namespace pellix
