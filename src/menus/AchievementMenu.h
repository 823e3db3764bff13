#pragma once
// Our achievement screen: every achievement with its picture and title, unlocked ones in full
// colour with the date, locked ones faded under a padlock. Columns follow the view's width.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/OnlineService.h"
#include "menus/Menu.h"

namespace pellix {

class LetterSpacer;
class TwoDeeSprite;

class AchievementMenu : public Menu {
public:
    // Locked medallions fade towards the page; the night page is dark, so they keep more.
    static constexpr float kLockedAlpha = 0.35f, kLockedAlphaNight = 0.5f;

    struct Cell {
        GameObject* root = nullptr;
        TwoDeeSprite* picture = nullptr;
        TwoDeeSprite* padlock = nullptr;
        LetterSpacer* title = nullptr;
        LetterSpacer* date = nullptr;
    };
    std::vector<Cell> cells;  // in the order of the game's list
    LetterSpacer* countText = nullptr;
    // Cell placement: set by the layout for the view's shape.
    float cellWidth = 150, cellHeight = 200, gridTop = 380, gridBottom = -440;
    bool rightToLeft = false;  // Arabic reads the grid from the right
    // From a cell's centre down to the bottom of its date line.
    static constexpr float kCellBelow = 96;

    AchievementMenu() {
        focusNavigation = true;
        moveDir = {0, 1, 0};
    }
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "AchievementMenu"; }

    // Columns for a view `width` units wide.
    static int Columns(float width);
    void Place(float viewWidth);
    nlohmann::json State() const;

private:
    void Show();
    std::vector<AchievementRecord> records_;
    bool loading_ = false;
    int request_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pellix
