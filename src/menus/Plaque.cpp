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
Color Role(PellixColor c) {
    return PaletteColors::I() ? PaletteColors::GetColor(c) : Color::White();
}
}  // namespace

const char* Plaque::CellFrame(int value) {
    if (value == 1) return "pellix_score_rankA";
    if (value == 2) return "pellix_score_rankB";
    return "pellix_score_rankC";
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
        background->SetTexture(isRecap_ ? "pellix_bg_score" : "pellix_bg_score_gray");
        background->Commit();
    }
    ApplyColors();
}

void Plaque::ApplyColors() {
    const bool normal = PaletteSwapper::GetCurrentPalette() == PaletteType::Normal;
    const Color best = Role(normal ? PellixColor::COLOR_TWO : PellixColor::COLOR_GOLD);
    for (int i = 0; i < 16; ++i) {
        if (LetterSpacer* n = numbers[i])
            n->SetColor(layout_[i] == highestNum_ ? best : Color::Black());
        if (TwoDeeSprite* m = tris[i]) {
            m->color = Role(PellixColor::COLOR_GOLD);
            m->Commit();
        }
    }
    if (scoreText) scoreText->SetColor(Role(PellixColor::TEXT_SCORE));
    if (nameText)
        nameText->SetColor(Role(isRecap_ ? PellixColor::COLOR_GOLD : PellixColor::TEXT_DARK));
    if (timeText) timeText->SetColor(Role(PellixColor::TEXT_DARK));
}

}  // namespace pellix
