#include "content/RoundPanel.h"

#include "content/MenuParts.h"
#include "engine/GameObject.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix::RoundPanel {
namespace {
constexpr const char* kAtlas = "PellixAtlas";
// The white corner pieces (64 pixels of the atlas) are 32 units across at scale 1.
constexpr float kPiece = 32;
constexpr float kPanelRadius = 44;
constexpr float kThickness = 10;  // the panel's edge below it, as a card's
constexpr float kBorderInset = 16, kBorderRadius = 30;

// The four corners from the top-left picture, mirrored for the others.
void Corners(GameObject* parent, const char* picture, Vec2 size, float radius, Color c) {
    const float k = radius / kPiece;
    for (const float sx : {-1.f, 1.f})
        for (const float sy : {-1.f, 1.f}) {
            GameObject* go = GameObject::Create("Corner", parent);
            go->transform.localPosition = {sx * (size.x / 2 - radius / 2),
                                           sy * (size.y / 2 - radius / 2), 0};
            auto* s = go->AddComponent<TwoDeeSprite>();
            s->SetTexture(kAtlas, picture);
            s->scaleX = -sx * k;
            s->scaleY = sy * k;
            s->color = c;
            s->Commit();
        }
}
}  // namespace

void Add(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, float radius, Color c) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = at;
    // The fills reach a unit under the corners, so no seam shows where they meet.
    MenuParts::AddFill(go, "Across", {0, 0, 0}, {size.x, size.y - 2 * radius + 2}, c);
    MenuParts::AddFill(go, "Down", {0, 0, 0}, {size.x - 2 * radius + 2, size.y}, c);
    Corners(go, "pellix_bg_roundCorner", size, radius, c);
}

void AddBorder(GameObject* parent, Vec3 at, Vec2 size, float radius, Color c) {
    GameObject* go = GameObject::Create("Border", parent);
    go->transform.localPosition = at;
    const float line = radius * 6 / 64;  // the ring picture's line is 6 of its 64 pixels
    const float straightX = size.x - 2 * radius, straightY = size.y - 2 * radius;
    MenuParts::AddFill(go, "Top", {0, size.y / 2 - line / 2, 0}, {straightX, line}, c);
    MenuParts::AddFill(go, "Bottom", {0, -size.y / 2 + line / 2, 0}, {straightX, line}, c);
    MenuParts::AddFill(go, "Left", {-size.x / 2 + line / 2, 0, 0}, {line, straightY}, c);
    MenuParts::AddFill(go, "Right", {size.x / 2 - line / 2, 0, 0}, {line, straightY}, c);
    Corners(go, "pellix_bg_roundRing", size, radius, c);
}

void AddFramed(GameObject* parent, Vec2 size, float z, Color panel, Color thickness, Color line) {
    Add(parent, "Thickness", {0, -kThickness, z + 2}, size, kPanelRadius, thickness);
    Add(parent, "Panel", {0, 0, z + 1}, size, kPanelRadius, panel);
    AddBorder(parent, {0, 0, z}, {size.x - 2 * kBorderInset, size.y - 2 * kBorderInset},
              kBorderRadius, line);
}

}  // namespace pellix::RoundPanel
