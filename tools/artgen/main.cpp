// artgen: draws every interface picture and writes the atlases the game loads.
//
//   artgen --out DIR [--atlas NAME]... [--contact DIR [--match TEXT]] [--list]
//
// --out writes DIR/Atlases/NAME{.png,_2x.png,.json}; --contact also writes, per atlas, a
// double-density sheet on a checkerboard for looking at the art; --match limits the sheet to
// pictures whose names contain TEXT.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArtAtlas.h"
#include "ArtPalette.h"
#include "AtlasWriter.h"
#include "GameNames.h"
#include "InterfaceArt.h"

#if defined(PELLIX_ARTGEN_HAVE_CARDS) && __has_include("cards/CardArt.h")
#include "cards/CardArt.h"
// Defined only when the build sets PELLIX_ARTGEN_HAVE_CARDS and the header can be found; otherwise
// the program still builds, just without the two card atlases.
#define PELLIX_ARTGEN_CARDS 1
#endif

namespace {

// One atlas the tool can make. The add callback only fills a builder with pictures; packing,
// checking and writing are done by the loop in main, the same way for each entry.
struct AtlasDef {
    const char* name;
    std::function<void(artgen::AtlasBuilder&)> add;
    bool inStrips = true;  // the glyph atlas is read whole, by the text layer
};

// The order here is the order in which main builds, lists and writes. The names also become file
// names and are compared exactly with --atlas, so case matters: the card atlases start with a
// small p.
std::vector<AtlasDef> Atlases() {
    std::vector<AtlasDef> list = {
        {"PellixAtlas", [](artgen::AtlasBuilder& b) { artgen::AddInterfacePictures(b, false); }},
        {"PellixAtlasNight",
         [](artgen::AtlasBuilder& b) { artgen::AddInterfacePictures(b, true); }},
        {"PellixAtlasPre", [](artgen::AtlasBuilder& b) { artgen::AddFinalePictures(b); }},
        {"PellixGlyphs", [](artgen::AtlasBuilder& b) { artgen::AddGlyphPictures(b); }, false},
    };
#ifdef PELLIX_ARTGEN_CARDS
    list.push_back(
        {"pellixAtlasCards", [](artgen::AtlasBuilder& b) { AddCardPictures(b, false); }});
    list.push_back(
        {"pellixAtlasCardsNight", [](artgen::AtlasBuilder& b) { AddCardPictures(b, true); }});
#endif
    return list;
}

// Paints the checkerboard on one surface and the atlas on another, then lays the second over the
// first, so that transparent areas show the checks. Index 1 is the double-density image.
void WriteContactSheet(const artgen::PackedAtlas& atlas, const std::filesystem::path& dir,
                       bool nightBackdrop) {
    const artgen::Image& img = atlas.images[1];
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_t* cr = cairo_create(s);
    for (int y = 0; y < img.height; y += 32) {
        for (int x = 0; x < img.width; x += 32) {
            // Both x and y are multiples of 32, so this alternates along rows and columns: (32, 0)
            // gives 1 and is odd, (32, 32) gives 2 and is even.
            const bool odd = ((x + y) / 32) % 2;
            if (nightBackdrop)
                cairo_set_source_rgb(cr, odd ? 0.11 : 0.14, odd ? 0.12 : 0.15, odd ? 0.24 : 0.28);
            else
                cairo_set_source_rgb(cr, odd ? 0.99 : 0.93, odd ? 0.96 : 0.91, odd ? 0.91 : 0.86);
            cairo_rectangle(cr, x, y, 32, 32);
            cairo_fill(cr);
        }
    }
    cairo_surface_t* art = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    unsigned char* data = cairo_image_surface_get_data(art);
    const int stride = cairo_image_surface_get_stride(art);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            // Cairo's ARGB32 is a native-endian 32-bit word with alpha on top, while the image
            // holds bytes in R, G, B, A order. Bytes 10, 20, 30, 255 become 0xFF0A141E. Building
            // the word by shifts keeps this right on either byte order.
            const uint32_t px =
                (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            std::memcpy(data + y * stride + x * 4, &px, 4);
        }
    }
    // Cairo must be told that the pixels were changed behind its back before the surface is used
    // as a source.
    cairo_surface_mark_dirty(art);
    cairo_set_source_surface(cr, art, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::filesystem::create_directories(dir);
    cairo_surface_write_to_png(s, (dir / (atlas.name + "_contact.png")).string().c_str());
    cairo_surface_destroy(art);
    cairo_surface_destroy(s);
}

// A rough screen made of the pictures, to judge them together (not used by the game).
void WriteMock(const artgen::PackedAtlas& atlas, const std::filesystem::path& dir, bool night) {
    // The look supplies only the flat background and board colours; everything else on the screen
    // is cut out of the packed atlas.
    const artgen::Look look = night ? artgen::NightLook() : artgen::DayLook();
    const artgen::Image& img = atlas.images[1];
    cairo_surface_t* art = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    unsigned char* data = cairo_image_surface_get_data(art);
    const int stride = cairo_image_surface_get_stride(art);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            const uint32_t px =
                (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            std::memcpy(data + y * stride + x * 4, &px, 4);
        }
    }
    cairo_surface_mark_dirty(art);
    const int W = 1280, H = 1920;  // a 640 x 960 unit screen at double density
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, look.background.r, look.background.g, look.background.b);
    cairo_paint(cr);
    // Draws one picture centred on (cx, cy). A name the atlas lacks is skipped, so the mock still
    // comes out with a gap. Names and rects run in parallel, so the index found in one is used in
    // the other.
    auto put = [&](const std::string& name, double cx, double cy) {
        auto it = std::find(atlas.names.begin(), atlas.names.end(), name);
        if (it == atlas.names.end()) return;
        const artgen::Rect& r = atlas.rects[1][it - atlas.names.begin()];
        cairo_save(cr);
        cairo_rectangle(cr, cx - r.w / 2.0, cy - r.h / 2.0, r.w, r.h);
        // The source below is the whole atlas, so without this clip its neighbouring pictures
        // would be painted too. The save and restore around it keep the clip from narrowing later
        // calls.
        cairo_clip(cr);
        // Shifts the atlas so that the picture's corner lands on the target's corner. A 100 x 40
        // picture at (300, 200) in the atlas, centred on (640, 118), has its target corner at
        // (590, 98), so the atlas origin goes to (290, -102).
        cairo_set_source_surface(cr, art, cx - r.w / 2.0 - r.x, cy - r.h / 2.0 - r.y);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    // Board body, walls and cells (a cell is 168 x 240 here).
    cairo_set_source_rgb(cr, look.board.r, look.board.g, look.board.b);
    // The board is centred on (640, 1000). Four cells of 168 x 240 take 672 x 960, and the 688 x
    // 976 body leaves a rim of 8 on each side. The first cell's centre is therefore 252 left of
    // and 360 above the board's centre, the offsets used below.
    cairo_rectangle(cr, W / 2.0 - 344, 1000 - 488, 688, 976);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        put("pellix_bg_walls_horizontal", W / 2.0 - 252 + 168 * i, 1000 - 488 - 16);
        put("pellix_bg_walls_vertical", W / 2.0 - 344 - 16, 1000 - 360 + 240 * i);
    }
    put("pellix_bg_walls_corner", W / 2.0 - 344 - 16, 1000 - 488 - 16);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const char* slot = (x == 2 && y == 1)   ? "pellix_bg_slot_highlighted"
                               : (x == 3 && y == 3) ? "pellix_bg_slot_dead"
                                                    : "pellix_bg_slot";
            put(slot, W / 2.0 - 252 + 168 * x, 1000 - 360 + 240 * y);
        }
    }
    put("pellix_pre_1BIG", W / 2.0 - 252, 1000 - 360);
    put("pellix_pre_2BIG", W / 2.0 - 84, 1000 - 360);
    put("pellix_pre_3BIG", W / 2.0 - 252, 1000 + 120);
    // Top bar: the next-card tab with its well and card, and two buttons.
    put("pellix_bg_next", W / 2.0, 118);
    put("pellix_bg_preview", W / 2.0, 126);
    put("pellix_pre_3", W / 2.0, 126);
    put("pellix_btn_menu", 140, 120);
    put("pellix_btn_stats", W - 140, 120);
    put("pellix_btn_retryDN", 340, 120);
    put("pellix_btn_nightOn", W - 340, 120);
    put("pellix_btn_bigblue", W / 2.0, 1780);
    put("pellix_bg_audio_on", 160, 1780);
    put("pellix_bg_audio_off", W - 160, 1780);
    put("pellix_scorenum_rank5", W / 2.0 + 200, 300);
    cairo_destroy(cr);
    std::filesystem::create_directories(dir);
    cairo_surface_write_to_png(s, (dir / (atlas.name + "_mock.png")).string().c_str());
    cairo_surface_destroy(s);
    cairo_surface_destroy(art);
}

// Returns 2 for a bad command line, which sets it apart from the 1 that main returns when making
// an atlas fails.
int Usage() {
    std::fprintf(stderr, "usage: artgen --out DIR [--atlas NAME]... [--contact DIR] [--list]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, contact;
    std::vector<std::string> only;
    std::string match;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that is last on the line, with no value after it, fails its test here and
        // falls through to the usage message.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--contact" && i + 1 < argc) {
            contact = argv[++i];
        } else if (a == "--atlas" && i + 1 < argc) {
            only.push_back(argv[++i]);
        } else if (a == "--match" && i + 1 < argc) {
            match = argv[++i];
        } else if (a == "--list") {
            list = true;
        } else {
            return Usage();
        }
    }
    if (out.empty() && contact.empty() && !list) return Usage();
    // A matched subset is only for looking at: it needs --contact and is refused with --out, so a
    // partial atlas can't replace a full one.
    if (!match.empty() && (!out.empty() || contact.empty())) return Usage();
    try {
        for (const AtlasDef& def : Atlases()) {
            if (!only.empty() && std::find(only.begin(), only.end(), def.name) == only.end())
                continue;
            artgen::AtlasBuilder builder(def.name);
            def.add(builder);
            if (!match.empty()) {
                // The filter runs on the builder, before packing, so the sheet is packed from the
                // matching pictures alone. An atlas with no match is skipped.
                artgen::AtlasBuilder subset(def.name);
                for (const artgen::Picture& p : builder.pictures()) {
                    if (p.name.find(match) != std::string::npos)
                        subset.Add(p.name, p.width2x, p.height2x, p.draw);
                }
                if (subset.pictures().empty()) continue;
                builder = subset;
            }
            artgen::PackedAtlas atlas = artgen::BuildAtlas(builder);
            // Comes before the check, the listing and the writing, so that they all work on the
            // atlas in its final form.
            if (def.inStrips) artgen::CutIntoStrips(atlas);
            // A subset lacks names on purpose, so only a full atlas is checked. The check precedes
            // the writing of this atlas, but atlases earlier in the list are already on disk by
            // then.
            if (match.empty()) artgen::CheckAgainstGameNames(atlas);
            if (list) {
                // Prints the name, the picture count, then the normal and double-density sizes.
                // The sizes come from packing, so --list draws the pictures too.
                std::printf("%s %zu %dx%d %dx%d\n", def.name, atlas.names.size(),
                            atlas.images[0].width, atlas.images[0].height, atlas.images[1].width,
                            atlas.images[1].height);
            }
            if (!out.empty()) artgen::WriteAtlas(atlas, out);
            if (!contact.empty()) {
                const bool night = std::string(def.name).find("Night") != std::string::npos;
                WriteContactSheet(atlas, contact, night);
                const std::string n = def.name;
                // The mock needs the board and button pictures together, so it is made only from
                // the two full interface atlases.
                if (match.empty() && (n == "PellixAtlas" || n == "PellixAtlasNight"))
                    WriteMock(atlas, contact, night);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
