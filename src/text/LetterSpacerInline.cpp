// The parts of the text component that reach into the sprite layer and the input layer: inline
// pictures, button glyphs and palette colours.
#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "input/InputGlyph.h"
#include "presentation/PaletteColors.h"
#include "presentation/PellixColor.h"
#include "presentation/TwoDeeSprite.h"
#include "text/InlineGlyphPicture.h"
#include "text/LetterSpacer.h"

namespace pellix {

// Turns a colour name from the text into a palette index, or -1 when the name is unknown. Any
// character from 0x80 up rejects the whole name before the lookup, which keeps the narrowing to
// char lossless.
int ParsePaletteRole(std::u32string_view name) {
    std::string ascii;
    for (char32_t c : name) {
        if (c >= 0x80) return -1;
        ascii.push_back(char(c));
    }
    PellixColor role;
    return PellixColorFromName(ascii, role) ? int(role) : -1;
}

// The cast does no range check, so a -1 from ParsePaletteRole has to be sorted out before calling
// this.
Color PaletteRoleColor(int role) {
    return PaletteColors::GetColor(PellixColor(role));
}

namespace {
// Horizontal extent of the vertices, wherever the mesh sits: x values from -0.5 to 1.5 give 2. A
// missing or empty mesh counts as width 0.
float MeshWidth(const Mesh* mesh) {
    if (!mesh || mesh->vertices.empty()) return 0;
    float lo = mesh->vertices[0].x, hi = lo;
    for (const Vec3& v : mesh->vertices) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    return hi - lo;
}
}  // namespace

// Fills slot n from the pool, creating at most one object per call. Slots must therefore be
// prepared in ascending order without gaps: with two pooled objects, n may be 0 to 2, but 3 would
// index past the end.
void LetterSpacer::PrepareSprite(int n, std::string_view atlas, std::string_view texture) {
    if (n >= int(spritePool_.size())) {
        GameObject* go = GameObject::Create("Sprite", gameObject());
        go->layer = gameObject() ? gameObject()->layer : 0;
        go->AddComponent<TwoDeeSprite>();
        spritePool_.push_back(go);
    }
    GameObject* go = spritePool_[n];
    if (!go->activeSelf()) go->SetActive(true);
    go->name = std::to_string(n) + "Sprite";
    auto* sprite = go->GetComponent<TwoDeeSprite>();
    if (int(sprites.size()) <= n) sprites.resize(size_t(n) + 1, nullptr);
    sprites[n] = sprite;
    if (!sprite) return;
    sprite->alignX = TwoDeeAlign::POSITIVE;
    sprite->scaleX = sprite->scaleY = characterSize * kSpriteScalePerSize;
    // Setting the texture by atlas turns palette colouring on, so night mode finds its art.
    sprite->SetTexture(atlas, texture);
    sprite->color.a = currentSpriteAlpha;
    // Built at once: its width is measured in this same layout.
    sprite->UpdateMesh(false);
}

// Works like PrepareSprite, with the same rule of ascending n. The action and show behavior are
// set before the object is switched on, and UpdateGlyph runs last, so it sees the final action on
// an active object.
void LetterSpacer::PrepareGlyph(int n, std::string_view action) {
    if (n >= int(glyphPool_.size())) {
        GameObject* go = GameObject::Create("Glyph", gameObject());
        go->layer = gameObject() ? gameObject()->layer : 0;
        go->AddComponent<InlineGlyphPicture>();
        go->AddComponent<InputGlyph>();
        glyphPool_.push_back(go);
    }
    GameObject* go = glyphPool_[n];
    go->name = std::to_string(n) + "Glyph";
    const float s = GlyphHeight();
    go->transform.localScale = {s, s, 1};
    auto* glyph = go->GetComponent<InputGlyph>();
    if (int(glyphs.size()) <= n) glyphs.resize(size_t(n) + 1, nullptr);
    glyphs[n] = glyph;
    if (auto* picture = go->GetComponent<InlineGlyphPicture>())
        picture->color = {originalColor.r, originalColor.g, originalColor.b, currentSpriteAlpha};
    if (glyph) {
        glyph->action = InputGlyph::Parse(action);
        glyph->showBehavior = InputGlyph::ShowBehavior::AlwaysShow;
    }
    if (!go->activeSelf()) go->SetActive(true);
    if (glyph) glyph->UpdateGlyph();
}

// Call after the slots in use are prepared. Pooled objects beyond the counts are switched off but
// kept for reuse: with five pooled sprites and a count of 2, objects 2 to 4 go inactive.
void LetterSpacer::HideUnusedInline(size_t spriteCount, size_t glyphCount) {
    for (size_t k = spriteCount; k < spritePool_.size(); ++k)
        if (spritePool_[k]->activeSelf()) spritePool_[k]->SetActive(false);
    for (size_t k = glyphCount; k < glyphPool_.size(); ++k)
        if (glyphPool_[k]->activeSelf()) glyphPool_[k]->SetActive(false);
    // The min lets these lists shrink but not grow, so no null entries are added. Items past the
    // end then fail the range checks of the methods below.
    sprites.resize(std::min(sprites.size(), spriteCount));
    glyphs.resize(std::min(glyphs.size(), glyphCount));
}

// PlaceSprite may have rebuilt the mesh at another scale, so the measured width is converted back,
// taking width as proportional to scaleX. Example: a wanted scale of 2, built at 1 and measuring
// 3, gives 3 * 2 / 1 = 6.
float LetterSpacer::SpriteWidth(int item) const {
    if (item < 0 || item >= int(sprites.size()) || !sprites[item]) return 0;
    const TwoDeeSprite* s = sprites[item];
    // Measured at the unscaled size; the layout scales it with the text.
    const float built = s->scaleX;
    const float want = characterSize * kSpriteScalePerSize;
    const float w = MeshWidth(s->GetMesh());
    // A sprite built at scale 0 has no ratio to convert with, so the measured width is returned as
    // it is.
    return built != 0 ? w * want / built : w;
}

float LetterSpacer::GlyphAspect(int item) const {
    if (item < 0 || item >= int(glyphs.size()) || !glyphs[item]) return 0;
    const auto* picture = glyphs[item]->gameObject()->GetComponent<InlineGlyphPicture>();
    return picture ? picture->aspect() : 0;
}

// A missing item or picture has aspect 0 and so takes no room in the line.
float LetterSpacer::GlyphWidth(int item) const {
    return GlyphAspect(item) * GlyphHeight();
}

// Moving is cheap, rebuilding is not: the mesh is rebuilt only when the size changes. At scale 1
// the size equals the one PrepareSprite built with, so the exact float comparison normally skips
// the rebuild.
void LetterSpacer::PlaceSprite(int item, Vec3 position, float scale) {
    if (item < 0 || item >= int(sprites.size()) || !sprites[item]) return;
    TwoDeeSprite* s = sprites[item];
    s->transform().localPosition = position;
    const float size = characterSize * kSpriteScalePerSize * scale;
    if (s->scaleX != size || s->scaleY != size) {
        s->scaleX = s->scaleY = size;
        s->UpdateMesh(false);
    }
}

// Unlike a sprite, a glyph is resized through its transform, so no mesh update is needed here.
void LetterSpacer::PlaceGlyph(int item, Vec3 position, float scale) {
    if (item < 0 || item >= int(glyphs.size()) || !glyphs[item]) return;
    Transform& t = glyphs[item]->transform();
    t.localPosition = position;
    const float s = GlyphHeight() * scale;
    t.localScale = {s, s, 1};
}

void LetterSpacer::SetSpriteAlpha(int item, float a) {
    if (item < 0 || item >= int(sprites.size()) || !sprites[item]) return;
    sprites[item]->color.a = a;
    sprites[item]->Commit();
}

// Replaces the whole colour including alpha, whereas SetSpriteAlpha leaves the sprite's red, green
// and blue alone.
void LetterSpacer::SetGlyphColor(int item, Color c) {
    if (item < 0 || item >= int(glyphs.size()) || !glyphs[item]) return;
    if (auto* picture = glyphs[item]->gameObject()->GetComponent<InlineGlyphPicture>())
        picture->SetColor(c);
}

}  // namespace pellix
