#pragma once
// How a mesh is drawn: its texture (none: plain vertex colours), a tint and a blend mode.
#include <string>

#include "engine/Math.h"

namespace pellix {

class Texture;

enum class BlendMode : uint8_t { Alpha, Opaque, Additive, Premultiplied };

class Material {
public:
    std::string name;
    const Texture* texture = nullptr;
    Color tint = Color::White();
    BlendMode blend = BlendMode::Alpha;
};

}  // namespace pellix
