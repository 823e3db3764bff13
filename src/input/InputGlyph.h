#pragma once
// A button hint: shows the picture of the control that performs one kind of action on the
// device in use, and makes room for it by shifting a neighbouring object.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "input/ActionGlyphData.h"

namespace pellix {

class Transform;

// What a hint draws on: the picture renderer of its object (a sprite implements it).
class GlyphPicture {
public:
    virtual ~GlyphPicture() = default;
    virtual void ShowGlyph(const std::string& textureName) = 0;
    virtual void HideGlyph() = 0;
};

class InputGlyph : public Cloneable<InputGlyph> {
public:
    enum class ShowBehavior : int32_t {
        AlwaysShow = 0,
        ShowWithController = 1,
        ShowWithControllerOrKeyboard = 2
    };
    enum class ShiftDirection : int32_t { None = 0, Left = -1, Right = 1 };

    GlyphPicture* sprite = nullptr;  // found on this object when not set
    InputActionType action = InputActionType::None;
    ShowBehavior showBehavior = ShowBehavior::AlwaysShow;
    float shiftBuffer = 0;
    Transform* shiftObject = nullptr;
    ShiftDirection shiftDirection = ShiftDirection::None;
    Vec3 shiftStartPosition{};

    // The outcome of the last update, for whoever draws without a GlyphPicture.
    bool shown = false;
    std::string texture;

    // "Game/Move", "Menu/Select" and "Game/Preview"; anything else warns and yields None.
    static InputActionType Parse(std::string_view text);

    void SetShiftObject(Transform* object);  // remembers its local position as the start
    void UpdateGlyph();
    void OnChange() { UpdateGlyph(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int primaryHandler_ = 0, gamepadHandler_ = 0;
};

}  // namespace pellix
