#pragma once
// The store's scrambler: keeps values from being readable as plain text or numbers in the
// preferences. Not a cipher. A text of n UTF-16 units becomes 1 + 2n units: a key character
// telling the shift, then each shifted unit followed by a random filler.
#include <string>
#include <string_view>

namespace pellix {

class Crypto {
public:
    Crypto() = delete;

    // Key and filler characters are the upper-case letters A..Z (startRando 'A', 26 of them):
    // the scrambled form of the store's usual content (digits, '-', '|', letters) stays one
    // byte per unit in UTF-8, free of control characters, NULs and surrogates, so it travels
    // unchanged through SQLite, the cloud blob and JSON dumps; 24 shifts (2..25) make repeated
    // scramblings of one value differ.
    static constexpr int startRando = 'A';
    static constexpr int randoSpread = 26;

    static std::u16string Scramble(std::u16string_view plain);
    static std::u16string Unscramble(std::u16string_view scrambled);

    // The same on the game's UTF-8 strings. Units that are not valid UTF-16 on their own (a
    // shifted surrogate) are carried in the generalized UTF-8 form, so every text round-trips.
    static std::string Scramble(std::string_view text);
    // The same into `out`, reusing its memory: a save scrambles a few dozen values per move.
    static void ScrambleInto(std::string_view text, std::string& out);
    // The longest UTF-8 scramble of a text of `bytes` bytes: its length varies with the shift
    // drawn (a shifted '|' takes one byte or two), up to the key and three bytes a byte.
    static constexpr size_t MaxScrambledSize(size_t bytes) { return 1 + 3 * bytes; }
    static std::string Unscramble(std::string_view stored);

    static std::u16string ToUtf16(std::string_view text);
    static std::string FromUtf16(std::u16string_view text);
};

}  // namespace pellix
