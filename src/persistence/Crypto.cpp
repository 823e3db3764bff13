// The store's scrambler, and the UTF-8 / UTF-16 conversions it works through.
#include "persistence/Crypto.h"

#include "engine/Random.h"

namespace pellix {
namespace {

// Calls `unit` with each UTF-16 unit of a UTF-8 text, in order; a malformed sequence gives
// U+FFFD.
template <class Unit>
void ForEachUtf16Unit(std::string_view s, Unit&& unit) {
    size_t i = 0;
    auto cont = [&](size_t k) {
        return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
    };
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if (b >= 0xC2 && b < 0xE0 && cont(i + 1)) {
            cp = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            len = 2;
        } else if (b >= 0xE0 && b < 0xF0 && cont(i + 1) && cont(i + 2)) {
            cp = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            if (cp < 0x800)
                cp = 0xFFFD;
            else
                len = 3;
        } else if (b >= 0xF0 && b < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
                 (s[i + 3] & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF)
                cp = 0xFFFD;
            else
                len = 4;
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(static_cast<char16_t>(0xD800 + (cp >> 10)));
            unit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            unit(static_cast<char16_t>(cp));
        }
    }
}

// Appends one code point in UTF-8; a lone surrogate takes the generalized three-byte form.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string Crypto::Scramble(std::u16string_view plain) {
    const int a = Random::Range(2, randoSpread);
    std::u16string out;
    out.reserve(1 + 2 * plain.size());
    out.push_back(static_cast<char16_t>(startRando + a));
    for (char16_t c : plain) {
        out.push_back(static_cast<char16_t>((c + a) & 0xFFFF));
        out.push_back(static_cast<char16_t>(startRando + Random::Range(0, randoSpread)));
    }
    return out;
}

std::u16string Crypto::Unscramble(std::u16string_view scrambled) {
    if (scrambled.size() <= 1) return {};
    const int a = static_cast<int>(scrambled[0]) - startRando;
    std::u16string out;
    out.reserve(scrambled.size() / 2);
    for (size_t i = 1; i < scrambled.size(); i += 2)
        out.push_back(static_cast<char16_t>((static_cast<int>(scrambled[i]) - a) & 0xFFFF));
    return out;
}

std::string Crypto::Scramble(std::string_view text) {
    std::string out;
    ScrambleInto(text, out);
    return out;
}

// The UTF-16 scramble written straight out in UTF-8, with the same draws in the same order.
// Every shifted unit stands between two letters (the key or a filler), so none pairs with a
// neighbour into one code point: each is encoded on its own.
void Crypto::ScrambleInto(std::string_view text, std::string& out) {
    const int a = Random::Range(2, randoSpread);
    out.clear();
    out.push_back(static_cast<char>(startRando + a));
    ForEachUtf16Unit(text, [&](char16_t c) {
        AppendUtf8(out, static_cast<char16_t>((c + a) & 0xFFFF));
        out.push_back(static_cast<char>(startRando + Random::Range(0, randoSpread)));
    });
}

std::string Crypto::Unscramble(std::string_view stored) {
    return FromUtf16(Unscramble(ToUtf16(stored)));
}

std::u16string Crypto::ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    ForEachUtf16Unit(s, [&](char16_t unit) { out.push_back(unit); });
    return out;
}

std::string Crypto::FromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace pellix
