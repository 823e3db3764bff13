// Face frames: the head of each character with its mouth, cheeks, brows and little extras. The
// eyes are separate pupil sprites laid over the frame, so a frame never draws open eyes.
//
// Every animation is a set of key poses blended with eased weights:
//   smile  rest -> grin -> rest (loops and repeats without a jump)
//   nextH  rest -> looking towards +x, reached in the first 40 % and held; the game mirrors it
//          for a neighbour on the left and plays it backwards to return to rest
//   nextV  rest -> a quick glance up and back down -> an eager, slightly raised pose (held)
//   noise  mouth openness rising steadily from closed (frame 1) to widest (last frame), because
//          the game picks the frame from the loudness of the card's voice
//   dead   the dead pose -> a sigh -> the dead pose
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "CardKit.h"

namespace artgen::cards {

namespace {

// Colours of one face, worked out once in DrawFace and already greyed when the card is dead, so
// the helpers use them as they are. Colours taken straight from the palette or from a hex value
// still have to go through Deaden at the point of use.
struct Ink {
    Color head, headLight, headDark, outline, ink, hair, leaf;
};

// Only appends the outline to the current path and paints nothing, so the same shape can be
// stroked, filled or used as a clip. DrawFace, the swoop and the bangs all pass the same hx and
// hy, which keeps their clips exactly on the drawn head.
void HeadShape(cairo_t* cr, const Character& c, double cx, double cy) {
    const double w = c.headW, h = c.headH;
    switch (c.shape) {
        case Head::Round:
            Ellipse(cr, cx, cy, w / 2, h / 2);
            break;
        case Head::Bean:
            RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.47);
            break;
        case Head::Squircle:
            RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, 21);
            break;
        case Head::Cloud:
            // The body is moved down by 5 and made 5 shorter in radius, so its lowest point stays
            // at cy + h / 2 while the puffs below make up the upper edge. The middle puff rises 4
            // units above the nominal top: its centre is 11 below it and its radius is 15.
            Ellipse(cr, cx, cy + 5, w / 2, h / 2 - 5);
            Ellipse(cr, cx - w * 0.23, cy - h / 2 + 15, w * 0.2, 15);
            Ellipse(cr, cx + w * 0.01, cy - h / 2 + 11, w * 0.22, 15);
            Ellipse(cr, cx + w * 0.25, cy - h / 2 + 16, w * 0.18, 14);
            Ellipse(cr, cx - w / 2 + 10, cy + 2, 13, 15);
            Ellipse(cr, cx + w / 2 - 10, cy + 3, 13, 15);
            break;
        case Head::Egg:
        case Head::Tall: {
            const double top = cy - h / 2, bottom = cy + h / 2;
            // Share of the width used by the control points beside the crown. The smaller value
            // pulls them inwards and gives the tall head a more pointed top than the egg.
            const double narrow = c.shape == Head::Tall ? 0.34 : 0.4;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx, top);
            cairo_curve_to(cr, cx + w * narrow, top, cx + w / 2, cy - h * 0.12, cx + w / 2,
                           cy + h * 0.1);
            // The control points before and after the widest point share x = cx + w / 2, so the
            // tangent is vertical there and the two curves join without a corner. Move them
            // together, on both sides.
            cairo_curve_to(cr, cx + w / 2, cy + h * 0.38, cx + w * 0.3, bottom, cx, bottom);
            cairo_curve_to(cr, cx - w * 0.3, bottom, cx - w / 2, cy + h * 0.38, cx - w / 2,
                           cy + h * 0.1);
            cairo_curve_to(cr, cx - w / 2, cy - h * 0.12, cx - w * narrow, top, cx, top);
            cairo_close_path(cr);
            break;
        }
        case Head::Cat: {
            RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.46);
            for (int s = -1; s <= 1; s += 2) {
                // drawn clockwise on screen like the other shapes, so the union fills solid
                const double base = cy - h * 0.3;
                cairo_new_sub_path(cr);
                // Multiplying x by s would reverse the direction of one ear, and where it overlaps
                // the head the winding counts would cancel and leave a gap. So the left ear runs
                // from outer to inner base and the right ear from inner to outer base. Both tips
                // stand 15 units above the nominal top of the head.
                if (s < 0) {
                    cairo_move_to(cr, cx - w * 0.46, base + 6);
                    cairo_line_to(cr, cx - w * 0.38, cy - h / 2 - 15);
                    cairo_line_to(cr, cx - w * 0.08, base - 8);
                } else {
                    cairo_move_to(cr, cx + w * 0.08, base - 8);
                    cairo_line_to(cr, cx + w * 0.38, cy - h / 2 - 15);
                    cairo_line_to(cr, cx + w * 0.46, base + 6);
                }
                cairo_close_path(cr);
            }
            break;
        }
    }
}

// Builds the mouth from two corners and a middle that move against each other. A positive smile
// lifts the corners and lowers the middle; a negative one does the reverse. With the dead pose's
// -0.7 the corners sink by 1.82 and the middle control points rise by about 3, which gives a
// frown. A positive tiltR lifts the right corner and lowers the left by 0.3 of that amount.
void DrawMouth(cairo_t* cr, const Palette& p, const Ink& k, double x, double y, double w,
               double smile, double open, double round, double tiltR, bool dead) {
    const double yc = y - smile * 2.6;
    const double ym = y + smile * 4.3;
    // Opening widens the mouth slightly unless it is also round. The last noise frame has open 1
    // and round 0.75, so the factor is 1 + 0.18 - 0.375 = 0.805; with round 0 it would be 1.18.
    const double ww = w * (1 + 0.18 * open - 0.5 * round * open);
    const double lx = x - ww / 2, rx = x + ww / 2;
    const double ly = yc + tiltR * 0.3, ry = yc - tiltR;
    // A nearly closed mouth is one stroked line, because a shape this thin would show its upper
    // and lower edge as a doubled line. The round value has no effect on this branch beyond the
    // tiny change in width.
    if (open < 0.05) {
        cairo_move_to(cr, lx, ly);
        cairo_curve_to(cr, x - ww / 4, ym, x + ww / 4, ym - tiltR * 0.4, rx, ry);
        Source(cr, k.ink);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        return;
    }
    // The lower lip travels further than the upper one, so the jaw seems to drop. At open 1 and
    // round 0.75 the upper control points rise by 4.875 and the bottom falls by 13.
    const double top = ym - open * (1.5 + 4.5 * round);
    const double bottom = ym + open * 13;
    cairo_move_to(cr, lx, ly);
    cairo_curve_to(cr, x - ww / 4, top, x + ww / 4, top - tiltR * 0.4, rx, ry);
    cairo_curve_to(cr, rx + 0.5, ry + open * 7 * (0.3 + round), x + ww / 3, bottom, x, bottom);
    cairo_curve_to(cr, x - ww / 3, bottom, lx - 0.5, ly + open * 7 * (0.3 + round), lx, ly);
    cairo_close_path(cr);
    cairo_save(cr);
    Source(cr, dead ? Deaden(p, p.mouthInside) : p.mouthInside);
    cairo_fill_preserve(cr);
    cairo_clip_preserve(cr);
    if (open > 0.2) {
        const double ty = yc + (bottom - yc) * 0.82;
        Ellipse(cr, x + tiltR * 0.3, ty + 2, ww * 0.3, open * 6);
        Source(cr, dead ? Deaden(p, p.tongue) : p.tongue);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Source(cr, k.ink);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

// Takes neither round nor tilt, so those values have no effect on a character with this mouth.
void DrawCatMouth(cairo_t* cr, const Palette& p, const Ink& k, double x, double y, double w,
                  double smile, double open, bool dead) {
    // the little nose
    cairo_move_to(cr, x - 3.2, y - 6);
    cairo_line_to(cr, x + 3.2, y - 6);
    cairo_line_to(cr, x, y - 3);
    cairo_close_path(cr);
    Source(cr, dead ? Deaden(p, Hex(0xE86A7A)) : Hex(0xE86A7A));
    cairo_fill_preserve(cr);
    Source(cr, k.ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (open > 0.05) {
        const double oy = y + 1 + open * 4;
        Ellipse(cr, x, oy, w * 0.22 * (1 + open * 0.6), 1 + open * 5.5);
        cairo_save(cr);
        Source(cr, dead ? Deaden(p, p.mouthInside) : p.mouthInside);
        cairo_fill_preserve(cr);
        cairo_clip_preserve(cr);
        Ellipse(cr, x, oy + open * 4.5, w * 0.18, open * 3.5);
        Source(cr, dead ? Deaden(p, p.tongue) : p.tongue);
        cairo_fill(cr);
        cairo_restore(cr);
        Source(cr, k.ink);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    // Two arcs meet at y - 2.5, just under the tip of the nose at y - 3. A full smile deepens the
    // arcs from 2.5 to 4.7 and lifts the outer ends by a further 1.5.
    const double dip = 2.5 + smile * 2.2;
    const double end = y - 1 - smile * 1.5;
    cairo_move_to(cr, x - w / 2, end);
    cairo_curve_to(cr, x - w / 2 + 1, y + dip, x - 0.5, y + dip, x, y - 2.5);
    cairo_curve_to(cr, x + 0.5, y + dip, x + w / 2 - 1, y + dip, x + w / 2, end);
    Source(cr, k.ink);
    cairo_set_line_width(cr, 2.3);
    cairo_stroke(cr);
}

void Leaf(cairo_t* cr, double x, double y, double len, double angle, Color fill, Color line) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.42, len * 0.8, -len * 0.38, len, 0);
    cairo_curve_to(cr, len * 0.8, len * 0.36, len * 0.3, len * 0.4, 0, 0);
    cairo_close_path(cr);
    // The path keeps the rotated points after the restore, since cairo transforms them as they are
    // added. Only the coordinate system goes back, so the leaf is painted in the caller's space.
    cairo_restore(cr);
    FillStroke(cr, fill, line, 1.4);
}

// Decorations that stand behind the head (hair, stalks, leaves).
void BehindHead(cairo_t* cr, const Character& c, const Ink& k, const FacePose& pose, double hx,
                double top, bool dead) {
    // Runs before the head is painted, so the roots, which start 4 to 8 units below the top,
    // disappear under it. Extras that belong on or in front of the head fall through to default
    // here and are handled by OverHead, Brows or DrawFace.
    switch (c.extra) {
        case Extra::Sprout: {
            const double tipX = hx + 2 + pose.sway * 4;
            const double tipY = top - 9 + pose.droop * 4;
            cairo_move_to(cr, hx, top + 4);
            cairo_curve_to(cr, hx, top - 4, tipX - 1, tipY + 4, tipX, tipY);
            Source(cr, Darken(k.leaf, 0.25));
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
            const double hang = pose.droop * 0.9;
            Leaf(cr, tipX, tipY, 14, -2.5 + hang + pose.sway * 0.2, k.leaf, Darken(k.leaf, 0.3));
            Leaf(cr, tipX, tipY, 12, -0.6 - hang + pose.sway * 0.2, Lighten(k.leaf, 0.12),
                 Darken(k.leaf, 0.3));
            break;
        }
        case Extra::Tuft: {
            for (int i = -1; i <= 1; ++i) {
                const double bx = hx + i * 8;
                // The angle is measured from the vertical, so sine gives the sideways offset and
                // cosine the height. The i * 0.35 term fans the three strands out and sway leans
                // them all the same way.
                const double lean = i * 0.35 + pose.sway * 0.25;
                // Droop shortens the strands as well as lowering their tips: at droop 1 the middle
                // one goes from 15 to 9.75. The negative droop of a glance or a loud voice makes
                // them longer, so this value is deliberately left unclamped.
                const double len = (i == 0 ? 15 : 11) * (1 - 0.35 * pose.droop);
                cairo_move_to(cr, bx - 5, top + 8);
                cairo_curve_to(cr, bx - 3, top, bx + std::sin(lean) * len - 1,
                               top - std::cos(lean) * len + 3, bx + std::sin(lean) * len,
                               top - std::cos(lean) * len + 1 + pose.droop * 5);
                cairo_curve_to(cr, bx + 1, top, bx + 3, top + 3, bx + 5, top + 8);
                cairo_close_path(cr);
                FillStroke(cr, k.hair, Darken(k.hair, 0.3), 1.6);
            }
            break;
        }
        case Extra::Antennae: {
            for (int s = -1; s <= 1; s += 2) {
                const double bx = hx + s * 10;
                // Clamped because a negative droop should only raise the antennae; unclamped it
                // would also pull the tips towards each other. The height below uses the raw
                // value.
                const double flop = Clamp01(pose.droop);
                const double tx = hx + s * (19 + 9 * flop) + pose.sway * 3;
                // As y grows downwards, max limits how high the tip may rise. At -39 the ball of
                // radius 4.6 reaches -43.6, before its outline, even when a glance lifts the face
                // and droop is negative.
                const double ty = std::max(-39.0, top - 8 + pose.droop * 11 + pose.dy * 0.6);
                cairo_move_to(cr, bx, top + 6);
                cairo_curve_to(cr, bx + s * 2, top - 6, tx - s * 4, ty + 2, tx, ty);
                Source(cr, k.outline);
                cairo_set_line_width(cr, 2.4);
                cairo_stroke(cr);
                Ellipse(cr, tx, ty, 4.6, 4.6);
                FillStroke(cr, k.headLight, k.outline, 1.8);
                Ellipse(cr, tx - 1.4, ty - 1.5, 1.4, 1.2);
                Source(cr, Color{1, 1, 1, dead ? 0.3 : 0.7});
                cairo_fill(cr);
            }
            break;
        }
        default:
            break;
    }
}

// Paints on top of the finished head but before cheeks, brows and mouth. Hair and clips are placed
// by hx and hy, while freckles and whiskers start from the face centre and move with the pose.
// When dx is 5.5 the head shifts by 0.825, the freckles by 4.4 and the whiskers by 5.5, and this
// difference makes the head seem to turn.
void OverHead(cairo_t* cr, const Palette& p, const Character& c, const Ink& k, const FacePose& pose,
              double hx, double hy, bool dead) {
    const double top = hy - c.headH / 2;
    const double fx = pose.dx, fy = pose.dy;
    switch (c.extra) {
        case Extra::Freckles:
            for (int s = -1; s <= 1; s += 2) {
                for (int i = 0; i < 3; ++i) {
                    const double x = s * (c.eyeX + 4 + i * 3.2) + fx * 0.8;
                    // The middle freckle of each group sits 2.2 higher, which turns the row into a
                    // small triangle.
                    const double y = c.eyeY + 8 + (i == 1 ? -2.2 : 0) + fy;
                    Ellipse(cr, x, y, 1.1, 1.1);
                }
            }
            Source(cr, k.headDark, 0.75);
            cairo_fill(cr);
            break;
        case Extra::Sleepy: {
            // a little crescent moon clip in the fluff
            const double mx = hx + 25, my = top + 12;
            cairo_save(cr);
            Ellipse(cr, mx, my, 7, 7);
            Ellipse(cr, mx + 4, my - 2.5, 6, 6);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            const Color moon = dead ? Deaden(p, Hex(0xFFE08A)) : Hex(0xFFE08A);
            Source(cr, moon);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        case Extra::Whiskers:
            for (int s = -1; s <= 1; s += 2) {
                for (int i = -1; i <= 1; ++i) {
                    const double x0 = s * (c.eyeX + 6) + fx;
                    const double y0 = c.mouthY - 2 + i * 3.2 + fy;
                    cairo_move_to(cr, x0, y0);
                    // The i * 2.2 term spreads the three whiskers towards their ends, and droop
                    // lowers only the outer ends because the roots stay fixed to the face.
                    cairo_line_to(cr, x0 + s * 11, y0 + i * 2.2 - 1 + pose.droop * 2);
                }
            }
            Source(cr, k.outline, 0.8);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            break;
        case Extra::Swoop: {
            cairo_save(cr);
            // The large ellipse reaches beyond the head, so the clip gives the hair its upper
            // edge. The clip ends with the restore, before the loose strand is drawn, because that
            // strand has to rise above the outline.
            HeadShape(cr, c, hx, hy);
            cairo_clip(cr);
            Ellipse(cr, hx - 8 + pose.sway * 1.5, top - 3, 38, 15);
            Source(cr, k.hair);
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_move_to(cr, hx + 2, top + 1);
            cairo_curve_to(cr, hx + 4 + pose.sway * 2, top - 10, hx + 14 + pose.sway * 3, top - 8,
                           hx + 11 + pose.sway * 3, top - 3);
            Source(cr, k.hair);
            cairo_set_line_width(cr, 3.2);
            cairo_stroke(cr);
            break;
        }
        case Extra::Bangs: {
            cairo_save(cr);
            HeadShape(cr, c, hx, hy);
            cairo_clip(cr);
            // Neighbouring ellipses are 15 apart with a radius of 11, so they overlap and leave
            // only a scalloped lower edge. The outer ones sit up to 3 units lower to follow the
            // curve of the forehead, and the wide ellipse after the loop closes the gaps above
            // them. One fill paints them all as a single shape.
            for (int i = -2; i <= 2; ++i) {
                Ellipse(cr, hx + i * 15 + pose.sway, top + 4 + std::abs(i) * 1.5, 11, 10);
            }
            Ellipse(cr, hx, top - 2, 40, 10);
            Source(cr, k.hair);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        default:
            break;
    }
}

void Brows(cairo_t* cr, const Palette& p, const Character& c, const Ink& k, const FacePose& pose,
           bool dead) {
    if (!c.brows) return;
    const bool wise = c.extra == Extra::WiseBrows;
    // A positive tilt lowers the inner ends and reads as stern. The dead value of -1 raises them
    // by 2.4 and lowers the outer ends by 0.6, which looks worried whatever the character's own
    // tilt is.
    const double tilt = dead ? -1.0 : c.browTilt;
    // brows clear the pupil, whatever its size
    const std::string type = c.pupil;
    const double lift = type == "large" ? 14 : type == "tiny" ? 9.5 : 11.5;
    for (int s = -1; s <= 1; s += 2) {
        // Everything is measured from inner to outer, so the same interpolation serves both sides
        // although x runs in opposite directions.
        const double inner = s * (c.eyeX - 5) + pose.dx * 0.8;
        const double outer = s * (c.eyeX + 6) + pose.dx * 0.8;
        const double base = c.eyeY - lift - pose.brow * 3 + pose.dy;
        const double iy = base + tilt * 2.4;
        const double oy = base - tilt * 0.6 + (wise ? 2.5 : 0);
        cairo_move_to(cr, inner, iy);
        cairo_curve_to(cr, Lerp(inner, outer, 0.35), base - 2.6, Lerp(inner, outer, 0.7),
                       base - 2.6, outer, oy);
        // The same path is stroked twice: 6.4 wide in the dark colour, then 4.6 wide in the pale
        // one. That leaves an edge of 0.9 on each side, and the first stroke must preserve the
        // path for the second.
        if (wise) {
            Source(cr, Darken(k.outline, 0.1));
            cairo_set_line_width(cr, 6.4);
            cairo_stroke_preserve(cr);
            Source(cr, dead ? Deaden(p, Hex(0xF6F2EA)) : Hex(0xF6F2EA));
            cairo_set_line_width(cr, 4.6);
        } else {
            Source(cr, k.ink);
            cairo_set_line_width(cr, 3.0);
        }
        cairo_stroke(cr);
    }
}

void Mustache(cairo_t* cr, const Palette& p, const Character& c, const FacePose& pose, bool dead) {
    const double x = pose.dx;
    const double y = c.mouthY - 5 + pose.dy - pose.smile * 1.2 - pose.open * 2;
    // Height of the outer tips above y. A full smile curls them up from 2 to 4; in the dead pose,
    // with smile -0.7 and droop 1, the result is -2.4 and the tips hang below the middle.
    const double curl = 2 + pose.smile * 2 - pose.droop * 3;
    Color m = p.night ? Hex(0x4A2C1A) : Hex(0x6B4226);
    if (dead) m = Deaden(p, m);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x, y - 1.5);
        cairo_curve_to(cr, x + s * 5, y - 4.5, x + s * 11, y - 3.5, x + s * 15, y - curl);
        cairo_curve_to(cr, x + s * 17, y - curl - 2, x + s * 17.5, y - curl + 2, x + s * 14, y + 2);
        cairo_curve_to(cr, x + s * 9, y + 4, x + s * 4, y + 3, x, y + 1.5);
        cairo_close_path(cr);
    }
    FillStroke(cr, m, Darken(m, 0.35), 1.2);
}

}  // namespace

// The pose of the idle frame and the starting point of every animation except the dead one.
// AnimationPose blends only smile and cheek from it and overwrites fields such as dy and brow, so
// setting one of those here would make the animations jump away from the idle frame.
FacePose RestPose(const Character& c) {
    FacePose pose;
    switch (c.rank) {
        case 3:
            pose.smile = 0.08;
            break;
        case 4:
            pose.smile = 0.5;
            pose.cheek = 0.4;
            break;
        case 10:
            pose.smile = 0.25;
            break;
        case 12:
            pose.smile = 0.45;
            break;
        default:
            break;
    }
    return pose;
}

// Shared by the single dead frame and by the start and end of the dead animation, so both show the
// same face. The character is not used; its differences come from DrawFace.
FacePose DeadPose(const Character& /*c*/) {
    FacePose pose;
    pose.smile = -0.7;
    pose.dy = 1.5;
    pose.droop = 1;
    pose.brow = -0.3;
    return pose;
}

// Draws one complete frame from back to front, each layer covering part of the one before: things
// behind the head, the head, the light on it, extras, cheeks, brows, mouth and mustache. Changing
// this order changes what is hidden.
void DrawFace(cairo_t* cr, const Palette& p, const Character& c, const FacePose& pose, bool dead) {
    Ink k;
    const Color base = p.night ? c.headNight : c.head;
    k.head = dead ? Deaden(p, base) : base;
    k.headLight = Lighten(k.head, 0.28);
    k.headDark = Darken(k.head, 0.14);
    k.outline = Darken(k.head, p.night ? 0.45 : 0.32);
    k.ink = dead ? p.inkDead : p.ink;
    // Starts from the living base colour, not from k.head, because the result is greyed below;
    // taking k.head would grey it twice.
    Color hair = Darken(base, 0.35);
    if (c.extra == Extra::Swoop) hair = p.night ? Hex(0x2C3790) : Hex(0x3A4BA8);
    if (c.extra == Extra::Bangs) hair = p.night ? Hex(0xC23F7E) : Hex(0xE0569A);
    k.hair = dead ? Deaden(p, hair) : hair;
    const Color leaf = p.night ? Hex(0x4FB36A) : Hex(0x6CCB5F);
    // Dead leaves start from a dry, yellowish tone, so they look withered and not merely like a
    // greyed green.
    k.leaf = dead ? Deaden(p, Hex(0xA89A70)) : leaf;

    // The head follows only 15 % of a sideways look while the features move almost fully. It takes
    // nothing from dy, so nods and glances move the features over a head that stays put.
    const double hx = pose.dx * 0.15;
    const double hy = c.headY;
    const double top = hy - c.headH / 2;

    cairo_save(cr);
    // a small squash about the bottom of the head keeps the chin planted
    const double pivot = hy + c.headH / 2;
    cairo_translate(cr, 0, pivot);
    // Width grows as height shrinks. The smile's peak of 0.035 gives 1.035 across and 0.979 down.
    // The scale covers everything up to the last restore, so all parts squash together.
    cairo_scale(cr, 1 + pose.squash, 1 - pose.squash * 0.6);
    cairo_translate(cr, 0, -pivot);

    BehindHead(cr, c, k, pose, hx, top, dead);

    // the head: outline stroked wide first so overlapping parts read as one shape
    HeadShape(cr, c, hx, hy);
    Source(cr, k.outline);
    cairo_set_line_width(cr, 4.6);
    // The path is kept for the fill that follows, which hides the inner half of the stroke and any
    // lines where parts overlap. About 2.3 units of outline remain outside the shape.
    cairo_stroke_preserve(cr);
    // Cairo extends the end colours of a gradient beyond its ends, so cat ears and cloud puffs
    // above top simply take the light colour.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, hy + c.headH / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, k.headLight.r, k.headLight.g, k.headLight.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.45, k.head.r, k.head.g, k.head.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, k.headDark.r, k.headDark.g, k.headDark.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    if (c.shape == Head::Cat) {
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, hx + s * c.headW * 0.36, hy - c.headH * 0.34);
            // The pink triangle ends 8 units above the head while the ear itself ends at 15, which
            // leaves a border of fur around it.
            cairo_line_to(cr, hx + s * c.headW * 0.36, hy - c.headH / 2 - 8);
            cairo_line_to(cr, hx + s * c.headW * 0.17, hy - c.headH * 0.42);
            cairo_close_path(cr);
            Source(cr, dead ? Deaden(p, Hex(0xFFB3C0)) : Hex(0xFFB3C0));
            cairo_fill(cr);
        }
    }

    // light: a soft sheen by day, a warm lamp rim at night
    cairo_save(cr);
    HeadShape(cr, c, hx, hy);
    cairo_clip(cr);
    // The glow sits near the upper right corner and fades out after three quarters of the head's
    // width. The paint call covers the whole surface, so it depends on the clip to stay on the
    // head.
    if (p.night) {
        cairo_pattern_t* rim = cairo_pattern_create_radial(
            hx + c.headW * 0.42, top - 4, 2, hx + c.headW * 0.42, top - 4, c.headW * 0.75);
        cairo_pattern_add_color_stop_rgba(rim, 0, p.rim.r, p.rim.g, p.rim.b, dead ? 0.2 : 0.6);
        cairo_pattern_add_color_stop_rgba(rim, 1, p.rim.r, p.rim.g, p.rim.b, 0);
        cairo_set_source(cr, rim);
        cairo_paint(cr);
        cairo_pattern_destroy(rim);
    }
    // The inner save limits the rotation to the highlight's path, while the clip belongs to the
    // outer save and still applies when the highlight is filled.
    cairo_save(cr);
    cairo_translate(cr, hx - c.headW * 0.22, top + c.headH * 0.2);
    cairo_rotate(cr, -0.45);
    Ellipse(cr, 0, 0, c.headW * 0.13, c.headH * 0.07);
    cairo_restore(cr);
    Source(cr, Color{1, 1, 1, dead ? 0.2 : (p.night ? 0.3 : 0.5)});
    cairo_fill(cr);
    cairo_restore(cr);

    OverHead(cr, p, c, k, pose, hx, hy, dead);

    if (!dead) {
        // Cheek strengthens the colour and also lifts the spots a little. The grin's peak of 1.2
        // gives an opacity of 0.656, against 0.32 when cheek is 0.
        const double blush = Clamp01(0.32 + 0.28 * pose.cheek);
        for (int s = -1; s <= 1; s += 2) {
            Ellipse(cr, s * (c.eyeX + 6) + pose.dx * 0.85,
                    c.eyeY + 9 + pose.dy - pose.smile * 1.2 - pose.cheek * 0.5, 6.5, 4);
            Source(cr, p.blush, blush);
            cairo_fill(cr);
        }
    }

    Brows(cr, p, c, k, pose, dead);

    const double mx = pose.dx;
    const double my = c.mouthY + pose.dy;
    if (c.mouth == Mouth::Cat) {
        DrawCatMouth(cr, p, k, mx, my, c.mouthW, pose.smile, pose.open, dead);
    } else {
        // The smirk raises one corner by 2.6 when the mouth is closed and evens out as it opens,
        // reaching 0 at open 1. A dead face loses it.
        const double tilt = (c.extra == Extra::Smirk && !dead) ? 2.6 * (1 - pose.open) : 0;
        DrawMouth(cr, p, k, mx, my, c.mouthW, pose.smile, pose.open, pose.round, tilt, dead);
    }
    // Comes after the mouth so that it lies over the upper lip; it rises with smile and open to
    // stay clear of the opening.
    if (c.extra == Extra::Mustache) Mustache(cr, p, c, pose, dead);
    cairo_restore(cr);
}

// Turns a zero-based frame into a pose by running t from 0 at the first frame to 1 at the last;
// with five frames, frame 1 gives 0.25. An animation with a single frame uses t = 0, which avoids
// dividing by zero. A name that matches no branch returns the rest pose.
FacePose AnimationPose(const Character& c, const std::string& animation, int frame, int count) {
    const double t = count > 1 ? static_cast<double>(frame) / (count - 1) : 0;
    const FacePose rest = RestPose(c);
    FacePose pose = rest;
    if (animation == "smile") {
        const double w = Bell(t);
        pose.smile = Lerp(rest.smile, 1.0, w);
        pose.open = 0.4 * w;
        pose.dy = -1.2 * w;
        pose.brow = 0.35 * w;
        pose.cheek = Lerp(rest.cheek, 1.2, w);
        pose.squash = 0.035 * w;
        // One full sine wave swings the extras to one side and back through the other. It is zero
        // at both ends, so the loop closes without a jump.
        pose.sway = 0.8 * std::sin(2 * M_PI * t);
    } else if (animation == "nextH") {
        // Two overlapping phases: the turn ends at t = 0.4 and the mouth starts to open at 0.3.
        // Both arguments leave the range 0 to 1, so this relies on Smooth holding its end values
        // there.
        const double look = Smooth(t / 0.4);
        const double interest = Smooth((t - 0.3) / 0.7);
        pose.dx = 5.5 * look;
        pose.dy = -0.6 * look;
        pose.smile = Lerp(rest.smile, 0.55, look);
        pose.open = 0.22 * interest;
        // May be constant from the first frame, because round has no visible effect until the
        // mouth opens.
        pose.round = 0.8;
        pose.brow = 0.6 * look;
        pose.cheek = rest.cheek + 0.4 * interest;
        // The extras lag behind the turn and end at -0.7. The sine bump is clamped so that it is
        // over once the look is reached and adds nothing to the held pose.
        pose.sway = -0.7 * look + 0.25 * std::sin(M_PI * Clamp01(t / 0.4));
    } else if (animation == "nextV") {
        // Peaks at t = 0.3 and is back to zero at 0.6. Without the clamp the sine would turn
        // negative afterwards; at t = 1 it would be about -0.87 and push the face down by more
        // than 4 units.
        const double glance = std::sin(M_PI * Clamp01(t / 0.6));
        const double settle = Smooth(t);
        pose.dy = -5.0 * glance - 1.5 * settle;
        pose.brow = 1.0 * Smooth(t / 0.5) + 0.4 * glance;
        pose.open = 0.25 * Smooth((t - 0.4) / 0.6);
        pose.round = 1;
        pose.smile = Lerp(rest.smile, 0.25, settle);
        pose.droop = -0.5 * glance;
        pose.sway = 0.3 * glance;
    } else if (animation == "noise") {
        // Strictly linear, so equal steps in loudness give equal steps in openness. Frame 1 has
        // open 0 and is drawn as the closed line.
        pose.open = t;
        pose.round = 0.35 + 0.4 * t;
        pose.smile = Lerp(rest.smile, 0.3, t);
        pose.brow = 0.5 * t;
        pose.dy = -0.8 * t;
        pose.squash = 0.02 * t;
        pose.droop = -0.4 * t;
    } else if (animation == "dead") {
        const double w = Bell(t);
        // Replaces the rest pose completely, so the lines below must come after it and mostly add
        // to its values. At w = 1 dy is 3.5 and droop is 1.6, which is beyond the usual range of 0
        // to 1.
        pose = DeadPose(c);
        pose.open = 0.5 * w;
        pose.round = 1;
        pose.dy += 2.0 * w;
        pose.droop += 0.6 * w;
        pose.brow -= 0.3 * w;
    }
    return pose;
}

// Registers the frames of every rank under names such as ani_rank4_idle and ani_rank4_smile0001.
// Whether they show day or night depends on the palette passed in.
void AddFaces(AtlasBuilder& builder, const Palette& p) {
    for (int rank = 1; rank <= kRankCount; ++rank) {
        const Character& c = CharacterOf(rank);
        const FrameCounts& n = FramesOf(rank);
        const std::string prefix = "ani_rank" + std::to_string(rank) + "_";
        // The palette is copied into the drawing function but the character is held by reference,
        // so what CharacterOf returns has to outlive any later call of it.
        AddLocal(
            builder, prefix + "idle", kFaceW, kFaceH,
            [p, &c](cairo_t* cr) { DrawFace(cr, p, c, RestPose(c), false); }, kFaceStore);
        // The still dead frame has no number in its name and does not depend on the count of the
        // dead animation. A count of 0 in the table below adds no frames for that animation.
        if (n.deadSingle) {
            AddLocal(
                builder, prefix + "dead", kFaceW, kFaceH,
                [p, &c](cairo_t* cr) { DrawFace(cr, p, c, DeadPose(c), true); }, kFaceStore);
        }
        const struct {
            const char* name;
            int count;
        } animations[] = {{"dead", n.dead},
                          {"nextH", n.nextH},
                          {"nextV", n.nextV},
                          {"noise", n.noise},
                          {"smile", n.smile}};
        for (const auto& a : animations) {
            const std::string animation = a.name;
            const bool dead = animation == "dead";
            for (int f = 0; f < a.count; ++f) {
                char number[16];
                // Numbers start at 1 and are padded to four digits, so f = 0 becomes 0001 and the
                // names sort in playing order.
                std::snprintf(number, sizeof number, "%04d", f + 1);
                const FacePose pose = AnimationPose(c, animation, f, a.count);
                AddLocal(
                    builder, prefix + animation + number, kFaceW, kFaceH,
                    [p, &c, pose, dead](cairo_t* cr) { DrawFace(cr, p, c, pose, dead); },
                    kFaceStore);
            }
        }
    }
}

}  // namespace artgen::cards
