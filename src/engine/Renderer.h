#pragma once
// Collects the enabled mesh renderers of active objects, sorts them far to near (stable) and
// submits them to the draw device, merging neighbours that share a texture and blend mode into
// one draw call.
#include <vector>

#include "engine/DrawDevice.h"
#include "engine/Transform.h"

namespace pellix {

class Camera;
class MeshRenderer;

class Renderer {
public:
    // Draws every camera of the scene into the device (clearing first). Does not present.
    void Render(DrawDevice& device);
    void RenderCamera(const Camera& camera, DrawDevice& device);

    // The sorted list of the last camera drawn, for tests.
    const std::vector<const MeshRenderer*>& lastOrder() const { return order_; }
    int lastBatches() const { return batches_; }

private:
    struct Item {
        const MeshRenderer* renderer;
        float depth;
        unsigned serial;
        unsigned collected;  // place in the collected list, before sorting
        Affine world;
    };
    // The order of one camera's last frame, as places in its collected list.
    struct LastOrder {
        const Camera* camera;
        std::vector<unsigned> places;
    };
    static constexpr size_t kRememberedCameras = 8;
    static constexpr size_t kAhead = 4;  // renderers read ahead while collecting
    void SortFarToNear(const Camera& camera);
    std::vector<Item> items_, sorted_;
    std::vector<LastOrder> lastOrders_;
    std::vector<const MeshRenderer*> order_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<Camera*> cameras_;
    int batches_ = 0;
};

}  // namespace pellix
