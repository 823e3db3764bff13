// Card numbers and the digits of values past 6144. They are drawn white: the game tints them
// (black, the gold-card colour, or white on the final card).
#include <cmath>
#include <string>

#include "CardKit.h"

namespace artgen::cards {

namespace {

// Digits are designed in a 10 x 16 box with a stroke of 3.4; a "1" is narrower.
constexpr double kBoxH = 16;
// Half of the stroke falls on each side of the path, so paths stay about 1.8 inside the box: the
// "0" starts at x = 1.8 and its ink at 0.1.
constexpr double kStroke = 3.4;
constexpr double kGap = 1.4;

// A character that is not a digit also takes 10 units, although DigitPath draws nothing for it.
double Advance(char d) {
    return d == '1' ? 6.5 : 10;
}

// Only adds to the path; DrawDigits strokes all digits together. Shapes that begin with an arc
// open a new sub-path first, since cairo_arc would otherwise draw a line from the end of the
// previous digit.
void DigitPath(cairo_t* cr, char d) {
    switch (d) {
        case '0':
            RoundedRect(cr, 1.8, 1.8, 6.4, 12.4, 3.2);
            break;
        case '1':
            cairo_move_to(cr, 1.5, 4.3);
            cairo_line_to(cr, 4.1, 1.8);
            cairo_line_to(cr, 4.1, 14.2);
            break;
        case '2':
            cairo_new_sub_path(cr);
            cairo_arc(cr, 5, 5.0, 3.1, M_PI + 0.15, 2 * M_PI + 0.55);
            cairo_line_to(cr, 1.8, 14.2);
            cairo_line_to(cr, 8.3, 14.2);
            break;
        case '3':
            cairo_new_sub_path(cr);
            cairo_arc(cr, 5, 4.9, 3.0, M_PI + 0.3, 2.5 * M_PI);
            // The upper arc ends at the bottom of its circle, y = 4.9 + 3.0 = 7.9, and this one
            // starts at the top of its own, 11.1 - 3.2 = 7.9, so the halves meet. Changing a
            // radius or centre means moving the other arc too.
            cairo_arc(cr, 5, 11.1, 3.2, -M_PI / 2, 0.82 * M_PI);
            break;
        case '4':
            cairo_move_to(cr, 6.6, 14.2);
            cairo_line_to(cr, 6.6, 1.8);
            cairo_line_to(cr, 1.7, 10.4);
            cairo_line_to(cr, 8.4, 10.4);
            break;
        case '5':
            cairo_move_to(cr, 8.0, 1.8);
            cairo_line_to(cr, 2.9, 1.8);
            cairo_line_to(cr, 2.7, 7.7);
            // Cairo joins the current point to the start of the arc, which lies at about (2.8,
            // 7.7), right beside the end of the stem.
            cairo_arc(cr, 5, 10.4, 3.5, -0.72 * M_PI, 0.82 * M_PI);
            break;
        case '6':
            cairo_move_to(cr, 7.4, 2.1);
            cairo_curve_to(cr, 4.0, 1.1, 1.7, 5.2, 1.7, 10.7);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 5, 10.8, 3.3, 0, 2 * M_PI);
            cairo_close_path(cr);
            break;
        case '7':
            cairo_move_to(cr, 1.7, 1.8);
            cairo_line_to(cr, 8.3, 1.8);
            cairo_line_to(cr, 3.9, 14.2);
            break;
        case '8':
            cairo_new_sub_path(cr);
            // The two circles touch at y = 7.7: 4.75 + 2.95 from above and 11.0 - 3.3 from below.
            cairo_arc(cr, 5, 4.75, 2.95, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 5, 11.0, 3.3, 0, 2 * M_PI);
            cairo_close_path(cr);
            break;
        case '9':
            cairo_new_sub_path(cr);
            cairo_arc(cr, 5, 5.2, 3.3, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_move_to(cr, 8.3, 5.3);
            cairo_curve_to(cr, 8.3, 10.8, 6.0, 14.9, 2.6, 13.9);
            break;
        default:
            break;
    }
}

// The gap goes before every digit but the first, so "12" is 6.5 + 1.4 + 10 = 17.9 units wide and
// an empty string is 0.
double UnitsWidth(const std::string& digits) {
    double w = 0;
    for (size_t i = 0; i < digits.size(); ++i) w += Advance(digits[i]) + (i ? kGap : 0);
    return w;
}

}  // namespace

double DigitsWidth(const std::string& digits, double height) {
    return UnitsWidth(digits) * height / kBoxH;
}

void DrawDigits(cairo_t* cr, const std::string& digits, double cx, double cy, double height,
                Color color) {
    const double s = height / kBoxH;
    cairo_save(cr);
    // Moves to the top left corner of the row, so the digits can be laid out from x = 0 in box
    // units.
    cairo_translate(cr, cx - UnitsWidth(digits) * s / 2, cy - height / 2);
    cairo_scale(cr, s, s);
    double x = 0;
    cairo_new_path(cr);
    for (char d : digits) {
        // The path is not part of the state that cairo_save keeps, so the points added here
        // survive the restore and only the shift is undone.
        cairo_save(cr);
        cairo_translate(cr, x, 0);
        DigitPath(cr, d);
        cairo_restore(cr);
        x += Advance(d) + kGap;
    }
    // A single stroke for the whole row keeps a translucent colour even where lines cross. The
    // scale is still active, so the line thickens with the digits: at height 30 it is 3.4 * 30 /
    // 16, about 6.4 units.
    Source(cr, color);
    cairo_set_line_width(cr, kStroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Long numbers get smaller digits so that 4-digit cards still fit the card's width.
double NumberHeight(size_t digits) {
    // "6144" is 40.7 box units wide, which makes about 58.5 card units at height 23 but 76 at
    // height 30.
    switch (digits) {
        case 1:
        case 2:
            return 30;
        case 3:
            return 27;
        default:
            return 23;
    }
}

void AddNumbers(AtlasBuilder& builder, const Palette& /*p*/) {
    const Color white{1, 1, 1, 1};
    for (int rank = 1; rank <= kRankCount; ++rank) {
        const std::string digits = std::to_string(CharacterOf(rank).value);
        const double h = NumberHeight(digits.size());
        // The extra 6 leaves about 3 units free on each side. A "3" at height 30 is 18.75 wide, so
        // its picture is 25 x 36.
        const int w = static_cast<int>(std::ceil(DigitsWidth(digits, h))) + 6;
        const int hh = static_cast<int>(std::ceil(h)) + 6;
        AddLocal(builder, "pellix_rank" + std::to_string(rank) + "_num", w, hh,
                 [digits, h, white](cairo_t* cr) { DrawDigits(cr, digits, 0, 0, h, white); });
    }
    // These digits share one picture size, unlike the card numbers above. At height 24 a "1" is
    // 9.75 wide and the others 15, each centred in the 20 units.
    for (int d = 0; d <= 9; ++d) {
        const std::string digit(1, static_cast<char>('0' + d));
        AddLocal(builder, "pellix_overage_num" + digit, 20, 30,
                 [digit, white](cairo_t* cr) { DrawDigits(cr, digit, 0, 0, 24, white); });
    }
}

}  // namespace artgen::cards
