/*
 * Rasterises characters with FreeType and packs them into square atlas pages. Get looks a
 * character up and on a first request runs Rasterise, which picks a face, renders the glyph,
 * reserves room through Allocate and queues its coverage on the page. The queue is written into
 * RGBA pixels by MakePixels, either when the page is first needed or at once if its pixels exist.
 * Glyphs refer to pages by index, and pages are not removed or repacked, so texture coordinates
 * handed out stay right.
 */
#include "engine/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Font.h"
#include "engine/Log.h"

namespace pellix {
namespace {
// FreeType gives these measures in 64ths of a pixel: 96 becomes 1.5.
constexpr float k26d6 = 1.0f / 64.0f;
// Small sizes share a small page; a page of large glyphs holds a few dozen of them.
constexpr int kSmallPage = 512;
constexpr int kLargePage = 1024;
constexpr int kLargeFromPixels = 48;
}  // namespace

GlyphCache::GlyphCache(Font& font, int pixelSize)
    : font_(font),
      pixelSize_(std::max(1, pixelSize)),
      pageSize_(pixelSize >= kLargeFromPixels ? kLargePage : kSmallPage) {
    ascii_.fill(-1);
    // The first face that opened sets the line metrics.
    for (size_t i = 0; i < font_.sources().size(); ++i) {
        if (auto f = static_cast<FT_Face>(font_.FaceHandle(int(i)))) {
            SetSize(f);
            ascender_ = f->size->metrics.ascender * k26d6;
            descender_ = f->size->metrics.descender * k26d6;
            break;
        }
    }
}

// The face belongs to the font and is shared by its caches of other sizes, so the size must be set
// again before each load. A face with bitmaps only takes its first fixed size, whatever pixelSize_
// says.
void GlyphCache::SetSize(void* facePtr) const {
    auto face = static_cast<FT_Face>(facePtr);
    if (FT_IS_SCALABLE(face)) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize_));
    } else if (face->num_fixed_sizes > 0) {
        FT_Select_Size(face, 0);
    }
}

// Failed and blank glyphs are stored as well, so a character is tried, and its warning logged,
// once per cache.
const Glyph& GlyphCache::Get(char32_t cp) {
    if (cp < 128) {
        int& slot = ascii_[cp];
        if (slot < 0) {
            glyphs_.push_back(Rasterise(cp));
            slot = int(glyphs_.size()) - 1;
        }
        return glyphs_[slot];
    }
    auto it = others_.find(cp);
    if (it == others_.end()) {
        glyphs_.push_back(Rasterise(cp));
        it = others_.emplace(cp, int(glyphs_.size()) - 1).first;
    }
    return glyphs_[it->second];
}

int GlyphCache::Allocate(int w, int h, int& x, int& y) {
    // Shelf packing: glyphs of one size are of similar height, so shelves waste little.
    if (w > pageSize_ || h > pageSize_) return -1;
    // Only the newest page is tried; gaps on earlier pages and shelves stay unused. On a 512 page
    // with shelfX 500, a picture 20 wide does not fit, so a new shelf starts below the tallest
    // picture of the current one.
    if (!pages_.empty()) {
        Page& p = *pages_.back();
        if (p.shelfX + w > pageSize_) {
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + h <= pageSize_) {
            x = p.shelfX;
            y = p.shelfY;
            p.shelfX += w;
            p.shelfHeight = std::max(p.shelfHeight, h);
            return int(pages_.size()) - 1;
        }
    }
    auto page = std::make_unique<Page>();
    page->texture.width = page->texture.height = pageSize_;
    Page* raw = page.get();
    // The raw pointer stays good while pages_ grows, because each page is held by its own
    // unique_ptr.
    page->texture.makePixels = [raw](Texture&) { raw->MakePixels(); };
    page->texture.name = "Glyphs/" + font_.name() + "@" + std::to_string(pixelSize_) + "#" +
                         std::to_string(pages_.size());
    page->material.name = page->texture.name;
    page->material.texture = &page->texture;
    page->material.blend = BlendMode::Alpha;
    page->shelfX = w;
    page->shelfHeight = h;
    pages_.push_back(std::move(page));
    x = 0;
    y = 0;
    return int(pages_.size()) - 1;
}

void GlyphCache::Page::MakePixels() {
    std::vector<uint8_t>& px = texture.pixels;
    if (px.empty()) {
        px.resize(size_t(texture.width) * texture.height * 4);
        // White everywhere, so filtering at a picture's edge never pulls in a dark fringe.
        const uint8_t clearWhite[4] = {255, 255, 255, 0};
        for (size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], clearWhite, 4);
    }
    for (const Coverage& c : waiting)
        for (int row = 0; row < c.height; ++row) {
            uint8_t* dst = &px[(size_t(c.y + row) * texture.width + c.x) * 4];
            const uint8_t* src = &c.alpha[size_t(row) * c.width];
            // Only alpha is written; the colour stays white for tinting.
            for (int col = 0; col < c.width; ++col) dst[col * 4 + 3] = src[col];
        }
    waiting.clear();
}

// Either no pixels yet or glyphs still queued means the picture is behind, so it is brought up to
// date before being returned.
const Texture& GlyphCache::pageTexture(int page) const {
    Page& p = *pages_[page];
    if (p.texture.pixels.empty() || !p.waiting.empty()) p.MakePixels();
    return p.texture;
}

Glyph GlyphCache::Rasterise(char32_t cp) {
    Glyph g;
    int source = font_.FaceFor(cp);
    if (source < 0) {
        g.missing = true;
        // The first open face's box shows the gap honestly rather than dropping the character.
        for (size_t i = 0; i < font_.sources().size() && source < 0; ++i)
            if (font_.FaceHandle(int(i))) source = int(i);
        if (source < 0) return g;
    }
    auto face = static_cast<FT_Face>(font_.FaceHandle(source));
    SetSize(face);
    // Glyph 0 is the font's own box for a missing character.
    const FT_UInt index = g.missing ? 0 : FT_Get_Char_Index(face, cp);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        Log::Warning("Font '" + font_.name() + "': cannot draw character " +
                     std::to_string(uint32_t(cp)));
        // The glyph goes back with page -1 and zero measures, so it draws nothing and takes no
        // width.
        return g;
    }
    const FT_GlyphSlot slot = face->glyph;
    g.advance = slot->advance.x * k26d6;
    g.inkLeft = slot->metrics.horiBearingX * k26d6;
    g.inkTop = slot->metrics.horiBearingY * k26d6;
    g.inkWidth = slot->metrics.width * k26d6;
    g.inkHeight = slot->metrics.height * k26d6;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = int(bm.width), h = int(bm.rows);
    if (w == 0 || h == 0) return g;  // blank (space)

    int x = 0, y = 0;
    // Room is asked for with the border on both sides: a 10 x 12 picture takes 12 x 14. The
    // position is then moved in by the padding, so neighbours do not bleed into each other when
    // filtered.
    const int page = Allocate(w + 2 * kPadding, h + 2 * kPadding, x, y);
    if (page < 0) {
        Log::Warning("Font '" + font_.name() + "': glyph larger than a page at " +
                     std::to_string(pixelSize_) + " px");
        // The measures are already filled in, so the character still advances the pen although
        // nothing is drawn.
        return g;
    }
    Page& target = *pages_[page];
    Texture& tex = target.texture;
    x += kPadding;
    y += kPadding;
    Coverage c{x, y, w, h, std::vector<uint8_t>(size_t(w) * h)};
    for (int row = 0; row < h; ++row) {
        // Rows are stepped by pitch, since FreeType may pad them beyond the picture's width.
        const uint8_t* src = bm.buffer + row * bm.pitch;
        uint8_t* dst = &c.alpha[size_t(row) * w];
        for (int col = 0; col < w; ++col) {
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                dst[col] = src[col];
            } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel, highest bit first: column 10 is byte 1, mask 0x20. Set bits
                // become full coverage.
                dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            }
        }
    }
    target.waiting.push_back(std::move(c));
    // A page already drawn from takes the glyph at once; the device uploads it again.
    if (!tex.pixels.empty()) target.MakePixels();
    tex.MarkChanged();
    g.page = page;
    g.left = float(slot->bitmap_left);
    g.top = float(slot->bitmap_top);
    g.width = float(w);
    g.height = float(h);
    const float W = float(tex.width), H = float(tex.height);
    // Texture rows run from the top; v runs up from the bottom.
    g.uv0 = {x / W, 1.0f - (y + h) / H};
    // On a 512 page, a picture at y 1 with height 12 has its top at v = 1 - 1/512 and its bottom
    // at 1 - 13/512.
    g.uv1 = {(x + w) / W, 1.0f - y / H};
    return g;
}

}  // namespace pellix
