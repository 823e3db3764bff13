#include "PanelArt.h"

#include <cmath>
#include <string>

#include "Icons.h"
#include "Paint.h"
#include "Pieces.h"

namespace artgen {

namespace {

void Dialogs(AtlasBuilder& b, const Look& l) {
    // Flat, rounded panel pieces: the top-left corner, a stretchable top edge and the
    // bottom-left corner; the frame's middle is a tinted white fill in the panel colour.
    constexpr int kCorner = 80;
    constexpr double kRadius = 64;
    for (int hi = 0; hi < 2; ++hi) {
        const Color fill = hi ? l.panelHighlight : l.panel;
        const std::string p = hi ? "pellix_bg_dialog_highlight" : "pellix_bg_dialog";
        b.Add(p + "TL", kCorner, kCorner, [fill](cairo_t* cr, int w, int h) {
            cairo_move_to(cr, w, h);
            cairo_line_to(cr, 0, h);
            cairo_arc(cr, kRadius, kRadius, kRadius, M_PI, 1.5 * M_PI);
            cairo_line_to(cr, w, 0);
            cairo_close_path(cr);
            SetColor(cr, fill);
            cairo_fill(cr);
        });
        b.Add(p + "MT", 16, kCorner, [fill](cairo_t* cr, int, int) {
            SetColor(cr, fill);
            cairo_paint(cr);
        });
        b.Add(p + "BL", kCorner, kCorner, [fill](cairo_t* cr, int w, int h) {
            cairo_move_to(cr, w, 0);
            cairo_line_to(cr, w, h);
            cairo_arc(cr, kRadius, h - kRadius, kRadius, 0.5 * M_PI, M_PI);
            cairo_line_to(cr, 0, 0);
            cairo_close_path(cr);
            SetColor(cr, fill);
            cairo_fill(cr);
        });
    }
}

void FreeBorder(AtlasBuilder& b, const Look& l) {
    // An outline of rounded strokes: a straight piece, a top-left corner and a rounded end.
    const Color c = l.wall;
    constexpr double kW = 12;  // stroke weight
    b.Add("pellix_bg_freeBorderMid", 16, 48, [c](cairo_t* cr, int w, int) {
        cairo_rectangle(cr, 0, 0, w, kW);
        SetColor(cr, c);
        cairo_fill(cr);
    });
    b.Add("pellix_bg_freeBorderCorner", 48, 48, [c](cairo_t* cr, int w, int h) {
        cairo_arc(cr, w, h, w - kW / 2, M_PI, 1.5 * M_PI);
        SetColor(cr, c);
        cairo_set_line_width(cr, kW);
        cairo_stroke(cr);
    });
    b.Add("pellix_bg_freeBorderCap", 48, 48, [c](cairo_t* cr, int w, int) {
        cairo_move_to(cr, w, kW / 2);
        cairo_line_to(cr, w - 24, kW / 2);
        SetColor(cr, c);
        cairo_set_line_width(cr, kW);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    });
}

void PanelBody(cairo_t* cr, int w, int h, double x, double y, double pw, double ph, double r,
               Color face, Color edge, Color shadow, double lip) {
    auto whole = [=](cairo_t* c) { RoundRectPath(c, x, y, pw, ph, r); };
    auto top = [=](cairo_t* c) { RoundRectPath(c, x, y, pw, ph - lip, r); };
    SoftShadow(cr, w, h, whole, 0, 5, 12, shadow);
    whole(cr);
    SetColor(cr, edge);
    cairo_fill(cr);
    top(cr);
    SetColor(cr, face);
    cairo_fill(cr);
}

void Plaques(AtlasBuilder& b, const Look& l, bool night) {
    // A high-score plaque: name band on top, a 4 x 4 well for the mini cards (72 x 96 each,
    // 8 apart, the well's inside starting at (104, 126)), and the score band below.
    for (int gray = 0; gray < 2; ++gray) {
        const Color face = gray ? Mix(l.panel, l.board, night ? 0.35 : 0.45) : l.panel;
        const Color edge = gray ? Mix(l.panelEdge, l.wall, 0.5) : l.gold;
        const Color well = gray ? Mix(l.board, l.slot, 0.5) : l.board;
        b.Add(gray ? "pellix_bg_score_gray" : "pellix_bg_score", 520, 680,
              [=](cairo_t* cr, int w, int h) {
                  PanelBody(cr, w, h, 12, 8, w - 24, h - 30, 40, face, edge, l.shadow, 14);
                  RoundRectPath(cr, 88, 110, 344, 440, 26);
                  SetColor(cr, well);
                  cairo_fill(cr);
                  cairo_save(cr);
                  RoundRectPath(cr, 88, 110, 344, 440, 26);
                  cairo_clip(cr);
                  VerticalGradient(cr, 110, 134, Color{0.05, 0.1, 0.2, night ? 0.3 : 0.14},
                                   Color{0, 0, 0, 0});
                  cairo_paint(cr);
                  cairo_restore(cr);
                  // Score band.
                  RoundRectPath(cr, 60, 570, 400, 62, 31);
                  SetColor(cr, WithAlpha(well, 0.55));
                  cairo_fill(cr);
                  if (!gray) {
                      SetColor(cr, l.gold);
                      StarPath(cr, 56, 58, 16, 7, 5, 0);
                      cairo_fill(cr);
                      StarPath(cr, w - 56, 58, 16, 7, 5, 0);
                      cairo_fill(cr);
                  }
              });
    }
    // A stack panel: top, stretchable fill and bottom with its lip and shadow.
    const Color face = l.panel, edge = l.panelEdge;
    b.Add("pellix_bg_score_back", 560, 56, [=](cairo_t* cr, int w, int h) {
        RoundRectPath(cr, 8, 8, w - 16, h * 2, 40);
        SetColor(cr, face);
        cairo_fill(cr);
        (void)h;
    });
    b.Add("pellix_bg_score_back_fill", 560, 16, [=](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 8, 0, w - 16, h);
        SetColor(cr, face);
        cairo_fill(cr);
    });
    b.Add("pellix_bg_score_back_bottom", 560, 56, [=](cairo_t* cr, int w, int h) {
        auto whole = [=](cairo_t* c) { RoundRectPath(c, 8, -40, w - 16, 40 + h - 18, 40); };
        SoftShadow(cr, w, h, whole, 0, 4, 9, l.shadow);
        whole(cr);
        SetColor(cr, edge);
        cairo_fill(cr);
        RoundRectPath(cr, 8, -40, w - 16, 40 + h - 18 - 10, 40);
        SetColor(cr, face);
        cairo_fill(cr);
    });
}

CardStyle CardFor(const Look& l, int kind, double radius, double thickness) {
    CardStyle s;
    s.radius = radius;
    s.thickness = thickness;
    s.shadow = l.shadow;
    if (kind == 1) {
        s.face = l.one;
        s.edge = l.oneEdge;
    } else if (kind == 2) {
        s.face = l.two;
        s.edge = l.twoEdge;
    } else {
        s.face = l.white;
        s.edge = l.whiteEdge;
    }
    return s;
}

void Previews(AtlasBuilder& b, const Look& l, bool night) {
    // Next-card pictures: blank mini cards in the card colours (the game lays a number on the
    // white one for bonus cards).
    for (int k = 1; k <= 3; ++k) {
        b.Add("pellix_pre_" + std::to_string(k), 120, 164, [=](cairo_t* cr, int w, int h) {
            DrawCard(cr, w, h, 8, 4, w - 16, h - 16, CardFor(l, k, 18, 10));
        });
        b.Add("pellix_pre_" + std::to_string(k) + "BIG", 168, 228, [=](cairo_t* cr, int w, int h) {
            DrawCard(cr, w, h, 10, 4, w - 20, h - 20, CardFor(l, k, 24, 14));
        });
    }
    // Score plaque cells.
    const char* names[3] = {"pellix_score_rankA", "pellix_score_rankB", "pellix_score_rankC"};
    for (int k = 1; k <= 3; ++k) {
        b.Add(names[k - 1], 72, 96, [=](cairo_t* cr, int w, int h) {
            DrawCard(cr, w, h, 4, 2, w - 8, h - 8, CardFor(l, k, 12, 6));
        });
    }
    // The well the next card sits in, and the tab around it.
    auto well = [=](cairo_t* cr, int w, int h, double r) {
        RoundRectPath(cr, 4, 4, w - 8, h - 8, r);
        SetColor(cr, l.slot);
        cairo_fill(cr);
        cairo_save(cr);
        RoundRectPath(cr, 4, 4, w - 8, h - 8, r);
        cairo_clip(cr);
        VerticalGradient(cr, 4, 28, Color{0.05, 0.1, 0.2, night ? 0.35 : 0.16}, Color{0, 0, 0, 0});
        cairo_paint(cr);
        cairo_restore(cr);
    };
    b.Add("pellix_bg_preview", 152, 196, [=](cairo_t* cr, int w, int h) { well(cr, w, h, 26); });
    if (!night) {
        b.Add("pellix_bg_previewBIG", 232, 300,
              [=](cairo_t* cr, int w, int h) { well(cr, w, h, 32); });
    }
    auto tab = [=](cairo_t* cr, int w, int h, Color face, Color edge) {
        // Hangs from the top of the screen: square top, rounded bottom, lip and shadow.
        auto whole = [=](cairo_t* c) {
            cairo_move_to(c, 8, -60);
            cairo_line_to(c, w - 8, -60);
            cairo_arc(c, w - 8 - 44, h - 22 - 44, 44, 0, 0.5 * M_PI);
            cairo_arc(c, 8 + 44, h - 22 - 44, 44, 0.5 * M_PI, M_PI);
            cairo_close_path(c);
        };
        auto top = [=](cairo_t* c) {
            cairo_move_to(c, 8, -60);
            cairo_line_to(c, w - 8, -60);
            cairo_arc(c, w - 8 - 44, h - 34 - 44, 44, 0, 0.5 * M_PI);
            cairo_arc(c, 8 + 44, h - 34 - 44, 44, 0.5 * M_PI, M_PI);
            cairo_close_path(c);
        };
        SoftShadow(cr, w, h, whole, 0, 5, 10, l.shadow);
        whole(cr);
        SetColor(cr, edge);
        cairo_fill(cr);
        top(cr);
        SetColor(cr, face);
        cairo_fill(cr);
    };
    b.Add("pellix_bg_next", 280, 260,
          [=](cairo_t* cr, int w, int h) { tab(cr, w, h, l.board, l.wall); });
    b.Add("pellix_bg_nextStatusBar", 280, 320,
          [=](cairo_t* cr, int w, int h) { tab(cr, w, h, l.board, l.wall); });
    if (night) {
        // Night adds a soft glow behind the tab and the well, and a larger tab.
        auto glow = [=](cairo_t* cr, int w, int h) {
            auto shape = [=](cairo_t* c) { RoundRectPath(c, 14, 14, w - 28, h - 28, 40); };
            SoftShadow(cr, w, h, shape, 0, 0, 12, WithAlpha(l.accent, 0.35));
        };
        b.Add("pellix_bg_nextBG", 296, 276, glow);
        b.Add("pellix_bg_previewBG", 168, 212, glow);
        b.Add("pellix_bg_nextBIG", 340, 320,
              [=](cairo_t* cr, int w, int h) { tab(cr, w, h, l.board, l.wall); });
    }
}

void Marks(AtlasBuilder& b, const Look& l, bool night) {
    b.Add("pellix_bg_audio_on", 88, 88, [=](cairo_t* cr, int w, int h) {
        auto disc = [](cairo_t* c) { CirclePath(c, 44, 42, 36); };
        SoftShadow(cr, w, h, disc, 0, 3, 5, l.shadow);
        disc(cr);
        SetColor(cr, l.accent);
        cairo_fill(cr);
        TopSheen(cr, disc, 6, 44, Color{1, 1, 1, 0.3});
        cairo_move_to(cr, 28, 43);
        cairo_line_to(cr, 39, 54);
        cairo_line_to(cr, 60, 32);
        SetColor(cr, night ? l.textDark : Hex(0xFFFFFF));
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    });
    b.Add("pellix_bg_audio_off", 88, 88, [=](cairo_t* cr, int, int) {
        CirclePath(cr, 44, 42, 33);
        SetColor(cr, WithAlpha(l.slot, 0.6));
        cairo_fill_preserve(cr);
        SetColor(cr, l.iconOff);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    if (!night) {
        b.Add("pellix_bg_circle", 120, 120, [](cairo_t* cr, int, int) {
            cairo_pattern_t* p = cairo_pattern_create_radial(54, 50, 4, 60, 60, 58);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.85, 0.96, 0.96, 0.96, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.88, 0.88, 0.88, 1);
            CirclePath(cr, 60, 60, 58);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        });
        for (auto [name, size] : {std::pair<const char*, int>{"pellix_token_circle", 64},
                                  {"pellix_token_circle_small", 32}}) {
            b.Add(name, size, size, [size = size](cairo_t* cr, int, int) {
                const double r = size / 2.0 - 1;
                CirclePath(cr, size / 2.0, size / 2.0, r);
                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                cairo_fill(cr);
                cairo_arc(cr, size / 2.0, size / 2.0, r - size * 0.06, 0.15 * M_PI, 0.85 * M_PI);
                cairo_set_source_rgba(cr, 0.82, 0.82, 0.82, 1);
                cairo_set_line_width(cr, size * 0.06);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            });
        }
        b.Add("pellix_statDot", 24, 24, [](cairo_t* cr, int, int) {
            CirclePath(cr, 12, 12, 11);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill(cr);
        });
        b.Add("pellix_stats_endcap", 28, 48, [](cairo_t* cr, int, int h) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 4, 0);
            cairo_arc(cr, 4, h / 2.0, h / 2.0, -0.5 * M_PI, 0.5 * M_PI);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill(cr);
        });
        b.Add("pellix_score_triSymbol", 40, 36, [](cairo_t* cr, int, int) {
            cairo_move_to(cr, 20, 4);
            cairo_line_to(cr, 36, 32);
            cairo_line_to(cr, 4, 32);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_set_line_width(cr, 5);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        });
        // Switch backs for the colour-snap option.
        auto pill = [l](cairo_t* cr, bool on, bool pressed) {
            const double dy = pressed ? 3 : 0;
            const Color track = on ? l.accent : l.iconOff;
            RoundRectPath(cr, 6, 8 + dy, 116, 56 - dy, 28);
            SetColor(cr, pressed ? Mix(track, Hex(0x102040), 0.15) : track);
            cairo_fill(cr);
            const double kx = on ? 94 : 34;
            CirclePath(cr, kx, 36 + dy / 2, 22 - dy);
            SetColor(cr, Hex(0xFFFFFF));
            cairo_fill(cr);
        };
        b.Add("pellix_bg_snapColorOn", 128, 72,
              [pill](cairo_t* cr, int, int) { pill(cr, true, false); });
        b.Add("pellix_bg_snapColorOnDN", 128, 72,
              [pill](cairo_t* cr, int, int) { pill(cr, true, true); });
        b.Add("pellix_bg_snapColorOffDN", 128, 72,
              [pill](cairo_t* cr, int, int) { pill(cr, false, true); });
    }
    b.Add("pellix_bg_option_highlight", 560, 100, [=](cairo_t* cr, int w, int h) {
        RoundRectPath(cr, 4, 4, w - 8, h - 8, (h - 8) / 2.0);
        SetColor(cr, night ? WithAlpha(Hex(0x8A93D6), 0.22) : WithAlpha(l.highlight, 0.35));
        cairo_fill_preserve(cr);
        SetColor(cr, WithAlpha(l.highlight, 0.85));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
    b.Add("pellix_bg_glyphs", 96, 96, [=](cairo_t* cr, int, int) {
        RoundRectPath(cr, 4, 4, 88, 88, 24);
        SetColor(cr, night ? Color{1, 1, 1, 0.12} : WithAlpha(l.textDark, 0.12));
        cairo_fill(cr);
    });
    b.Add("pellix_bg_newcard_corner", 128, 128, [=](cairo_t* cr, int, int) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, l.gold);
        cairo_set_line_width(cr, 7);
        cairo_arc(cr, 128, 128, 112, M_PI, 1.5 * M_PI);
        cairo_stroke(cr);
        SetColor(cr, WithAlpha(l.gold, 0.55));
        cairo_set_line_width(cr, 4);
        cairo_arc(cr, 128, 128, 94, 1.05 * M_PI, 1.45 * M_PI);
        cairo_stroke(cr);
        SetColor(cr, l.gold);
        StarPath(cr, 34, 34, 20, 8, 4, 0);
        cairo_fill(cr);
        CirclePath(cr, 16, 78, 5);
        CirclePath(cr, 78, 16, 5);
        cairo_fill(cr);
    });
    // Score stamps: white badges the game tints, one emblem per rank.
    for (int r = 1; r <= 13; ++r) {
        b.Add("pellix_scorenum_rank" + std::to_string(r), 96, 96,
              [r](cairo_t* cr, int, int) { DrawRankEmblem(cr, r, 48, 48, 44); });
    }
    if (night) {
        b.Add("pellix_scorenum_13", 96, 96,
              [](cairo_t* cr, int, int) { DrawRankEmblem(cr, 13, 48, 48, 44); });
    }
    // Link icons of the "more" pages.
    auto tileIcon = [&](const std::string& name, Color tile,
                        std::function<void(cairo_t*, const Ink&)> icon) {
        b.Add(name, 160, 160, [=](cairo_t* cr, int w, int h) {
            auto shape = [](cairo_t* c) { RoundRectPath(c, 10, 6, 140, 140, 40); };
            SoftShadow(cr, w, h, shape, 0, 5, 8, l.shadow);
            shape(cr);
            SetColor(cr, tile);
            cairo_fill(cr);
            TopSheen(cr, shape, 6, 80, Color{1, 1, 1, 0.25});
            Ink ink;
            ink.main = Hex(0xFFFFFF);
            ink.accent = Hex(0xFFFFFF);
            ink.face = tile;
            ink.gold = l.gold;
            ink.warn = l.warn;
            cairo_save(cr);
            cairo_translate(cr, 30, 26);
            cairo_scale(cr, 1.0, 1.0);
            icon(cr, ink);
            cairo_restore(cr);
        });
    };
    tileIcon("pellix_glimmerjar_icon", night ? Hex(0x6F5BC2) : Hex(0x9B7BEA), IconJar);
    tileIcon("pellix_soundtrack_icon", night ? Hex(0xB0547C) : Hex(0xFF7E9D), IconRecord);
}

void StatsGraph(AtlasBuilder& b, const Look& l, bool night) {
    // A rank bar's rounded end at the bar's own height (50 units), tinted by the game: flat on
    // its left, where it meets the bar, a half circle on its right.
    if (!night)
        b.Add("pellix_stats_barcap", 56, 100, [](cairo_t* cr, int, int h) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 6, 0);
            cairo_arc(cr, 6, h / 2.0, h / 2.0, -0.5 * M_PI, 0.5 * M_PI);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill(cr);
        });
    // The score graph's backing: a raised panel with a sunken well where the dots go and faint
    // guides at a quarter, half and three quarters of its height, where the middle axis labels
    // stand. Drawn at the size it is shown (one double-density pixel per world unit at scale 2):
    // the well is 480 x 260 units from (80, 20), the labels sit to its left.
    b.Add("pellix_stats_graph", 580, 300, [=](cairo_t* cr, int w, int h) {
        constexpr double kX = 80, kY = 20, kW = 480, kH = 260;
        const Color well = Mix(l.board, l.panel, night ? 0.55 : 0.7);
        PanelBody(cr, w, h, 4, 2, w - 8, h - 10, 30, l.panel, l.panelEdge, l.shadow, 8);
        RoundRectPath(cr, kX - 10, kY - 10, kW + 20, kH + 20, 16);
        SetColor(cr, well);
        cairo_fill(cr);
        cairo_set_line_width(cr, 2);
        SetColor(cr, WithAlpha(night ? l.textLight : l.textDark, night ? 0.14 : 0.1));
        for (int q = 1; q < 4; ++q) {
            const double y = kY + kH * q / 4.0;
            cairo_move_to(cr, kX, y);
            cairo_line_to(cr, kX + kW, y);
        }
        cairo_stroke(cr);
    });
}

void FramePieces(AtlasBuilder& b) {
    // White pieces the game tints: a rounded panel corner (a quarter disc), the quarter ring of
    // a panel's inner border line, a bar's shadow and the sparkle of the new-card screen (a
    // four-point star in a soft halo). A panel is filled rectangles with these at its corners, so any size stays
    // crisp; the pieces are the top-left ones, mirrored for the others.
    constexpr int kCorner = 64;
    b.Add("pellix_bg_roundCorner", kCorner, kCorner, [](cairo_t* cr, int w, int h) {
        cairo_move_to(cr, w, h);
        cairo_arc(cr, w, h, w, M_PI, 1.5 * M_PI);
        cairo_close_path(cr);
        SetColor(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    });
    // The inside corner where a tab leaves a bar: the square around the corner piece's quarter
    // disc, less the disc, so a tab's side curves out into the bar's edge.
    b.Add("pellix_bg_roundFillet", kCorner, kCorner, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w, h, w, M_PI, 1.5 * M_PI);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        SetColor(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    });
    b.Add("pellix_bg_roundRing", kCorner, kCorner, [](cairo_t* cr, int w, int h) {
        cairo_arc(cr, w, h, w - 3, M_PI, 1.5 * M_PI);
        cairo_set_line_width(cr, 6);
        SetColor(cr, {1, 1, 1, 1});
        cairo_stroke(cr);
    });
    // The soft shadow a bar casts on the page, dark along its top edge and fading downwards;
    // flat across, so it stretches to any width.
    b.Add("pellix_bg_barShade", 16, 32, [](cairo_t* cr, int, int h) {
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(fade, 0.35, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0);
        cairo_set_source(cr, fade);
        cairo_paint(cr);
        cairo_pattern_destroy(fade);
    });
    b.Add("pellix_fx_sparkle", 48, 48, [](cairo_t* cr, int w, int h) {
        cairo_pattern_t* halo = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w / 2.0);
        cairo_pattern_add_color_stop_rgba(halo, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(halo, 1, 1, 1, 1, 0);
        cairo_set_source(cr, halo);
        cairo_paint(cr);
        cairo_pattern_destroy(halo);
        StarPath(cr, w / 2.0, h / 2.0, w / 2.0 - 2, 4, 4, 0);
        SetColor(cr, {1, 1, 1, 1});
        cairo_fill(cr);
        CirclePath(cr, w / 2.0, h / 2.0, 6);
        cairo_fill(cr);
    });
}

}  // namespace

void AddPanelPictures(AtlasBuilder& b, const Look& look, bool night) {
    Dialogs(b, look);
    FreeBorder(b, look);
    Plaques(b, look, night);
    Previews(b, look, night);
    Marks(b, look, night);
    StatsGraph(b, look, night);
    FramePieces(b);
}

}  // namespace artgen
