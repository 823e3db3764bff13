#pragma once
// The pieces menu screens are built from: sprites and panels from the game's atlas, texts that
// follow the language and fit their width, buttons with their label, and the colours of the
// bars and pages. Shared by the scene builders of the menus.
#include <string>
#include <utility>

#include "engine/Math.h"
#include "presentation/PellixColor.h"
#include "text/LocalizationData.h"

namespace pellix {

class GameObject;
class LetterSpacer;
class SimpleButton;
class SolidRect;
class TwoDeeSprite;

namespace MenuParts {

struct ButtonLayout {
    std::string name;
    std::string picture;  // the up picture; the held one adds "DN"
    Vec3 at;
    Vec2 size;
    float scale = 1;
    std::string labelKey;  // empty: an icon button
    Color labelColor = Color::White();
};

// Per language, how far a label rises in its line (in units of its character size): Arabic and
// the CJK faces sit lower in their line than the rounded Latin face.
inline constexpr std::pair<Language, float> kLabelRise[] = {
    {Language::Arabic, 5.0f},
    {Language::Japanese, 1.2f},
    {Language::Korean, 1.2f},
    {Language::ChineseSimplified, 1.2f},
    {Language::ChineseTraditional, 1.2f},
};

Color Role(PellixColor c);
Color BarColor();      // the bars: a lighter shade of the board
Color BarLineColor();  // the line along a bar's inner edge
Color PageText();      // text on a page: dark by day, light by night
Color BarShadeColor();  // the shadow a bar casts: faint by day, deeper at night
TwoDeeSprite* AddSprite(GameObject* parent, const std::string& name, const std::string& texture,
                        Vec3 at, Vec2 scale = {1, 1}, Color color = Color::White());
// A flat panel of the given size, made from the white picture.
TwoDeeSprite* AddPanel(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, Color c);
// A filled rectangle: exact at any size in any renderer, for what spans the whole view (a bar,
// a veil) far wider than a picture could be stretched.
SolidRect* AddFill(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, Color c);
Language CurrentLanguage();
// A text that is not translated (numbers, names) in the game's font, in the face of `face`:
// room for `maxCharacters`, shrunk to `fitWidth` when that is set.
LetterSpacer* AddText(GameObject* parent, const std::string& name, Vec3 at, float size, Color c,
                      int maxCharacters, float fitWidth = 0, Language face = CurrentLanguage());
// A text in the game's font that follows the language; `fitWidth` shrinks a long translation
// to fit (or wraps it when `wrap`).
LetterSpacer* AddLocalized(GameObject* parent, const std::string& name, const std::string& key,
                           Vec3 at, float size, float fitWidth, Color color, bool wrap = false);
SimpleButton* AddButton(GameObject* parent, const ButtonLayout& layout);

}  // namespace MenuParts
}  // namespace pellix
