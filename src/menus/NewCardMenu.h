#pragma once
// The new-card screen: a card rank reached for the first time (or a card tapped on the title
// board) is introduced on a swipe-away card with its face, its name and its biography, over a
// white veil, with sparkles and the fanfare. While it is up no button in the application takes
// touches and the board takes no moves; they come back once it has faded out.
#include <string>

#include "audio/EmoteType.h"
#include "engine/Math.h"
#include "menus/SwipeCardMenu.h"

namespace pellix {

class AnimTile;
class LetterSpacer;
class LocalizedText;
class Pellix;
class Sparkles;
class SolidRect;

class NewCardMenu : public SwipeCardMenu {
public:
    static constexpr int kFirstShownRank = 5;      // 48: the first card met this way in play
    // The veil dims what is behind the card: white by day. By night white would grey the dark
    // page into a milky haze, so a deep blue darkens it instead.
    static constexpr float kVeilAlpha = 0.5f;
    static constexpr Color kNightVeil{0.02f, 0.03f, 0.08f, 0.6f};
    static constexpr float kGameDelay = 1;         // the card waits for the move's merge to show
    static constexpr const char* kSmile = "smile";

    SolidRect* whiteness = nullptr;  // the veil
    Transform* cardPosition = nullptr;  // where the card sits, under the slider
    LetterSpacer* nameText = nullptr;
    LocalizedText* nameLocalizedText = nullptr;
    LetterSpacer* explainText = nullptr;
    LocalizedText* explainLocalizedText = nullptr;
    Sparkles* fx = nullptr;
    float fxWarmUp = 3;
    float fadeOutTime = 0.5f;
    int rank = 1;
    EmoteType idleEmote = EmoteType::IDLE;
    float cardScale = 1.6f;
    AnimTile* tile = nullptr;  // made on first use from the controller's card template
    bool fadingOut = true;
    Pellix* controller = nullptr;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    const char* MenuName() const override { return "NewCardMenu"; }

    // A new highest rank in play: the screen shows for 48 and above, never in the tutorial.
    static void HandleUpgrade(int newRank);
    // Shows the screen for any rank (a card tapped on the title board).
    static void ShowNewCard(int rank);
    // The veil's colour at full strength in the palette in force.
    static Color VeilColor();
    static NewCardMenu* Load();
    // The screen is up (from activation until it has faded out).
    static bool Showing();

protected:
    Routine DropIn() override;
    void Done(Vec2 d) override;

private:
    void MakeCard();
    void ForgetVoice();  // the card no longer takes the idle turn
    Routine VeilIn();
    Routine SlideOut(Vec2 d);
    Routine FadeOut();
    RoutineId veil_ = 0;
    std::string smileName_;  // the face animation's full name for this rank, made at activation
};

}  // namespace pellix
