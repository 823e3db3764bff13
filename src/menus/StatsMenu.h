#pragma once
// The statistics screen, reached from the mid-game bar's "Stats" (and from the "more" carousel):
// a vertical scroll view with the number of games played counting up, the score graph of the
// latest games and the rank chart. The figures fill in a few games per frame; the content
// follows a dragging finger, glides on after a flick, and scrolls with the wheel, the right
// stick and the arrow keys; "Back" returns to the game (or to the carousel it came from).
#include <cstdint>
#include <string>

#include "menus/Menu.h"

namespace pellix {

class GameObject;
class LetterSpacer;
class RankGraph;
class ScoreGraph;
class SimpleButton;

class StatsMenu : public Menu {
public:
    static constexpr float kAchievementsGap = 125;  // the achievements bar below the last bar
    static constexpr float kTallScrollRoot =
        50;                                   // the content's rest rises this much on a tall view
    static constexpr float kKeyStep = 150;    // one arrow press scrolls this far
    static constexpr float kActionUnit = 15;  // world units per unit of "Menu/ScrollY"

    static inline int gamesPerFrame = 6;
    static inline float totalHeight = 0;

    LetterSpacer* numGames = nullptr;
    ScoreGraph* scoreGraph = nullptr;
    RankGraph* rankGraph = nullptr;
    Transform* scroll = nullptr;      // the content that scrolls
    GameObject* bottomBar = nullptr;  // the achievements bar, under the last rank bar
    SimpleButton* achievementsButton = nullptr;
    float scrollSensitivity = 3;
    // The height of the fixed bar over the bottom of the view: the content scrolls that much
    // further, so its last line clears the bar.
    float bottomInset = 0;

    static StatsMenu* Load();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    void Deactivate() override;
    void OnPress(const std::string& button) override;
    void Resize() override;
    const char* MenuName() const override { return "StatsMenu"; }

    // Restarts the fill-in of every figure (a showing, a cloud update).
    void Populate();
    void ApplyColors();
    // Sets the content's height and puts the achievements bar below the chart, after the chart
    // was filled or moved.
    void PlaceBelowChart();

    // What the counter shows now, and where it ends.
    int shownGames() const { return shownGames_; }
    int totalGames() const { return totalGames_; }
    bool filling() const;
    float scrollY() const;
    float scrollMin() const;
    float scrollMax() const;
    float targetPosition() const { return targetPosition_; }
    bool withCurrent() const { return withCurrent_; }

private:
    void StepCounter();
    void Scroll();
    void Back();

    float scrollRoot_ = 0, targetPosition_ = 0;
    int shownGames_ = 0, totalGames_ = 0;
    bool counting_ = false, withCurrent_ = false;
    int cloudListener_ = 0, paletteListener_ = 0;
    static constexpr int64_t kNoTouch = -1000;
    int64_t dragTouch_ = kNoTouch;  // the finger the content follows, and its last world y
    float dragY_ = 0;
};

}  // namespace pellix
