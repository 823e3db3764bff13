#pragma once
// One high-score plaque: the sixteen cells of a finished board in miniature, the player's name,
// the score and how long the game took. Its colours follow the palette.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "menus/PlaqueSupply.h"
#include "presentation/PellixColor.h"

namespace pellix {

class LetterSpacer;
class TwoDeeSprite;

class Plaque : public Component {
public:
    std::array<TwoDeeSprite*, 16> tiles{};
    std::array<LetterSpacer*, 16> numbers{};
    std::array<TwoDeeSprite*, 16> tris{};  // the marker shown instead of numbers above 6144
    LetterSpacer* nameText = nullptr;
    LetterSpacer* scoreText = nullptr;
    LetterSpacer* timeText = nullptr;
    TwoDeeSprite* background = nullptr;
    Vec2 size;  // the plaque's picture in its own units, for sharing it

    Plaque() { frameCalls = false; }
    void Awake() override;
    void OnDestroy() override;

    void Load(const PlaqueSupply::PlaqueInfo& info);
    void ApplyColors();
    // The picture of a plaque cell for a card value.
    static const std::string& CellFrame(int value);
    // The colour of the plaque's plain writing (a gray plaque's name, the time) in this palette.
    static PellixColor InkRole();
    // The name as the plaque shows it.
    static std::string ShownName(const std::string& name);

    bool isRecap() const { return isRecap_; }
    int highestNum() const { return highestNum_; }
    const std::array<int, 16>& layout() const { return layout_; }

private:
    bool isRecap_ = false;
    std::array<int, 16> layout_{};
    int highestNum_ = 0;
    int paletteListener_ = 0;
};

}  // namespace pellix
