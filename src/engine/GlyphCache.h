#pragma once
// Glyph pictures of one font at one pixel size, rasterised on first use into atlas pages
// (RGBA textures: white, coverage in alpha, so vertex colours tint them). Every page has its own
// material; characters on the same page batch into one draw call.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace pellix {

class Font;

struct Glyph {
    int page = -1;  // -1: nothing to draw (a blank glyph such as a space)
    Vec2 uv0, uv1;  // lower-left and upper-right texture coordinates (v up)
    // Picture, in pixels from the pen on the baseline (y up): left edge, top edge and size.
    float left = 0, top = 0, width = 0, height = 0;
    // Ink box of the outline, same frame; the picture is this box rounded out to whole pixels.
    float inkLeft = 0, inkTop = 0, inkWidth = 0, inkHeight = 0;
    float advance = 0;     // pixels
    bool missing = false;  // no face has the character; the first face's box is shown
};

class GlyphCache {
public:
    GlyphCache(Font& font, int pixelSize);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    int pixelSize() const { return pixelSize_; }
    // Line metrics of the first face at this size, in pixels (descender negative).
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }

    // The glyph of a character, rasterising it (and marking its page changed) on first use. The
    // reference stays valid for the life of the cache.
    const Glyph& Get(char32_t codePoint);

    size_t pageCount() const { return pages_.size(); }
    // The page's picture with every glyph drawn into it (made now if no frame has needed it).
    const Texture& pageTexture(int page) const;
    const Material* pageMaterial(int page) const {
        return page >= 0 && size_t(page) < pages_.size() ? &pages_[page]->material : nullptr;
    }
    size_t glyphCount() const { return glyphs_.size(); }

    static constexpr int kPadding = 1;  // empty pixels around every picture, for filtering

private:
    // A page's pixels are made when a frame first draws from it (or a caller reads it): a
    // run that draws nothing, or draws later, does not fill megabytes of pages at start. Until
    // then its glyphs wait as coverage boxes.
    struct Coverage {
        int x = 0, y = 0, width = 0, height = 0;  // where on the page, in pixels
        std::vector<uint8_t> alpha;                // width * height, rows from the top
    };
    struct Page {
        Texture texture;
        Material material;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        std::vector<Coverage> waiting;
        void MakePixels();
    };
    Glyph Rasterise(char32_t codePoint);
    // Finds room for a w x h picture; returns the page and its top-left pixel.
    int Allocate(int w, int h, int& x, int& y);
    void SetSize(void* face) const;

    Font& font_;
    int pixelSize_;
    int pageSize_;
    float ascender_ = 0, descender_ = 0;
    std::vector<std::unique_ptr<Page>> pages_;
    std::deque<Glyph> glyphs_;    // stable: callers keep references
    std::array<int, 128> ascii_;  // index into glyphs_, -1 until rasterised
    std::unordered_map<char32_t, int> others_;
};

}  // namespace pellix
