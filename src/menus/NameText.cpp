// Cleaning, cutting and shortening typed names by whole characters.
#include "menus/NameText.h"

#include <vector>

#include "util/KaHelp.h"

namespace pellix::NameText {
namespace {

// Decodes one code point at `i`; returns its byte length, 0 for an invalid sequence (overlong
// forms, surrogates and values beyond U+10FFFF included).
size_t Decode(std::string_view s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    char32_t min = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsUnwantedControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Marks that belong to the character before them: combining diacritics (Latin, Cyrillic,
// Arabic, Hebrew, the Indic scripts' vowel signs, kana voicing marks), variation selectors,
// emoji skin tones, and the joiner with whatever follows it.
bool Combines(char32_t c) {
    static constexpr char32_t kRanges[][2] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05C7},
        {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
        {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0903},
        {0x093A, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0E31, 0x0E31},
        {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
        {0x200D, 0x200D}, {0x20D0, 0x20FF}, {0x302A, 0x302F}, {0x3099, 0x309A},
        {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0100, 0xE01EF},
    };
    for (const auto& r : kRanges)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

int Units(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}

// Start byte of each character cluster of valid UTF-8 text, and the text's size at the end.
std::vector<size_t> ClusterStarts(std::string_view s) {
    std::vector<size_t> starts;
    bool joined = false;  // the previous code point was a joiner: this one belongs to it
    for (size_t i = 0; i < s.size();) {
        char32_t c = 0;
        size_t n = Decode(s, i, c);
        if (n == 0) n = 1, c = 0xFFFD;
        if (starts.empty() || (!Combines(c) && !joined)) starts.push_back(i);
        joined = c == 0x200D;
        i += n;
    }
    starts.push_back(s.size());
    return starts;
}

}  // namespace

std::string Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const size_t n = Decode(s, i, c);
        if (n == 0) {
            ++i;  // an invalid byte goes; decoding resumes at the next one
            continue;
        }
        if (!IsUnwantedControl(c)) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

int Utf16Length(std::string_view s) {
    int units = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const size_t n = Decode(s, i, c);
        units += n ? Units(c) : 1;
        i += n ? n : 1;
    }
    return units;
}

std::string SetText(std::string_view utf8, int maxUnits) {
    std::string t = Sanitize(utf8);
    std::erase(t, ';');
    // Whole clusters while they fit: a name never ends in half a character or a bare mark.
    const std::vector<size_t> starts = ClusterStarts(t);
    size_t keep = 0;
    int units = 0;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::string_view cluster(t.data() + starts[k], starts[k + 1] - starts[k]);
        const int u = Utf16Length(cluster);
        if (units + u > maxUnits) break;
        units += u;
        keep = starts[k + 1];
    }
    t.resize(keep);
    return KaHelp::CleanString(t);
}

std::string DropLast(std::string_view utf8) {
    if (utf8.empty()) return {};
    const std::vector<size_t> starts = ClusterStarts(utf8);
    // starts holds at least one cluster and the end.
    return std::string(utf8.substr(0, starts[starts.size() - 2]));
}

}  // namespace pellix::NameText
