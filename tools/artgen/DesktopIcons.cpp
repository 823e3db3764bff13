// artgen_icons: draws the application icon (the card character of the card atlas) at the
// desktop's hicolor sizes.
//
//   artgen_icons --out DIR [--name NAME] [SIZE]...
//
// writes DIR/SIZExSIZE/apps/NAME.png (NAME: pellix) for every SIZE (16 32 48 64 128 256 512 by default).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtAtlas.h"
#include "cards/CardArt.h"

namespace {

constexpr const char* kIconPicture = "pellix_icon";

const artgen::Picture* FindPicture(const artgen::AtlasBuilder& builder, const std::string& name) {
    for (const artgen::Picture& p : builder.pictures())
        if (p.name == name) return &p;
    return nullptr;
}

// The picture is vector art drawn for its double-density size; scaled to fit a square of
// `size` pixels, centred, it stays sharp at every size.
bool WriteIcon(const artgen::Picture& picture, int size, const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    const double scale =
        static_cast<double>(size) / std::max(picture.width2x, picture.height2x);
    cairo_translate(cr, (size - picture.width2x * scale) / 2, (size - picture.height2x * scale) / 2);
    cairo_scale(cr, scale, scale);
    picture.draw(cr, picture.width2x, picture.height2x);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::string name = "pellix";
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
            name = argv[++i];
        } else {
            const int size = std::atoi(argv[i]);
            if (size < 1 || size > 4096) {
                std::fprintf(stderr, "artgen_icons: bad size '%s'\n", argv[i]);
                return 2;
            }
            sizes.push_back(size);
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: artgen_icons --out DIR [--name NAME] [SIZE]...\n");
        return 2;
    }
    if (sizes.empty()) sizes = {16, 32, 48, 64, 128, 256, 512};
    artgen::AtlasBuilder cards("icons");
    AddCardPictures(cards, false);
    const artgen::Picture* icon = FindPicture(cards, kIconPicture);
    if (!icon) {
        std::fprintf(stderr, "artgen_icons: no picture '%s'\n", kIconPicture);
        return 1;
    }
    for (int size : sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!WriteIcon(*icon, size, out / folder / "apps" / (name + ".png"))) {
            std::fprintf(stderr, "artgen_icons: cannot write %s icon\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
