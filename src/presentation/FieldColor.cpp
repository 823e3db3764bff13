/*
 * Gives the five frame sprites of a dialog their textures and does so again whenever the palette
 * event fires. Awake finds the children once, paints them and subscribes; Apply then works on the
 * kept pointers through Show, which passes over a sprite that is absent or no longer alive.
 */
#include "presentation/FieldColor.h"

#include "engine/GameObject.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
TwoDeeSprite* ChildSprite(GameObject* owner, const char* name) {
    GameObject* child = owner->FindChild(name);
    return child ? child->GetComponent<TwoDeeSprite>() : nullptr;
}

void Show(TwoDeeSprite* sprite, const char* texture) {
    if (sprite && TwoDeeManager::IsAlive(sprite)) sprite->SetTexture(texture);
}
}  // namespace

void FieldColor::Awake() {
    TL = ChildSprite(gameObject(), "1Sprite");
    MT = ChildSprite(gameObject(), "2Sprite");
    TR = ChildSprite(gameObject(), "3Sprite");
    BL = ChildSprite(gameObject(), "7Sprite");
    BR = ChildSprite(gameObject(), "9Sprite");
    Apply();
    // Subscription ids start at 1, so 0 means none and a repeated Awake does not subscribe twice.
    if (subscription_ == 0)
        subscription_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) { Apply(); });
}

void FieldColor::OnDestroy() {
    // The handler holds this, so it has to leave the event before the component goes.
    if (subscription_ != 0) PaletteSwapper::PaletteSwapped.Remove(subscription_);
    subscription_ = 0;
}

void FieldColor::Apply() {
    Show(TL, kCornerTop);
    Show(TR, kCornerTop);
    Show(MT, kEdgeTop);
    Show(BL, kCornerBottom);
    Show(BR, kCornerBottom);
}

}  // namespace pellix
