/*
 * Draws the button, board and wall pictures of the interface atlas, in day or night colours, with
 * cairo. AddInterfacePictures picks the look once, wraps it with the atlas builder in a Ctx and
 * hands that to Buttons, Board and RaisingWalls, then adds the panel pictures and the white
 * square. Each of those steps registers pictures by name, size and drawing callback. The callbacks
 * copy the colours and flags they need, so they hold no reference to the locals of the function
 * that made them.
 */
#include "InterfaceArt.h"

#include <cmath>
#include <string>

#include "ArtPalette.h"
#include "Icons.h"
#include "Paint.h"
#include "PanelArt.h"
#include "Pieces.h"

namespace artgen {

namespace {

using IconFn = std::function<void(cairo_t*, const Ink&)>;

// Passed by reference to the drawing steps. It only refers to the builder, which must outlive it,
// but owns its copy of the look.
struct Ctx {
    AtlasBuilder& b;
    Look look;
    // Kept beside the look because some colours, and whether the challenges button exists, are
    // chosen by this flag and not by a Look field.
    bool night;
};

constexpr int kButtonW = 168;
constexpr int kButtonH = 180;
constexpr int kBigW = 416;
constexpr int kBigH = 140;

// For the off state, main, accent and gold all become the same grey, so the icon loses its
// colours. The warn ink stays as it is, which keeps the slash coloured over a greyed icon.
Ink InkFor(const Look& l, bool on) {
    Ink ink;
    ink.main = on ? l.icon : l.iconOff;
    ink.accent = on ? l.accent : l.iconOff;
    ink.warn = l.warn;
    ink.face = l.button;
    ink.gold = on ? l.gold : l.iconOff;
    return ink;
}

// The common body for icon buttons. Callers that need another colour copy it and replace face and
// lip, so the radius, lip height and press depth stay equal across all icon buttons.
BodyStyle ButtonBody(const Look& l) {
    BodyStyle s;
    s.face = l.button;
    s.lip = l.buttonEdge;
    s.shadow = l.shadow;
    s.radius = 44;
    s.lip_height = 12;
    s.press_depth = 8;
    return s;
}

// One icon button in its up and pressed states ("name" and "nameDN").
void IconButton(Ctx& c, const std::string& name, IconFn icon, Ink ink, BodyStyle body,
                bool withPressed = true) {
    // With withPressed false the loop runs once and no "DN" picture is registered; "music" is such
    // a case.
    for (int pressed = 0; pressed < (withPressed ? 2 : 1); ++pressed) {
        c.b.Add("pellix_btn_" + name + (pressed ? "DN" : ""), kButtonW, kButtonH,
                [icon, ink, body, pressed](cairo_t* cr, int w, int h) {
                    // DrawBody fills these four with the face rectangle, so it must run before the
                    // tint and the icon, which are both placed from them.
                    double fx, fy, fw, fh;
                    BodyStyle st = body;
                    DrawBody(cr, w, h, st, pressed != 0, fx, fy, fw, fh);
                    Ink in = ink;
                    // The gaps an icon cuts must match the body it really sits on. Inks come from
                    // InkFor with the ordinary button colour, which would be wrong on recoloured
                    // bodies such as "nightOn" and "backOn".
                    in.face = st.face;
                    if (pressed) {
                        // Held buttons read a touch darker.
                        cairo_save(cr);
                        RoundRectPath(cr, fx, fy, fw, fh, st.radius);
                        SetColor(cr, Color{0.1, 0.15, 0.25, 0.06});
                        cairo_fill(cr);
                        cairo_restore(cr);
                    }
                    // Fits the icon's 100-unit box to 72% of the shorter face side. A face 150
                    // wide and 160 high gives s = 1.08, a box of 108, and the shift of 50 * s = 54
                    // puts the box centre on the face centre. The translation comes before the
                    // scale so that it is measured in picture units.
                    const double s = std::min(fw, fh) * 0.72 / 100.0;
                    cairo_save(cr);
                    cairo_translate(cr, fx + fw / 2 - 50 * s, fy + fh / 2 - 50 * s);
                    cairo_scale(cr, s, s);
                    icon(cr, in);
                    cairo_restore(cr);
                });
    }
}

// A toggle: "nameOn"/"nameOnDN" with the icon inked, "nameOff"/"nameOffDN" greyed and slashed
// unless the icon shows its own off state.
void Toggle(Ctx& c, const std::string& name, std::function<void(cairo_t*, const Ink&, bool)> icon,
            bool slashWhenOff, const std::string& offSuffix = "Off") {
    const Look& l = c.look;
    IconButton(
        c, name + "On", [icon](cairo_t* cr, const Ink& ink) { icon(cr, ink, true); },
        InkFor(l, true), ButtonBody(l));
    IconButton(
        c, name + offSuffix,
        [icon, slashWhenOff](cairo_t* cr, const Ink& ink) {
            // The slash has to follow the icon, since it is cut out of what is already drawn.
            icon(cr, ink, false);
            if (slashWhenOff) OffSlash(cr, ink);
        },
        InkFor(l, false), ButtonBody(l));
}

// Big buttons carry no icon, just a coloured body in both states; the shadow is the one colour
// taken from the look.
void BigButton(Ctx& c, const std::string& name, Color face, Color lip) {
    for (int pressed = 0; pressed < 2; ++pressed) {
        BodyStyle st;
        st.face = face;
        st.lip = lip;
        st.shadow = c.look.shadow;
        st.radius = 50;
        st.lip_height = 12;
        st.press_depth = 8;
        c.b.Add("pellix_btn_" + name + (pressed ? "DN" : ""), kBigW, kBigH,
                [st, pressed](cairo_t* cr, int w, int h) {
                    double fx, fy, fw, fh;
                    DrawBody(cr, w, h, st, pressed != 0, fx, fy, fw, fh);
                    if (pressed) {
                        RoundRectPath(cr, fx, fy, fw, fh, st.radius);
                        SetColor(cr, Color{0, 0, 0.1, 0.08});
                        cairo_fill(cr);
                    }
                });
    }
}

void Buttons(Ctx& c) {
    const Look& l = c.look;
    const Ink on = InkFor(l, true);
    const BodyStyle body = ButtonBody(l);

    // Callbacks that ignore the bool draw the same shape for both states. Their off picture then
    // differs by its grey inks and, where the slash flag is true, by the slash.
    Toggle(
        c, "audio_music", [](cairo_t* cr, const Ink& i, bool) { IconNote(cr, i); }, true);
    Toggle(
        c, "audio_sfx", [](cairo_t* cr, const Ink& i, bool o) { IconSpeaker(cr, i, o); }, false);
    Toggle(
        c, "battery", [](cairo_t* cr, const Ink& i, bool o) { IconBattery(cr, i, o); }, false);
    Toggle(
        c, "boost", [](cairo_t* cr, const Ink& i, bool) { IconBoost(cr, i); }, true);
    Toggle(
        c, "fullscreen", [](cairo_t* cr, const Ink& i, bool o) { IconFullscreen(cr, i, o); },
        false);
    Toggle(
        c, "snapColor", [](cairo_t* cr, const Ink& i, bool) { IconPalette(cr, i); }, true);
    Toggle(
        c, "statusBar", [](cairo_t* cr, const Ink& i, bool o) { IconPhoneBar(cr, i, o); }, false);
    // The save-score toggle's off state carries the plain name.
    Toggle(
        c, "savescore", [](cairo_t* cr, const Ink& i, bool) { IconMedal(cr, i); }, false, "");

    // Night mode: the "On" picture shows the moon on a night-blue body, "Off" the sun.
    {
        // Needed in the day atlas too: the moon takes its gold from the night look in both
        // atlases, while the body uses night panel colours at night and fixed blues by day.
        const Look nl = NightLook();
        BodyStyle nightBody = body;
        nightBody.face = c.night ? nl.panelHighlight : Hex(0x3A4479);
        nightBody.lip = c.night ? nl.panelEdge : Hex(0x262D57);
        Ink moon = InkFor(l, true);
        moon.gold = nl.gold;
        IconButton(c, "nightOn", IconMoon, moon, nightBody);
        Ink sun = InkFor(l, true);
        // Likewise the sun keeps the day gold in both atlases.
        sun.gold = DayLook().gold;
        IconButton(c, "nightOff", IconSun, sun, body);
    }

    IconButton(c, "back", IconBack, on, body);
    {
        // The highlighted back button: white arrow on the accent body.
        BodyStyle acc = body;
        acc.face = l.accent;
        acc.lip = Mix(l.accent, Hex(0x10203A), 0.3);
        Ink ink = on;
        ink.main = c.night ? l.textDark : Hex(0xFFFFFF);
        IconButton(c, "backOn", IconBack, ink, acc);
    }
    // The night atlas gets no "challenges" pictures, so the two atlases do not hold the same set
    // of names.
    if (!c.night) IconButton(c, "challenges", IconFlag, on, body);
    IconButton(c, "gamecenter", IconStar, on, body);
    IconButton(c, "gamecircle", IconTrophy, on, body);
    IconButton(c, "googleplayservices", IconController, on, body);
    IconButton(c, "googleplus", IconFriends, on, body);
    IconButton(c, "menu", IconMenu, on, body);
    IconButton(c, "music", IconHeadphones, on, body, false);
    {
        Ink q = on;
        q.main = l.warn;
        IconButton(c, "quit", IconPower, q, body);
    }
    IconButton(c, "retry", IconRetry, on, body);
    IconButton(c, "share", IconShare, on, body);
    IconButton(c, "stats", IconChart, on, body);
    IconButton(c, "tut", IconQuestion, on, body);
    IconButton(c, "twitter", IconBird, on, body);
    IconButton(c, "website", IconGlobe, on, body);

    // Both branches register the same three names, so these can be looked up in either atlas.
    if (c.night) {
        BigButton(c, "bigblue", Hex(0x3E9FB8), Hex(0x2A6F86));
        BigButton(c, "bigorange", Hex(0xE8A04E), Hex(0xA86C2C));
        BigButton(c, "bigred", Hex(0xD9668A), Hex(0x99415F));
    } else {
        BigButton(c, "bigblue", Hex(0x3FB3EA), Hex(0x2B86B8));
        BigButton(c, "bigorange", Hex(0xFFA53F), Hex(0xD07A1E));
        BigButton(c, "bigred", Hex(0xF4607F), Hex(0xC23E5C));
    }

    // The head-start arrow: points up; the options page turns it toward the chosen corner.
    c.b.Add("pellix_btn_boostArrow", 80, 104, [l](cairo_t* cr, int w, int h) {
        // The outline is symmetric about x = 40: the head spans 8 to 72, the shaft 28 to 52. It is
        // a function because the shadow, the fill and the sheen each need the same path.
        auto arrow = [](cairo_t* c2) {
            cairo_move_to(c2, 40, 8);
            cairo_line_to(c2, 72, 46);
            cairo_line_to(c2, 52, 46);
            cairo_line_to(c2, 52, 90);
            cairo_line_to(c2, 28, 90);
            cairo_line_to(c2, 28, 46);
            cairo_line_to(c2, 8, 46);
            cairo_close_path(c2);
        };
        SoftShadow(cr, w, h, arrow, 0, 4, 6, l.shadow);
        arrow(cr);
        // Stroking in the fill's own gold with round joins softens the corners and grows the arrow
        // by half the line width, 3 units: the tip at y = 8 reaches y = 5. The preserve call keeps
        // the path for the fill that follows.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 6);
        SetColor(cr, l.gold);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        TopSheen(cr, arrow, 8, 60, Color{1, 1, 1, 0.35});
    });

    // Small badges used beside links (no pressed state).
    auto badge = [&](const std::string& name, IconFn icon, Color tile) {
        // Unlike IconButton, this takes the full picture name and adds no prefix. Gold is left as
        // the look has it, so an icon that should be white throughout must override it.
        Ink ink = on;
        ink.main = Hex(0xFFFFFF);
        ink.face = tile;
        ink.accent = Hex(0xFFFFFF);
        c.b.Add(name, 96, 96, [icon, ink, tile, l](cairo_t* cr, int w, int h) {
            auto shape = [](cairo_t* c2) { RoundRectPath(c2, 6, 4, 84, 84, 24); };
            SoftShadow(cr, w, h, shape, 0, 3, 5, l.shadow);
            shape(cr);
            SetColor(cr, tile);
            cairo_fill(cr);
            TopSheen(cr, shape, 4, 50, Color{1, 1, 1, 0.25});
            cairo_save(cr);
            // The icon box becomes 68 units wide, from (14, 12) to (82, 80), which leaves 8 on
            // every side of the tile spanning (6, 4) to (90, 88).
            cairo_translate(cr, 14, 12);
            cairo_scale(cr, 0.68, 0.68);
            icon(cr, ink);
            cairo_restore(cr);
        });
    };
    {
        badge(
            "pellix_btn_icon_appstore",
            [](cairo_t* cr, const Ink& i) {
                Ink j = i;
                j.accent = Hex(0xFFFFFF, 0.95);
                j.main = Hex(0xFFFFFF);
                IconBag(cr, j);
            },
            c.night ? Hex(0x5A6AB8) : Hex(0x5B8DEF));
        badge(
            "pellix_btn_icon_googleachievements",
            [](cairo_t* cr, const Ink& i) {
                Ink j = i;
                j.gold = Hex(0xFFFFFF);
                IconTrophy(cr, j);
            },
            c.night ? Hex(0x3C9C8E) : Hex(0x43C08A));
    }
}

// ---- board ----------------------------------------------------------------------------

constexpr int kSlotW = 160;  // one cell is 84 x 120 units; the slot leaves a small gap
// Twice the cell's 84 x 120 is 168 x 240, so the slot falls 8 short in each direction. The wall
// strips use the full 168 and 240 as their lengths.
constexpr int kSlotH = 232;

void Board(Ctx& c) {
    const Look& l = c.look;
    // The rim colour is used just for the glow and the hatching; the plain slot sets neither flag,
    // so the rim it passes has no effect.
    auto slot = [&](const std::string& name, Color fill, Color rim, bool glow, bool dead) {
        // Copying c here copies the whole Ctx, so night stays valid inside the callback after the
        // original is gone.
        c.b.Add(name, kSlotW, kSlotH, [=](cairo_t* cr, int w, int h) {
            auto shape = [=](cairo_t* c2) { RoundRectPath(c2, 4, 4, w - 8, h - 8, 22); };
            shape(cr);
            SetColor(cr, fill);
            cairo_fill(cr);
            // Recessed: a darker band along the top inner edge.
            cairo_save(cr);
            shape(cr);
            cairo_clip(cr);
            VerticalGradient(cr, 4, 30, Color{0.05, 0.1, 0.2, c.night ? 0.35 : 0.16},
                             Color{0, 0, 0, 0});
            cairo_paint(cr);
            cairo_restore(cr);
            if (glow) {
                shape(cr);
                // The outline is inset by 4 and the line is 8 wide, so the stroke covers 0 to 8
                // and just reaches the picture's edge. The clip above must be gone by now, or its
                // outer half would be lost. The inner glow starts at 12, leaving a gap of 4.
                cairo_set_line_width(cr, 8);
                SetColor(cr, rim);
                cairo_stroke(cr);
                RoundRectPath(cr, 12, 12, w - 24, h - 24, 16);
                SetColor(cr, WithAlpha(rim, c.night ? 0.1 : 0.22));
                cairo_fill(cr);
            }
            if (dead) {
                // A blocked cell: soft diagonal hatching.
                cairo_save(cr);
                shape(cr);
                cairo_clip(cr);
                SetColor(cr, WithAlpha(rim, 0.35));
                cairo_set_line_width(cr, 10);
                // Each line runs down and right at 45 degrees, moving h across over the full
                // height. Starting at -h fills the lower left corner: the first line ends at x = 0
                // on the bottom edge. Lines that overshoot are removed by the clip.
                for (int k = -h; k < w + h; k += 30) {
                    cairo_move_to(cr, k, 0);
                    cairo_line_to(cr, k + h, h);
                }
                cairo_stroke(cr);
                cairo_restore(cr);
            }
        });
    };
    slot("pellix_bg_slot", l.slot, l.slot, false, false);
    slot("pellix_bg_slot_dead", l.slotDead, c.night ? Hex(0x11132A) : Hex(0x8B939B), false, true);
    slot("pellix_bg_slot_highlighted",
         c.night ? Mix(l.slot, Hex(0x8A93D6), 0.4) : Mix(Hex(0xFFFFFF), l.highlight, 0.3),
         l.highlight, true, false);

    // Walls: the board's rim. Stretchable along their length; corners are drawn top-left.
    auto wallBand = [](cairo_t* cr, double x, double y, double w, double h, bool horizontal,
                       Color base, Color light, Color dark) {
        cairo_rectangle(cr, x, y, w, h);
        SetColor(cr, base);
        cairo_fill(cr);
        // The gradient runs across the wall's thickness and is constant along its length, so
        // stretching lengthwise does not distort it. Light fades to nothing at 45%, where the base
        // shows through, then dark builds up: for a thickness of 32 that point is at 14.4.
        cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(0, y, 0, y + h)
                                        : cairo_pattern_create_linear(x, 0, x + w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, light.a);
        cairo_pattern_add_color_stop_rgba(p, 0.45, light.r, light.g, light.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, dark.a);
        cairo_rectangle(cr, x, y, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the source pattern, so this releases the one from
        // the create call.
        cairo_pattern_destroy(p);
    };
    auto walls = [&](const std::string& prefix, Color base, Color light, Color dark) {
        c.b.Add(prefix + "horizontal", 168, 32, [=](cairo_t* cr, int w, int h) {
            wallBand(cr, 0, 0, w, h, true, base, light, dark);
        });
        c.b.Add(prefix + "vertical", 32, 240, [=](cairo_t* cr, int w, int h) {
            wallBand(cr, 0, 0, w, h, false, base, light, dark);
        });
        c.b.Add(prefix + "corner", 32, 32, [=](cairo_t* cr, int w, int h) {
            // Quarter of a rounded frame: convex toward the top-left.
            cairo_move_to(cr, w, 0);
            // The arc's centre is the bottom right corner and its radius is h, running from the
            // top edge round to the left edge. The start point (w, 0) lies on it only when the
            // piece is square.
            cairo_arc_negative(cr, w, h, h, 1.5 * M_PI, M_PI);
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_radial(w, h, 0, w, h, h);
            cairo_pattern_add_color_stop_rgba(p, 0, dark.r, dark.g, dark.b, 1);
            // Measured from the centre, 0.55 is 0.45 in from the outer rim, so the base colour
            // falls at the same depth as in the strips and the shading lines up where they meet.
            cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, light.r, light.g, light.b, 1);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        });
    };
    walls("pellix_bg_walls_", l.wall, Mix(l.wall, Hex(0xFFFFFF), 0.35),
          Mix(l.wall, Hex(0x10182A), 0.2));
}

// Raising walls: the white pieces are masks the game tints; the corner also comes coloured.
void RaisingWalls(Ctx& c) {
    const Look& l = c.look;
    // These greys do not depend on the look, so the white pieces come out the same in both
    // atlases; the coloured corner below is the one that varies.
    const Color base = Hex(0xEDEDED), light = Hex(0xFFFFFF), dark = Hex(0xBFBFBF);
    // Shades like the board's wall band, but fills the whole picture and makes the end stops fully
    // opaque.
    auto band = [](cairo_t* cr, int w, int h, bool horizontal, Color b, Color li, Color d) {
        cairo_rectangle(cr, 0, 0, w, h);
        SetColor(cr, b);
        cairo_fill(cr);
        cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(0, 0, 0, h)
                                        : cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, li.r, li.g, li.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.45, li.r, li.g, li.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, 1);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    // Same geometry and stops as the board's wall corner, so it too needs a square picture to join
    // the bands.
    auto corner = [](cairo_t* cr, int w, int h, Color b, Color li, Color d) {
        cairo_move_to(cr, w, 0);
        cairo_arc_negative(cr, w, h, h, 1.5 * M_PI, M_PI);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(w, h, 0, w, h, h);
        cairo_pattern_add_color_stop_rgba(p, 0, d.r, d.g, d.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.55, b.r, b.g, b.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, li.r, li.g, li.b, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    c.b.Add("pellix_wall_raising_horizontal_white", 168, 32,
            [=](cairo_t* cr, int w, int h) { band(cr, w, h, true, base, light, dark); });
    c.b.Add("pellix_wall_raising_vertical_white", 32, 240,
            [=](cairo_t* cr, int w, int h) { band(cr, w, h, false, base, light, dark); });
    c.b.Add("pellix_wall_raising_corner_white", 32, 32,
            [=](cairo_t* cr, int w, int h) { corner(cr, w, h, base, light, dark); });
    const Color wb = Mix(l.wall, l.highlight, 0.45);
    c.b.Add("pellix_wall_raising_corner", 32, 32, [=](cairo_t* cr, int w, int h) {
        corner(cr, w, h, wb, Mix(wb, Hex(0xFFFFFF), 0.4), Mix(wb, Hex(0x10182A), 0.25));
    });
}

}  // namespace

// cairo_paint covers the whole drawing area without a path, so the callback can ignore the size it
// is given.
void AddWhite(AtlasBuilder& b) {
    b.Add("pellix_white", 68, 68, [](cairo_t* cr, int, int) {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_paint(cr);
    });
}

// The Ctx lives only until this returns, so a callback added by these steps must copy what it uses
// and not refer back to it. The panel pictures receive the same look, which keeps their colours in
// step with the buttons and board.
void AddInterfacePictures(AtlasBuilder& b, bool night) {
    Ctx c{b, night ? NightLook() : DayLook(), night};
    Buttons(c);
    Board(c);
    RaisingWalls(c);
    AddPanelPictures(b, c.look, night);
    AddWhite(b);
}

}  // namespace artgen
