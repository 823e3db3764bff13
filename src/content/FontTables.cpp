/*
 * Chooses the font and line settings for each language and hands them to texts. The choice runs
 * from the language to a font name, a file and a face within it, with a fallback file behind each.
 * A shared style gathers the results on first use and is refilled in place when its default font
 * is no longer the registered one.
 */
#include "content/FontTables.h"

#include <string>

#include "engine/Font.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {
// Per-font line steps, added to the text's own: lines step by their tallest letter, so faces
// whose descenders and accents reach far (the rounded Latin and Cyrillic, Arabic) need more air
// than the CJK faces, whose characters fill the em.
constexpr FontSettings kRoundedSettings{0.0f, 1.0f, 0.35f};
constexpr FontSettings kArabicSettings{0.0f, 1.0f, 0.35f};
constexpr FontSettings kCjkSettings{0.0f, 1.0f, 0.2f};

Font* Make(const char* name, std::string_view file, int face) {
    return Font::Get(name,
                     {{std::string(file), face}, {std::string(FontTables::kFallbackFile), 0}});
}
// Callers check IsCjk first, so the default case stands for Simplified Chinese. Keep it in step
// with CjkName: Korean must give both face 1 and "CJK-KR".
int CjkFace(Language language) {
    switch (language) {
        case Language::Japanese:
            return FontTables::kCjkJapanese;
        case Language::Korean:
            return FontTables::kCjkKorean;
        case Language::ChineseTraditional:
            return FontTables::kCjkTraditional;
        default:
            return FontTables::kCjkSimplified;
    }
}
const char* CjkName(Language language) {
    switch (language) {
        case Language::Japanese:
            return "CJK-JP";
        case Language::Korean:
            return "CJK-KR";
        case Language::ChineseTraditional:
            return "CJK-TC";
        default:
            return "CJK-SC";
    }
}
bool IsCjk(Language l) {
    return l == Language::ChineseSimplified || l == Language::ChineseTraditional ||
           l == Language::Japanese || l == Language::Korean;
}
}  // namespace

Font* FontTables::FontForLanguage(Language language) {
    if (language == Language::Arabic) return Make("Arabic", kArabicFile, 0);
    if (IsCjk(language)) return Make(CjkName(language), kCjkFile, CjkFace(language));
    // Any language not caught above lands here, including one newly added to the enum.
    return Make("Rounded", kRoundedFile, 0);
}

const FontStyle& FontTables::GameStyle() {
    // Rebuilt when the fonts were forgotten (tests clear them between cases).
    static FontStyle style;
    // Before the first build both pointers can be null and so compare equal; the second test
    // forces the build then.
    if (style.defaultFont != Font::Find("Rounded") || !style.defaultFont) {
        // Emptying the style first keeps a rebuild from appending the languages twice.
        style = {};
        style.defaultFont = FontForLanguage(Language::English);
        style.defaultFontSettings = kRoundedSettings;
        for (Language l : {Language::Arabic, Language::ChineseSimplified,
                           Language::ChineseTraditional, Language::Japanese, Language::Korean}) {
            // The three lists grow together, so one index means the same language in each.
            style.languages.push_back(l);
            style.fonts.push_back(FontForLanguage(l));
            style.fontSettings.push_back(l == Language::Arabic ? kArabicSettings : kCjkSettings);
        }
    }
    return style;
}

// Only sets fields on the text; the game scene calls it before the first SetText.
void FontTables::ApplyGameStyle(LetterSpacer& text, Language language) {
    const FontStyle& style = GameStyle();
    const FontSettings& fs = style.GetSettingsForLanguage(language);
    text.font = style.GetFontForLanguage(language);
    text.baseYOffset = fs.yOffset;
    text.baseLineSpacing = fs.lineSpacing;
    text.ySpritePositioningMultiplier = fs.ySpritePositioningMultiplier;
    text.language = language;
}

}  // namespace pellix
