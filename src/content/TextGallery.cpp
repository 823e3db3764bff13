/*
 * Lays out sample text for one language or for all of them, so that fonts, wrapping, colour runs
 * and inline pictures can be judged by eye. BuildTextGallery reads its words first, then creates a
 * root with a camera and previews the chosen palette before it adds text, because AddSample picks
 * its colours once, while it builds. AddSample loads the language's table and stacks four lines
 * downwards in a box, each made by AddText and measured before the next is placed. A single
 * language gets the full view at scale 1; the whole set shares a grid at a smaller scale.
 */
#include "content/TextGallery.h"

#include <algorithm>
#include <cstdio>

#include "content/FontTables.h"
#include "content/PaletteTables.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "text/LetterSpacer.h"
#include "text/LocalizationData.h"

namespace pellix {
namespace {
constexpr float kMargin = 20;
// Sizes of the sample lines, as characterSize, for the full-page view; the grid scales them.
constexpr float kTitleSize = 4.2f;
constexpr float kBodySize = 2.6f;
constexpr float kLabelSize = 1.6f;
// The game's usual spacing: a twelfth of the em between letters, three tenths of it for a space.
constexpr float kLetterSpacingPerSize = 0.8f;
constexpr float kSpaceSize = 3;
constexpr int kBodyCharacters = 160;

const char* const kTitleKey = "GameOver_Title";
const char* const kBodyKey = "Characters_3_Bio";
const char* const kColorKey = "Button_Play";
const char* const kSecondKey = "Button_More";
const char* const kSpriteTag = "[sprite=PellixAtlas:pellix_pre_3]";

// A table that cannot be read or parsed is logged and the gallery goes on, with Lookup putting key
// names where it finds no text.
TranslationTable LoadTable(Language language) {
    TranslationTable table;
    std::string text;
    const std::string path = LocalizationData::TranslationPath(language);
    if (!Resources::LoadText(path, text) || !LocalizationData::ParseTable(text, table))
        Log::Warning("Text gallery: cannot read " + path);
    return table;
}

// Returns the key itself when the table lacks it, so a missing translation shows on screen as its
// key and not as a gap.
std::string Lookup(const TranslationTable& t, const char* key) {
    const auto it = t.find(std::string_view(key));
    return it == t.end() ? std::string(key) : it->second;
}

LetterSpacer* AddText(GameObject* parent, const std::string& name, Language language, Vec3 at,
                      float size, int maxCharacters, const std::string& text, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = at;
    auto* t = go->AddComponent<LetterSpacer>();
    FontTables::ApplyGameStyle(*t, language);
    t->characterSize = size;
    // The spacing follows the size, so a line scaled down for the grid keeps its proportions: size
    // 2.6 gives 2.08.
    t->letterSpacing = kLetterSpacingPerSize * size;
    t->spaceSize = kSpaceSize;
    t->maxCharacters = maxCharacters;
    t->offset = 1;
    t->originalColor = color;
    // One entry for each character the text may hold, so the base colour covers a text of full
    // length.
    t->colors.assign(size_t(maxCharacters), color);
    t->SetText(text);
    return t;
}

// One language's sample in a box `width` wide whose top-left corner is `at`; returns its height.
float AddSample(GameObject* parent, Language language, Vec3 at, float width, float scale) {
    const TranslationTable table = LoadTable(language);
    // Dark text on the day's cream, light text on the night's indigo.
    const Color dark = PaletteColors::GetColor(
        PaletteSwapper::GetCurrentPalette() == PaletteType::Night ? PellixColor::TEXT_LIGHT
                                                                  : PellixColor::TEXT_DARK);
    const bool rtl = language == Language::Arabic;
    GameObject* box =
        GameObject::Create(std::string(LocalizationData::LanguageName(language)), parent);
    box->transform.localPosition = at;
    // The top of the next line, 0 at the box's top and falling. The lambda changes it by
    // reference, so the order of the calls is the order on screen.
    float y = 0;
    auto line = [&](const std::string& name, float size, int max, const std::string& text,
                    bool wrap, Color color, Language lang) {
        LetterSpacer* t = AddText(box, name, lang, {0, y, 0}, size * scale, max, text, color);
        if (wrap) {
            t->wrap = true;
            t->maxWidth = width;
        } else {
            t->maxWidth = width;  // shrink to fit
        }
        // Tests the line's own language, not the sample's: the Arabic sample's label is passed as
        // English and is not forced right to left.
        if (lang == Language::Arabic) {
            t->forceRightToLeft = true;  // right-aligned in the box
            t->maxWidth = width;
        }
        // Lays the text out now, because the advance below reads its line count and fit scale.
        t->ManualUpdate();
        // An empty text still counts as one line. A line that was shrunk to fit takes less room,
        // hence the fit scale; the gap added after it is 3.5 times the scaled size, 14.7 units for
        // the title at scale 1.
        y -= std::max(1, t->lineCount()) * t->lineHeight() * (t->baseLineSpacing + t->lineSpacing) *
                 t->fitScale() +
             size * scale * 3.5f;
        return t;
    };
    line("Label", kLabelSize, 40,
         std::string(LocalizationData::LanguageName(language)) + "  (" +
             LocalizationData::LanguageEnumToCode(language) + ")",
         false, PaletteColors::GetColor(PellixColor::COLOR_ONE), Language::English);
    line("Title", kTitleSize, 40, Lookup(table, kTitleKey), false, dark, language);
    line("Body", kBodySize, kBodyCharacters, Lookup(table, kBodyKey), true, dark, language);
    const std::string play = "[color=TEXT_SCORE]" + Lookup(table, kColorKey) + "[/color]";
    const std::string more = "[color=0xFF6F8C]" + Lookup(table, kSecondKey) + "[/color]";
    const std::string tagged =
        rtl ? play + " " + kSpriteTag + " " + more : play + " " + kSpriteTag + " " + more;
    line("Tags", kBodySize, 60, tagged, false, dark, language);
    // y has moved down from 0, so its negation is the height used, with the gap after the last
    // line included.
    return -y;
}

// Accepts the locale code or the language's name, matched exactly. `out` is written only on a
// match.
bool ParseLanguage(const std::string& word, Language& out) {
    for (int i = 0; i < LocalizationData::kLanguageCount; ++i) {
        if (word == LocalizationData::localeCodes[i] ||
            word == LocalizationData::LanguageName(Language(i))) {
            out = Language(i);
            return true;
        }
    }
    return false;
}
}  // namespace

bool BuildTextGallery(const std::vector<std::string>& words, std::string& error) {
    bool night = false, all = true;
    Language only = Language::English;
    // Starts at 1, so the first word is not read as an option. Later words win: "ja" followed by
    // "ar" shows Arabic alone. An unknown word returns before any object is created.
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "night") {
            night = true;
        } else if (words[i] == "day") {
            night = false;
        } else if (ParseLanguage(words[i], only)) {
            all = false;
        } else {
            error = "the text gallery knows no language '" + words[i] + "'";
            return false;
        }
    }

    GameObject* root = GameObject::Create("TextGallery");
    AddPaletteColors(root);
    GameObject* camObject = GameObject::Create("GameCamera", root);
    camObject->transform.localPosition = {0, 0, GameCamera::kDepth};
    camObject->AddComponent<Camera>();
    camObject->AddComponent<GameCamera>();
    PaletteSwapper::Preview(night ? PaletteType::Night : PaletteType::Normal);

    const float viewW = GameCamera::GetWidth(), viewH = GameCamera::GetHeight();
    if (!all) {
        const float width = viewW - 2 * kMargin;
        AddSample(root, only, {-width / 2, viewH / 2 - kMargin, 0}, width, 1.0f);
        std::fprintf(stderr, "gallery: text, %s\n",
                     std::string(LocalizationData::LanguageName(only)).c_str());
        return true;
    }
    // Every language: two columns of seven.
    constexpr int kColumns = 2;
    // Rounds up so that an odd count still gets a row for its last language: 13 and 14 both give
    // 7.
    constexpr int kRows = (LocalizationData::kLanguageCount + kColumns - 1) / kColumns;
    const float cellW = (viewW - 2 * kMargin) / kColumns;
    const float cellH = (viewH - 2 * kMargin) / kRows;
    const float scale = 0.38f;
    for (int i = 0; i < LocalizationData::kLanguageCount; ++i) {
        const int col = i % kColumns, row = i / kColumns;
        // The 6 units here and the 12 taken off the width leave a gutter of 12 between the
        // columns. Index 5 lands in column 1, row 2.
        const Vec3 at{-viewW / 2 + kMargin + col * cellW + 6, viewH / 2 - kMargin - row * cellH, 0};
        AddSample(root, Language(i), at, cellW - 12, scale);
    }
    std::fprintf(stderr, "gallery: text, %d languages\n", LocalizationData::kLanguageCount);
    return true;
}

}  // namespace pellix
