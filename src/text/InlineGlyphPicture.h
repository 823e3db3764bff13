#pragma once
// The picture of a button glyph standing inside a text: a quad of the "PellixGlyphs" atlas, one
// unit high, as wide as the picture's own shape and centred on its object. The text scales the
// object to letter height and reserves the picture's width. It draws the text version of a
// hint (a silhouette with the symbols cut out) so that the text's colour reads on either
// palette.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "input/InputGlyph.h"

namespace pellix {

class MeshRenderer;

class InlineGlyphPicture : public Cloneable<InlineGlyphPicture>, public GlyphPicture {
public:
    // The text versions of the hint pictures are named with this before the hint's name.
    static constexpr std::string_view kTextPrefix = "text_";

    InlineGlyphPicture() = default;
    InlineGlyphPicture(const InlineGlyphPicture& o)
        : Cloneable<InlineGlyphPicture>(o), color(o.color) {}

    Color color = Color::White();

    void Awake() override;
    void ShowGlyph(const std::string& textureName) override;
    void HideGlyph() override;
    void SetColor(Color c);

    const std::string& shownTexture() const { return shown_; }  // the atlas name drawn
    // Width over height of the picture shown; 0 while nothing shows.
    float aspect() const { return aspect_; }
    const Mesh& mesh() const { return mesh_; }

private:
    void EnsureRenderer();

    Mesh mesh_;
    MeshRenderer* renderer_ = nullptr;
    std::string shown_;
    float aspect_ = 0;
};

}  // namespace pellix
