#pragma once
// Rounded panels in the cards' manner for menu screens: filled rectangles for the flat middle
// (exact at any size, in any renderer) and the atlas's white corner pieces, tinted, at the
// corners; a panel can have the cards' thickness below it and a fine line inside its edge.
#include <string>

#include "engine/Math.h"

namespace pellix {

class GameObject;

namespace RoundPanel {

// A rounded panel of one colour, centred on `at`.
void Add(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, float radius, Color c);
// A thin rounded line of that shape.
void AddBorder(GameObject* parent, Vec3 at, Vec2 size, float radius, Color c);
// A panel with a darker copy below it (its thickness) and a fine line inside its edge, at depth
// `z` and the two depths behind it.
void AddFramed(GameObject* parent, Vec2 size, float z, Color panel, Color thickness, Color line);

}  // namespace RoundPanel
}  // namespace pellix
