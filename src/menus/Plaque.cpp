// A plaque's cells, texts and colours.
#include "menus/Plaque.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "game/BoardGeometry.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
constexpr int kMarkerAbove = 6144;  // a card beyond this has no room for its number
constexpr float kDayDeepening = 0.4f;
Color Role(PellixColor c) {
    return PaletteColors::I() ? PaletteColors::GetColor(c) : Color::White();
}
}  // namespace

const std::string& Plaque::CellFrame(int value) {
    // Kept as strings: a plaque loads as the strip moves, and a frame allocates nothing.
    static const std::string kOne = "pellix_score_rankA", kTwo = "pellix_score_rankB",
                             kOther = "pellix_score_rankC";
    return value == 1 ? kOne : value == 2 ? kTwo : kOther;
}

std::string Plaque::ShownName(const std::string& name) {
    return KaHelp::CleanString(name);
}

void Plaque::Awake() {
    paletteListener_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) { ApplyColors(); });
}

void Plaque::OnDestroy() {
    PaletteSwapper::PaletteSwapped.Remove(paletteListener_);
}

void Plaque::Load(const PlaqueSupply::PlaqueInfo& info) {
    isRecap_ = info.isRecap;
    layout_ = info.layout;
    highestNum_ = 0;
    int score = 0;
    for (int i = 0; i < 16; ++i) {
        const int v = layout_[i];
        highestNum_ = std::max(highestNum_, v);
        if (v > 0) score += BoardGeometry::GetScore(v);
        const bool empty = v <= 0;
        if (TwoDeeSprite* t = tiles[i]) {
            t->SetVisible(!empty);
            if (!empty) t->SetTexture(CellFrame(v));
            t->Commit();
        }
        const bool numbered = v > 2 && v <= kMarkerAbove;
        if (LetterSpacer* n = numbers[i]) {
            n->gameObject()->SetActive(numbered);
            if (numbered) n->SetText(std::to_string(v));
        }
        if (TwoDeeSprite* m = tris[i]) m->gameObject()->SetActive(v > kMarkerAbove);
    }
    if (scoreText) scoreText->SetText(KaHelp::AddCommas(score));
    if (nameText) nameText->SetText(ShownName(info.name));
    if (timeText) timeText->SetText(info.totalTime);
    if (background) {
        static const std::string kRecap = "pellix_bg_score", kOther = "pellix_bg_score_gray";
        background->SetTexture(isRecap_ ? kRecap : kOther);
        background->Commit();
    }
    ApplyColors();
}

PellixColor Plaque::InkRole() {
    // The night plaque is a dark panel, so its plain writing takes the light text colour.
    return PaletteSwapper::isNightMode() ? PellixColor::TEXT_LIGHT : PellixColor::TEXT_DARK;
}

void Plaque::ApplyColors() {
    const bool normal = PaletteSwapper::GetCurrentPalette() == PaletteType::Normal;
    // By night the gold would vanish on the cream cells; the best card's own colour stays clear.
    const Color best = Role(normal ? PellixColor::COLOR_TWO : PellixColor::COLOR_HIGHCARD);
    for (int i = 0; i < 16; ++i) {
        if (LetterSpacer* n = numbers[i])
            n->SetColor(layout_[i] == highestNum_ ? best : Color::Black());
        if (TwoDeeSprite* m = tris[i]) {
            m->color = Role(PellixColor::COLOR_GOLD);
            m->Commit();
        }
    }
    // The day plaque is white: its gold name and orange score are taken a shade deeper there,
    // so they stay readable as writing and not only as colour.
    auto deep = [normal](PellixColor c) {
        return normal ? Color::Lerp(Role(c), Role(PellixColor::TEXT_DARK), kDayDeepening) : Role(c);
    };
    if (scoreText) scoreText->SetColor(deep(PellixColor::TEXT_SCORE));
    if (nameText) nameText->SetColor(isRecap_ ? deep(PellixColor::COLOR_GOLD) : Role(InkRole()));
    if (timeText) timeText->SetColor(Role(InkRole()));
}

}  // namespace pellix
