#pragma once
// A dialog frame: its corner and edge sprites (children "1Sprite", "2Sprite", "3Sprite",
// "7Sprite", "9Sprite") show the frame pictures, set again after every palette change so that
// each resolves in its sprite's new atlas. The atlases hold left-hand pieces only; the right-hand
// sprites are mirrored by their objects' scale.
#include "engine/Component.h"
#include "presentation/PellixColor.h"

namespace pellix {

class TwoDeeSprite;

class FieldColor : public Cloneable<FieldColor> {
public:
    static constexpr const char* kCornerTop = "pellix_bg_dialogTL";
    static constexpr const char* kEdgeTop = "pellix_bg_dialogMT";
    static constexpr const char* kCornerBottom = "pellix_bg_dialogBL";

    FieldColor() = default;
    FieldColor(const FieldColor& o) : Cloneable<FieldColor>(o) {}

    void Awake() override;
    void OnDestroy() override;
    void Apply();

private:
    TwoDeeSprite* TL = nullptr;
    TwoDeeSprite* MT = nullptr;
    TwoDeeSprite* TR = nullptr;
    TwoDeeSprite* BL = nullptr;
    TwoDeeSprite* BR = nullptr;
    int subscription_ = 0;
};

}  // namespace pellix
