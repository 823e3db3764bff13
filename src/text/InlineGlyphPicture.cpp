/*
 * Shows one named picture of a shared atlas as a single coloured quad. ShowGlyph asks Atlas() for
 * the table of rectangles, which is read on first use and again when the screen's density index
 * changes, then builds the quad and its texture coordinates from the rectangle. The material
 * belongs to the atlas and is shared by the pictures, so the colour lives in each picture's own
 * vertices.
 */
#include "text/InlineGlyphPicture.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "presentation/TwoDeeManager.h"

namespace pellix {
namespace {
constexpr const char* kAtlas = "Atlases/PellixGlyphs";

struct GlyphAtlas {
    bool read = false;
    int density = 0;  // the density index the picture was loaded for
    std::map<std::string, std::array<int, 4>, std::less<>> rects;
    Material material;
};

GlyphAtlas& Atlas() {
    static GlyphAtlas atlas;
    const int scale = TwoDeeManager::GetScaleDensity() >= 2 ? 1 : 0;
    if (atlas.read && atlas.density == scale) return atlas;
    // Marked as read before anything can fail, so a lacking or damaged table is reported once per
    // density change and not at every call.
    atlas.read = true;
    atlas.density = scale;
    atlas.rects.clear();
    atlas.material.texture = nullptr;
    std::string text;
    const std::string table = std::string(kAtlas) + ".json";
    if (!Resources::LoadText(table, text)) {
        Log::Error("Atlas table at " + table + " not found!");
        return atlas;
    }
    // Exceptions are off: text that is no JSON gives a value that is not an object, which the next
    // check turns away.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("names") || !j["names"].is_array() || !j.contains("rects") ||
        !j["rects"].is_array() || int(j["rects"].size()) <= scale ||
        !j["rects"][scale].is_array()) {
        Log::Error("Atlas table at " + table + " is damaged");
        return atlas;
    }
    const auto& names = j["names"];
    const auto& rects = j["rects"][scale];
    for (size_t n = 0; n < names.size(); ++n) {
        // Name n owns the four numbers from n * 4 on: name 2 uses entries 8 to 11 and needs at
        // least 12. An incomplete entry is skipped and the rest still load.
        if (!names[n].is_string() || rects.size() < (n + 1) * 4) continue;
        std::array<int, 4> r{};
        bool ok = true;
        for (int k = 0; k < 4; ++k) {
            ok = ok && rects[n * 4 + k].is_number_integer();
            if (ok) r[k] = rects[n * 4 + k].get<int>();
        }
        if (ok) atlas.rects.emplace(names[n].get<std::string>(), r);
    }
    const std::string picture = std::string(kAtlas) + (scale ? "_2x" : "") + ".png";
    atlas.material.name = picture;
    atlas.material.texture = Resources::LoadTexture(picture);
    atlas.material.blend = BlendMode::Alpha;
    return atlas;
}
}  // namespace

void InlineGlyphPicture::Awake() {
    EnsureRenderer();
}

void InlineGlyphPicture::EnsureRenderer() {
    // Without an object there is nothing to draw on yet; ShowGlyph calls again, so a later call
    // can still succeed.
    if (renderer_ || !gameObject()) return;
    renderer_ = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = gameObject()->AddComponent<MeshRenderer>();
    renderer_->mesh = &mesh_;
}

void InlineGlyphPicture::ShowGlyph(const std::string& textureName) {
    EnsureRenderer();
    GlyphAtlas& atlas = Atlas();
    // Emptied before the lookup, so a name that is not found leaves no earlier picture or width
    // behind.
    mesh_.Clear();
    shown_.clear();
    aspect_ = 0;
    // The hint's text version, or the hint itself where an atlas has no text version of it.
    std::string name = std::string(kTextPrefix) + textureName;
    auto it = atlas.rects.find(name);
    if (it == atlas.rects.end()) {
        name = textureName;
        it = atlas.rects.find(name);
    }
    const Texture* tex = atlas.material.texture;
    if (it == atlas.rects.end() || !tex || tex->width <= 0 || tex->height <= 0) {
        Log::Error("CANNOT FIND TEXTURE NAMED '" + textureName + "'", gameObject());
        if (renderer_) renderer_->material = nullptr;
        return;
    }
    const auto [x, y, w, h] = it->second;
    if (w <= 0 || h <= 0) return;
    shown_ = name;
    aspect_ = float(w) / float(h);
    const float W = float(tex->width), H = float(tex->height);
    // The table counts y down from the top, texture coordinates count up from the bottom. In a
    // texture 256 high, a rectangle with y 64 and height 32 spans 0.625 to 0.75. If it is 64 wide,
    // its aspect is 2 and the quad reaches from -1 to 1.
    mesh_.AddQuad({-aspect_ / 2, -0.5f, 0}, {aspect_, 1}, {x / W, 1 - (y + h) / H},
                  {(x + w) / W, 1 - y / H}, Color32::From(color));
    if (renderer_) renderer_->material = &atlas.material;
}

void InlineGlyphPicture::HideGlyph() {
    mesh_.Clear();
    shown_.clear();
    aspect_ = 0;
}

void InlineGlyphPicture::SetColor(Color c) {
    color = c;
    // With nothing shown the colour is only remembered, and the next ShowGlyph builds its quad
    // with it.
    if (mesh_.colors.empty()) return;
    std::fill(mesh_.colors.begin(), mesh_.colors.end(), Color32::From(c));
    mesh_.MarkChanged();
}

}  // namespace pellix
