/*
 * Lays the pictures of one atlas out in a centred grid and reports where each one landed. The
 * words are checked and parsed first, then the camera and palette are set up, because the backdrop
 * colour and the view size are read from them. The names that pass the filter are kept as atlas
 * indices, and their count decides the grid. Each picture then gets a backdrop tile, a sprite
 * scaled to fit and a line on stderr.
 */
#include "content/Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/PaletteTables.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlatformServices.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDee.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
constexpr float kMargin = 16;           // world units around the grid
// The tile is a tenth of a cell larger than this, so it shows by at least a twentieth of a cell on
// each side of the picture.
constexpr float kPictureFill = 0.84f;   // of a cell, for the largest side of a picture
constexpr float kBackdropFill = 0.94f;  // of a cell, for the tile behind a picture
constexpr float kBackdropAlpha = 0.45f;
constexpr float kBackdropDepth = 1;  // behind the pictures

struct Grid {
    int columns = 1, rows = 1;
    float cell = 0;
};

// The column count that gives the largest square cells in the view.
Grid ChooseGrid(int count, float width, float height) {
    // Ten pictures in a 400 x 600 view: 2 columns need 5 rows and give cells of 120, 3 need 4 rows
    // and give 133.3, 4 need 3 rows and give 100, so 3 x 4 wins.
    Grid best;
    for (int c = 1; c <= std::max(1, count); ++c) {
        // Rounds up, so a last row that is only partly filled still gets its space.
        const int r = (count + c - 1) / c;
        const float cell = std::min(width / c, height / std::max(1, r));
        // The strict comparison keeps the smaller column count when two grids give equal cells.
        if (cell > best.cell) best = {c, r, cell};
    }
    return best;
}

// Size in world units (normal-density pixels) of a picture.
Vec2 PictureSize(int atlas, int texture) {
    const auto r = TwoDeeManager::GetTextureData(atlas, texture, false);
    // Texture sizes are in atlas pixels: a side of 200 at density 2 is 100 world units.
    const float d = static_cast<float>(TwoDeeManager::GetScaleDensity());
    return {r.width / d, r.height / d};
}

TwoDeeSprite* AddSprite(GameObject* parent, const std::string& name, const std::string& atlas,
                        const std::string& texture, Vec3 position, float scale, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = position;
    auto* s = go->AddComponent<TwoDeeSprite>();
    s->SetTexture(atlas, texture);
    s->scaleX = s->scaleY = scale;
    s->color = color;
    s->Commit();
    return s;
}
}  // namespace

bool BuildGallery(const std::vector<std::string>& words, std::string& error) {
    if (words.empty() || words[0] != "atlas") {
        error = "no gallery named '" + (words.empty() ? std::string() : words[0]) + "'";
        return false;
    }
    if (words.size() < 2) {
        error = "the atlas gallery needs an atlas name (" + std::string(TwoDee::AtlasNames[0]) +
                ", ...)";
        return false;
    }
    const std::string& atlasName = words[1];
    const int atlas = TwoDeeSpriteInternal::GetAtlasIndex(atlasName, false);
    if (atlas < 0) {
        error = "no atlas named '" + atlasName + "'";
        return false;
    }
    // Night atlases are shown in the night look unless asked otherwise.
    bool night = !TwoDee::IsDayAtlas(atlas);
    std::string filter;
    // The look and the filter may come in either order, and the last of each kind wins. The exact
    // words "day" and "night" are taken as looks, so they can't serve as a filter.
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "night")
            night = true;
        else if (words[i] == "day")
            night = false;
        else
            filter = words[i];
    }

    GameObject* root = GameObject::Create("Gallery");
    AddPaletteColors(root);
    GameObject* camObject = GameObject::Create("GameCamera", root);
    camObject->transform.localPosition = {0, 0, GameCamera::kDepth};
    camObject->AddComponent<Camera>();
    camObject->AddComponent<GameCamera>();
    PaletteSwapper::Preview(night ? PaletteType::Night : PaletteType::Normal);

    // Holds indices into the atlas, not grid places: below, k is the place in the grid and
    // shown[k] is the picture.
    std::vector<int> shown;
    const auto names = TwoDee::AtlasRef(atlas);
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        if (filter.empty() || names[i].find(filter) != std::string_view::npos) shown.push_back(i);
    if (shown.empty()) {
        error = "no picture of " + atlasName + " matches '" + filter + "'";
        return false;
    }

    const float viewW = GameCamera::GetWidth(), viewH = GameCamera::GetHeight();
    const Grid g =
        ChooseGrid(static_cast<int>(shown.size()), viewW - 2 * kMargin, viewH - 2 * kMargin);
    // Centres the grid on the origin. With 3 x 4 cells of 100, left is -150 and top is 200, so the
    // first picture stands at (-100, 150).
    const float left = -g.columns * g.cell / 2, top = g.rows * g.cell / 2;
    // Read after the palette preview above, so the tiles follow the chosen look.
    Color backdrop = PaletteColors::GetColor(PellixColor::COLOR_BOARD);
    backdrop.a = kBackdropAlpha;
    const Camera* cam = camObject->GetComponent<Camera>();
    const int screenW = Platform::ScreenWidth(), screenH = Platform::ScreenHeight();

    std::fprintf(stderr,
                 "gallery: %s, %zu pictures, %d x %d cells of %.1f units, %s look, density %d\n",
                 atlasName.c_str(), shown.size(), g.columns, g.rows, g.cell,
                 night ? "night" : "day", TwoDeeManager::GetScaleDensity());
    for (size_t k = 0; k < shown.size(); ++k) {
        const int col = static_cast<int>(k) % g.columns, row = static_cast<int>(k) / g.columns;
        const Vec3 centre{left + (col + 0.5f) * g.cell, top - (row + 0.5f) * g.cell, 0};
        // Copied into a string because the atlas names are views, while the sprite and the
        // printout below need a real string.
        const std::string name(names[shown[k]]);
        GameObject* cell = GameObject::Create("Cell", root);
        cell->transform.localPosition = {centre.x, centre.y, kBackdropDepth};
        auto* tile = cell->AddComponent<SolidRect>();
        tile->size = {kBackdropFill * g.cell, kBackdropFill * g.cell};
        tile->color = backdrop;
        tile->Commit();
        const Vec2 size = PictureSize(atlas, shown[k]);
        const float largest = std::max(size.x, size.y);
        // Large pictures shrink to fit and small ones keep their size: in a cell of 100, a side of
        // 168 gives 0.5 and a side of 50 gives 1. A picture without size takes 1, which avoids
        // dividing by zero.
        const float scale = largest > 0 ? std::min(1.0f, kPictureFill * g.cell / largest) : 1.0f;
        AddSprite(root, name, atlasName, name, centre, scale, Color::White());
        // The centre is a position local to the root, and it serves as a world position only while
        // the root stays unmoved and unscaled at the origin.
        const Vec2 px = cam->WorldToScreen(centre, screenW, screenH);
        std::fprintf(stderr, "gallery: %s cell %d %d at %d %d scale %.3f\n", name.c_str(), col, row,
                     static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)),
                     scale);
    }
    return true;
}

}  // namespace pellix
