#pragma once
// One character drawn from a font's glyph cache: a single textured quad. The picture is
// rasterised for the size the character has on screen (its size times the screen's pixels per
// world unit), so text stays sharp at any density; the quad itself always has the exact size
// asked for. Local frame: the pen at x = 0 on the left of the ink, y = 0 at the top of the line
// (the font's ascender), y grows upwards, so lines hang below their origin.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace pellix {

class Font;
class MeshRenderer;
struct Glyph;
class GlyphCache;

class TextMesh : public Cloneable<TextMesh> {
public:
    // Height of the em, in local units, per unit of characterSize.
    static constexpr float kUnitsPerCharacterSize = 10;
    static constexpr int kMinPixelSize = 2;
    static constexpr int kMaxPixelSize = 384;

    TextMesh() { frameCalls = false; }
    TextMesh(const TextMesh& o);

    Font* font = nullptr;
    float characterSize = 1;
    Color32 color;
    // Screen pixels per local unit to rasterise for; 0: from the main camera, the screen and
    // the object's world scale.
    float pixelsPerUnit = 0;

    void Awake() override;

    // Sets the character (0: none) and rebuilds the quad at once.
    void SetCharacter(char32_t c);
    // Sets character and size; rebuilds only when either (or the raster size) changed.
    void Set(char32_t c, float size);
    char32_t character() const { return character_; }
    // Rebuilds the quad from the current font, size and character.
    void Rebuild();
    // Changes the vertex colours only.
    void SetColor(Color32 c);

    // Ink box of the character in local units (zero without a character or a font). The box
    // follows the outline exactly, whatever size the picture was rasterised at.
    float renderedWidth() const { return inkMax_.x - inkMin_.x; }
    float renderedHeight() const { return inkMax_.y - inkMin_.y; }
    Vec2 boundsCenter() const { return (inkMin_ + inkMax_) * 0.5f; }
    int pixelSize() const { return pixelSize_; }
    bool missingGlyph() const { return missing_; }
    const Mesh& mesh() const { return mesh_; }
    MeshRenderer* meshRenderer() const { return renderer_; }

    // Pixel size a cache is kept for, for a wanted size in pixels: exact for small text, in
    // coarser steps for larger text, so shrinking texts do not make a cache per fraction.
    static int QuantizePixelSize(float pixels);
    // Screen pixels per world unit under the main camera (1 when there is no camera or screen).
    static float ScreenPixelsPerUnit();
    // Ink width and height of `c` drawn at `size`, without building anything.
    static Vec2 InkSize(Font* font, char32_t c, float size);

private:
    void EnsureRenderer();

    Mesh mesh_;
    MeshRenderer* renderer_ = nullptr;
    char32_t character_ = 0;
    int pixelSize_ = 0;
    // What the quad was last built from, to skip rebuilds that would change nothing.
    Font* builtFont_ = nullptr;
    char32_t builtCharacter_ = 0;
    float builtSize_ = -1;
    int builtPixelSize_ = 0;
    bool missing_ = false;
    Vec2 inkMin_, inkMax_;
};

}  // namespace pellix
