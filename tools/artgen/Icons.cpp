/*
 * Paints icons with cairo, each in a 100 by 100 unit box that the caller must already have placed
 * and scaled. Colours come from the Ink argument, apart from a few translucent whites. Each
 * painter builds a path, then fills or strokes it, and later shapes cover earlier ones, so the
 * order of the steps matters. The painters keep no state of their own but leave cairo's colour and
 * pen settings changed, so callers that need theirs must save them. Where there is an `on` flag,
 * it selects between two states of the same icon.
 */
#include "Icons.h"

#include <cmath>

#include "Paint.h"

namespace artgen {

namespace {

// Resets the caps and joins to round on every call, so a different cap has to be set after it. It
// does not touch the path or a dash pattern.
void Pen(cairo_t* cr, Color c, double w) {
    SetColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

constexpr double kLine = 9;  // the house stroke weight in the 100-unit icon box

}  // namespace

// Adds a closed star to the current path without painting it. The 2n points alternate between the
// outer and inner radius: with n = 5 there are ten, 36 degrees apart, the first pointing straight
// up when `rot` is 0. The new sub-path keeps a line from being drawn from an earlier point.
void StarPath(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        const double a = rot - M_PI / 2 + i * M_PI / n;
        const double r = (i % 2 == 0) ? ro : ri;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Goes over an icon that is already drawn. The same line is stroked twice, first 19 wide in the
// face colour and then 9 wide in the warning colour, which leaves a margin of 5 on each side
// between slash and icon. The first stroke must preserve the path for the second.
void OffSlash(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 80, 80);
    Pen(cr, ink.face, kLine + 10);
    cairo_stroke_preserve(cr);
    Pen(cr, ink.warn, kLine);
    cairo_stroke(cr);
}

void IconNote(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.main);
    for (double cx : {33.0, 69.0}) {
        // The right note sits 8 higher than the left; the stems below follow the same offset.
        const double cy = cx < 50 ? 72 : 64;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.35);
        // Flattens a unit circle into an ellipse of 11.5 by 9, tilted by the rotation before it.
        // The path keeps that shape after the restore.
        cairo_scale(cr, 11.5, 9);
        CirclePath(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    Pen(cr, ink.main, 7);
    cairo_move_to(cr, 42, 70);
    cairo_line_to(cr, 42, 28);
    cairo_move_to(cr, 78, 62);
    cairo_line_to(cr, 78, 20);
    cairo_stroke(cr);
    cairo_move_to(cr, 41, 28);
    cairo_line_to(cr, 79, 19);
    Pen(cr, ink.main, 13);
    // Must follow Pen, which sets round caps; square ones give the beam straight ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(cr);
}

void IconSpeaker(cairo_t* cr, const Ink& ink, bool on) {
    SetColor(cr, ink.main);
    cairo_move_to(cr, 16, 39);
    cairo_line_to(cr, 30, 39);
    cairo_line_to(cr, 48, 23);
    cairo_line_to(cr, 48, 77);
    cairo_line_to(cr, 30, 61);
    cairo_line_to(cr, 16, 61);
    cairo_close_path(cr);
    Pen(cr, ink.main, 6);
    // The fill keeps the path so that the stroke can round the corners, growing the shape by 3 on
    // every side.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    if (on) {
        Pen(cr, ink.main, 7.5);
        // The waves open to the right, about 50 degrees to either side of the horizontal.
        cairo_arc(cr, 50, 50, 15, -0.28 * M_PI, 0.28 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, 50, 50, 28, -0.3 * M_PI, 0.3 * M_PI);
        cairo_stroke(cr);
    } else {
        Pen(cr, ink.warn, 8);
        cairo_move_to(cr, 62, 39);
        cairo_line_to(cr, 82, 61);
        cairo_move_to(cr, 82, 39);
        cairo_line_to(cr, 62, 61);
        cairo_stroke(cr);
    }
}

void IconBack(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, kLine + 2);
    cairo_move_to(cr, 76, 50);
    cairo_line_to(cr, 28, 50);
    cairo_move_to(cr, 47, 29);
    cairo_line_to(cr, 26, 50);
    cairo_line_to(cr, 47, 71);
    cairo_stroke(cr);
}

void IconBattery(cairo_t* cr, const Ink& ink, bool on) {
    Pen(cr, ink.main, 7);
    RoundRectPath(cr, 16, 33, 60, 34, 8);
    cairo_stroke(cr);
    RoundRectPath(cr, 78, 43, 8, 14, 3);
    SetColor(cr, ink.main);
    cairo_fill(cr);
    if (on) {
        // A leaf inside: the saver is on.
        SetColor(cr, ink.accent);
        cairo_move_to(cr, 30, 59);
        cairo_curve_to(cr, 30, 42, 46, 38, 62, 40);
        cairo_curve_to(cr, 62, 55, 50, 62, 34, 58);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The leaf's vein is drawn in the face colour, so it looks like a slit in the leaf.
        Pen(cr, ink.face, 3);
        cairo_move_to(cr, 33, 57);
        cairo_line_to(cr, 52, 47);
        cairo_stroke(cr);
    } else {
        SetColor(cr, ink.main);
        for (int i = 0; i < 3; ++i) {
            // Three charge bars start at 24, 40 and 56; each is 12 wide with a gap of 4, and the
            // last ends at 68, inside the case's edge at 76.
            RoundRectPath(cr, 24 + i * 16, 41, 12, 18, 3);
            cairo_fill(cr);
        }
    }
}

void IconFullscreen(cairo_t* cr, const Ink& ink, bool on) {
    // A screen's frame; its four corners point outward when the window fills the screen and
    // inward when it does not.
    Pen(cr, ink.main, 5);
    RoundRectPath(cr, 22, 26, 56, 48, 6);
    cairo_stroke(cr);
    Pen(cr, on ? ink.accent : ink.main, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double cx = 50, cy = 50;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // The corner's tip and its two arms, toward or away from the centre.
            const double tipX = cx + sx * (on ? 40 : 14), tipY = cy + sy * (on ? 36 : 10);
            // The arms run back toward the centre when `on` and away from it otherwise. At the
            // lower right the tip is at (90, 86) with arms back to 78 and 74, or at (64, 60) with
            // arms out to 76 and 72.
            const double arm = on ? -12 : 12;
            cairo_move_to(cr, tipX + sx * arm, tipY);
            cairo_line_to(cr, tipX, tipY);
            cairo_line_to(cr, tipX, tipY + sy * arm);
            cairo_stroke(cr);
        }
}

void IconBoost(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, kLine + 1);
    // Each y is the foot of a chevron whose peak lies 22 higher, so the peaks are at 24 and 48.
    for (double y : {46.0, 70.0}) {
        cairo_move_to(cr, 28, y);
        cairo_line_to(cr, 50, y - 22);
        cairo_line_to(cr, 72, y);
    }
    cairo_stroke(cr);
}

void IconFlag(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, 7);
    cairo_move_to(cr, 28, 84);
    cairo_line_to(cr, 28, 16);
    cairo_stroke(cr);
    SetColor(cr, ink.accent);
    // The lower edge is the upper one moved down by 32 and traced backward, control points
    // included, so the cloth keeps its height along the wave.
    cairo_move_to(cr, 31, 20);
    cairo_curve_to(cr, 48, 12, 58, 30, 78, 22);
    cairo_line_to(cr, 78, 54);
    cairo_curve_to(cr, 58, 62, 48, 44, 31, 52);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void IconStar(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, 6);
    CirclePath(cr, 50, 50, 36);
    cairo_stroke(cr);
    // The star's points are rounded by the stroke that follows, which also adds 2 to its size.
    StarPath(cr, 50, 52, 25, 11, 5, 0);
    SetColor(cr, ink.gold);
    cairo_fill_preserve(cr);
    Pen(cr, ink.gold, 4);
    cairo_stroke(cr);
}

void IconTrophy(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.gold);
    cairo_move_to(cr, 30, 20);
    cairo_line_to(cr, 70, 20);
    cairo_curve_to(cr, 70, 46, 62, 58, 50, 58);
    cairo_curve_to(cr, 38, 58, 30, 46, 30, 20);
    cairo_close_path(cr);
    cairo_fill(cr);
    Pen(cr, ink.gold, 6);
    cairo_arc(cr, 30, 34, 10, 0.5 * M_PI, 1.5 * M_PI);
    cairo_stroke(cr);
    // The right handle needs the negative direction: cairo_arc would raise the end angle above the
    // start and go round by the left side, into the cup.
    cairo_arc_negative(cr, 70, 34, 10, 0.5 * M_PI, -0.5 * M_PI);
    cairo_stroke(cr);
    SetColor(cr, ink.main);
    // The stem starts at 56, just above the cup's lowest point at 58, so no gap shows between
    // them.
    cairo_rectangle(cr, 45, 56, 10, 14);
    cairo_fill(cr);
    RoundRectPath(cr, 32, 70, 36, 12, 4);
    cairo_fill(cr);
    SetColor(cr, Color{1, 1, 1, 0.55});
    RoundRectPath(cr, 37, 25, 6, 20, 3);
    cairo_fill(cr);
}

void IconController(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.main);
    cairo_move_to(cr, 30, 32);
    cairo_line_to(cr, 70, 32);
    cairo_curve_to(cr, 84, 32, 92, 70, 82, 74);
    cairo_curve_to(cr, 74, 78, 68, 62, 60, 62);
    cairo_line_to(cr, 40, 62);
    cairo_curve_to(cr, 32, 62, 26, 78, 18, 74);
    cairo_curve_to(cr, 8, 70, 16, 32, 30, 32);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The pad's cross is painted in the face colour over the finished body, so it reads as cut
    // out.
    Pen(cr, ink.face, 5);
    cairo_move_to(cr, 24, 47);
    cairo_line_to(cr, 38, 47);
    cairo_move_to(cr, 31, 40);
    cairo_line_to(cr, 31, 54);
    cairo_stroke(cr);
    SetColor(cr, ink.accent);
    CirclePath(cr, 66, 43, 4.5);
    cairo_fill(cr);
    SetColor(cr, ink.warn);
    CirclePath(cr, 74, 51, 4.5);
    cairo_fill(cr);
}

void IconFriends(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.main);
    CirclePath(cr, 38, 36, 12);
    cairo_fill(cr);
    cairo_move_to(cr, 16, 78);
    cairo_curve_to(cr, 16, 56, 26, 52, 38, 52);
    cairo_curve_to(cr, 50, 52, 60, 56, 60, 78);
    cairo_close_path(cr);
    cairo_fill(cr);
    Pen(cr, ink.accent, 8);
    cairo_move_to(cr, 74, 30);
    cairo_line_to(cr, 74, 56);
    cairo_move_to(cr, 61, 43);
    cairo_line_to(cr, 87, 43);
    cairo_stroke(cr);
}

void IconBag(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.accent);
    RoundRectPath(cr, 20, 36, 60, 48, 10);
    cairo_fill(cr);
    Pen(cr, ink.main, 7);
    // Angles from M_PI to 2 * M_PI give the upper half of the circle, with its ends 2 below the
    // bag's top edge.
    cairo_arc(cr, 50, 38, 14, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    SetColor(cr, Color{1, 1, 1, 0.9});
    StarPath(cr, 50, 60, 12, 5.5, 5, 0);
    cairo_fill(cr);
}

void IconMenu(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, kLine + 2);
    for (double y : {30.0, 50.0, 70.0}) {
        cairo_move_to(cr, 24, y);
        cairo_line_to(cr, 76, y);
    }
    cairo_stroke(cr);
}

void IconHeadphones(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, 8);
    cairo_arc(cr, 50, 54, 30, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    SetColor(cr, ink.accent);
    // The cups come after the band and cover its ends at (20, 54) and (80, 54).
    RoundRectPath(cr, 16, 50, 16, 30, 7);
    cairo_fill(cr);
    RoundRectPath(cr, 68, 50, 16, 30, 7);
    cairo_fill(cr);
}

void IconMoon(cairo_t* cr, const Ink& ink) {
    // Crescent: a disc with a second disc cut away.
    cairo_push_group(cr);
    SetColor(cr, ink.gold);
    CirclePath(cr, 46, 52, 28);
    cairo_fill(cr);
    // Clears only inside the group, so whatever was drawn before the icon shows through the bite
    // instead of being erased. Popping the group brings back the former operator for the paint
    // that follows.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    CirclePath(cr, 62, 40, 24);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // The popped group has replaced the colour as the source, so gold has to be set again for the
    // stars.
    SetColor(cr, ink.gold);
    StarPath(cr, 72, 66, 9, 3.5, 4, 0);
    cairo_fill(cr);
    StarPath(cr, 80, 24, 6, 2.5, 4, 0);
    cairo_fill(cr);
}

void IconSun(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.gold);
    CirclePath(cr, 50, 50, 17);
    cairo_fill(cr);
    Pen(cr, ink.gold, 7);
    for (int i = 0; i < 8; ++i) {
        // Eight rays, 45 degrees apart, from radius 26 to 35. With the round caps taken off, 5.5
        // units stay free between them and the disc.
        const double a = i * M_PI / 4;
        cairo_move_to(cr, 50 + 26 * std::cos(a), 50 + 26 * std::sin(a));
        cairo_line_to(cr, 50 + 35 * std::cos(a), 50 + 35 * std::sin(a));
    }
    cairo_stroke(cr);
}

void IconPower(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, kLine + 1);
    // Runs clockwise from about -58 to 238 degrees, leaving a gap of some 65 degrees at the top
    // for the upright bar.
    cairo_arc(cr, 50, 54, 27, -0.32 * M_PI, 1.32 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 50, 18);
    cairo_line_to(cr, 50, 50);
    cairo_stroke(cr);
}

void IconRetry(cairo_t* cr, const Ink& ink) {
    const double a0 = -0.25 * M_PI, a1 = 1.3 * M_PI, r = 26, cx = 50, cy = 53;
    Pen(cr, ink.main, kLine + 1);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_stroke(cr);
    // Arrow head at the end of the turn, pointing along it.
    const double px = cx + r * std::cos(a1), py = cy + r * std::sin(a1);
    const double tx = -std::sin(a1), ty = std::cos(a1);  // clockwise tangent
    // The tangent turned by a quarter, which gives the direction across the arrow head. The head
    // reaches 16 ahead of the arc's end and 4 behind it, and 14 to either side.
    const double nx = -ty, ny = tx;
    SetColor(cr, ink.main);
    cairo_move_to(cr, px + tx * 16, py + ty * 16);
    cairo_line_to(cr, px - tx * 4 + nx * 14, py - ty * 4 + ny * 14);
    cairo_line_to(cr, px - tx * 4 - nx * 14, py - ty * 4 - ny * 14);
    cairo_close_path(cr);
    // Only the width changes here; the round joins set by Pen still apply and soften the head's
    // corners.
    cairo_set_line_width(cr, 5);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void IconMedal(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.accent);
    cairo_move_to(cr, 34, 14);
    cairo_line_to(cr, 48, 14);
    cairo_line_to(cr, 56, 46);
    cairo_line_to(cr, 42, 46);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColor(cr, ink.warn);
    cairo_move_to(cr, 66, 14);
    cairo_line_to(cr, 52, 14);
    cairo_line_to(cr, 44, 46);
    cairo_line_to(cr, 58, 46);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColor(cr, ink.gold);
    // Drawn after both ribbons to hide their ends: the disc's top is at 39, and the ribbons run
    // down to 46.
    CirclePath(cr, 50, 62, 23);
    cairo_fill(cr);
    SetColor(cr, ink.face);
    StarPath(cr, 50, 63, 13, 6, 5, 0);
    cairo_fill(cr);
}

void IconShare(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, 7);
    cairo_move_to(cr, 68, 28);
    cairo_line_to(cr, 32, 50);
    cairo_line_to(cr, 68, 72);
    cairo_stroke(cr);
    SetColor(cr, ink.main);
    CirclePath(cr, 68, 28, 11);
    CirclePath(cr, 32, 50, 11);
    CirclePath(cr, 68, 72, 11);
    cairo_fill(cr);
}

void IconPalette(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.main);
    cairo_move_to(cr, 50, 16);
    cairo_curve_to(cr, 78, 16, 88, 38, 84, 52);
    cairo_curve_to(cr, 80, 64, 66, 58, 62, 66);
    cairo_curve_to(cr, 58, 76, 66, 84, 50, 84);
    cairo_curve_to(cr, 26, 84, 14, 66, 14, 50);
    cairo_curve_to(cr, 14, 30, 30, 16, 50, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Matched by index with `pos`; the spot at the lower left is the one in the face colour.
    const Color dots[4] = {ink.accent, ink.warn, ink.gold, ink.face};
    const double pos[4][2] = {{34, 38}, {52, 30}, {68, 40}, {34, 62}};
    for (int i = 0; i < 4; ++i) {
        SetColor(cr, dots[i]);
        CirclePath(cr, pos[i][0], pos[i][1], 7.5);
        cairo_fill(cr);
    }
}

void IconChart(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.main);
    const double bars[3][2] = {{22, 52}, {43, 34}, {64, 20}};
    for (auto& b : bars) {
        // The height is worked out from the top, so all bars end at 76: they are 24, 42 and 56
        // tall. The 6 wide base line starts at 79, which leaves a gap of 3.
        RoundRectPath(cr, b[0], b[1], 15, 76 - b[1], 4);
        cairo_fill(cr);
    }
    Pen(cr, ink.main, 6);
    cairo_move_to(cr, 16, 82);
    cairo_line_to(cr, 84, 82);
    cairo_stroke(cr);
}

void IconPhoneBar(cairo_t* cr, const Ink& ink, bool on) {
    Pen(cr, ink.main, 7);
    RoundRectPath(cr, 30, 14, 40, 72, 9);
    cairo_stroke(cr);
    if (on) {
        SetColor(cr, ink.accent);
        RoundRectPath(cr, 36, 21, 28, 9, 3);
        cairo_fill(cr);
    } else {
        Pen(cr, ink.main, 3);
        const double dashes[] = {4, 4};
        cairo_set_dash(cr, dashes, 2, 0);
        RoundRectPath(cr, 37, 22, 26, 7, 2);
        cairo_stroke(cr);
        // Cairo keeps the dash pattern until it is changed and Pen does not clear it, so without
        // this every later stroke would be dashed.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    SetColor(cr, ink.main);
    CirclePath(cr, 50, 76, 3.5);
    cairo_fill(cr);
}

void IconQuestion(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, kLine + 3);
    cairo_arc(cr, 50, 35, 15, -1.0 * M_PI, 0.25 * M_PI);
    // Continues from the arc's end at about (61, 46) without a break, since the arc leaves its
    // last point as the current one. The stroke ends at 68 with its cap, 5 above the dot.
    cairo_curve_to(cr, 56, 56, 50, 55, 50, 62);
    cairo_stroke(cr);
    SetColor(cr, ink.main);
    CirclePath(cr, 50, 80, 7);
    cairo_fill(cr);
}

void IconBird(cairo_t* cr, const Ink& ink) {
    // A round, friendly songbird facing right.
    SetColor(cr, ink.accent);
    cairo_move_to(cr, 22, 58);
    cairo_curve_to(cr, 20, 34, 42, 24, 58, 30);
    cairo_curve_to(cr, 76, 36, 78, 62, 62, 72);
    cairo_curve_to(cr, 50, 80, 32, 78, 22, 70);
    cairo_line_to(cr, 12, 74);
    cairo_line_to(cr, 18, 62);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColor(cr, ink.gold);
    cairo_move_to(cr, 70, 38);
    cairo_line_to(cr, 86, 42);
    cairo_line_to(cr, 71, 48);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColor(cr, ink.face);
    // The wing lies wholly on the body, so it must be filled after it.
    cairo_move_to(cr, 30, 54);
    cairo_curve_to(cr, 40, 46, 54, 50, 56, 58);
    cairo_curve_to(cr, 46, 66, 36, 64, 30, 54);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColor(cr, ink.main);
    CirclePath(cr, 61, 40, 4.5);
    cairo_fill(cr);
}

void IconGlobe(cairo_t* cr, const Ink& ink) {
    Pen(cr, ink.main, 6.5);
    CirclePath(cr, 50, 50, 32);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, 13, 32);
    CirclePath(cr, 0, 0, 1);
    // The restore has to come before the stroke: the path stays an ellipse of 13 by 32, while the
    // line keeps its width of 6.5 instead of being stretched with the scale.
    cairo_restore(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 18, 50);
    cairo_line_to(cr, 82, 50);
    // At 16 above or below the centre the circle is about 27.7 wide to each side, so these lines
    // stop at 26 and their round caps run into the outline.
    cairo_move_to(cr, 24, 34);
    cairo_line_to(cr, 76, 34);
    cairo_move_to(cr, 24, 66);
    cairo_line_to(cr, 76, 66);
    cairo_stroke(cr);
}

void IconJar(cairo_t* cr, const Ink& ink) {
    SetColor(cr, WithAlpha(ink.accent, 0.35));
    RoundRectPath(cr, 24, 30, 52, 56, 14);
    cairo_fill(cr);
    Pen(cr, ink.main, 6);
    // The same outline is built again because the fill used it up. Stroking after the tinted fill
    // keeps the edge in the full main colour.
    RoundRectPath(cr, 24, 30, 52, 56, 14);
    cairo_stroke(cr);
    SetColor(cr, ink.main);
    RoundRectPath(cr, 30, 16, 40, 12, 4);
    cairo_fill(cr);
    SetColor(cr, ink.gold);
    StarPath(cr, 42, 56, 10, 3.5, 4, 0);
    cairo_fill(cr);
    StarPath(cr, 60, 70, 7, 2.5, 4, 0.3);
    cairo_fill(cr);
    StarPath(cr, 60, 44, 5, 2, 4, 0);
    cairo_fill(cr);
}

void IconRecord(cairo_t* cr, const Ink& ink) {
    SetColor(cr, ink.main);
    CirclePath(cr, 50, 50, 34);
    cairo_fill(cr);
    Pen(cr, WithAlpha(ink.face, 0.25), 2);
    // The grooves lie between the label's edge at 12 and the disc's edge at 34; a radius below 12
    // would vanish under the label painted next.
    for (double r : {18.0, 24.0, 29.0}) {
        CirclePath(cr, 50, 50, r);
        cairo_stroke(cr);
    }
    SetColor(cr, ink.accent);
    CirclePath(cr, 50, 50, 12);
    cairo_fill(cr);
    SetColor(cr, ink.face);
    CirclePath(cr, 50, 50, 3);
    cairo_fill(cr);
}

}  // namespace artgen
