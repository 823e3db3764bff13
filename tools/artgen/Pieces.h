#pragma once
// Larger building blocks shared by several atlases: cards, badges and stroke emblems.
#include <cairo.h>

#include <string>

#include "ArtPalette.h"

namespace artgen {

struct CardStyle {
    Color face;
    Color edge;  // the card's thickness below the face
    Color shadow;
    double radius = 20;
    double thickness = 10;
};

// A card with its thickness and soft shadow, filling (x, y, w, h) including the thickness; the
// shadow falls inside the picture of the given size.
void DrawCard(cairo_t* cr, int picW, int picH, double x, double y, double w, double h,
              const CardStyle& style);

// A simple cheerful face centred at (cx, cy) of the given width.
void DrawHappyFace(cairo_t* cr, double cx, double cy, double width, Color ink, Color cheeks,
                   bool beaming);

// Rank emblem for score stamps (white, with a grey contour so tints stay readable).
void DrawRankEmblem(cairo_t* cr, int rank, double cx, double cy, double r);

}  // namespace artgen
