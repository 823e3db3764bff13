// Decorations of the higher ranks: glasses, hair buns, hats, a bow tie, a flower, a beard, a crown
// and a cape. Each has a dead version: greyed and a little worse for wear.
#include "CardItems.h"

#include <cmath>
#include <string>

namespace artgen::cards {

namespace {

// Picks the day or night colour first and greys it afterwards, so a dead item still matches the
// palette it belongs to. White highlights do not pass through here; several are made fainter in
// the dead version instead.
Color Tone(const Palette& p, bool dead, Color day, Color night) {
    const Color c = p.night ? night : day;
    return dead ? Deaden(p, c) : c;
}

// Drawn around the item's own centre with the lenses on y = 0, so the vertical fit to the eyes
// comes from the position in ItemsList.
void Glasses(cairo_t* cr, const Palette& p, bool dead) {
    const Color frame = Tone(p, dead, Hex(0x2B2F5E), Hex(0x1E2048));
    const Color lens = Tone(p, dead, Hex(0xBFE6FF), Hex(0xFFD9A0));
    // The spacing comes from the character of rank 7, so moving its eyes moves the lenses too. The
    // rank must agree with the one in the item table.
    const double ex = CharacterOf(7).eyeX;
    for (int s = -1; s <= 1; s += 2) {
        Ellipse(cr, s * ex, 0, 11.5, 10.5);
        Source(cr, lens, 0.22);
        // The tint is kept at 0.22 so that whatever lies underneath shows through the lens. The
        // path is preserved because the frame is stroked along the same ellipse.
        cairo_fill_preserve(cr);
        Source(cr, frame);
        cairo_set_line_width(cr, 3.0);
        cairo_stroke(cr);
        // a streak of light across each lens
        cairo_move_to(cr, s * ex - 6, -3);
        cairo_line_to(cr, s * ex - 2, -7);
        Source(cr, Color{1, 1, 1, dead ? 0.3 : 0.7});
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        // the arms run to the card's sides
        cairo_move_to(cr, s * (ex + 11.5), -2);
        cairo_line_to(cr, s * (ex + 25), -4);
        Source(cr, frame);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    }
    // The bridge ends at 11 from each lens centre while the lens radius is 11.5, so it runs half a
    // unit into both frames and leaves no gap.
    cairo_move_to(cr, -ex + 11, -1.5);
    cairo_curve_to(cr, -4, -5.5, 4, -5.5, ex - 11, -1.5);
    Source(cr, frame);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    if (dead) {
        // a cracked lens
        cairo_move_to(cr, ex + 2, -9);
        cairo_line_to(cr, ex - 1, -3);
        cairo_line_to(cr, ex + 3, 1);
        cairo_line_to(cr, ex - 2, 8);
        // The branch starts at a corner of the main crack, (ex - 1, -3), so both lines must move
        // together. Only the lens on the right is cracked.
        cairo_move_to(cr, ex - 1, -3);
        cairo_line_to(cr, ex + 7, -4);
        Source(cr, frame, 0.9);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
}

// Draws either bun; side is -1 for the left one and 1 for the right, and multiplying x by it
// mirrors the shape. When dead, sag lowers the bun, its gradient, swirl and ribbon by the same 3
// units, so they stay together.
void Bun(cairo_t* cr, const Palette& p, bool dead, int side) {
    const Color hair = Tone(p, dead, Hex(0xE0569A), Hex(0xC23F7E));
    const Color ribbon = Tone(p, dead, Hex(0xFFD25A), Hex(0xFFC46B));
    const double sag = dead ? 3 : 0;
    Ellipse(cr, side * 1.5, -2 + sag, 12.5, 12);
    cairo_pattern_t* g = cairo_pattern_create_radial(side * -2, -6 + sag, 1, 0, sag, 14);
    const Color light = Lighten(hair, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, hair.r, hair.g, hair.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context keeps its own reference to the source pattern, so this only gives up ours. Each
    // pattern created in these functions needs one such call.
    cairo_pattern_destroy(g);
    Source(cr, Darken(hair, 0.3));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // a swirl in the bun
    cairo_new_sub_path(cr);
    cairo_arc(cr, side * 1.5, -2 + sag, 6, 0.3, 3.6);
    Source(cr, Darken(hair, 0.22));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // the ribbon ties it on, on the side facing the head
    const double rx = -side * 7, ry = 8 + sag;
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, rx, ry);
        cairo_curve_to(cr, rx + s * 4, ry - 7, rx + s * 9, ry - 3, rx + s * 8, ry + 1);
        cairo_curve_to(cr, rx + s * 7, ry + 5, rx + s * 3, ry + 4, rx, ry);
        cairo_close_path(cr);
    }
    FillStroke(cr, ribbon, Darken(ribbon, 0.3), 1.2);
    Ellipse(cr, rx, ry, 2.2, 2.2);
    FillStroke(cr, Lighten(ribbon, 0.2), Darken(ribbon, 0.3), 1.0);
}

void TopHat(cairo_t* cr, const Palette& p, bool dead) {
    const Color felt = Tone(p, dead, Hex(0x3B3340), Hex(0x2A2233));
    const Color band = Tone(p, dead, Hex(0xE0504F), Hex(0xFF9A5E));
    cairo_save(cr);
    cairo_rotate(cr, dead ? 0.35 : 0.18);
    // Applied after the rotation, so the shift follows the tilted axes of the hat and not those of
    // the card.
    if (dead) cairo_translate(cr, 2, 3);
    // crown, slightly tapered
    cairo_move_to(cr, -12, 9);
    cairo_line_to(cr, -13.5, -13);
    cairo_curve_to(cr, -13.5, -16, 13.5, -16, 13.5, -13);
    cairo_line_to(cr, 12, 9);
    cairo_close_path(cr);
    FillStroke(cr, felt, Darken(felt, 0.4), 1.6);
    cairo_rectangle(cr, -12.4, 3, 24.8, 5);
    Source(cr, band);
    cairo_fill(cr);
    // The brim comes after the crown and the band because it has to hide their lower edges: it
    // starts at y = 5.8 and the band ends at 8.
    Ellipse(cr, 0, 10, 19, 4.2);
    FillStroke(cr, Lighten(felt, 0.1), Darken(felt, 0.4), 1.6);
    cairo_move_to(cr, -8, -11);
    cairo_line_to(cr, -8.5, 0);
    Source(cr, Color{1, 1, 1, dead ? 0.1 : 0.28});
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void BowTie(cairo_t* cr, const Palette& p, bool dead) {
    const Color c = Tone(p, dead, Hex(0xE0504F), Hex(0xFF7A62));
    // Added only towards the outer ends of the wings, so they sag by 3 while the knot stays in
    // place. The dots, about halfway out, take half of it.
    const double droop = dead ? 3 : 0;
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, s * 5, -6, s * 12, -7 + droop, s * 13, -3 + droop);
        cairo_curve_to(cr, s * 14, 1 + droop, s * 12, 6 + droop, s * 12, 6 + droop);
        cairo_curve_to(cr, s * 8, 6 + droop, s * 5, 4, 0, 0);
        cairo_close_path(cr);
    }
    FillStroke(cr, c, Darken(c, 0.35), 1.4);
    for (int s = -1; s <= 1; s += 2) {
        Ellipse(cr, s * 7, -1.5 + droop * 0.5, 1.2, 1.2);
    }
    Source(cr, Lighten(c, 0.55));
    cairo_fill(cr);
    // Drawn last to cover the point where both wings meet.
    RoundedRect(cr, -3, -3.5, 6, 7, 2);
    FillStroke(cr, Darken(c, 0.12), Darken(c, 0.4), 1.2);
}

void Flower(cairo_t* cr, const Palette& p, bool dead) {
    const Color petal = Tone(p, dead, Hex(0xFFF4F7), Hex(0xFFE2C2));
    const Color edge = Tone(p, dead, Hex(0xF7A6C0), Hex(0xE59A7A));
    const Color heart = Tone(p, dead, Hex(0xFFC93D), Hex(0xFFB347));
    const Color leaf = Tone(p, dead, Hex(0x6CCB5F), Hex(0x4FB36A));
    cairo_save(cr);
    if (dead) cairo_rotate(cr, 0.6);
    // The leaf is drawn first, so the petals lie over its root.
    cairo_move_to(cr, -3, 5);
    cairo_curve_to(cr, -9, 6, -13, 11, -13, 13);
    cairo_curve_to(cr, -8, 13, -4, 10, -3, 5);
    FillStroke(cr, leaf, Darken(leaf, 0.3), 1.2);
    for (int i = 0; i < 5; ++i) {
        // Five steps of 72 degrees, starting straight up because y grows downwards.
        const double a = i * 2 * M_PI / 5 - M_PI / 2;
        cairo_save(cr);
        cairo_rotate(cr, a);
        const double len = dead ? 8.5 : 10.5;
        // This shift happens inside the petal's own rotation, so each dead petal slips sideways in
        // its own direction and the flower looks ragged instead of merely lower.
        cairo_translate(cr, 0, dead ? 2 : 0);
        // Centre and radius are both len * 0.55, so each petal starts at the flower's centre and
        // reaches 1.1 * len: 11.55 alive and 9.35 dead. The yellow heart covers the inner ends.
        Ellipse(cr, len * 0.55, 0, len * 0.55, dead ? 3.8 : 5);
        cairo_restore(cr);
        FillStroke(cr, petal, edge, 1.4);
    }
    Ellipse(cr, 0, 0, 4.2, 4.2);
    FillStroke(cr, heart, Darken(heart, 0.3), 1.2);
    Ellipse(cr, -1.2, -1.2, 1.3, 1.3);
    Source(cr, Color{1, 1, 1, 0.7});
    cairo_fill(cr);
    cairo_restore(cr);
}

void WizardHat(cairo_t* cr, const Palette& p, bool dead) {
    const Color cloth = Tone(p, dead, Hex(0x7A52D6), Hex(0x5B3DB0));
    const Color star = Tone(p, dead, Hex(0xFFD25A), Hex(0xFFC46B));
    // Moves the tip of the hat: 16 + 6 * 1.2 = 23.2 alive, 16 - 6 * 1.2 = 8.8 dead, where it also
    // hangs 6 units lower.
    const double bend = dead ? -6 : 6;
    cairo_move_to(cr, -20, 15);
    cairo_curve_to(cr, -14, 2, -6, -10, 4 + bend * 0.6, -19);
    cairo_curve_to(cr, 8 + bend, -22, 14 + bend, -20, 16 + bend * 1.2, dead ? -10 : -16);
    cairo_curve_to(cr, 10 + bend * 0.5, -14, 6, -8, 20, 15);
    cairo_close_path(cr);
    FillStroke(cr, cloth, Darken(cloth, 0.4), 1.8);
    // Repeats the tip position from the curve above; change both together or the bobble comes off
    // the hat.
    Ellipse(cr, 16 + bend * 1.2, dead ? -10 : -16, 2.8, 2.8);
    FillStroke(cr, star, Darken(star, 0.3), 1.0);
    Star(cr, -4, 4, 4.2, 1.8, 5, 0.2);
    Star(cr, 5, -6, 2.8, 1.2, 5, -0.3);
    Source(cr, star);
    cairo_fill(cr);
    Ellipse(cr, 0, 16, 31, 5.5);
    FillStroke(cr, Lighten(cloth, 0.08), Darken(cloth, 0.4), 1.8);
    // Painted after the brim because the two overlap: the brim begins at y = 10.5 and the band
    // runs from 10 to 13.5.
    cairo_rectangle(cr, -19.5, 10, 39, 3.5);
    Source(cr, star, 0.85);
    cairo_fill(cr);
}

void Beard(cairo_t* cr, const Palette& p, bool dead) {
    const Color fur = Tone(p, dead, Hex(0xF6F2EA), Hex(0xF3E6D0));
    const Color line = Tone(p, dead, Hex(0xB9B0A0), Hex(0x9C8C74));
    // Moves only the lower tufts. The upper edge, which curves around the mouth, is the same in
    // both versions.
    const double stretch = dead ? 2 : 0;
    // a fluffy beard that frames the mouth from below
    cairo_move_to(cr, -20, -12);
    cairo_curve_to(cr, -16, -4, -9, -6, 0, -6);
    cairo_curve_to(cr, 9, -6, 16, -4, 20, -12);
    cairo_curve_to(cr, 23, -2, 19, 6, 13, 8 + stretch);
    cairo_curve_to(cr, 10, 13, 5, 14, 2, 17 + stretch);
    cairo_curve_to(cr, 0, 13, -2, 14, -2, 17 + stretch);
    cairo_curve_to(cr, -6, 14, -10, 12, -13, 8 + stretch);
    cairo_curve_to(cr, -19, 6, -23, -2, -20, -12);
    cairo_close_path(cr);
    FillStroke(cr, fur, line, 1.6);
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 9, 0);
        cairo_curve_to(cr, s * 10, 4, s * 8, 8, s * 6, 10);
    }
    Source(cr, line, 0.7);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
}

void Crown(cairo_t* cr, const Palette& p, bool dead) {
    const Color gold = Tone(p, dead, Hex(0xFFCE3A), Hex(0xFFC46B));
    const Color deep = Tone(p, dead, Hex(0xC98A12), Hex(0xD08A2A));
    cairo_save(cr);
    if (dead) {
        // Moved before it is rotated, unlike the top hat, so the shift follows the card's axes and
        // the crown then tilts about its new centre.
        cairo_translate(cr, 4, 3);
        cairo_rotate(cr, 0.28);
    }
    cairo_move_to(cr, -20, 10);
    cairo_line_to(cr, -22, -8);
    cairo_line_to(cr, -11, 0);
    cairo_line_to(cr, 0, -13);
    cairo_line_to(cr, 11, 0);
    cairo_line_to(cr, 22, -8);
    cairo_line_to(cr, 20, 10);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -13, 0, 10);
    const Color light = Lighten(gold, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, gold.r, gold.g, gold.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Source(cr, deep);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // The base band covers the lower edge of the outline, and the gems at y = 8.2 sit in the
    // middle of its height.
    RoundedRect(cr, -21, 5, 42, 6.5, 2.5);
    FillStroke(cr, Darken(gold, 0.06), deep, 1.4);
    // The same points as the three peaks of the outline, so they have to change together.
    const double tips[3][2] = {{-22, -8}, {0, -13}, {22, -8}};
    for (const auto& t : tips) {
        Ellipse(cr, t[0], t[1], 2.8, 2.8);
        FillStroke(cr, light, deep, 1.2);
    }
    const Color gems[3] = {Tone(p, dead, Hex(0x4FA8F0), Hex(0x5ED6C8)),
                           Tone(p, dead, Hex(0xF0506E), Hex(0xF0607E)),
                           Tone(p, dead, Hex(0x4FA8F0), Hex(0x5ED6C8))};
    for (int i = 0; i < 3; ++i) {
        Ellipse(cr, -12 + i * 12, 8.2, 2.3, 2.0);
        Source(cr, gems[i]);
        cairo_fill(cr);
    }
    if (!dead) {
        Star(cr, -9, -4, 3.0, 0.8, 4, 0);
        Source(cr, Color{1, 1, 1, 0.9});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Cape(cairo_t* cr, const Palette& p, bool dead) {
    const Color velvet = Tone(p, dead, Hex(0xD6354F), Hex(0xB02A52));
    const Color ermine = Tone(p, dead, Hex(0xFFFDF6), Hex(0xF6EEDF));
    // Lowers the hem, the trim and its dark tips by the same amount, while the collar at y = -14
    // stays where it is.
    const double hang = dead ? 2 : 0;
    cairo_move_to(cr, -24, -14);
    cairo_curve_to(cr, -34, -6, -44, 6 + hang, -47, 16 + hang);
    cairo_line_to(cr, 47, 16 + hang);
    cairo_curve_to(cr, 44, 6 + hang, 34, -6, 24, -14);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -14, 0, 16);
    const Color light = Lighten(velvet, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, Darken(velvet, 0.15).r, Darken(velvet, 0.15).g,
                                     Darken(velvet, 0.15).b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Source(cr, Darken(velvet, 0.4));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // the fur trim along the hem with its little dark tips
    RoundedRect(cr, -48, 11 + hang, 96, 7, 3.5);
    FillStroke(cr, ermine, Tone(p, dead, Hex(0xD8CFC0), Hex(0xB8A88C)), 1.2);
    // Nine tips from -42 to 42 fit inside the trim, which ends at 48 on each side, and lie on its
    // middle line.
    for (int i = -4; i <= 4; ++i) {
        Ellipse(cr, i * 10.5, 14.5 + hang, 1.1, 1.6);
    }
    Source(cr, Tone(p, dead, Hex(0x2B2430), Hex(0x2B2430)));
    cairo_fill(cr);
}

}  // namespace

// The single table that ties each name to its rank, size, position and drawing function. It is
// built on the first call and lives until the program ends, so the returned reference stays valid.
// The two buns share one function and sit at mirrored positions.
const std::vector<ItemArt>& ItemsList() {
    // Positions are the centres on the card in Cairo units (y down from the card centre).
    static const std::vector<ItemArt> kItems = {
        {"pellix_rank7_item", 7, 92, 28, 0, -23, -3, Glasses},
        {"pellix_rank8_item_a", 8, 34, 34, -37, -49, -3,
         [](cairo_t* cr, const Palette& p, bool d) { Bun(cr, p, d, -1); }},
        {"pellix_rank8_item_b", 8, 34, 34, 37, -49, -3,
         [](cairo_t* cr, const Palette& p, bool d) { Bun(cr, p, d, 1); }},
        {"pellix_rank9_item_a", 9, 48, 40, 10, -55, -3, TopHat},
        {"pellix_rank9_item_b", 9, 32, 16, 0, 19, -3, BowTie},
        {"pellix_rank10_item", 10, 32, 32, 31, -49, -3, Flower},
        {"pellix_rank11_item_a", 11, 70, 48, 0, -61, -3, WizardHat},
        {"pellix_rank11_item_b", 11, 48, 36, 0, 8, -3, Beard},
        {"pellix_rank12_item_a", 12, 50, 32, 0, -57, -3, Crown},
        {"pellix_rank12_item_b", 12, 100, 38, 0, 2, 0.5, Cape},
    };
    return kItems;
}

// Adds every item twice in the same size, once under its own name and once with _dead appended, so
// one can take the place of the other without being moved.
void AddItems(AtlasBuilder& builder, const Palette& p) {
    for (const ItemArt& item : ItemsList()) {
        // Copied out so that the stored drawing functions hold the function itself and no
        // reference to the table entry.
        const auto draw = item.draw;
        AddLocal(builder, item.name, item.w, item.h,
                 [p, draw](cairo_t* cr) { draw(cr, p, false); });
        AddLocal(builder, std::string(item.name) + "_dead", item.w, item.h,
                 [p, draw](cairo_t* cr) { draw(cr, p, true); });
    }
}

}  // namespace artgen::cards
