// artgen_online: draws the achievement pictures and the padlock of the achievement screen, as
// single images in both looks and both densities.
//
//   artgen_online --out DIR [--list]
//
// writes DIR/SingleImages/NAME{,Night}{,_2x}.png. The medallions hold the game's own card
// characters: "Make" shows the card made, "Lock" a fan of three of them, "Beyond" the gold
// burst of the last merge.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArtPalette.h"
#include "Paint.h"
#include "cards/CardKit.h"

namespace {
using namespace artgen;
using namespace artgen::cards;

constexpr int kBadge = 120;  // units; double density draws twice as many pixels
constexpr int kPadlock = 44;

int CardValue(int rank) {
    return 3 << (rank - 1);
}

// The medallion: a soft shadow, a ring in `ring` with a lighter rim, the board's colour inside.
void Medallion(cairo_t* cr, const Palette& p, Color ring) {
    const double r = 54;
    // A flat shadow beneath, as the cards cast on the board.
    CirclePath(cr, 0, 3, r);
    SetColor(cr, p.ui.shadow);
    cairo_fill(cr);
    CirclePath(cr, 0, 0, r);
    SetColor(cr, Darken(ring, 0.18));
    cairo_fill(cr);
    CirclePath(cr, 0, -1.5, r - 2);
    SetColor(cr, ring);
    cairo_fill(cr);
    CirclePath(cr, 0, -1.5, r - 9);
    SetColor(cr, Mix(p.ui.board, p.ui.background, 0.45));
    cairo_fill(cr);
    // A light sheen across the top of the ring.
    cairo_save(cr);
    CirclePath(cr, 0, -1.5, r - 2);
    CirclePath(cr, 0, -1.5, r - 9);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_rectangle(cr, -r, -r, 2 * r, r * 0.8);
    SetColor(cr, WithAlpha(Lighten(ring, 0.5), 0.55));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A card character at (x, y), scaled and turned.
void Card(cairo_t* cr, const Palette& p, int rank, double x, double y, double scale,
          double turn, double joy) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_scale(cr, scale, scale);
    DrawWholeCard(cr, p, rank, joy);
    cairo_restore(cr);
}

void Sparkle(cairo_t* cr, double x, double y, double r, Color c) {
    Star(cr, x, y, r, r * 0.32, 4, 0);
    SetColor(cr, c);
    cairo_fill(cr);
}

void Make(cairo_t* cr, const Palette& p, int rank) {
    Medallion(cr, p, p.gold);
    Card(cr, p, rank, 0, 2, 0.58, -0.08, 0.6);
    Sparkle(cr, 34, -30, 7, p.goldLight);
    Sparkle(cr, -36, 28, 5, p.goldLight);
}

void Lock(cairo_t* cr, const Palette& p, int rank) {
    Medallion(cr, p, p.ui.one);
    // Three of a kind, fanned like a winning hand.
    Card(cr, p, rank, -20, 6, 0.44, -0.32, 0.3);
    Card(cr, p, rank, 20, 6, 0.44, 0.32, 0.3);
    Card(cr, p, rank, 0, 0, 0.47, 0, 0.8);
}

void Beyond(cairo_t* cr, const Palette& p) {
    Medallion(cr, p, p.goldDeep);
    // The burst of the last merge.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8, w = 0.11;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 44 * std::cos(a - w), 44 * std::sin(a - w));
        cairo_line_to(cr, 44 * std::cos(a + w), 44 * std::sin(a + w));
        cairo_close_path(cr);
    }
    SetColor(cr, WithAlpha(p.goldLight, 0.75));
    cairo_fill(cr);
    Star(cr, 0, -4, 30, 13, 5, -M_PI / 2);
    SetColor(cr, p.gold);
    cairo_fill_preserve(cr);
    SetColor(cr, p.goldDeep);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundRectPath(cr, -27, 22, 54, 17, 7);
    SetColor(cr, p.surface);
    cairo_fill(cr);
    DrawDigits(cr, "12288", 0, 30.5, 12, p.ui.textDark);
}

void Padlock(cairo_t* cr, const Palette& p) {
    const Color ink = p.night ? p.ui.textLight : p.ui.textDark;
    cairo_new_path(cr);
    cairo_arc(cr, 0, -4, 10, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 5);
    SetColor(cr, Mix(ink, p.ui.background, 0.25));
    cairo_stroke(cr);
    RoundRectPath(cr, -16, -5, 32, 24, 6);
    SetColor(cr, ink);
    cairo_fill(cr);
    CirclePath(cr, 0, 5, 3.5);
    SetColor(cr, p.ui.background);
    cairo_fill(cr);
}

struct Art {
    std::string name;
    int size;
    std::function<void(cairo_t*, const Palette&)> draw;
};

std::vector<Art> List() {
    std::vector<Art> list;
    for (int r = 1; r <= 12; ++r)
        list.push_back({"pellix_ach_make" + std::to_string(CardValue(r)), kBadge,
                        [r](cairo_t* cr, const Palette& p) { Make(cr, p, r); }});
    for (int r = 1; r <= 6; ++r)
        list.push_back({"pellix_ach_lock" + std::to_string(CardValue(r)), kBadge,
                        [r](cairo_t* cr, const Palette& p) { Lock(cr, p, r); }});
    list.push_back({"pellix_ach_beyond", kBadge, Beyond});
    list.push_back({"pellix_ach_padlock", kPadlock, Padlock});
    return list;
}

bool Write(const Art& art, const Palette& p, int density, const std::filesystem::path& file) {
    const int px = art.size * density;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, density, density);
    cairo_translate(cr, art.size / 2.0, art.size / 2.0);
    art.draw(cr, p);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--list") == 0)
            list = true;
    }
    if (list) {
        for (const Art& a : List()) std::printf("%s\n", a.name.c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: artgen_online --out DIR [--list]\n");
        return 2;
    }
    const std::filesystem::path dir = out / "SingleImages";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Art& a : List())
        for (int night = 0; night < 2; ++night)
            for (int density = 1; density <= 2; ++density) {
                const std::string file =
                    a.name + (night ? "Night" : "") + (density == 2 ? "_2x" : "") + ".png";
                if (!Write(a, MakePalette(night != 0), density, dir / file)) {
                    std::fprintf(stderr, "artgen_online: cannot write %s\n", file.c_str());
                    return 1;
                }
            }
    return 0;
}
