#pragma once
// The tutorial: teaches the game on the real board, page by page. Each page is a child object
// named by its place ("010Welcome" … "150Next") holding its texts ("TextTop", "TextBottom",
// "congrats"); the page scripts (TutorialPages) prepare the board and decide when the player
// has done what the page asks. After the last page the same board plays on as an ordinary game.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/GameSeams.h"
#include "menus/TutorialEntry.h"

namespace pellix {

class GameObject;
class LetterSpacer;
class Menu;
class Pellix;
class Transform;

class Tutorial : public Component, public TutorialSeam, public TutorialEntry {
public:
    Tutorial() { executionOrder = kExecutionOrder; }
    // After the controller's step, so a page's check sees the move of this very frame.
    static constexpr int kExecutionOrder = 10;

    // Scene configuration.
    GameObject* tutorials = nullptr;     // parent of the page objects
    GameObject* walls = nullptr;         // the board's side walls picture (may be missing)
    GameObject* defaultTitle = nullptr;  // the title art of the first page (may be missing)
    float congratsAppearTime = 0.75f;
    float topAppearTime = 1;
    float botAppearDelay = 0.5f;
    float botAppearTime = 1;
    float textDisappearTime = 0.75f;
    static constexpr float kBeginDelay = 0.75f;
    static constexpr float kEndDelay = 1;  // after the last fade, before the end
    static constexpr float kBottomSlide = 50;

    // The instance while it exists, also while hidden.
    static Tutorial* I() { return instance_; }

    // The state's "tutorial": the current page's name, or null (also before it is ever built).
    static void RegisterState();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // TutorialSeam.
    bool IsActive() const override { return isActive_; }
    bool AllowsNoSpawn() const override { return allowNoSpawn_; }
    // TutorialEntry: the empty board; then the first page after a short pause.
    void Prep(bool firstRun) override;
    void Begin(Menu* previous) override;

    void Next();
    // Finishes the tutorial: completed, and the board plays on as an ordinary game.
    void End();
    // The player chose to leave early: ends as End() does, the texts gone at once.
    void Skip();

    // Board operations. `vals` lists the board row by row from the top.
    void AppearGrid(const std::vector<int>& vals, bool canMove);
    void AppearTile(int x, int y, int value);
    void DisappearTile(int x, int y);
    void AllowMove();
    // Debug: forgets that the tutorial was completed.
    static void ClearTutorial();

    const std::string& pageName() const { return pageName_; }
    int onTutorial() const { return onTutorial_; }
    int pageCount() const { return int(parts_.size()); }
    // The last page has brought the mid-game bar down over the space above the board.
    bool barShown() const { return barShown_; }

private:
    Routine CoBegin();
    Routine TopAppear(std::vector<LetterSpacer*> texts, int serial);
    Routine BottomAppear(std::vector<LetterSpacer*> texts, bool longDelay, int serial);
    Routine CongratsAppear(LetterSpacer* text, int serial);
    // Fades `texts` out; unless `instant`, the board then opens again after a congratulation
    // and the tutorial ends once its last page has passed.
    Routine HideTexts(bool instant, std::vector<LetterSpacer*> texts, bool hadCongrats);
    std::vector<LetterSpacer*> ShownTexts() const;
    Routine AllowMoveLater(float seconds);
    void RunEntryScript();
    void RunCheck();
    static std::vector<LetterSpacer*> TextsUnder(GameObject* holder);

    static inline Tutorial* instance_ = nullptr;
    bool isActive_ = false;
    bool allowNoSpawn_ = false;
    std::vector<GameObject*> parts_;
    int onTutorial_ = -1;
    int numMovesTilNext_ = -1;
    int lastNumMoves_ = 0;
    int numMoves_ = 0;
    std::string pageName_;
    std::vector<LetterSpacer*> topTexts_, botTexts_;
    LetterSpacer* congrats_ = nullptr;
    bool textsActive_ = false;
    int textSerial_ = 0;  // grows with every page's texts and every hiding
    bool firstRun_ = false;
    bool ended_ = false;
    bool barShown_ = false;  // the last page brought the bar's middle piece
};

}  // namespace pellix
