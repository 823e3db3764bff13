#pragma once
// Arabic shaping: letters in their contextual forms (initial, medial, final, isolated, and the
// lam-alef ligatures) and every line in display order, through GNU FriBidi. Lines (split at
// '\n') are shaped one by one as right-to-left paragraphs and stay in their order, so numbers
// and Latin words inside a line keep reading left to right.
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

class ArabicShaper {
public:
    // The shaped text. When `visualToLogical` is given it receives, for every character of the
    // result, the index in `logical` it came from (the newlines map to themselves); the second
    // letter of a ligature has no place of its own in the result.
    static std::u32string Shape(std::u32string_view logical,
                                std::vector<int>* visualToLogical = nullptr);
    // Whether `text` holds a right-to-left letter (Arabic, Hebrew …).
    static bool HasRightToLeft(std::u32string_view text);
    // Whether `c` is itself a right-to-left character (shaped Arabic forms included).
    static bool IsRightToLeft(char32_t c);
};

}  // namespace pellix
