#pragma once
// The game's fonts: a rounded, friendly face for the Latin and Cyrillic languages, Noto faces for
// Arabic and for Chinese, Japanese and Korean (one face of the CJK collection per language, so
// each shows its own letter forms), each with the wide Noto Sans behind it for anything else.
#include <string_view>

#include "text/FontStyle.h"
#include "text/LocalizationData.h"

namespace pellix {

class Font;
class LetterSpacer;

class FontTables {
public:
    static constexpr std::string_view kRoundedFile = "Fonts/Comfortaa-Bold.ttf";
    static constexpr std::string_view kFallbackFile = "Fonts/NotoSans-Regular.ttf";
    static constexpr std::string_view kArabicFile = "Fonts/NotoSansArabic-Regular.ttf";
    static constexpr std::string_view kCjkFile = "Fonts/NotoSansCJK-Regular.ttc";
    // Faces of the CJK collection.
    static constexpr int kCjkJapanese = 0, kCjkKorean = 1, kCjkSimplified = 2, kCjkTraditional = 3;

    // The font a language's texts are drawn in.
    static Font* FontForLanguage(Language language);
    // The style every text of the game uses unless it names another.
    static const FontStyle& GameStyle();
    // Gives a text the game style's font and settings for `language`.
    static void ApplyGameStyle(LetterSpacer& text, Language language);
};

}  // namespace pellix
