/*
 * Holds the fixed tables and small drawing tools that the card art is built from. A rank number
 * picks one row of the character and frame-count tables, and a palette built once for day or night
 * supplies the colours passed along with it. The path helpers only add to the current Cairo path,
 * so a caller follows them with a fill or stroke. AddLocal is where a drawing enters the atlas: it
 * wraps a function written in centred card units in the scaling that fits the stored pixel size.
 * Apart from the constant tables, nothing here keeps state between calls.
 */
#include "CardKit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artgen::cards {

namespace {

// Face coordinates: origin at the face centre, which sits kFaceCy above the card centre.
const Character kCast[kRankCount] = {
    // rank value pupil   day head       night head     shape           w   h  headY
    //   eyeX eyeY mouthY mouthW mouth brows tilt extra
    {1, 3, "medium", Hex(0xFFD25A), Hex(0xF2B33D), Head::Round, 88, 70, 7, 17, 0, 15, 18,
     Mouth::Smile, false, 0, Extra::Sprout},
    {2, 6, "large", Hex(0x7ED9A0), Hex(0x3FB58A), Head::Bean, 94, 64, 8, 21, 1, 16, 20,
     Mouth::Smile, false, 0, Extra::Freckles},
    {3, 12, "tiny", Hex(0x6CC8F4), Hex(0x3E9FE0), Head::Squircle, 90, 68, 8, 16, 1, 16, 13,
     Mouth::Smile, true, 1.0, Extra::Tuft},
    {4, 24, "half", Hex(0xBFA2F2), Hex(0x9274E0), Head::Cloud, 94, 64, 9, 17, 3, 16, 13,
     Mouth::Smile, false, 0, Extra::Sleepy},
    {5, 48, "spider", Hex(0xFF8C78), Hex(0xEE6A5E), Head::Egg, 84, 70, 8, 17, 0, 17, 15,
     Mouth::Smile, false, 0, Extra::Antennae},
    {6, 96, "large", Hex(0xFFA04D), Hex(0xF07E2E), Head::Cat, 92, 64, 10, 21, 3, 17, 15, Mouth::Cat,
     false, 0, Extra::Whiskers},
    {7, 192, "medium", Hex(0x6E86F2), Hex(0x4F63D9), Head::Squircle, 92, 66, 7, 18, 1, 16, 17,
     Mouth::Smile, false, 0, Extra::Swoop},
    {8, 384, "semi", Hex(0xFF88C0), Hex(0xE9609F), Head::Round, 90, 70, 7, 17, 1, 16, 17,
     Mouth::Smile, false, 0, Extra::Bangs},
    {9, 768, "tiny", Hex(0xD7A06A), Hex(0xB97D48), Head::Egg, 84, 72, 6, 15, -2, 18, 15,
     Mouth::Smile, true, 0.4, Extra::Mustache},
    {10, 1536, "half", Hex(0xF25A6E), Hex(0xD63B58), Head::Round, 90, 70, 7, 17, 1, 16, 17,
     Mouth::Smile, false, 0, Extra::Smirk},
    {11, 3072, "medium", Hex(0x3DB8B0), Hex(0x21958F), Head::Tall, 80, 74, 6, 15, 0, 14, 13,
     Mouth::Smile, true, -0.6, Extra::WiseBrows},
    {12, 6144, "large", Hex(0xFFC53A), Hex(0xFFB020), Head::Round, 94, 72, 5, 18, -1, 16, 19,
     Mouth::Smile, true, -0.2, Extra::Royal},
};

// One row per rank in order, columns as in FrameCounts. Every row with 0 dead frames has
// deadSingle true, so each rank has some dead picture to show; the seventh row has both.
const FrameCounts kFrames[kRankCount] = {
    {0, 10, 10, 10, 5, true}, {0, 10, 7, 10, 7, true},  {0, 7, 7, 10, 6, true},
    {0, 5, 5, 10, 5, true},   {5, 9, 10, 10, 5, false}, {7, 8, 6, 10, 5, false},
    {7, 7, 5, 10, 6, true},   {0, 8, 5, 10, 5, true},   {0, 5, 7, 10, 5, true},
    {5, 7, 7, 10, 5, false},  {5, 7, 5, 10, 5, false},  {5, 7, 5, 10, 5, false},
};

}  // namespace

// Out-of-range ranks are clamped rather than rejected: 0 gives the first row and 13 the last. The
// reference points into a constant table, so it stays valid for the whole run.
const Character& CharacterOf(int rank) {
    return kCast[std::clamp(rank, 1, kRankCount) - 1];
}
const FrameCounts& FramesOf(int rank) {
    return kFrames[std::clamp(rank, 1, kRankCount) - 1];
}
// Cairo's y grows downward, so 42 and 40 put the number 5 and 3 units below the usual 37.
double NumberCy(int rank) {
    if (rank == 11) return 42;
    if (rank == 9) return 40;
    return kNumCy;
}

// The first block takes shared colours from the interface look, and the two branches set the same
// list of remaining fields. A colour added to Palette needs a value in both branches.
Palette MakePalette(bool night) {
    Palette p;
    p.night = night;
    p.ui = night ? NightLook() : DayLook();
    p.surface = p.ui.white;
    p.band = p.ui.whiteEdge;
    p.gold = p.ui.gold;
    p.shadow = p.ui.shadow;
    if (!night) {
        p.surfaceDead = Hex(0xE6E3DF);
        p.bandDead = Hex(0xBDB7AE);
        p.outline = Hex(0xC9B994);
        p.ink = Hex(0x4A2F35);
        p.inkDead = Hex(0x6E6870);
        p.mouthInside = Hex(0x6B2A3A);
        p.tongue = Hex(0xFF8A9A);
        p.blush = Hex(0xFF6F8C);
        p.pupil = Hex(0x33283A);
        p.glint = Hex(0xFFFFFF);
        p.goldDeep = Hex(0xC98A12);
        p.goldLight = Hex(0xFFEDA8);
        p.deadGrey = Hex(0xB7B4B6);
        p.rim = Hex(0xFFFFFF);
        p.skin = Hex(0xFFF6EA);
        p.skinEdge = Hex(0xD6B08E);
    } else {
        p.surfaceDead = Hex(0xC9C2B8);
        p.bandDead = Hex(0x8F877E);
        p.outline = Hex(0x8C7658);
        p.ink = Hex(0x2C1F33);
        p.inkDead = Hex(0x4F4957);
        p.mouthInside = Hex(0x4A1F33);
        p.tongue = Hex(0xF07A8A);
        p.blush = Hex(0xFF8E5E);
        p.pupil = Hex(0x221B2E);
        p.glint = Hex(0xFFF1D0);
        p.goldDeep = Hex(0xD08A2A);
        p.goldLight = Hex(0xFFE6B0);
        p.deadGrey = Hex(0x8C879A);
        p.rim = Hex(0xFFC27A);
        p.skin = Hex(0xF3E4CC);
        p.skinEdge = Hex(0xA88E6E);
    }
    return p;
}

// The white carries the alpha of c, so mixing towards it changes the colour and leaves the opacity
// alone.
Color Lighten(Color c, double t) {
    return Mix(c, Color{1, 1, 1, c.a}, t);
}
Color Darken(Color c, double t) {
    return Mix(c, Color{0, 0, 0, c.a}, t);
}

// The weights add up to 1, so a grey input keeps its brightness; pure red becomes a grey of 0.3.
// Most of the hue goes in the first mix, and the second pulls the result 35% towards the look's
// dead grey.
Color Deaden(const Palette& p, Color c) {
    const double lum = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    const Color grey{lum, lum, lum, c.a};
    return Mix(Mix(c, grey, 0.82), WithAlpha(p.deadGrey, c.a), 0.35);
}

void Source(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
// The extra alpha multiplies the colour's own: 0.5 on a colour of alpha 0.8 paints at 0.4.
void Source(cairo_t* cr, Color c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap. At exactly half,
    // the short sides become full semicircles, as in the digit "0".
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The path is a unit circle under a scaled matrix. Restoring the matrix before returning lets
    // a later stroke keep an even width all round. The 1e-3 floor matters because a zero scale
    // cannot be inverted and would put the context into an error state.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double angle) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Vertices alternate between the two radii, and angle 0 puts the first tip straight up.
        // With 4 points there are 8 vertices, 45 degrees apart.
        const double a = angle - M_PI / 2 + i * M_PI / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// Uses up the current path. The line is centred on the edge, so half its width covers the fill,
// and the line width and join stay set on the context afterwards.
void FillStroke(cairo_t* cr, Color fill, Color line, double width) {
    Source(cr, fill);
    cairo_fill_preserve(cr);
    Source(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

double Clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
double Smooth(double t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}
// Not clamped: a t outside 0 .. 1 extrapolates past a or b.
double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
// Reaches 0.5 at t = 0.25 and peaks at 1 at t = 0.5.
double Bell(double t) {
    return 0.5 - 0.5 * std::cos(2 * M_PI * Clamp01(t));
}

void AddLocal(AtlasBuilder& builder, std::string name, int w, int h, LocalDraw draw, double store) {
    // Rounding before doubling keeps both pixel sizes even. A face of 100 x 90 at 0.8 becomes 80 x
    // 72 units, stored as 160 x 144 pixels.
    const int w2 = 2 * static_cast<int>(std::lround(w * store));
    const int h2 = 2 * static_cast<int>(std::lround(h * store));
    builder.Add(std::move(name), w2, h2,
                [w, h, draw = std::move(draw)](cairo_t* cr, int width2x, int height2x) {
                    cairo_save(cr);
                    // The scale comes from the real pixel size, so the drawing still fills the
                    // picture when `store` shrinks it: a face gets 160 / 100 = 1.6 pixels per
                    // unit. The shift that follows then counts in card units and moves the origin
                    // to the centre.
                    cairo_scale(cr, static_cast<double>(width2x) / w,
                                static_cast<double>(height2x) / h);
                    cairo_translate(cr, w / 2.0, h / 2.0);
                    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                    draw(cr);
                    cairo_restore(cr);
                });
}

}  // namespace artgen::cards
