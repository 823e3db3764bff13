// Card numbers stay readable: every number colour against the card it sits on, in both looks,
// has a WCAG contrast ratio of at least 3:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/PaletteTables.h"

namespace pellix {
namespace {

double Linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ContrastRatio(Color a, Color b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color Role(const PaletteTables::Table& table, PellixColor role) {
    return table[static_cast<int>(role)];
}

TEST(CardContrastTest, RatioMatchesKnownValues) {
    EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0, 1e-6);
    EXPECT_NEAR(ContrastRatio(Color::White(), Color::White()), 1.0, 1e-9);
    // A mid grey measured by hand: #777777 on white is 4.48:1.
    EXPECT_NEAR(ContrastRatio(Color::FromHex(0x777777), Color::White()), 4.48, 0.01);
}

TEST(CardContrastTest, EveryCardNumberStandsOutFromItsCard) {
    // What each card shows: the 1 and 2 cards carry a light digit on their own colour; the cards
    // from 3 up are faced in the light text colour with the number tinted black, or the high-card
    // colour while the card is the best on the board.
    struct Case {
        const char* card;
        bool isColourRole;  // the number is a palette role (else plain black)
        PellixColor number;
        PellixColor face;
    };
    const Case cases[] = {
        {"1 card", true, PellixColor::TEXT_LIGHT, PellixColor::COLOR_ONE},
        {"2 card", true, PellixColor::TEXT_LIGHT, PellixColor::COLOR_TWO},
        {"3-and-up card", false, PellixColor::TEXT_DARK, PellixColor::TEXT_LIGHT},
        {"best card", true, PellixColor::COLOR_HIGHCARD, PellixColor::TEXT_LIGHT},
    };
    struct Look {
        const char* name;
        const PaletteTables::Table& table;
    };
    const Look looks[] = {{"day", PaletteTables::kDay}, {"night", PaletteTables::kNight}};
    for (const Look& look : looks) {
        for (const Case& c : cases) {
            const Color number = c.isColourRole ? Role(look.table, c.number) : Color::Black();
            const Color face = Role(look.table, c.face);
            // The 1 and 2 digits are drawn pure white at night too; check the lighter of the two.
            const double ratio = std::min(ContrastRatio(number, face),
                                          c.number == PellixColor::TEXT_LIGHT
                                              ? ContrastRatio(Color::White(), face)
                                              : ContrastRatio(number, face));
            EXPECT_GE(ratio, 3.0) << look.name << " " << c.card << " measures " << ratio << ":1";
        }
    }
}

}  // namespace
}  // namespace pellix
