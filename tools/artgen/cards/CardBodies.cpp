// Card bodies (one per group of ranks, each with a richer trim than the one before), the plain
// 1 and 2 cards, the card edge seen during a flip, and the card shadows.
#include <cmath>

#include "CardKit.h"

namespace artgen::cards {

namespace {

// The card's centre is the origin, so its edges lie at plus and minus these values.
constexpr double kHalfW = kCardW / 2.0;
constexpr double kHalfH = kCardH / 2.0;

// Leaves a rounded rectangle as the current path for the caller to fill, stroke or clip. The inset
// applies to all four sides, while bottomCut shortens only the bottom, which is how callers leave
// the band out. The corner radius shrinks by 0.6 of the inset: an inset of 5 takes 3 off it, so
// inner corners stay rounder than a true parallel line would.
void CardPath(cairo_t* cr, double inset, double bottomCut) {
    RoundedRect(cr, -kHalfW + inset, -kHalfH + inset, kCardW - 2 * inset,
                kCardH - 2 * inset - bottomCut, kCardRadius - inset * 0.6);
}

// The card's slab: the edge colour below, the face on top with a soft vertical gradient.
void DrawSlab(cairo_t* cr, Color face, Color band, Color outline) {
    // The band colour fills the whole card first. The lip and the face then cover it from the top,
    // so it remains visible only along the bottom.
    CardPath(cr, 0, 0);
    Source(cr, band);
    cairo_fill(cr);
    // a lighter lip along the top of the edge reads as a rounded bevel
    CardPath(cr, 0, kBandH - 3);
    // This fill ends 3 units lower than the face drawn next, so only that strip of it survives.
    // Drawn after the face, it would hide the face instead.
    Source(cr, Lighten(band, 0.35));
    cairo_fill(cr);
    CardPath(cr, 0, kBandH);
    // The gradient runs from the card's top to the bottom of the face, not of the card, so its
    // last stop meets the band exactly.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -kHalfH, 0, kHalfH - kBandH);
    const Color top = Lighten(face, 0.4);
    const Color bottom = Mix(face, band, 0.16);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, face.r, face.g, face.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Half the line width of 1.5, so the outline's outer side falls on the card's edge and is not
    // cut off where the picture ends.
    CardPath(cr, 0.75, 0);
    Source(cr, outline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The line is centred on the inset path: width 3 at inset 5 covers 3.5 to 6.5 units from the edge.
// It uses whatever dash is set on the context.
void InsetLine(cairo_t* cr, double inset, Color c, double width) {
    CardPath(cr, inset, kBandH);
    Source(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Corner anchor points of the face area, inset from the card's edge.
void Corners(double inset, double xs[4], double ys[4]) {
    // The order is top left, top right, bottom left, bottom right, and the gem colours of rank 12
    // depend on it. The lower pair is raised by the band height so that ornaments sit on the face.
    const double top = -kHalfH + inset;
    const double bottom = kHalfH - kBandH - inset;
    const double left = -kHalfW + inset;
    const double right = kHalfW - inset;
    xs[0] = left, ys[0] = top;
    xs[1] = right, ys[1] = top;
    xs[2] = left, ys[2] = bottom;
    xs[3] = right, ys[3] = bottom;
}

// Adds the frame and corner ornaments over a slab that has already been drawn. Colours go through
// tone, which picks day or night first and then deadens the result for a dead card, so a new trim
// colour should take the same path.
void Trim(cairo_t* cr, const Palette& p, BodyKind kind, bool dead) {
    auto tone = [&](Color day, Color night) {
        const Color c = p.night ? night : day;
        return dead ? Deaden(p, c) : c;
    };
    // Mixed from the palette's own dead entries when needed, so it does not pass through tone.
    const Color soft = Mix(dead ? p.surfaceDead : p.surface, dead ? p.bandDead : p.band, 0.5);
    double xs[4], ys[4];
    switch (kind) {
        case BodyKind::Ranks123:
            InsetLine(cr, 5, soft, 1.2);
            break;
        case BodyKind::Ranks456: {
            const Color c = tone(Hex(0x8FD3E0), Hex(0xE6A868));
            // A mark of 0.1 and a gap of 5 repeat every 5.1 units, turning the line into a row of
            // tiny marks.
            const double dash[] = {0.1, 5.0};
            cairo_set_dash(cr, dash, 2, 0);
            InsetLine(cr, 6, c, 2.4);
            // The dash stays on the context until cleared, and DrawWholeCard goes on to draw a
            // face on the same context after the body.
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
        case BodyKind::Ranks78: {
            const Color c = tone(Hex(0xB8AEEA), Hex(0xE7A86A));
            InsetLine(cr, 5, c, 2.2);
            InsetLine(cr, 9, WithAlpha(c, 0.7), 1.0);
            break;
        }
        case BodyKind::Rank9: {
            const Color c = tone(Hex(0xD9A066), Hex(0xF0A860));
            InsetLine(cr, 5, c, 3.0);
            Corners(11.5, xs, ys);
            for (int i = 0; i < 4; ++i) {
                Ellipse(cr, xs[i], ys[i], 2.6, 2.6);
                FillStroke(cr, Lighten(c, 0.3), c, 1.2);
            }
            break;
        }
        case BodyKind::Rank10: {
            const Color c = tone(Hex(0xA9BCD6), Hex(0xF2B872));
            InsetLine(cr, 5, c, 3.0);
            InsetLine(cr, 9, WithAlpha(c, 0.55), 1.0);
            Corners(12, xs, ys);
            for (int i = 0; i < 4; ++i) {
                Star(cr, xs[i], ys[i], 5.2, 2.0, 4, 0);
                FillStroke(cr, Lighten(c, 0.45), c, 1.0);
            }
            break;
        }
        case BodyKind::Rank11: {
            const Color c = tone(p.ui.gold, Hex(0xFFC46B));
            InsetLine(cr, 4.5, c, 3.4);
            InsetLine(cr, 9, WithAlpha(c, 0.6), 1.2);
            Corners(11.5, xs, ys);
            for (int i = 0; i < 4; ++i) {
                // Turned 45 degrees from the rank 10 star and fatter, with an inner radius of 3.0
                // instead of 2.0.
                Star(cr, xs[i], ys[i], 5.5, 3.0, 4, M_PI / 4);
                FillStroke(cr, Lighten(c, 0.4), Darken(c, 0.15), 1.1);
            }
            break;
        }
        case BodyKind::Rank12: {
            const Color c = tone(p.ui.gold, Hex(0xFFC46B));
            // faint sunburst behind everything the card holds
            cairo_save(cr);
            // The rays are 160 units long and are cut at inset 4. The frame line below covers 2.5
            // to 7.5 units from the edge, so it hides the cut ends, and it needs the clip lifted
            // first or its outer part would be lost.
            CardPath(cr, 4, kBandH);
            cairo_clip(cr);
            for (int i = 0; i < 16; ++i) {
                // Sixteen rays stand 22.5 degrees apart and each is about 10.3 degrees wide, so a
                // little more than half of the circle stays open. They start 24 units above the
                // card's centre.
                const double a = i * M_PI / 8;
                cairo_move_to(cr, 0, -24);
                cairo_line_to(cr, 160 * std::cos(a - 0.09), -24 + 160 * std::sin(a - 0.09));
                cairo_line_to(cr, 160 * std::cos(a + 0.09), -24 + 160 * std::sin(a + 0.09));
                cairo_close_path(cr);
            }
            Source(cr, c, dead ? 0.10 : 0.16);
            cairo_fill(cr);
            cairo_restore(cr);
            // Both lines share one inset. The lighter one, 2.2 wide, lies over the darker one, 5
            // wide, and leaves 1.4 units of dark on either side.
            InsetLine(cr, 5, Darken(c, 0.12), 5.0);
            InsetLine(cr, 5, Lighten(c, 0.25), 2.2);
            Corners(11, xs, ys);
            // With the order used by Corners, gems on the same diagonal match: the first and last
            // are red, the middle two blue by day and teal by night.
            const Color gems[4] = {
                tone(Hex(0xF0506E), Hex(0xF0607E)), tone(Hex(0x4FA8F0), Hex(0x5ED6C8)),
                tone(Hex(0x4FA8F0), Hex(0x5ED6C8)), tone(Hex(0xF0506E), Hex(0xF0607E))};
            for (int i = 0; i < 4; ++i) {
                Ellipse(cr, xs[i], ys[i], 4.4, 4.4);
                FillStroke(cr, Lighten(c, 0.2), Darken(c, 0.2), 1.2);
                Ellipse(cr, xs[i], ys[i], 2.5, 2.5);
                Source(cr, gems[i]);
                cairo_fill(cr);
                Ellipse(cr, xs[i] - 0.8, ys[i] - 0.9, 0.8, 0.8);
                Source(cr, Color{1, 1, 1, 0.8});
                cairo_fill(cr);
            }
            break;
        }
    }
}

// Only 1 selects the first colour pair; any other value takes the colours of the 2 but still
// prints its own digits.
void DrawPlain(cairo_t* cr, const Palette& p, int value, bool dead) {
    Color face = value == 1 ? p.ui.one : p.ui.two;
    Color band = value == 1 ? p.ui.oneEdge : p.ui.twoEdge;
    if (dead) {
        face = Deaden(p, face);
        band = Deaden(p, band);
    }
    DrawSlab(cr, face, band, Darken(band, 0.12));
    InsetLine(cr, 5, WithAlpha(Lighten(face, 0.45), 0.8), 1.4);
    // a soft shine on the upper left
    cairo_save(cr);
    // Holds the shine inside the face, so it cannot spill over the rounded corner or onto the
    // band.
    CardPath(cr, 0, kBandH);
    cairo_clip(cr);
    Ellipse(cr, -24, -50, 30, 14);
    Source(cr, Color{1, 1, 1, dead ? 0.08 : 0.16});
    cairo_fill(cr);
    cairo_restore(cr);
    const std::string digit = std::to_string(value);
    const Color ink = dead ? Mix(Color{1, 1, 1, 1}, p.deadGrey, 0.35) : Color{1, 1, 1, 1};
    // The same digit is drawn first in the dark band colour and then 3 units higher in the ink,
    // which makes it look raised.
    DrawDigits(cr, digit, 0, -1, 58, WithAlpha(Darken(band, 0.05), 0.9));
    DrawDigits(cr, digit, 0, -4, 58, ink);
}

void DrawShadow(cairo_t* cr, const Palette& p, bool dead) {
    const double target = std::min(0.6, p.shadow.a * (dead ? 0.9 : 1.45));
    const int layers = 12;
    // Solves 1 - (1 - each)^12 = target, so that twelve stacked layers together reach the wanted
    // opacity. For a target of 0.6 each layer gets about 0.073.
    const double each = 1 - std::pow(1 - target, 1.0 / layers);
    const double drop = dead ? 3 : 5;
    for (int k = 0; k < layers; ++k) {
        // Runs from 6 down to -5. The outermost rim gets one layer and the middle all twelve,
        // which makes the soft edge. The live shadow reaches 6 units beyond the card at the sides
        // and 11 at the bottom, so a larger drop or growth needs a larger picture in AddBodies.
        const double grow = 6.0 - k;
        RoundedRect(cr, -kHalfW - grow, -kHalfH + drop - grow, kCardW + 2 * grow, kCardH + 2 * grow,
                    kCardRadius + grow);
        Source(cr, WithAlpha(p.shadow, each));
        cairo_fill(cr);
    }
}

}  // namespace

// Total over all integers: zero and negative ranks fall into the first group, and everything above
// 11 into the last.
BodyKind BodyOf(int rank) {
    if (rank <= 3) return BodyKind::Ranks123;
    if (rank <= 6) return BodyKind::Ranks456;
    if (rank <= 8) return BodyKind::Ranks78;
    if (rank == 9) return BodyKind::Rank9;
    if (rank == 10) return BodyKind::Rank10;
    if (rank == 11) return BodyKind::Rank11;
    return BodyKind::Rank12;
}

// These names are the picture names in the atlas. A new kind needs a case here and in Trim, a
// place in BodyOf and an entry in the list in AddBodies; without a case here it would share the
// name of the first group.
const char* BodyName(BodyKind kind) {
    switch (kind) {
        case BodyKind::Ranks123:
            return "pellix_ranks123";
        case BodyKind::Ranks456:
            return "pellix_ranks456";
        case BodyKind::Ranks78:
            return "pellix_ranks78";
        case BodyKind::Rank9:
            return "pellix_rank9";
        case BodyKind::Rank10:
            return "pellix_rank10";
        case BodyKind::Rank11:
            return "pellix_rank11";
        case BodyKind::Rank12:
            return "pellix_rank12";
    }
    return "pellix_ranks123";
}

void DrawBody(cairo_t* cr, const Palette& p, BodyKind kind, bool dead) {
    const Color face = dead ? p.surfaceDead : p.surface;
    const Color band = dead ? p.bandDead : p.band;
    DrawSlab(cr, face, band, dead ? Darken(p.bandDead, 0.15) : p.outline);
    Trim(cr, p, kind, dead);
}

void AddBodies(AtlasBuilder& builder, const Palette& p) {
    const BodyKind kinds[] = {BodyKind::Ranks123, BodyKind::Ranks456, BodyKind::Ranks78,
                              BodyKind::Rank9,    BodyKind::Rank10,   BodyKind::Rank11,
                              BodyKind::Rank12};
    // The draw functions copy the palette and the kind because they are stored with the picture
    // and handed on to another builder after this function has returned.
    for (BodyKind kind : kinds) {
        const std::string name = BodyName(kind);
        AddLocal(builder, name, kCardW, kCardH,
                 [p, kind](cairo_t* cr) { DrawBody(cr, p, kind, false); });
        AddLocal(builder, name + "_dead", kCardW, kCardH,
                 [p, kind](cairo_t* cr) { DrawBody(cr, p, kind, true); });
    }
    AddLocal(builder, "pellix_rankA", kCardW, kCardH,
             [p](cairo_t* cr) { DrawPlain(cr, p, 1, false); });
    // The plain cards join "dead" to the name without the underscore that the ranked bodies use.
    AddLocal(builder, "pellix_rankAdead", kCardW, kCardH,
             [p](cairo_t* cr) { DrawPlain(cr, p, 1, true); });
    AddLocal(builder, "pellix_rankB", kCardW, kCardH,
             [p](cairo_t* cr) { DrawPlain(cr, p, 2, false); });
    AddLocal(builder, "pellix_rankBdead", kCardW, kCardH,
             [p](cairo_t* cr) { DrawPlain(cr, p, 2, true); });

    // The edge seen side-on while a card turns over: as tall as the card, rounded at both ends.
    AddLocal(builder, "pellix_cardThickness", 14, kCardH, [p](cairo_t* cr) {
        // A corner radius of 6 is half the width of 12, so both ends become half circles. The
        // spare unit on each side leaves room for the outline, which reaches 0.6 beyond the shape.
        RoundedRect(cr, -6, -kHalfH + 1, 12, kCardH - 2, 6);
        cairo_pattern_t* g = cairo_pattern_create_linear(-6, 0, 6, 0);
        const Color edge = Darken(p.band, 0.12);
        const Color mid = Lighten(p.band, 0.3);
        cairo_pattern_add_color_stop_rgba(g, 0, edge.r, edge.g, edge.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.45, mid.r, mid.g, mid.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, edge.r, edge.g, edge.b, 1);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        Source(cr, p.outline);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });

    // Shadows sit at the card's own position, so the drop is drawn into the picture.
    AddLocal(builder, "pellix_card_shadow", kCardW + 20, kCardH + 24,
             [p](cairo_t* cr) { DrawShadow(cr, p, false); });
    AddLocal(builder, "pellix_card_shadow_dead", kCardW + 20, kCardH + 24,
             [p](cairo_t* cr) { DrawShadow(cr, p, true); });
}

}  // namespace artgen::cards
