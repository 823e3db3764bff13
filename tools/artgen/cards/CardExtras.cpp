// The smaller card pictures: the glow and sparkles of a merge, the hug arms of a 1 and a 2, the
// card icon and the little "v" mark.
#include <algorithm>
#include <cmath>
#include <string>

#include "CardKit.h"

namespace artgen::cards {

namespace {

// Everything is drawn as a circle of the shorter side and stretched to fill w by h. For 160 by 200
// the radius is 80 and the scale 1 by 1.25, so the glow reaches 80 units sideways and 100 up and
// down.
void Glow(cairo_t* cr, const Palette& p, double w, double h, double rayTurn) {
    const Color warm = p.night ? Hex(0xFFC27A) : Hex(0xFFF3C4);
    const double r = std::min(w, h) / 2;
    cairo_save(cr);
    cairo_scale(cr, w / std::min(w, h), h / std::min(w, h));
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(g, 0, warm.r, warm.g, warm.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.45, warm.r, warm.g, warm.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, warm.r, warm.g, warm.b, 0);
    for (int i = 0; i < 12; ++i) {
        // Rays stand 30 degrees apart and are about 12.6 degrees wide. A rayTurn of pi / 12 moves
        // them by 15 degrees, into the gaps of the unturned glow.
        const double a = rayTurn + i * M_PI / 6;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, r * std::cos(a - 0.11), r * std::sin(a - 0.11));
        cairo_line_to(cr, r * std::cos(a + 0.11), r * std::sin(a + 0.11));
        cairo_close_path(cr);
    }
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // A second pass with the same gradient over the inner 60 percent brightens the core where the
    // rays meet.
    Ellipse(cr, 0, 0, r * 0.6, r * 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void Sparkles(cairo_t* cr, const Palette& p, double w, double h, bool mirrored) {
    const Color star = p.night ? Hex(0xFFD89A) : Hex(0xFFFFFF);
    const Color edge = p.night ? Hex(0xFFB85C) : Hex(0xFFD45E);
    // fixed places around the card, so every merge sparkles the same way
    const double spots[][3] = {{-0.42, -0.40, 7}, {0.38, -0.44, 5}, {0.46, -0.05, 8},
                               {0.40, 0.38, 5},   {-0.05, 0.46, 6}, {-0.44, 0.30, 8},
                               {-0.46, -0.02, 4}, {0.05, -0.47, 4}};
    for (const auto& s : spots) {
        // Spots hold fractions of the picture size measured from its centre, then a star size in
        // units. At w 140 the first spot lies at x -58.8, or at +58.8 when mirrored.
        const double x = (mirrored ? -s[0] : s[0]) * w;
        const double y = s[1] * h;
        Star(cr, x, y, s[2], s[2] * 0.28, 4, mirrored ? M_PI / 4 : 0);
        Source(cr, star);
        cairo_fill_preserve(cr);
        Source(cr, edge);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

// Palm and thumb form one path. The stroke comes first and the fill then hides its inner half and
// the seam between the two circles, leaving one outline 1.6 wide around both.
void Mitten(cairo_t* cr, const Palette& p) {
    Ellipse(cr, 0, 1, 7.5, 7.5);
    Ellipse(cr, -5.5, -4.5, 3.2, 3.2);
    Source(cr, p.skinEdge);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke_preserve(cr);
    Source(cr, p.skin);
    cairo_fill(cr);
    Ellipse(cr, -2, -1.5, 2.5, 1.8);
    Source(cr, Color{1, 1, 1, 0.6});
    cairo_fill(cr);
}

void Tube(cairo_t* cr, const Palette& p, bool vertical, double len) {
    const double t = 4.5;
    if (vertical) {
        cairo_rectangle(cr, -t, -len / 2, 2 * t, len);
    } else {
        cairo_rectangle(cr, -len / 2, -t, len, 2 * t);
    }
    Source(cr, p.skin);
    cairo_fill(cr);
    // Only the two long sides get a line. The ends stay open so that no edge is drawn across the
    // arm where it meets another piece.
    for (int s = -1; s <= 1; s += 2) {
        if (vertical) {
            cairo_move_to(cr, s * t, -len / 2);
            cairo_line_to(cr, s * t, len / 2);
        } else {
            cairo_move_to(cr, -len / 2, s * t);
            cairo_line_to(cr, len / 2, s * t);
        }
    }
    Source(cr, p.skinEdge);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

// A small card in its own fixed pose, with simple round pupils drawn here instead of through
// DrawEyes. The digit is a fixed "3" and does not come from the character.
void Icon(cairo_t* cr, const Palette& p) {
    const Character& c = CharacterOf(1);
    cairo_save(cr);
    cairo_scale(cr, 0.56, 0.56);
    DrawBody(cr, p, BodyKind::Ranks123, false);
    cairo_save(cr);
    cairo_translate(cr, 0, kFaceCy);
    FacePose pose = RestPose(c);
    pose.smile = 0.9;
    pose.open = 0.35;
    DrawFace(cr, p, c, pose, false);
    for (int s = -1; s <= 1; s += 2) {
        Ellipse(cr, s * c.eyeX, c.eyeY, 5.4, 5.4);
        Source(cr, p.pupil);
        cairo_fill(cr);
        // Both glints shift to the left and are not mirrored, so the light seems to come from one
        // side.
        Ellipse(cr, s * c.eyeX - 1.8, c.eyeY - 2, 1.9, 1.9);
        Source(cr, p.glint);
        cairo_fill(cr);
    }
    // Back to the card's centre: the digits are placed from there, while the face was drawn around
    // kFaceCy.
    cairo_restore(cr);
    DrawDigits(cr, "3", 0, kNumCy, 30, p.ui.textDark);
    cairo_restore(cr);
}

}  // namespace

// Draws a live card from back to front: body, face, eyes, number. Joy is added to the resting
// smile, capped at 1, and opens the mouth to at least half of joy; at 0 the smile and mouth stay
// at rest. The cheeks follow joy alone and replace the resting value.
void DrawWholeCard(cairo_t* cr, const Palette& p, int rank, double joy) {
    const Character& c = CharacterOf(rank);
    DrawBody(cr, p, BodyOf(rank), false);
    cairo_save(cr);
    cairo_translate(cr, 0, kFaceCy);
    FacePose pose = RestPose(c);
    pose.smile = std::min(1.0, pose.smile + joy);
    pose.open = std::max(pose.open, 0.5 * joy);
    pose.cheek = joy;
    DrawFace(cr, p, c, pose, false);
    DrawEyes(cr, p, c);
    cairo_restore(cr);
    const std::string digits = std::to_string(c.value);
    const double h = digits.size() <= 2 ? 30 : digits.size() == 3 ? 27 : 23;
    // Shrinks numbers wider than 84 units and never enlarges narrow ones. A width of 105 gives
    // 0.8, which turns a height of 27 into 21.6.
    const double fit = std::min(1.0, 84 / DigitsWidth(digits, h));
    DrawDigits(cr, digits, 0, NumberCy(rank), h * fit, p.ui.textDark);
}

void AddExtras(AtlasBuilder& builder, const Palette& p) {
    // The size is given twice, once for the picture and once for the glow; keep both equal or the
    // glow will be cut or fall short.
    AddLocal(builder, "pellix_merge_back", 160, 200,
             [p](cairo_t* cr) { Glow(cr, p, 160, 200, 0); });
    AddLocal(builder, "pellix_merge_backR", 160, 200,
             [p](cairo_t* cr) { Glow(cr, p, 160, 200, M_PI / 12); });
    // the atlas carries this second spelling of the turned glow as its own picture
    AddLocal(builder, "pellix_marge_backR", 160, 200,
             [p](cairo_t* cr) { Glow(cr, p, 160, 200, M_PI / 12); });
    AddLocal(builder, "pellix_merge_front", 140, 180,
             [p](cairo_t* cr) { Sparkles(cr, p, 140, 180, false); });
    AddLocal(builder, "pellix_merge_frontR", 140, 180,
             [p](cairo_t* cr) { Sparkles(cr, p, 140, 180, true); });

    // Hug arms: hands and stretchable arm pieces, in a soft neutral that suits a 1 and a 2.
    AddLocal(builder, "pellix_threeMergeHSide", 20, 20, [p](cairo_t* cr) { Mitten(cr, p); });
    AddLocal(builder, "pellix_threeMergeHMiddle", 40, 12,
             [p](cairo_t* cr) { Tube(cr, p, false, 40); });
    AddLocal(builder, "pellix_threeMergeVTop", 20, 20, [p](cairo_t* cr) {
        // One mitten serves both directions; the quarter turn also carries its thumb and highlight
        // round.
        cairo_rotate(cr, M_PI / 2);
        Mitten(cr, p);
    });
    AddLocal(builder, "pellix_threeMergeVMiddle", 12, 40,
             [p](cairo_t* cr) { Tube(cr, p, true, 40); });
    AddLocal(builder, "pellix_threeMergeVBottom", 20, 12, [p](cairo_t* cr) {
        cairo_new_sub_path(cr);
        // The lower half of a circle whose flat side lies on the top edge of the 12 unit high
        // picture. Its radius equals the half thickness in Tube, so it continues the vertical arm
        // without a step.
        cairo_arc(cr, 0, -6, 4.5, 0, M_PI);
        cairo_close_path(cr);
        Source(cr, p.skin);
        cairo_fill_preserve(cr);
        Source(cr, p.skinEdge);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    });

    AddLocal(builder, "pellix_icon", 64, 80, [p](cairo_t* cr) { Icon(cr, p); });
    // Plain white and independent of the palette, so nothing is captured.
    AddLocal(builder, "pellix_v", 28, 18, [](cairo_t* cr) {
        cairo_move_to(cr, -9, -4);
        cairo_line_to(cr, 0, 5);
        cairo_line_to(cr, 9, -4);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
}

}  // namespace artgen::cards
