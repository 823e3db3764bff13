// Pupils: six sizes, each open, shut (blink), gold (the highest card) and dead. All share one
// square box centred on the eye, so swapping the state never moves the eye.
#include <cmath>
#include <string>
#include <vector>

#include "CardKit.h"

namespace artgen::cards {

namespace {

// A filled ellipse: its centre relative to the eye point, y down, and its two radii, in card
// units.
struct Dot {
    double x, y, rx, ry;
};

// "spider" eyes are a little cluster of three; the others are one dot each.
std::vector<Dot> DotsOf(const std::string& type) {
    if (type == "tiny") return {{0, 0, 4.2, 4.2}};
    if (type == "medium") return {{0, 0, 6.0, 6.0}};
    if (type == "large") return {{0, 0, 8.4, 8.4}};
    if (type == "half") return {{0, 0.8, 6.8, 6.8}};
    if (type == "semi") return {{0, 0, 5.0, 7.2}};
    // Any name not listed above ends up here as well, so a new type needs its own line.
    return {{-5.0, 2.6, 3.0, 3.0}, {5.0, 2.6, 3.0, 3.0}, {0, -4.4, 3.3, 3.3}};
}

// "half" eyes have the upper lid low: a calm, half-closed look.
void ClipLid(cairo_t* cr, const std::string& type, const Dot& d) {
    if (type != "half") return;
    // The clip starts a quarter of the radius above the dot's centre, at 0.8 - 1.7 = -0.9 for this
    // type, and runs well past its lower edge. It stays active until the caller restores the
    // context.
    cairo_rectangle(cr, d.x - d.rx - 2, d.y - d.ry * 0.25, 2 * d.rx + 4, 2 * d.ry);
    cairo_clip(cr);
}

void Glints(cairo_t* cr, const Dot& d, Color glint, bool half) {
    const double r = std::min(d.rx, d.ry);
    // Under the low lid the usual place, at y = -1.8, would be cut off, so the glint drops to
    // about 1.8, where its top edge at -0.6 just clears the lid.
    const double gy = half ? d.y + d.ry * 0.15 : d.y - d.ry * 0.38;
    Ellipse(cr, d.x - d.rx * 0.34, gy, r * 0.36, r * 0.36);
    Source(cr, glint);
    cairo_fill(cr);
    // The spider dots, with radii of 3.0 and 3.3, are too small for a second glint; a tiny pupil
    // at 4.2 still gets one.
    if (r > 4) {
        Ellipse(cr, d.x + d.rx * 0.36, d.y + d.ry * 0.38, r * 0.15, r * 0.15);
        Source(cr, glint, 0.85);
        cairo_fill(cr);
    }
}

// Draws one eye around the origin. "blink" and "dead" replace the dot with lines and skip the rest
// of the loop; any other state fills the dot, with "gold" getting its own shading.
void DrawPupil(cairo_t* cr, const Palette& p, const std::string& type, const std::string& state) {
    const bool half = type == "half";
    for (const Dot& d : DotsOf(type)) {
        if (state == "blink") {
            const double w = d.rx + 1.2;
            const double y = d.y - (half ? -0.5 : 0.5);
            cairo_move_to(cr, d.x - w, y);
            // Both control points lie 0.75 w below the ends, so the curve sags by 0.75 of that. A
            // medium dot has w = 7.2 and dips about 4 units.
            cairo_curve_to(cr, d.x - w * 0.5, y + w * 0.75, d.x + w * 0.5, y + w * 0.75, d.x + w,
                           y);
            Source(cr, p.pupil);
            cairo_set_line_width(cr, d.rx < 3.5 ? 1.9 : 2.5);
            cairo_stroke(cr);
            continue;
        }
        if (state == "dead") {
            // The floor of 3 keeps the crosses of the spider dots readable; their 0.85 share would
            // be 2.8 at most. A large pupil gets 7.1.
            const double a = std::max(3.0, std::min(d.rx, d.ry) * 0.85);
            cairo_move_to(cr, d.x - a, d.y - a);
            cairo_line_to(cr, d.x + a, d.y + a);
            cairo_move_to(cr, d.x + a, d.y - a);
            cairo_line_to(cr, d.x - a, d.y + a);
            Source(cr, p.inkDead);
            cairo_set_line_width(cr, d.rx < 3.5 ? 1.8 : 2.5);
            cairo_stroke(cr);
            continue;
        }
        // Each dot has its own save and restore, so a lid clip cannot carry over to the next dot
        // or to the star below.
        cairo_save(cr);
        ClipLid(cr, type, d);
        Ellipse(cr, d.x, d.y, d.rx, d.ry);
        if (state == "gold") {
            // The inner circle is shifted up and left, which puts the brightest gold on the side
            // where the main glint sits.
            cairo_pattern_t* g = cairo_pattern_create_radial(d.x - d.rx * 0.3, d.y - d.ry * 0.3,
                                                             0.5, d.x, d.y, std::max(d.rx, d.ry));
            cairo_pattern_add_color_stop_rgb(g, 0, p.goldLight.r, p.goldLight.g, p.goldLight.b);
            cairo_pattern_add_color_stop_rgb(g, 0.55, p.gold.r, p.gold.g, p.gold.b);
            cairo_pattern_add_color_stop_rgb(g, 1, p.goldDeep.r, p.goldDeep.g, p.goldDeep.b);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            // The context holds its own reference to the pattern, so this one can be dropped right
            // after use.
            cairo_pattern_destroy(g);
            Source(cr, Darken(p.goldDeep, 0.35));
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            Glints(cr, d, Color{1, 1, 1, 1}, half);
        } else {
            Source(cr, p.pupil);
            cairo_fill(cr);
            Glints(cr, d, p.glint, half);
        }
        if (half) {
            // the lid line
            cairo_move_to(cr, d.x - d.rx - 0.6, d.y - d.ry * 0.25);
            // The line runs along the clip's upper edge, so only the lower half of its 2.2 width
            // shows.
            cairo_line_to(cr, d.x + d.rx + 0.6, d.y - d.ry * 0.25);
            Source(cr, p.pupil);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    if (state == "gold") {
        const double r = DotsOf(type)[0].rx;
        // Drawn once per eye and placed from the first dot. The cap at 10 keeps the star inside
        // the 28 unit box: for a large pupil its tip reaches 13.2 of the 14 available.
        const double sx = std::min(10.0, r + 3.5), sy = -std::min(10.0, r + 3.0);
        Star(cr, sx, sy, 3.2, 0.9, 4, 0);
        Source(cr, Color{1, 1, 1, 0.95});
        cairo_fill_preserve(cr);
        Source(cr, p.gold);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
}

}  // namespace

// The eyes are shifted but not mirrored, so the glints fall on the same side in both.
void DrawEyes(cairo_t* cr, const Palette& p, const Character& c) {
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, s * c.eyeX, c.eyeY);
        DrawPupil(cr, p, c.pupil, "normal");
        cairo_restore(cr);
    }
}

void AddPupils(AtlasBuilder& builder, const Palette& p) {
    const char* types[] = {"half", "large", "medium", "semi", "spider", "tiny"};
    const char* states[] = {"blink", "dead", "gold", "normal"};
    for (const char* type : types) {
        for (const char* state : states) {
            const std::string t = type, s = state;
            // The palette and names are captured by value because the drawing may run after this
            // function has returned.
            AddLocal(builder, "pellix_pupil_" + t + "_" + s, kPupilBox, kPupilBox,
                     [p, t, s](cairo_t* cr) { DrawPupil(cr, p, t, s); });
        }
    }
}

}  // namespace artgen::cards
