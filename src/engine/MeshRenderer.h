#pragma once
// Draws a mesh with a material at its object's transform. The renderer sorts all of them far to
// near along the view axis (larger z is farther), keeping creation order for equal depths.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pellix {

class Mesh;
class Material;

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshRenderer() { frameCalls = false; }
    Mesh* mesh = nullptr;                // not owned
    const Material* material = nullptr;  // not owned
    float depthOffset = 0;               // added to the object's world z when sorting
    bool clipEnabled = false;            // scissor to clipRect (world units) when set
    Rect clipRect;

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled renderer of an active object, in creation order of enabling.
    static const std::vector<MeshRenderer*>& Active();
};

}  // namespace pellix
