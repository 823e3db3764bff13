#pragma once
// The colours of the two looks, one per colour role. They are the colours the art is painted
// with, so tinted sprites and text sit on the pictures as if drawn with them.
//   Day: a warm cream room, a soft blue-grey board, sky-blue 1s, coral 2s, white cards with
//   slate text, honey gold for the best card.
//   Night: deep indigo and navy, teal 1s and violet 2s, cards of warm parchment, amber light.
//   Every card number stands out from its card by at least 3:1, so the 1 and 2 cards and the
//   best card's number are only as light as that allows.
#include <array>

#include "engine/Math.h"
#include "presentation/PellixColor.h"

namespace pellix {

class GameObject;
class PaletteColors;

struct PaletteTables {
    using Table = std::array<Color, kPellixColorCount>;  // in role order

    // Day.
    static constexpr Color kDayOne = Color::FromHex(0x049BE4);    // sky blue
    static constexpr Color kDayTwo = Color::FromHex(0xFF587A);    // coral pink
    static constexpr Color kDayBoard = Color::FromHex(0xC7D6DF);  // soft blue-grey
    static constexpr Color kDayTextLight = Color::FromHex(0xFFFFFF);
    static constexpr Color kDayTextDark = Color::FromHex(0x3A4756);    // slate
    static constexpr Color kDayTextScore = Color::FromHex(0xEE8A3A);   // warm orange
    static constexpr Color kDayBackground = Color::FromHex(0xFDF6E9);  // cream
    static constexpr Color kDayHighCard = Color::FromHex(0xC7860E);    // deep honey
    static constexpr Color kDayGold = Color::FromHex(0xF5B731);
    static constexpr Color kDayHighlight = Color::FromHex(0xFFD45E);

    // Night.
    static constexpr Color kNightOne = Color::FromHex(0x2B979B);        // muted teal
    static constexpr Color kNightTwo = Color::FromHex(0xAD6BDE);        // soft violet
    static constexpr Color kNightBoard = Color::FromHex(0x2C3463);      // navy
    static constexpr Color kNightTextLight = Color::FromHex(0xF6EEDF);  // parchment
    static constexpr Color kNightTextDark = Color::FromHex(0x1C1F3D);   // deep indigo
    static constexpr Color kNightTextScore = Color::FromHex(0xFFB85C);  // amber
    static constexpr Color kNightBackground = Color::FromHex(0x1C1F3D);
    static constexpr Color kNightHighCard = Color::FromHex(0xC67502);
    static constexpr Color kNightGold = Color::FromHex(0xFFC46B);
    static constexpr Color kNightHighlight = Color::FromHex(0xFFB85C);

    static constexpr Table kDay{kDayOne,      kDayTwo,       kDayBoard,      kDayTextLight,
                                kDayTextDark, kDayTextScore, kDayBackground, kDayHighCard,
                                kDayGold,     kDayHighlight};
    static constexpr Table kNight{
        kNightOne,       kNightTwo,        kNightBoard,    kNightTextLight, kNightTextDark,
        kNightTextScore, kNightBackground, kNightHighCard, kNightGold,      kNightHighlight};
    // The board's backing is the board colour taken this far towards white.
    static constexpr float kBoardBackingWhiten = 0.35f;

    // The unused red palette repeats the day look, so every palette index has a full table.
    static constexpr const Table& kRed = kDay;
};

// Adds the colour table to `host`, filled with both looks (and the red one).
PaletteColors* AddPaletteColors(GameObject* host);

}  // namespace pellix
