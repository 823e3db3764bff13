#include <algorithm>
#include <cmath>
#include <string>

#include "Icons.h"
#include "InterfaceArt.h"
#include "Paint.h"
#include "Pieces.h"
#include "cards/CardKit.h"

namespace artgen {

namespace {

constexpr int kCardW = 320;  // a 160 x 220 unit card, drawn large for the finale's zoom
constexpr int kCardH = 440;

void BigCard(cairo_t* cr, int w, int h, const std::string& number, bool golden) {
    const Look l = DayLook();
    CardStyle s;
    s.radius = 40;
    s.thickness = 18;
    s.shadow = l.shadow;
    if (golden) {
        s.face = Hex(0xFFD25A);
        s.edge = Hex(0xD99A1E);
    } else {
        s.face = l.white;
        s.edge = l.whiteEdge;
    }
    const double x = 12, y = 6, cw = w - 24, ch = h - 30;
    DrawCard(cr, w, h, x, y, cw, ch, s);
    if (golden) {
        // A warm glow from the top and a few sparkles.
        cairo_save(cr);
        RoundRectPath(cr, x, y, cw, ch - s.thickness, s.radius);
        cairo_clip(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, 110, 10, w / 2.0, 110, 260);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.98, 0.85, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.35, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    const Color ink = golden ? Hex(0x7A4A10) : l.textDark;
    const double numH = number.size() <= 2 ? 110 : (number.size() == 3 ? 96 : 84);
    DrawText(cr, number, w / 2.0, 150, numH, cw - 56, 0.2, ink);
    DrawHappyFace(cr, w / 2.0, 296, 200, ink, golden ? Hex(0xFF8E5A, 0.55) : Hex(0xFF8FA3, 0.45),
                  golden);
    if (golden) {
        SetColor(cr, Hex(0xFFFFFF, 0.95));
        StarPath(cr, 58, 52, 18, 6, 4, 0);
        cairo_fill(cr);
        StarPath(cr, w - 62, 96, 12, 4, 4, 0.2);
        cairo_fill(cr);
        StarPath(cr, w - 54, 330, 14, 5, 4, 0);
        cairo_fill(cr);
    }
}

}  // namespace

void AddFinalePictures(AtlasBuilder& b) {
    // The fountain's cards are the board's own characters, drawn large and delighted.
    const cards::Palette day = cards::MakePalette(false);
    for (int rank = 1, v = 3; v <= 6144; ++rank, v *= 2) {
        b.Add("end_" + std::to_string(v) + "Card", kCardW, kCardH,
              [day, rank](cairo_t* cr, int w, int h) {
                  const double k = std::min(w / double(cards::kCardW), h / double(cards::kCardH));
                  cairo_translate(cr, w / 2.0, h / 2.0);
                  cairo_scale(cr, k, k);
                  cards::DrawWholeCard(cr, day, rank, 0.45);
              });
    }
    b.Add("end_finalCard", kCardW, kCardH,
          [](cairo_t* cr, int w, int h) { BigCard(cr, w, h, "12288", true); });
    // One ray of the ring behind the final merge: a long wedge from a point at the ring's centre,
    // bright along its spine and fading towards its tip and edges. White, so the game tints it
    // to the palette (gold by day).
    b.Add("end_propoTri", 128, 512, [](cairo_t* cr, int w, int h) {
        const double cx = w / 2.0;
        cairo_move_to(cr, cx, h);
        cairo_line_to(cr, cx + w * 0.48, 0);
        cairo_curve_to(cr, cx + w * 0.2, -h * 0.02, cx - w * 0.2, -h * 0.02, cx - w * 0.48, 0);
        cairo_close_path(cr);
        cairo_pattern_t* along = cairo_pattern_create_linear(0, h, 0, 0);
        cairo_pattern_add_color_stop_rgba(along, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(along, 0.12, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(along, 0.55, 1, 1, 1, 0.7);
        cairo_pattern_add_color_stop_rgba(along, 1, 1, 1, 1, 0);
        cairo_set_source(cr, along);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(along);
        // A brighter core along the spine.
        cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(across, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(across, 0.5, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(across, 1, 1, 1, 1, 0);
        cairo_set_source(cr, across);
        cairo_fill(cr);
        cairo_pattern_destroy(across);
    });
    // A stepping spinner: twelve spokes fading round the circle (white, tinted by the game).
    b.Add("spinner_192", 192, 192, [](cairo_t* cr, int w, int h) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 18);
        for (int i = 0; i < 12; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 6;
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.75 * (12 - i) / 12.0);
            cairo_move_to(cr, w / 2.0 + 44 * std::cos(a), h / 2.0 + 44 * std::sin(a));
            cairo_line_to(cr, w / 2.0 + 82 * std::cos(a), h / 2.0 + 82 * std::sin(a));
            cairo_stroke(cr);
        }
    });
    AddWhite(b);
}

}  // namespace artgen
