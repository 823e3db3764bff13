/*
 * Builds the shapes, shadows, stroke lettering and button bodies of the artwork with cairo. The
 * path helpers only add to the current path and leave filling, stroking or clipping to the caller,
 * while the others set a source or paint. Effects take a shape as a callable, because filling or
 * clipping uses up the path and a shadow has to replay it on a context of its own. Lettering
 * passes from strokes in a small glyph box through scaling and centring to a single stroke of the
 * whole string. The source colour stays on the context between calls, so it has to be set again
 * after a helper that changes it.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace artgen {

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap, so it is capped: w
    // 100, h 40, r 64 gives 20, a pill.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path cairo would draw a line from any current point to the first arc.
    cairo_new_sub_path(cr);
    // The arcs run clockwise on screen from the top right. Cairo joins each arc to the end of the
    // last with a straight line, which supplies the right, bottom and left sides; closing the path
    // draws the top.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    // Both ends share x = 0, so the colour changes with y alone. Outside y0..y1 cairo's default
    // padding continues the end colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this one can be dropped at once.
    cairo_pattern_destroy(p);
}

namespace {

// Three box passes approximate a gaussian; integer sums keep the result exact and repeatable.
void BoxBlur(std::vector<uint8_t>& a, int w, int h, int stride, int radius) {
    // A small blur can round to radius 0 in SoftShadow, which leaves the mask sharp.
    if (radius <= 0) return;
    std::vector<uint8_t> tmp(a.size());
    const int n = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            int sum = 0;
            // Fills the window for x = 0. Indices left of the row read its first pixel, so edges
            // repeat instead of fading to zero.
            for (int i = -radius; i <= radius; ++i) sum += a[y * stride + std::clamp(i, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                // Adding n / 2 rounds to nearest: with n = 7 a sum of 10 gives 1 and 11 gives 2.
                // The sum is at most 255 * n, so the result fits a byte.
                tmp[y * stride + x] = static_cast<uint8_t>((sum + n / 2) / n);
                // Slides the window one pixel: the entering value is added and the leaving one
                // removed, so the cost per pixel does not grow with the radius. The clamping has
                // to match the seeding above, or the sum would drift from the true window.
                sum += a[y * stride + std::min(x + radius + 1, w - 1)];
                sum -= a[y * stride + std::max(x - radius, 0)];
            }
        }
        // The columns read tmp and write back into a, so each pass ends with its result where the
        // next one starts.
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += tmp[std::clamp(i, 0, h - 1) * stride + x];
            for (int y = 0; y < h; ++y) {
                a[y * stride + x] = static_cast<uint8_t>((sum + n / 2) / n);
                sum += tmp[std::min(y + radius + 1, h - 1) * stride + x];
                sum -= tmp[std::max(y - radius, 0) * stride + x];
            }
        }
    }
}

}  // namespace

void SoftShadow(cairo_t* cr, int width, int height, const PathFn& path, double dx, double dy,
                double blur, Color color) {
    // Only coverage is needed here, so the mask has one alpha byte per pixel; the colour comes in
    // when it is painted.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* m = cairo_create(mask);
    // The offset must be set before the path is built. The new context has no other transform, so
    // the callable has to use plain picture coordinates.
    cairo_translate(m, dx, dy);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    // Pending drawing must reach the pixels before they are read directly; marking the surface
    // dirty afterwards tells cairo that they changed.
    cairo_surface_flush(mask);
    // Rows may be padded beyond the width, so indexing and copying go by the stride.
    const int stride = cairo_image_surface_get_stride(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    std::vector<uint8_t> a(data, data + stride * height);
    // Each of the three passes spreads by the radius, so dividing by 3 makes the total reach about
    // equal to blur: 10 gives radius 3 and a reach of 9 pixels.
    BoxBlur(a, width, height, stride, static_cast<int>(std::lround(blur / 3.0)));
    std::memcpy(data, a.data(), a.size());
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    // The mask is already in picture pixels, so the caller's transform must not move or scale it a
    // second time.
    cairo_identity_matrix(cr);
    SetColor(cr, color);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void TopSheen(cairo_t* cr, const PathFn& path, double y0, double y1, Color light) {
    cairo_save(cr);
    // The callable adds to whatever path is current, so leftovers from earlier drawing would
    // become part of the clip.
    path(cr);
    cairo_clip(cr);
    VerticalGradient(cr, y0, y1, light, WithAlpha(light, 0));
    cairo_paint(cr);
    cairo_restore(cr);
}

// ---- lettering -------------------------------------------------------------------------
// Glyphs live in a box 6 wide and 10 tall (y down); strokes are centre lines.

namespace {

// Horizontal room for a character in glyph units. Characters without a case, a space included,
// take 6.0 even if GlyphPath draws nothing for them.
double GlyphWidth(char c) {
    switch (c) {
        case '1':
            return 4.4;
        case '+':
            return 5.6;
        case 'M':
            return 7.2;
        case 'X':
        case 'Y':
        case 'A':
            return 6.4;
        case 'L':
            return 5.2;
        case 'T':
            return 6.2;
        case 'W':
            return 7.2;
        case 'I':
        case '.':
        case ',':
            return 4.4;
        default:
            return 6.0;
    }
}

// Angles are in half turns and, with y down, run clockwise on screen: -0.5 to 0.5 goes from the
// top through the right to the bottom, as in the bowls of B, P and R.
void Arc(cairo_t* cr, double cx, double cy, double r, double a0, double a1) {
    cairo_arc(cr, cx, cy, r, a0 * M_PI, a1 * M_PI);
}

// The round letters are ellipses taller than wide: an arc of the unit circle from `a0` to `a1`
// (in half turns), stretched to radii `rx`, `ry` around (cx, cy), as a sub-path of its own.
void EllipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1) {
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    Arc(cr, 0, 0, 1, a0, a1);
    // Points are transformed as they are added, so the ellipse keeps its shape after the restore
    // while a later stroke keeps an even width.
    cairo_restore(cr);
}

// Adds a character's centre lines under the caller's transform without stroking them. Each mv
// starts a separate stroke, and an unknown character adds nothing.
void GlyphPath(cairo_t* cr, char c) {
    auto mv = [cr](double x, double y) { cairo_move_to(cr, x, y); };
    auto ln = [cr](double x, double y) { cairo_line_to(cr, x, y); };
    switch (c) {
        case '0':
            EllipseArc(cr, 3, 5, 2.05, 4.0, 0, 2);
            cairo_close_path(cr);
            break;
        case '1':
            mv(0.9, 2.4);
            ln(2.9, 1.0);
            ln(2.9, 9.0);
            break;
        case '2':
            cairo_new_sub_path(cr);
            Arc(cr, 3.0, 3.15, 2.1, 1.0, 2.2);
            cairo_curve_to(cr, 4.4, 5.6, 2.2, 7.0, 1.0, 9.0);
            ln(5.2, 9.0);
            break;
        case '3':
            cairo_new_sub_path(cr);
            Arc(cr, 3.0, 3.0, 1.95, 1.1, 2.5);
            cairo_new_sub_path(cr);
            Arc(cr, 3.0, 6.95, 2.05, -0.5, 0.9);
            break;
        case '4':
            mv(4.2, 9.0);
            ln(4.2, 1.0);
            ln(0.9, 6.6);
            ln(5.4, 6.6);
            break;
        case '5':
            mv(5.0, 1.0);
            ln(1.5, 1.0);
            ln(1.2, 4.6);
            // No new sub-path here: the arc begins near (1.77, 4.66), and cairo links it to (1.2,
            // 4.6) with a short line that keeps the stroke whole.
            Arc(cr, 3.0, 6.6, 2.3, -0.68, 0.85);
            break;
        case '6':
            mv(4.7, 1.2);
            cairo_curve_to(cr, 2.2, 1.5, 0.95, 4.0, 0.95, 6.7);
            cairo_new_sub_path(cr);
            Arc(cr, 3.05, 6.85, 2.1, 0, 2);
            cairo_close_path(cr);
            break;
        case '7':
            mv(1.0, 1.0);
            ln(5.2, 1.0);
            ln(2.5, 9.0);
            break;
        case '8':
            cairo_new_sub_path(cr);
            Arc(cr, 3.0, 2.95, 1.85, 0, 2);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            Arc(cr, 3.0, 6.9, 2.1, 0, 2);
            cairo_close_path(cr);
            break;
        case '9':
            cairo_new_sub_path(cr);
            Arc(cr, 2.95, 3.15, 2.1, 0, 2);
            cairo_close_path(cr);
            mv(5.05, 3.3);
            cairo_curve_to(cr, 5.05, 6.0, 3.8, 8.5, 1.3, 8.8);
            break;
        case '+':
            mv(2.8, 2.6);
            ln(2.8, 7.4);
            mv(0.4, 5.0);
            ln(5.2, 5.0);
            break;
        case 'A':
            mv(0.8, 9.0);
            ln(3.2, 1.0);
            ln(5.6, 9.0);
            mv(1.7, 6.2);
            ln(4.7, 6.2);
            break;
        case 'B':
            mv(1.0, 9.0);
            ln(1.0, 1.0);
            ln(3.2, 1.0);
            // Centre and radius are chosen to meet the straight strokes: 2.9 - 1.9 = 1.0 and 2.9 +
            // 1.9 = 4.8. The lower bowl likewise spans 4.8 to 9.0, so a change to one number needs
            // the others adjusted.
            Arc(cr, 3.2, 2.9, 1.9, -0.5, 0.5);
            ln(1.0, 4.8);
            mv(3.2, 4.8);
            ln(3.3, 4.8);
            Arc(cr, 3.3, 6.9, 2.1, -0.5, 0.5);
            ln(1.0, 9.0);
            break;
        case 'X':
            mv(0.9, 1.0);
            ln(5.5, 9.0);
            mv(5.5, 1.0);
            ln(0.9, 9.0);
            break;
        case 'Y':
            mv(0.9, 1.0);
            ln(3.2, 5.0);
            ln(5.5, 1.0);
            mv(3.2, 5.0);
            ln(3.2, 9.0);
            break;
        case 'L':
            mv(1.0, 1.0);
            ln(1.0, 9.0);
            ln(4.8, 9.0);
            break;
        case 'R':
            mv(1.0, 9.0);
            ln(1.0, 1.0);
            ln(3.1, 1.0);
            Arc(cr, 3.1, 3.1, 2.1, -0.5, 0.5);
            ln(1.0, 5.2);
            mv(3.0, 5.2);
            ln(5.2, 9.0);
            break;
        case 'T':
            mv(0.6, 1.0);
            ln(5.6, 1.0);
            mv(3.1, 1.0);
            ln(3.1, 9.0);
            break;
        case 'M':
            mv(0.9, 9.0);
            ln(0.9, 1.0);
            ln(3.6, 6.0);
            ln(6.3, 1.0);
            ln(6.3, 9.0);
            break;
        case 'S':
            mv(5.0, 2.0);
            // The control points on both sides of each join share its x, so the three curves meet
            // in a vertical tangent without a kink.
            cairo_curve_to(cr, 4.0, 0.6, 1.0, 0.7, 1.0, 2.9);
            cairo_curve_to(cr, 1.0, 5.0, 5.2, 4.6, 5.2, 6.9);
            cairo_curve_to(cr, 5.2, 9.4, 1.8, 9.6, 0.8, 7.9);
            break;
        case 'P':
            mv(1.0, 9.0);
            ln(1.0, 1.0);
            ln(3.0, 1.0);
            Arc(cr, 3.0, 3.1, 2.1, -0.5, 0.5);
            ln(1.0, 5.2);
            break;
        case 'C':
            EllipseArc(cr, 3.2, 5.0, 2.4, 4.0, 0.25, 1.75);
            break;
        case 'D':
            mv(1.0, 1.0);
            ln(1.0, 9.0);
            ln(2.4, 9.0);
            // The curve reaches only three quarters of the way to its control points: 2.4 + 0.75 *
            // 4.0 = 5.4 at the widest.
            cairo_curve_to(cr, 6.4, 9.0, 6.4, 1.0, 2.4, 1.0);
            cairo_close_path(cr);
            break;
        case 'E':
            mv(5.0, 1.0);
            ln(1.0, 1.0);
            ln(1.0, 9.0);
            ln(5.0, 9.0);
            mv(1.0, 5.0);
            ln(4.2, 5.0);
            break;
        case 'F':
            mv(5.0, 1.0);
            ln(1.0, 1.0);
            ln(1.0, 9.0);
            mv(1.0, 5.0);
            ln(4.2, 5.0);
            break;
        case 'G':
            EllipseArc(cr, 3.2, 5.0, 2.4, 4.0, 0.0, 1.75);
            mv(5.6, 5.2);
            ln(5.6, 8.2);
            mv(5.6, 5.2);
            ln(3.6, 5.2);
            break;
        case 'H':
            mv(1.0, 1.0);
            ln(1.0, 9.0);
            mv(5.2, 1.0);
            ln(5.2, 9.0);
            mv(1.0, 5.0);
            ln(5.2, 5.0);
            break;
        case 'I':
            mv(3.0, 1.0);
            ln(3.0, 9.0);
            mv(1.6, 1.0);
            ln(4.4, 1.0);
            mv(1.6, 9.0);
            ln(4.4, 9.0);
            break;
        case 'J':
            mv(4.6, 1.0);
            ln(4.6, 6.8);
            cairo_curve_to(cr, 4.6, 9.6, 1.2, 9.6, 1.0, 7.0);
            break;
        case 'K':
            mv(1.0, 1.0);
            ln(1.0, 9.0);
            mv(5.2, 1.0);
            ln(1.0, 5.6);
            mv(2.4, 4.2);
            ln(5.4, 9.0);
            break;
        case 'N':
            mv(1.0, 9.0);
            ln(1.0, 1.0);
            ln(5.2, 9.0);
            ln(5.2, 1.0);
            break;
        case 'O':
            EllipseArc(cr, 3.1, 5.0, 2.3, 4.0, 0, 2);
            cairo_close_path(cr);
            break;
        case 'Q':
            EllipseArc(cr, 3.1, 5.0, 2.3, 4.0, 0, 2);
            cairo_close_path(cr);
            mv(3.6, 6.8);
            ln(5.6, 9.4);
            break;
        case 'U':
            mv(1.0, 1.0);
            ln(1.0, 6.4);
            cairo_curve_to(cr, 1.0, 9.6, 5.2, 9.6, 5.2, 6.4);
            ln(5.2, 1.0);
            break;
        case 'V':
            mv(0.8, 1.0);
            ln(3.1, 9.0);
            ln(5.4, 1.0);
            break;
        case 'W':
            mv(0.6, 1.0);
            ln(1.9, 9.0);
            ln(3.6, 3.6);
            ln(5.3, 9.0);
            ln(6.6, 1.0);
            break;
        case 'Z':
            mv(1.0, 1.0);
            ln(5.2, 1.0);
            ln(1.0, 9.0);
            ln(5.2, 9.0);
            break;
        case '-':
            mv(1.2, 5.4);
            ln(4.8, 5.4);
            break;
        case '=':
            mv(1.0, 4.0);
            ln(5.0, 4.0);
            mv(1.0, 6.8);
            ln(5.0, 6.8);
            break;
        case '.':
            // A stroke just 0.2 long; the round caps set in DrawTextOutlined turn it into a dot.
            mv(3.0, 8.6);
            ln(3.0, 8.8);
            break;
        case ',':
            mv(3.2, 8.2);
            ln(2.2, 10.0);
            break;
        case '/':
            mv(5.0, 1.0);
            ln(1.0, 9.0);
            break;
        default:
            break;
    }
}

constexpr double kGap = 1.5;  // between glyph boxes, in glyph units

}  // namespace

// Width between the outer edges of the first and last glyph boxes, without stroke weight. "10" is
// 4.4 + 1.5 + 6.0 = 11.9 units, so at height 40 it is 59.5; empty text gives 0.
double TextAdvance(const std::string& text, double height) {
    double w = 0;
    for (size_t i = 0; i < text.size(); ++i) w += GlyphWidth(text[i]) + (i ? kGap : 0);
    // The strokes' centre lines span 8 of the 10 units; scale so that span is the height.
    return w * height / 8.0;
}

void TextPath(cairo_t* cr, const std::string& text, double x, double top, double height) {
    const double s = height / 8.0;
    double pen = 0;
    for (char c : text) {
        cairo_save(cr);
        // Capitals start at y = 1 in the glyph box, so the box is raised by one unit to put that
        // line on top. With height 40 and top 100, s is 5, the box starts at 95 and the strokes
        // run from 100 to 140.
        cairo_translate(cr, x + pen * s, top - 1.0 * s);
        cairo_scale(cr, s, s);
        GlyphPath(cr, c);
        // Undoes this glyph's placement so that offsets don't pile up; the path itself survives,
        // and the whole string can be stroked at once in the caller's scale.
        cairo_restore(cr);
        pen += GlyphWidth(c) + kGap;
    }
}

// Leaves the centred text as the current path. The height is passed by reference because the
// caller needs the reduced value for its line width.
static void PlaceText(cairo_t* cr, const std::string& text, double cx, double cy, double& height,
                      double maxWidth, double weight) {
    // The visible width includes the stroke; shrink the lettering until it fits.
    double w = TextAdvance(text, height) + weight * height;
    // Advance and stroke both grow in proportion to the height, so one multiplication is enough.
    // "10" at height 40 and weight 0.2 is 59.5 + 8 = 67.5 wide; a limit of 54 gives height 32. A
    // limit of zero or less means no limit.
    if (maxWidth > 0 && w > maxWidth) height *= maxWidth / w;
    w = TextAdvance(text, height);
    // Any path left on the context would otherwise be stroked along with the letters.
    cairo_new_path(cr);
    TextPath(cr, text, cx - w / 2, cy - height / 2, height);
}

void DrawText(cairo_t* cr, const std::string& text, double cx, double cy, double height,
              double maxWidth, double weight, Color fill) {
    // An outline with zero alpha and width skips the outline pass.
    DrawTextOutlined(cr, text, cx, cy, height, maxWidth, weight, fill, Color{0, 0, 0, 0}, 0);
}

void DrawTextOutlined(cairo_t* cr, const std::string& text, double cx, double cy, double height,
                      double maxWidth, double weight, Color fill, Color outline, double outlineW) {
    cairo_save(cr);
    // PlaceText measures stroke as a fraction of the height, so the outline's two sides are
    // converted: weight 0.2 with outline 2 at height 40 becomes 0.3. The floor of 1.0 prevents a
    // division by zero.
    PlaceText(cr, text, cx, cy, height, maxWidth, weight + 2 * outlineW / std::max(height, 1.0));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (outline.a > 0 && outlineW > 0) {
        SetColor(cr, outline);
        cairo_set_line_width(cr, weight * height + 2 * outlineW);
        // Keeps the path for the narrower fill stroke, which covers the middle and leaves outlineW
        // showing on each side.
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, fill);
    cairo_set_line_width(cr, weight * height);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawBody(cairo_t* cr, int width, int height, const BodyStyle& st, bool pressed, double& fx,
              double& fy, double& fw, double& fh) {
    const double margin = 8;
    // With the default style a press takes the lip from 10 to 4 and the face sinks by 6. The floor
    // of 2 keeps a sliver of lip under a deep press.
    const double lip = pressed ? std::max(2.0, st.lip_height - st.press_depth) : st.lip_height;
    const double sink = st.lip_height - lip;
    // Uses the unpressed lip, so pressing moves the face without resizing it: height 120 with a
    // lip of 10 gives 88.
    const double bodyH = height - margin - 14 - st.lip_height;  // face height, fixed
    fx = margin;
    fw = width - 2 * margin;
    // What the lip loses is added here, so the bottom edge of a rectangular body, 4 + bodyH +
    // lip_height, stays put when pressed.
    fy = 4 + sink;
    fh = bodyH;
    const double r = st.circle ? std::min(fw, fh) / 2 : st.radius;
    const double x = fx, y = fy, w = fw, h = fh;
    auto outer = [=](cairo_t* c) {
        if (st.circle)
            CirclePath(c, x + w / 2, y + h / 2 + lip / 2, w / 2);
        else
            RoundRectPath(c, x, y, w, h + lip, r);
    };
    auto face = [=](cairo_t* c) {
        if (st.circle)
            CirclePath(c, x + w / 2, y + h / 2, w / 2);
        else
            RoundRectPath(c, x, y, w, h, r);
    };
    // Painted back to front: shadow, then the full outline in the lip colour, then the face, which
    // leaves only the lip visible below it. The pressed shadow is closer and tighter to suggest
    // less height.
    SoftShadow(cr, width, height, outer, 0, pressed ? 2 : 5, pressed ? 5 : 10, st.shadow);
    outer(cr);
    SetColor(cr, st.lip);
    cairo_fill(cr);
    face(cr);
    SetColor(cr, st.face);
    cairo_fill(cr);
    // A soft light band on the upper half and a faint darker foot give the face some volume.
    TopSheen(cr, face, y, y + h * 0.55, Color{1, 1, 1, pressed ? 0.10 : 0.22});
    cairo_save(cr);
    face(cr);
    cairo_clip(cr);
    // Starts at 0.6 of the face, below the sheen's end at 0.55, so the two bands don't mix.
    VerticalGradient(cr, y + h * 0.6, y + h, WithAlpha(st.lip, 0), WithAlpha(st.lip, 0.25));
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace artgen
