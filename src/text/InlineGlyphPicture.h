#pragma once
// The picture of a button glyph standing inside a text: a quad of the "PellixGlyphs" atlas,
// half a unit wide and centred on its object, so a glyph scaled by the text fills half its
// scale, as the layout reserves.
#include <string>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "input/InputGlyph.h"

namespace pellix {

class MeshRenderer;

class InlineGlyphPicture : public Cloneable<InlineGlyphPicture>, public GlyphPicture {
public:
    static constexpr float kWidth = 0.5f;

    InlineGlyphPicture() = default;
    InlineGlyphPicture(const InlineGlyphPicture& o)
        : Cloneable<InlineGlyphPicture>(o), color(o.color) {}

    Color color = Color::White();

    void Awake() override;
    void ShowGlyph(const std::string& textureName) override;
    void HideGlyph() override;
    void SetColor(Color c);

    const std::string& shownTexture() const { return shown_; }
    const Mesh& mesh() const { return mesh_; }

private:
    void EnsureRenderer();

    Mesh mesh_;
    MeshRenderer* renderer_ = nullptr;
    std::string shown_;
};

}  // namespace pellix
