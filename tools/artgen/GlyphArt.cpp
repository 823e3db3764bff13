// The button-hint pictures of keyboard and pads, each in its own colours for the menus and as a
// text version (a white silhouette with the symbols cut out, cropped to its shape) for hints
// that stand inside a text and take the text's colour.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Icons.h"
#include "InterfaceArt.h"
#include "Paint.h"

namespace artgen {

namespace {

constexpr int kSize = 80;  // every hint picture, double density

using Draw = std::function<void(cairo_t*)>;

// Sets colour and line style only and leaves the current path alone, so it may be called before a
// path is built or just before it is stroked.
void Pen(cairo_t* cr, Color c, double w) {
    SetColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// The colours one pad's pictures share. Families are filled in by position, so the order of the
// fields matters; `cut` comes last with a default so that the coloured families can leave it out.
struct Family {
    std::string prefix;  // "glyph_xbox_" …
    Color body;          // button body
    Color rim;           // lip under the body
    Color ink;           // symbols
    bool cut = false;    // the text version: symbols cut out of the body
};

// The text version of a family: a white body over a half-strength lip; tinted by the text,
// the symbols show whatever lies behind it, so the hint reads as the text does.
Family TextLook(const Family& f) {
    // Only the prefix survives from the coloured family. The ink can be plain white because a cut
    // uses nothing but its alpha.
    return {f.prefix, Hex(0xFFFFFF), Hex(0xFFFFFF, 0.5), Hex(0xFFFFFF), true};
}

// Symbols are painted in their colours, or, when `cut`, cut out of what is drawn beneath them
// (a symbol's own alpha says how deep).
void Symbol(cairo_t* cr, bool cut, const Draw& sym) {
    // The save and restore keep the cutting operator, and whatever transform `sym` sets, away from
    // later drawing. DEST_OUT keeps one minus the symbol's alpha of what lies beneath: an arrow at
    // 0.55 leaves 45 percent of the body. The path is not part of the saved state, so `sym` must
    // fill or stroke what it builds.
    cairo_save(cr);
    if (cut) cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    sym(cr);
    cairo_restore(cr);
}

// The part of a picture's cell its shape covers, in double-density pixels (even numbers).
struct Crop {
    // x and y are the shape's top left corner inside the full cell, w and h the size of the
    // cropped picture.
    int x, y, w, h;
};

// Adds a hint in its colours (a cell of w × h) and its text version ("text_" + name), the
// same drawing with `cut` set, cropped to `crop`.
void AddHint(AtlasBuilder& b, const std::string& name, int w, int h, Crop crop,
             const std::function<void(cairo_t*, bool cut)>& draw) {
    // Both painters hold their own copies of `draw` and `crop`, so they do not depend on the
    // arguments of this call staying alive.
    b.Add(name, w, h, [draw](cairo_t* cr, int, int) { draw(cr, false); });
    b.Add("text_" + name, crop.w, crop.h, [draw, crop](cairo_t* cr, int, int) {
        // Moves the crop's corner to the origin: with kKeyCrop the cap that starts at (8, 6) lands
        // on (0, 0), and the drawing code needs no second set of coordinates.
        cairo_translate(cr, -crop.x, -crop.y);
        draw(cr, true);
    });
}

// These boxes follow the numbers in the drawing functions and must change with them. A 64 wide cap
// centred in 80 starts at 8, and its 68 high lip starts at 6.
constexpr Crop kKeyCrop{8, 6, 64, 68};
// The body circle reaches up to 38 - 34 = 4 and the rim circle down to 42 + 34 = 76, hence 72
// high.
constexpr Crop kRoundCrop{6, 4, 68, 72};
// The arms span 8 to 72, and the rim hangs 4 lower, which makes the height 68.
constexpr Crop kDPadCrop{8, 8, 64, 68};
constexpr Crop kStickCrop{6, 6, 68, 68};
constexpr Crop kBumperCrop{6, 20, 68, 44};
constexpr Crop kTriggerCrop{16, 8, 48, 64};
constexpr Crop kPillCrop{8, 18, 64, 44};

// A key cap: rounded square (or wide) with a lip; the symbol is drawn by `sym` in a 100 box
// centred on the cap face.
void KeyCap(cairo_t* cr, double w, const Draw& sym, bool cut) {
    // A 64 wide cap begins at (80 - 64) / 2 = 8. The cap is centred in the standard cell, so a
    // width above 80 would start left of it.
    const double x = (kSize - w) / 2;
    // The lip is a full 68 high shape painted first; the 60 high face then hides all but its
    // lowest part. Because the face is opaque, the half-strength lip of the text version shows
    // only there.
    RoundRectPath(cr, x, 6, w, 68, 14);
    SetColor(cr, cut ? Hex(0xFFFFFF, 0.5) : Hex(0xB9C4CE));
    cairo_fill(cr);
    RoundRectPath(cr, x, 6, w, 60, 14);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    // The grey edge belongs to the coloured cap alone, since the text version has to stay a plain
    // white shape. The path is inset by 1 so that the 2 wide stroke ends flush with the face.
    if (!cut) {
        RoundRectPath(cr, x + 1, 7, w - 2, 58, 13);
        SetColor(cr, Hex(0xD5DEE6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // At scale 0.5 the 100 box is 50 wide, so it starts 25 left of and above the face's centre
    // (40, 36); a symbol's (50, 50) lands exactly on that centre.
    cairo_translate(cr, kSize / 2.0 - 25, 36 - 25);
    cairo_scale(cr, 0.5, 0.5);
    Symbol(cr, cut, sym);
    cairo_restore(cr);
}

// A key cap hint in both versions.
void AddKey(AtlasBuilder& b, const std::string& name, const Draw& sym) {
    // The width 64 and kKeyCrop belong together: a wider cap would lose its sides in the text
    // version.
    AddHint(b, name, kSize, kSize, kKeyCrop,
            [sym](cairo_t* cr, bool cut) { KeyCap(cr, 64, sym, cut); });
}

// A pad's face button: two discs of the same size, the body 4 above the rim, so the rim shows as a
// crescent at the bottom. The symbol comes last because in the text version it must cut through
// both.
void Round(cairo_t* cr, const Family& f, const Draw& sym) {
    CirclePath(cr, 40, 42, 34);
    SetColor(cr, f.rim);
    cairo_fill(cr);
    CirclePath(cr, 40, 38, 34);
    SetColor(cr, f.body);
    cairo_fill(cr);
    if (!f.cut)
        TopSheen(
            cr, [](cairo_t* c) { CirclePath(c, 40, 38, 34); }, 4, 40, Color{1, 1, 1, 0.18});
    cairo_save(cr);
    // Puts the middle of the symbol's 100 box on the body's centre: 15 + 25 = 40 and 13 + 25 = 38.
    cairo_translate(cr, 15, 13);
    cairo_scale(cr, 0.5, 0.5);
    Symbol(cr, f.cut, sym);
    cairo_restore(cr);
}

// Writes around (50, 50), so the caller must have set up a 100 box first: KeyCap and Round scale
// theirs by 0.5, Stick by 0.3.
void Letter(cairo_t* cr, const std::string& s, Color c) {
    DrawText(cr, s, 50, 50, 44, 70, 0.22, c);
}

// Returns a painter for the 100 box instead of drawing at once. The arrow is built pointing up
// around the origin and then turned; y runs downward, so positive angles turn clockwise and M_PI /
// 2 points right.
Draw Arrow(double angle, Color c) {
    return [angle, c](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 50, 50);
        cairo_rotate(cr, angle);
        Pen(cr, c, 11);
        cairo_move_to(cr, 0, 26);
        cairo_line_to(cr, 0, -22);
        cairo_move_to(cr, -18, -6);
        cairo_line_to(cr, 0, -26);
        cairo_line_to(cr, 18, -6);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
}

// Direction pad with one arm (0 up, 1 right, 2 down, 3 left) lit, or none (-1).
void DPad(cairo_t* cr, const Family& f, int lit, Color light) {
    // The first pass lays the rim 4 lower, the second covers it with the body. The two arms are
    // filled separately, so a half-strength rim is denser where they cross, but the body hides
    // that square completely.
    for (int pass = 0; pass < 2; ++pass) {
        const double dy = pass == 0 ? 4 : 0;
        SetColor(cr, pass == 0 ? f.rim : f.body);
        RoundRectPath(cr, 28, 8 + dy, 24, 64, 6);
        cairo_fill(cr);
        RoundRectPath(cr, 8, 28 + dy, 64, 24, 6);
        cairo_fill(cr);
    }
    // The text version of the whole pad cuts every arrow out in full and larger, to read at
    // letter size.
    const double unlit = f.cut && lit < 0 ? 1.0 : 0.55;
    const double arrow = f.cut ? 1.5 : 1.0;
    // The arrow centres run up, right, down, left, the same order as `lit` and as the quarter
    // turns below.
    const double cx[4] = {40, 62, 40, 18}, cy[4] = {18, 40, 62, 40};
    for (int i = 0; i < 4; ++i) {
        Symbol(cr, f.cut, [&](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, cx[i], cy[i]);
            cairo_rotate(c, i * M_PI / 2);
            cairo_scale(c, arrow, arrow);
            cairo_move_to(c, 0, -6);
            cairo_line_to(c, 6, 3);
            cairo_line_to(c, -6, 3);
            cairo_close_path(c);
            // The path keeps the turned and scaled points after the restore, so the arrow can be
            // filled here in the untransformed state.
            cairo_restore(c);
            SetColor(c, i == lit ? light : WithAlpha(f.ink, unlit));
            cairo_fill(c);
        });
    }
}

// Unlike Round, the body is smaller than the rim disc (26 against 34), so the rim surrounds it on
// all sides. It sits 2 higher, leaving 6 of rim above it and 10 below.
void Stick(cairo_t* cr, const Family& f, const std::string& letter) {
    CirclePath(cr, 40, 40, 34);
    SetColor(cr, f.rim);
    cairo_fill(cr);
    CirclePath(cr, 40, 38, 26);
    SetColor(cr, f.body);
    cairo_fill(cr);
    Symbol(cr, f.cut, [&](cairo_t* c) {
        // The thin ring is faint in both versions: at alpha 0.35 it takes only about a third out
        // of the text version's body.
        Pen(c, WithAlpha(f.ink, 0.35), 3);
        CirclePath(c, 40, 38, 19);
        cairo_stroke(c);
        // A 100 box at scale 0.3 is 30 wide, so it begins 15 before the body's centre (40, 38).
        // Symbol's own restore undoes this transform.
        cairo_translate(c, 25, 23);
        cairo_scale(c, 0.3, 0.3);
        Letter(c, letter, f.ink);
    });
}

// Draws either shoulder button, a tall narrow trigger or a wide low bumper. The label is placed in
// cell coordinates, not in a 100 box as the symbols of Round and Pill are.
void Shoulder(cairo_t* cr, const Family& f, const std::string& label, bool trigger) {
    const double top = trigger ? 8 : 20;
    for (int pass = 0; pass < 2; ++pass) {
        const double dy = pass == 0 ? 4 : 0;
        cairo_new_path(cr);
        if (trigger) {
            RoundRectPath(cr, 16, top + dy, 48, 60, 18);
        } else {
            RoundRectPath(cr, 6, top + dy, 68, 40, 16);
        }
        SetColor(cr, pass == 0 ? f.rim : f.body);
        cairo_fill(cr);
    }
    // The middle of the face without its lip: 8 + 30 = 38 for a trigger, 20 + 20 = 40 for a
    // bumper.
    const double cy = trigger ? top + 30 : top + 20;
    Symbol(cr, f.cut,
           [&](cairo_t* c) { DrawText(c, label, 40, cy, 20, trigger ? 40 : 58, 0.24, f.ink); });
}

void Menu3(cairo_t* cr, Color c) {
    Pen(cr, c, 8);
    for (double y : {34.0, 50.0, 66.0}) {
        cairo_move_to(cr, 32, y);
        cairo_line_to(cr, 68, y);
    }
    cairo_stroke(cr);
}

// An outlined square with a filled one over its lower right corner. Both use the same colour, so
// they merge where they overlap, in the cut version too.
void TwoSquares(cairo_t* cr, Color c) {
    Pen(cr, c, 6);
    RoundRectPath(cr, 28, 28, 30, 26, 5);
    cairo_stroke(cr);
    RoundRectPath(cr, 42, 44, 30, 26, 5);
    SetColor(cr, c);
    cairo_fill(cr);
}

// The body covers y 18 to 58 and the rim reaches 62, which is what kPillCrop encloses.
void Pill(cairo_t* cr, const Family& f, const Draw& sym) {
    RoundRectPath(cr, 8, 22, 64, 40, 20);
    SetColor(cr, f.rim);
    cairo_fill(cr);
    RoundRectPath(cr, 8, 18, 64, 40, 20);
    SetColor(cr, f.body);
    cairo_fill(cr);
    cairo_save(cr);
    // Scaled by 0.36 the 100 box is 36 wide, so 18 is taken off the body's centre (40, 38).
    cairo_translate(cr, 40 - 18, 38 - 18);
    cairo_scale(cr, 0.36, 0.36);
    Symbol(cr, f.cut, sym);
    cairo_restore(cr);
}

// Adds 17 hints for one pad, each in both versions: four faces, the whole direction pad, its four
// arms, two sticks, two menu buttons and four shoulders. The arrays are matched by index: sym[i]
// belongs to faces[i], and the shoulders must come as left and right bumper, then left and right
// trigger.
void AddPad(AtlasBuilder& b, const Family& f, const std::string faces[4], const Draw sym[4],
            const std::string& start, const std::string& select, const std::string shoulders[4],
            const std::string shoulderLabels[4], Color light) {
    const Family text = TextLook(f);
    // Picks the colours when a picture is drawn. It owns copies of both families, so the painters
    // can carry it along by value.
    auto look = [f, text](bool cut) { return cut ? text : f; };
    for (int i = 0; i < 4; ++i) {
        // Copies the symbol out of the caller's array, so the painter holds no pointer into it. A
        // symbol keeps its own colours even in the text version, where only their alpha has an
        // effect.
        Draw s = sym[i];
        AddHint(b, f.prefix + faces[i], kSize, kSize, kRoundCrop,
                [look, s](cairo_t* cr, bool cut) { Round(cr, look(cut), s); });
    }
    AddHint(b, f.prefix + "dpad", kSize, kSize, kDPadCrop,
            [=](cairo_t* cr, bool cut) { DPad(cr, look(cut), -1, light); });
    // The order has to match DPad's numbering, because the loop index is passed on as the lit arm.
    const char* dirs[4] = {"dpad_up", "dpad_right", "dpad_down", "dpad_left"};
    for (int i = 0; i < 4; ++i)
        AddHint(b, f.prefix + dirs[i], kSize, kSize, kDPadCrop,
                [=](cairo_t* cr, bool cut) { DPad(cr, look(cut), i, light); });
    for (const char* stick : {"lstick", "rstick"}) {
        const std::string letter = stick[0] == 'l' ? "L" : "R";
        AddHint(b, f.prefix + stick, kSize, kSize, kStickCrop,
                [=](cairo_t* cr, bool cut) { Stick(cr, look(cut), letter); });
    }
    AddHint(b, f.prefix + start, kSize, kSize, kPillCrop, [=](cairo_t* cr, bool cut) {
        // The ink is looked up inside the painter because it differs between the coloured and the
        // text version.
        const Family use = look(cut);
        Pill(cr, use, [use](cairo_t* c) { Menu3(c, use.ink); });
    });
    AddHint(b, f.prefix + select, kSize, kSize, kPillCrop, [=](cairo_t* cr, bool cut) {
        const Family use = look(cut);
        Pill(cr, use, [use](cairo_t* c) { TwoSquares(c, use.ink); });
    });
    for (int i = 0; i < 4; ++i) {
        const std::string label = shoulderLabels[i];
        // Indices 2 and 3 are the triggers; the flag selects both the shape and the crop that fits
        // it.
        const bool trigger = i >= 2;
        AddHint(b, f.prefix + shoulders[i], kSize, kSize, trigger ? kTriggerCrop : kBumperCrop,
                [=](cairo_t* cr, bool cut) { Shoulder(cr, look(cut), label, trigger); });
    }
}

// Wraps Letter as a symbol painter with its own copy of the text, so it can outlive the string it
// was made from.
Draw LetterIn(const std::string& s, Color c) {
    return [s, c](cairo_t* cr) { Letter(cr, s, c); };
}

}  // namespace

void AddGlyphPictures(AtlasBuilder& b) {
    // Keyboard.
    const Color keyInk = Hex(0x3A4756);
    const std::pair<const char*, double> arrows[4] = {{"glyph_kb_up", 0},
                                                      {"glyph_kb_right", M_PI / 2},
                                                      {"glyph_kb_down", M_PI},
                                                      {"glyph_kb_left", -M_PI / 2}};
    for (auto [name, angle] : arrows) {
        Draw a = Arrow(angle, keyInk);
        AddKey(b, name, a);
    }
    b.Add("glyph_kb_arrows", kSize * 2, kSize, [keyInk](cairo_t* cr, int, int) {
        // Four small caps in the usual inverted-T.
        const double pos[4][2] = {{52, 2}, {52, 40}, {14, 40}, {90, 40}};
        // One angle for each cap in `pos`: up, down, left, right. The two arrays must be reordered
        // together.
        const double ang[4] = {0, M_PI, -M_PI / 2, M_PI / 2};
        for (int i = 0; i < 4; ++i) {
            const double x = pos[i][0], y = pos[i][1];
            RoundRectPath(cr, x, y, 56, 38, 8);
            SetColor(cr, Hex(0xB9C4CE));
            cairo_fill(cr);
            RoundRectPath(cr, x, y, 56, 34, 8);
            SetColor(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
            cairo_save(cr);
            // The arrow's 100 box is 30 wide at this scale; taking off 15 centres it on the face,
            // whose middle is at (28, 17) within the cap.
            cairo_translate(cr, x + 28 - 15, y + 17 - 15);
            cairo_scale(cr, 0.3, 0.3);
            Arrow(ang[i], keyInk)(cr);
            cairo_restore(cr);
        }
    });
    // Its text version is drawn for letter height: bigger caps, close together, and solid
    // arrowheads that stay open at a dozen pixels.
    b.Add("text_glyph_kb_arrows", 128, 86, [](cairo_t* cr, int, int) {
        // Three caps of 40 with two gaps of 4 fill the picture's width: 3 * 40 + 2 * 4 = 128. The
        // face and its lip add up to the height of a cap.
        constexpr double kCap = 40, kFace = 38, kLip = 4, kGap = 4;
        const double pos[4][2] = {{kCap + kGap, 0},
                                  {kCap + kGap, kFace + kLip + kGap},
                                  {0, kFace + kLip + kGap},
                                  {2 * (kCap + kGap), kFace + kLip + kGap}};
        const double ang[4] = {0, M_PI, -M_PI / 2, M_PI / 2};
        for (int i = 0; i < 4; ++i) {
            const double x = pos[i][0], y = pos[i][1];
            RoundRectPath(cr, x, y, kCap, kFace + kLip, 8);
            SetColor(cr, Hex(0xFFFFFF, 0.5));
            cairo_fill(cr);
            RoundRectPath(cr, x, y, kCap, kFace, 8);
            SetColor(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
            Symbol(cr, true, [&](cairo_t* c) {
                // No save is needed around the move and the turn, since Symbol restores the
                // transform after each arrow and the next one starts from the picture's origin
                // again.
                cairo_translate(c, x + kCap / 2, y + kFace / 2);
                cairo_rotate(c, ang[i]);
                cairo_move_to(c, 0, -9);
                cairo_line_to(c, 11, 6);
                cairo_line_to(c, -11, 6);
                cairo_close_path(c);
                // Stroking the outline as well as filling it rounds the corners and widens the
                // hole by 1.5 on every side. The colour is opaque, so the overlap of fill and
                // stroke leaves no seam.
                Pen(c, Hex(0xFFFFFF), 3);
                cairo_fill_preserve(c);
                cairo_stroke(c);
            });
        }
    });
    AddKey(b, "glyph_kb_enter", [keyInk](cairo_t* c) {
        Pen(c, keyInk, 10);
        cairo_move_to(c, 76, 18);
        cairo_line_to(c, 76, 60);
        cairo_line_to(c, 28, 60);
        cairo_move_to(c, 44, 42);
        cairo_line_to(c, 26, 60);
        cairo_line_to(c, 44, 78);
        cairo_stroke(c);
    });
    AddKey(b, "glyph_kb_escape", [keyInk](cairo_t* c) {
        Pen(c, keyInk, 9);
        // The arc runs clockwise from -18 to 225 degrees. Its end, at about (34, 34), lies on the
        // arrow's diagonal from (20, 20) to (46, 46), so the two strokes join.
        cairo_arc(c, 54, 54, 28, -0.1 * M_PI, 1.25 * M_PI);
        cairo_stroke(c);
        cairo_move_to(c, 20, 20);
        cairo_line_to(c, 46, 46);
        cairo_move_to(c, 20, 20);
        cairo_line_to(c, 42, 20);
        cairo_move_to(c, 20, 20);
        cairo_line_to(c, 20, 42);
        cairo_stroke(c);
    });
    // A compile-time constant, which lets the painters below use it without capturing it.
    constexpr int kSpaceWidth = kSize * 2;
    AddHint(b, "glyph_kb_space", kSpaceWidth, kSize, {8, 6, kSpaceWidth - 16, 68},
            [keyInk](cairo_t* cr, bool cut) {
                const int w = kSpaceWidth;
                // The wide cap is drawn here because KeyCap centres on an 80 wide cell: with a
                // width of 144 it would start at -32. The heights and the corner radius repeat
                // KeyCap's, so a change there belongs here too.
                RoundRectPath(cr, 8, 6, w - 16, 68, 14);
                SetColor(cr, cut ? Hex(0xFFFFFF, 0.5) : Hex(0xB9C4CE));
                cairo_fill(cr);
                RoundRectPath(cr, 8, 6, w - 16, 60, 14);
                SetColor(cr, Hex(0xFFFFFF));
                cairo_fill(cr);
                Symbol(cr, cut, [keyInk](cairo_t* c) {
                    Pen(c, keyInk, 5);
                    // The bracket is in cell coordinates and runs from 54 to 106, centred on 80,
                    // the middle of the double cell.
                    cairo_move_to(c, 54, 30);
                    cairo_line_to(c, 54, 44);
                    cairo_line_to(c, kSpaceWidth - 54, 44);
                    cairo_line_to(c, kSpaceWidth - 54, 30);
                    cairo_stroke(c);
                });
            });
    AddKey(b, "glyph_kb_tab", [keyInk](cairo_t* c) {
        Pen(c, keyInk, 9);
        cairo_move_to(c, 20, 50);
        cairo_line_to(c, 72, 50);
        cairo_move_to(c, 54, 32);
        cairo_line_to(c, 72, 50);
        cairo_line_to(c, 54, 68);
        cairo_move_to(c, 82, 28);
        cairo_line_to(c, 82, 72);
        cairo_stroke(c);
    });
    AddKey(b, "glyph_kb_backspace", [keyInk](cairo_t* c) {
        // An outline pointing left with a cross inside. The strokes are all opaque and in one
        // colour, so their order does not show.
        Pen(c, keyInk, 8);
        cairo_move_to(c, 36, 26);
        cairo_line_to(c, 84, 26);
        cairo_line_to(c, 84, 74);
        cairo_line_to(c, 36, 74);
        cairo_line_to(c, 14, 50);
        cairo_close_path(c);
        cairo_stroke(c);
        cairo_move_to(c, 48, 38);
        cairo_line_to(c, 70, 62);
        cairo_move_to(c, 70, 38);
        cairo_line_to(c, 48, 62);
        cairo_stroke(c);
    });
    AddKey(b, "glyph_kb_shift", [keyInk](cairo_t* c) {
        Pen(c, keyInk, 8);
        cairo_move_to(c, 50, 14);
        cairo_line_to(c, 84, 50);
        cairo_line_to(c, 66, 50);
        cairo_line_to(c, 66, 84);
        cairo_line_to(c, 34, 84);
        cairo_line_to(c, 34, 50);
        cairo_line_to(c, 16, 50);
        cairo_close_path(c);
        cairo_stroke(c);
    });
    // Every key a player may bind shows on its own cap: letters and digits large, the rest
    // as a short word fitted to the cap.
    for (char c = 'A'; c <= 'Z'; ++c) {
        // The capital letter is both the label and the end of the picture's name, as in
        // "glyph_kb_A".
        const std::string letter(1, c);
        AddKey(b, "glyph_kb_" + letter, LetterIn(letter, keyInk));
    }
    for (char c = '0'; c <= '9'; ++c) {
        const std::string digit(1, c);
        AddKey(b, "glyph_kb_" + digit, LetterIn(digit, keyInk));
    }
    // Each pair holds the end of the picture's name and the label drawn on the cap. The function
    // keys added below use the same text for both.
    std::vector<std::pair<std::string, std::string>> words = {
        {"ctrl", "CTRL"}, {"alt", "ALT"},     {"delete", "DEL"},    {"home", "HOME"},
        {"end", "END"},   {"pageup", "PGUP"}, {"pagedown", "PGDN"}, {"minus", "-"},
        {"equals", "="},  {"comma", ","},     {"period", "."},      {"slash", "/"},
    };
    for (int f = 1; f <= 10; ++f)
        words.push_back({"F" + std::to_string(f), "F" + std::to_string(f)});
    for (const auto& [token, label] : words) {
        // A plain copy for the painter to capture: before C++20 a lambda cannot capture a
        // structured binding such as `label`.
        const std::string text = label;
        AddKey(b, "glyph_kb_" + token, [text, keyInk](cairo_t* c) {
            // Single signs such as "-" get 70, like the symbols that need to be large, while
            // "CTRL" or "F10" get 40.
            DrawText(c, text, 50, 50, text.size() == 1 ? 70 : 40, 84, 0.22, keyInk);
        });
    }

    // Pads.
    const std::string shoulderNames[4] = {"lb", "rb", "lt", "rt"};
    {
        const Family f{"glyph_xbox_", Hex(0x3B414B), Hex(0x23272E), Hex(0xF2F4F6)};
        const std::string faces[4] = {"a", "b", "x", "y"};
        const Draw sym[4] = {LetterIn("A", Hex(0x7BD66B)), LetterIn("B", Hex(0xFF6F6F)),
                             LetterIn("X", Hex(0x5FB2FF)), LetterIn("Y", Hex(0xFFD45E))};
        const std::string labels[4] = {"LB", "RB", "LT", "RT"};
        AddPad(b, f, faces, sym, "menu", "view", shoulderNames, labels, Hex(0x7BD66B));
    }
    {
        const Family f{"glyph_ps_", Hex(0x2F3442), Hex(0x1B1F29), Hex(0xF2F4F6)};
        const std::string faces[4] = {"cross", "circle", "square", "triangle"};
        // In the order of `faces`. The shapes surround (50, 50), the point that Round places on
        // the button's centre.
        const Draw sym[4] = {[](cairo_t* cr) {
                                 Pen(cr, Hex(0x8EB8FF), 10);
                                 cairo_move_to(cr, 30, 30);
                                 cairo_line_to(cr, 70, 70);
                                 cairo_move_to(cr, 70, 30);
                                 cairo_line_to(cr, 30, 70);
                                 cairo_stroke(cr);
                             },
                             [](cairo_t* cr) {
                                 Pen(cr, Hex(0xFF7B8C), 10);
                                 CirclePath(cr, 50, 50, 21);
                                 cairo_stroke(cr);
                             },
                             [](cairo_t* cr) {
                                 Pen(cr, Hex(0xF3A0D8), 10);
                                 RoundRectPath(cr, 30, 30, 40, 40, 3);
                                 cairo_stroke(cr);
                             },
                             [](cairo_t* cr) {
                                 Pen(cr, Hex(0x6FE0C4), 10);
                                 cairo_move_to(cr, 50, 26);
                                 cairo_line_to(cr, 74, 68);
                                 cairo_line_to(cr, 26, 68);
                                 cairo_close_path(cr);
                                 cairo_stroke(cr);
                             }};
        const std::string names[4] = {"l1", "r1", "l2", "r2"};
        const std::string labels[4] = {"L1", "R1", "L2", "R2"};
        AddPad(b, f, faces, sym, "options", "create", names, labels, Hex(0x8EB8FF));
    }
    {
        const Family f{"glyph_deck_", Hex(0x2B2E36), Hex(0x16181D), Hex(0xE9ECEF)};
        const std::string faces[4] = {"a", "b", "x", "y"};
        // All four letters share the colour of the family's ink, so this pad's faces differ by
        // letter only.
        const Draw sym[4] = {LetterIn("A", Hex(0xE9ECEF)), LetterIn("B", Hex(0xE9ECEF)),
                             LetterIn("X", Hex(0xE9ECEF)), LetterIn("Y", Hex(0xE9ECEF))};
        const std::string names[4] = {"l1", "r1", "l2", "r2"};
        const std::string labels[4] = {"L1", "R1", "L2", "R2"};
        AddPad(b, f, faces, sym, "menu", "view", names, labels, Hex(0x5FB2FF));
    }
    {
        // Any other pad: positions instead of letters (the lit dot marks the button).
        const Family f{"glyph_pad_", Hex(0xE4E9EE), Hex(0xAEB9C3), Hex(0x3A4756)};
        // The order must match `px` and `py` below: index 0 is the bottom dot at (50, 74), then
        // right, left and top.
        const std::string faces[4] = {"south", "east", "west", "north"};
        auto dots = [](int lit) {
            // The inner painter copies `lit`, because the call that made it has ended by the time
            // it draws.
            return [lit](cairo_t* cr) {
                const double px[4] = {50, 74, 26, 50}, py[4] = {74, 50, 50, 26};
                for (int i = 0; i < 4; ++i) {
                    CirclePath(cr, px[i], py[i], i == lit ? 13 : 9);
                    // The lit dot is larger (13 against 9) as well as opaque, so it still stands
                    // out in the text version, where colour is lost and the other dots are cut
                    // only 35 percent deep.
                    SetColor(cr, i == lit ? Hex(0x3FB3EA) : Hex(0x3A4756, 0.35));
                    cairo_fill(cr);
                }
            };
        };
        const Draw sym[4] = {dots(0), dots(1), dots(2), dots(3)};
        const std::string names[4] = {"lshoulder", "rshoulder", "ltrigger", "rtrigger"};
        // Bumpers and triggers carry the same letters; the shape that Shoulder draws tells them
        // apart.
        const std::string labels[4] = {"L", "R", "L", "R"};
        AddPad(b, f, faces, sym, "start", "select", names, labels, Hex(0x3FB3EA));
    }
}

}  // namespace artgen
