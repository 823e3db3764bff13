#pragma once
// The next card's tab: a pocket around the preview cards that hangs from the mid-game bar, in
// its tall layout (the pocket's full width runs up into the bar) and its short one for very tall
// phones (a compact pocket on a narrow neck). It lives in the bar's middle piece, so it slides,
// rises and comes down with the bar, and stands over the board's preview place.
namespace pellix {

class GameObject;
class MidgameMenu;
class Pellix;

// The bar the tab hangs from, in its own units: its height, the line along its lower edge and
// its panel (hidden on wide views, where the tab hangs from the window's top edge instead).
struct PreviewBar {
    float height = 0, line = 0;
    GameObject* panel = nullptr;
};

// Builds both layouts under the bar's middle piece `middle`, moves the controller's preview
// cards into the tab and hands the layouts' parts to `menu`.
void BuildPreviewTab(GameObject* middle, const PreviewBar& bar, MidgameMenu* menu,
                     Pellix* controller);

}  // namespace pellix
