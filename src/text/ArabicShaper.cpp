/*
 * Turns text from reading order into display order, one line at a time, and records where each
 * shown character came from. Shape cuts the text at newlines and hands each line to ShapeLine,
 * which finds directions and joining forms, replaces the letters by their shaped forms and then
 * reorders them. The work arrays are shared by all calls, so calls must not overlap.
 */
#include "text/ArabicShaper.h"

#include <fribidi.h>

namespace pellix {
namespace {
// Scratch arrays kept between calls: shaping runs at layout time, which must not allocate once
// texts have settled.
struct Scratch {
    std::vector<FriBidiChar> chars, visual;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<FriBidiArabicProp> joining;
    std::vector<FriBidiStrIndex> map;
    // The arrays run in parallel, one entry per character of the line. Shrinking a vector keeps
    // its memory, so a shorter line after a long one allocates nothing.
    void Resize(size_t n) {
        chars.resize(n);
        visual.resize(n);
        types.resize(n);
        brackets.resize(n);
        levels.resize(n);
        joining.resize(n);
        map.resize(n);
    }
};

void ShapeLine(std::u32string_view line, int offset, Scratch& s, std::u32string& out,
               std::vector<int>* v2l) {
    const auto n = FriBidiStrIndex(line.size());
    if (n == 0) return;
    s.Resize(size_t(n));
    for (FriBidiStrIndex i = 0; i < n; ++i) s.chars[i] = FriBidiChar(line[i]);
    fribidi_get_bidi_types(s.chars.data(), n, s.types.data());
    fribidi_get_bracket_types(s.chars.data(), n, s.types.data(), s.brackets.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    const bool ok = fribidi_get_par_embedding_levels_ex(s.types.data(), s.brackets.data(), n, &base,
                                                        s.levels.data()) != 0;
    if (!ok) {
        // Out of memory inside FriBidi: show the letters unshaped rather than nothing.
        for (FriBidiStrIndex i = 0; i < n; ++i) {
            out.push_back(line[i]);
            if (v2l) v2l->push_back(offset + i);
        }
        return;
    }
    fribidi_get_joining_types(s.chars.data(), n, s.joining.data());
    fribidi_join_arabic(s.types.data(), n, s.levels.data(), s.joining.data());
    // Shaping overwrites its text in place, so it works on a copy.
    s.visual = s.chars;
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, s.levels.data(), n, s.joining.data(), s.visual.data());
    // FriBidi moves the map's entries together with the characters. Starting from 0, 1, 2 …, entry
    // v then tells which character of the line stands at display place v.
    for (FriBidiStrIndex i = 0; i < n; ++i) s.map[i] = i;
    if (fribidi_reorder_line(flags, s.types.data(), n, 0, base, s.levels.data(), s.visual.data(),
                             s.map.data()) == 0) {
        // After a failed reorder the map goes back to the identity, so each entry is still a valid
        // index into the line.
        for (FriBidiStrIndex i = 0; i < n; ++i) s.map[i] = i;
    }
    for (FriBidiStrIndex i = 0; i < n; ++i) {
        // A ligature leaves a filler where its second letter was; it takes no room.
        if (s.visual[i] == FRIBIDI_CHAR_FILL && line[s.map[i]] != FRIBIDI_CHAR_FILL) continue;
        out.push_back(char32_t(s.visual[i]));
        if (v2l) v2l->push_back(offset + int(s.map[i]));
    }
}
}  // namespace

bool ArabicShaper::HasRightToLeft(std::u32string_view text) {
    for (char32_t c : text)
        if (IsRightToLeft(c)) return true;
    return false;
}

bool ArabicShaper::IsRightToLeft(char32_t c) {
    // Digits and spaces have no right-to-left type, so they answer false.
    return FRIBIDI_IS_RTL(fribidi_get_bidi_type(FriBidiChar(c)));
}

std::u32string ArabicShaper::Shape(std::u32string_view logical, std::vector<int>* v2l) {
    static Scratch scratch;
    std::u32string out;
    out.reserve(logical.size());
    if (v2l) {
        v2l->clear();
        v2l->reserve(logical.size());
    }
    size_t start = 0;
    // The bound includes the size so that a last empty line is visited too: for "ab\n" the second
    // round starts at 3, finds nothing to shape and ends the loop.
    while (start <= logical.size()) {
        size_t end = logical.find(U'\n', start);
        if (end == std::u32string_view::npos) end = logical.size();
        // ShapeLine counts from the line's start; passing that start makes the recorded indexes
        // count in the whole text.
        ShapeLine(logical.substr(start, end - start), int(start), scratch, out, v2l);
        if (end == logical.size()) break;
        out.push_back(U'\n');
        if (v2l) v2l->push_back(int(end));
        start = end + 1;
    }
    return out;
}

}  // namespace pellix
