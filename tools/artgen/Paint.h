#pragma once
// Drawing helpers shared by every picture: shapes, soft shadows, the rounded stroke digits and
// the button body.
#include <cairo.h>

#include <functional>
#include <string>

#include "ArtPalette.h"

namespace artgen {

using PathFn = std::function<void(cairo_t*)>;

void SetColor(cairo_t* cr, Color c);
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void CirclePath(cairo_t* cr, double cx, double cy, double r);
void VerticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom);

// A blurred copy of the filled path, offset by (dx, dy), painted under whatever comes next.
void SoftShadow(cairo_t* cr, int width, int height, const PathFn& path, double dx, double dy,
                double blur, Color color);

// Soft inner glow along the top of a filled shape: a lighter band clipped to the shape.
void TopSheen(cairo_t* cr, const PathFn& path, double y0, double y1, Color light);

// Rounded stroke lettering: digits, '+', and the few capitals the button hints use
// (A B X Y L R T M S P). Height is the cap height of the strokes' centre lines.
double TextAdvance(const std::string& text, double height);
void TextPath(cairo_t* cr, const std::string& text, double x, double top, double height);
// Draws text centred on (cx, cy), sized to fit maxWidth, as a stroke of the given weight
// (fraction of the height), with an optional darker outline beneath.
void DrawText(cairo_t* cr, const std::string& text, double cx, double cy, double height,
              double maxWidth, double weight, Color fill);
void DrawTextOutlined(cairo_t* cr, const std::string& text, double cx, double cy, double height,
                      double maxWidth, double weight, Color fill, Color outline, double outlineW);

// A pressable body: rounded face with a lip beneath and a soft shadow. The face moves down and
// the lip and shadow shrink when pressed. Returns the face rectangle through the out params.
struct BodyStyle {
    Color face;
    Color lip;
    Color shadow;
    double radius = 40;
    double lip_height = 10;  // unpressed lip, double-density pixels
    double press_depth = 6;  // how far the face sinks when pressed
    bool circle = false;
};
void DrawBody(cairo_t* cr, int width, int height, const BodyStyle& style, bool pressed,
              double& faceX, double& faceY, double& faceW, double& faceH);

}  // namespace artgen
