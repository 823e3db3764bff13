/*
 * Draws cards, a cheerful face and rank badges onto a Cairo context owned by the caller. Shapes
 * are laid over one another, so the order of the fills decides what stays visible. The helpers in
 * the unnamed namespace only add geometry to the current path; DrawRankEmblem picks one by rank
 * and does the stroking and filling itself. The face and the badge measure everything as fractions
 * of their width or radius, so they scale freely. Nothing is kept between calls except settings
 * left on the context, such as line width, cap and join.
 */
#include "Pieces.h"

#include <cmath>

#include "Icons.h"
#include "Paint.h"

namespace artgen {

void DrawCard(cairo_t* cr, int picW, int picH, double x, double y, double w, double h,
              const CardStyle& s) {
    // The thickness comes out of the height and is not added to it. With h 100 and the default
    // thickness 10, the face is 90 high and the last 10 units show the edge colour.
    const double faceH = h - s.thickness;
    auto whole = [=](cairo_t* c) { RoundRectPath(c, x, y, w, h, s.radius); };
    auto face = [=](cairo_t* c) { RoundRectPath(c, x, y, w, faceH, s.radius); };
    // With the default style the last two sizes come to 5.5 and 9; the floor of 4 takes over once
    // the radius drops below about 8.9.
    SoftShadow(cr, picW, picH, whole, 0, s.thickness * 0.35 + 2, std::max(4.0, s.radius * 0.45),
               s.shadow);
    whole(cr);
    SetColor(cr, s.edge);
    cairo_fill(cr);
    face(cr);
    SetColor(cr, s.face);
    cairo_fill(cr);
    TopSheen(cr, face, y, y + faceH * 0.5, Color{1, 1, 1, 0.25});
    // A hairline of the edge colour separates face and thickness crisply.
    cairo_save(cr);
    // The clip keeps the tint off the thickness strip, and the restore lifts it so that later
    // drawing is not cut to this face.
    face(cr);
    cairo_clip(cr);
    VerticalGradient(cr, y + faceH * 0.75, y + faceH, WithAlpha(s.edge, 0), WithAlpha(s.edge, 0.3));
    cairo_paint(cr);
    cairo_restore(cr);
}

void DrawHappyFace(cairo_t* cr, double cx, double cy, double width, Color ink, Color cheeks,
                   bool beaming) {
    // One unit is a hundredth of the face width, so the numbers below read as percentages.
    const double u = width / 100.0;
    SetColor(cr, cheeks);
    for (double sx : {-1.0, 1.0}) {
        // A unit circle under a stretched matrix gives an ellipse. The path keeps its shape after
        // the restore, so the fill can follow it.
        cairo_save(cr);
        cairo_translate(cr, cx + sx * 38 * u, cy + 10 * u);
        cairo_scale(cr, 11 * u, 7 * u);
        CirclePath(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    SetColor(cr, ink);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (beaming) {
        // Closed, smiling eyes.
        cairo_set_line_width(cr, 7 * u);
        for (double sx : {-1.0, 1.0}) {
            // Y grows downwards, so angles between pi and 2 pi pass over the top and the eye
            // arches upwards.
            cairo_arc(cr, cx + sx * 24 * u, cy - 2 * u, 10 * u, 1.1 * M_PI, 1.9 * M_PI);
            cairo_stroke(cr);
        }
    } else {
        for (double sx : {-1.0, 1.0}) {
            cairo_save(cr);
            cairo_translate(cr, cx + sx * 24 * u, cy - 6 * u);
            cairo_scale(cr, 6.5 * u, 9 * u);
            CirclePath(cr, 0, 0, 1);
            cairo_restore(cr);
            cairo_fill(cr);
            SetColor(cr, Color{1, 1, 1, 0.9});
            CirclePath(cr, cx + sx * 24 * u + 2 * u, cy - 9 * u, 2.2 * u);
            cairo_fill(cr);
            // The highlight changed the source to white; the next eye and the mouth need the ink
            // again.
            SetColor(cr, ink);
        }
    }
    cairo_set_line_width(cr, 6.5 * u);
    // This range passes through pi / 2, the lowest point of the circle, which makes the curve a
    // smile.
    cairo_arc(cr, cx, cy + 2 * u, 14 * u, 0.2 * M_PI, 0.8 * M_PI);
    cairo_stroke(cr);
}

namespace {

void PolygonPath(cairo_t* cr, double cx, double cy, double r, int n, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        // Subtracting a quarter turn puts the first corner straight up when rot is 0, so four
        // corners give a diamond.
        const double a = rot - M_PI / 2 + i * 2 * M_PI / n;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + r * 0.9);
    cairo_curve_to(cr, cx - r * 1.3, cy, cx - r * 0.9, cy - r * 1.05, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.9, cy - r * 1.05, cx + r * 1.3, cy, cx, cy + r * 0.9);
    cairo_close_path(cr);
}

void FlowerPath(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        // Petals reach 0.97 r outwards and overlap their neighbours, since their centres are 0.55
        // r apart and their radius is 0.42 r.
        CirclePath(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a), r * 0.42);
    }
}

void CrownPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - r, cy + r * 0.6);
    cairo_line_to(cr, cx - r, cy - r * 0.55);
    cairo_line_to(cr, cx - r * 0.5, cy);
    cairo_line_to(cr, cx, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.5, cy);
    cairo_line_to(cr, cx + r, cy - r * 0.55);
    cairo_line_to(cr, cx + r, cy + r * 0.6);
    cairo_close_path(cr);
}

void SunPath(cairo_t* cr, double cx, double cy, double r) {
    StarPath(cr, cx, cy, r, r * 0.72, 12, 0);
}

}  // namespace

void DrawRankEmblem(cairo_t* cr, int rank, double cx, double cy, double r) {
    const double e = r * 0.6;  // emblem size
    auto emblem = [&](cairo_t* c) {
        switch (rank) {
            case 1:
                CirclePath(c, cx, cy, e * 0.45);
                break;
            case 2:
                CirclePath(c, cx - e * 0.5, cy, e * 0.36);
                CirclePath(c, cx + e * 0.5, cy, e * 0.36);
                break;
            case 3:
                // A triangle reaches twice as far above its centre as below it, so it is moved
                // down to look centred.
                PolygonPath(c, cx, cy + e * 0.12, e * 0.85, 3, 0);
                break;
            case 4:
                PolygonPath(c, cx, cy, e * 0.85, 4, 0);
                break;
            case 5:
                PolygonPath(c, cx, cy, e * 0.82, 5, 0);
                break;
            case 6:
                // The turn of 30 degrees gives the hexagon flat edges at the top and bottom.
                PolygonPath(c, cx, cy, e * 0.8, 6, M_PI / 6);
                break;
            case 7:
                HeartPath(c, cx, cy + e * 0.05, e * 0.85);
                break;
            case 8:
                StarPath(c, cx, cy + e * 0.06, e * 0.92, e * 0.42, 5, 0);
                break;
            case 9:
                StarPath(c, cx, cy, e * 0.95, e * 0.34, 4, 0);
                break;
            case 10:
                FlowerPath(c, cx, cy, e * 0.95);
                break;
            case 11:
                CrownPath(c, cx, cy + e * 0.08, e * 0.9);
                break;
            case 12:
                SunPath(c, cx, cy, e * 0.95);
                break;
            default:
                // Also catches ranks below 1, which get the star without the centre disc added at
                // the end for 13 and up.
                StarPath(c, cx, cy, e * 1.0, e * 0.62, 8, 0);
                break;
        }
    };
    const Color contour = Hex(0x6E6E6E);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Badge: a white ring round the emblem with a soft grey contour.
    CirclePath(cr, cx, cy, r);
    SetColor(cr, contour);
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r - r * 0.08);
    SetColor(cr, Color{1, 1, 1, 1});
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r * 0.76);
    SetColor(cr, Hex(0xD2D2D2));
    cairo_fill(cr);
    emblem(cr);
    SetColor(cr, contour);
    cairo_set_line_width(cr, r * 0.13);
    // Half of this stroke falls inside the shape. The white fill that follows covers that half and
    // the lines where circles overlap, leaving an outer contour 0.065 r wide.
    cairo_stroke_preserve(cr);
    SetColor(cr, Color{1, 1, 1, 1});
    cairo_fill(cr);
    if (rank >= 13) {
        CirclePath(cr, cx, cy, e * 0.3);
        SetColor(cr, Hex(0xD2D2D2));
        cairo_fill(cr);
    }
}

}  // namespace artgen
