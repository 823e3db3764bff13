#pragma once
// The colours the pictures are painted with. The game's palette table should use the same
// values so that tinted sprites and text match the art.
#include <cstdint>

namespace artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Color Hex(uint32_t rgb, double alpha = 1.0) {
    return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                 alpha};
}

constexpr Color Mix(Color a, Color b, double t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

constexpr Color WithAlpha(Color c, double alpha) {
    return Color{c.r, c.g, c.b, alpha};
}

// One look of the interface.
struct Look {
    Color background;  // behind everything (COLOR_BG)
    Color board;       // the board's body (COLOR_BOARD)
    Color slot;        // an empty cell
    Color slotDead;    // a cell that takes no card
    Color wall;        // the board's walls
    Color one;         // the 1 card (COLOR_ONE)
    Color oneEdge;
    Color two;  // the 2 card (COLOR_TWO)
    Color twoEdge;
    Color white;      // the 3-and-up card face
    Color whiteEdge;  // its thickness
    Color gold;       // COLOR_GOLD
    Color highlight;  // COLOR_HIGHLIGHT
    Color textDark;   // TEXT_DARK
    Color textLight;  // TEXT_LIGHT
    Color panel;      // dialog and plaque bodies
    Color panelEdge;  // their lip and outline
    Color panelHighlight;
    Color button;      // icon button body
    Color buttonEdge;  // its lip
    Color icon;        // icon ink on a button
    Color iconOff;     // icon ink when the option is off
    Color accent;      // "on" and positive
    Color warn;        // "off" slash, quit
    Color shadow;      // drop shadows (alpha included)
};

inline Look DayLook() {
    Look l;
    l.background = Hex(0xFDF6E9);
    l.board = Hex(0xC7D6DF);
    l.slot = Hex(0xB5C7D2);
    l.slotDead = Hex(0xA3ABB3);
    l.wall = Hex(0x9EB3C1);
    l.one = Hex(0x049BE4);
    l.oneEdge = Hex(0x0478B8);
    l.two = Hex(0xFF587A);
    l.twoEdge = Hex(0xD9385C);
    l.white = Hex(0xFFFFFF);
    l.whiteEdge = Hex(0xE8DCC4);
    l.gold = Hex(0xF5B731);
    l.highlight = Hex(0xFFD45E);
    l.textDark = Hex(0x3A4756);
    l.textLight = Hex(0xFFFFFF);
    l.panel = Hex(0xFFFFFF);
    l.panelEdge = Hex(0xD9CDB6);
    l.panelHighlight = Hex(0xFFF2C8);
    l.button = Hex(0xFFFFFF);
    l.buttonEdge = Hex(0xC3D2DC);
    l.icon = Hex(0x4C6479);
    l.iconOff = Hex(0xA9B6C0);
    l.accent = Hex(0x3FB3EA);
    l.warn = Hex(0xF0607E);
    l.shadow = Hex(0x2A3E52, 0.22);
    return l;
}

inline Look NightLook() {
    Look l;
    l.background = Hex(0x1C1F3D);
    l.board = Hex(0x2C3463);
    l.slot = Hex(0x242A52);
    l.slotDead = Hex(0x1A1D36);
    l.wall = Hex(0x3D4880);
    l.one = Hex(0x2B979B);
    l.oneEdge = Hex(0x1D7279);
    l.two = Hex(0xAD6BDE);
    l.twoEdge = Hex(0x7C45B0);
    l.white = Hex(0xF6EEDF);
    l.whiteEdge = Hex(0xC9B99C);
    l.gold = Hex(0xFFC46B);
    l.highlight = Hex(0xFFB85C);
    l.textDark = Hex(0x1C1F3D);
    l.textLight = Hex(0xF6EEDF);
    l.panel = Hex(0x333C6E);
    l.panelEdge = Hex(0x222850);
    l.panelHighlight = Hex(0x46407E);
    l.button = Hex(0x3A4479);
    l.buttonEdge = Hex(0x232A52);
    l.icon = Hex(0xFFE7BF);
    l.iconOff = Hex(0x7A82AE);
    l.accent = Hex(0x5ED6C8);
    l.warn = Hex(0xF08AA8);
    l.shadow = Hex(0x05061A, 0.45);
    return l;
}

}  // namespace artgen
