#pragma once
// The title screen: a top bar with the title letters, a bottom bar with "Play", "More" and
// "Tutorial", and behind them a decorative board with one card for every rank the player has
// reached, which can be slid about (no new cards come) and tapped to meet a card. Activation
// decides between this screen, resuming the saved game with the mid-game bar, and the tutorial.
#include <functional>
#include <string>
#include <vector>

#include "menus/Menu.h"

namespace pellix {

class LetterSpacer;
class MidgameMenu;
class Pellix;
class Transform;

class MainMenu : public Menu {
public:
    static constexpr int kMaxDecorativeCards = 12;
    static constexpr float kCardInterval = 0.075f;   // seconds between decorative cards
    static constexpr float kBuildDelay = 0.4f;       // before the first card
    static constexpr float kTopSlideTime = 0.75f;    // the title bar leaves to the right
    static constexpr float kBottomSlideTime = 0.4f;  // the button bar drops

    MidgameMenu* midMenu = nullptr;
    Transform* topBar = nullptr;
    Transform* bottomBar = nullptr;
    std::vector<LetterSpacer*> title;
    GameObject* defaultTitle = nullptr;
    GameObject* triangulous = nullptr;  // decoration shown when the board is complete
    GameObject* statusCover = nullptr;
    GameObject* previewRoot = nullptr;  // the next-card preview: no next card on the title
    Pellix* controller = nullptr;       // the game controller; found when not set
    // Rest positions of the bars (local to the menu), set by the layout.
    Vec3 topBarRest{}, bottomBarRest{};
    // Opens the new-card screen for a tapped decorative card (installed by that screen).
    static inline std::function<void(int rank)> showNewCard;
    // Whether the new-card screen is up: the title screen then ignores input.
    static inline std::function<bool()> newCardActivated;

    void Awake() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    void Deactivate() override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "MainMenu"; }

    void StartGame(bool tutorial);
    void Prep();
    void OwnTitle(const std::vector<LetterSpacer*>& letters);
    bool starting() const { return starting_; }
    bool building() const { return building_; }

    // The decorative board's cards for a highest rank: values in placing order (top row first,
    // left to right), at most twelve.
    static std::vector<int> DecorativeValues(int highestRank);

private:
    Routine BuildBoard();
    Routine StartGameCo(bool tutorial);
    bool TutorialAvailable() const;
    void TapCard();
    Vec3 topBarPosition{}, bottomBarPosition{};
    bool stopBuilding = false;
    bool building_ = false;
    bool starting_ = false;  // the start slide runs: presses wait for it to end
};

}  // namespace pellix
