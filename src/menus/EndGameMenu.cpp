// The end-game card: the play time, the drop-in, and closing the finale on dismissal.
#include "menus/EndGameMenu.h"

#include <string>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "menus/MenuPaths.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "presentation/GameCamera.h"
#include "text/LetterSpacer.h"
#include "util/DateTime.h"
#include "util/KaHelp.h"

namespace pellix {

void EndGameMenu::Awake() {
    SwipeCardMenu::Awake();
    Create(MenuPaths::kEndGame);
}

EndGameMenu* EndGameMenu::Load() {
    return dynamic_cast<EndGameMenu*>(Registered(MenuPaths::kEndGame));
}

// The argument is dropped and the base gets null, so the menu the caller names is not passed on
// for closing.
void EndGameMenu::Activate(Menu* deactivate) {
    (void)deactivate;
    Menu::Activate(nullptr);
    KeepDepth();
    if (swipeText) swipeText->SetAlpha(0);
    // The card must stand above the view before StartDropIn runs: its resting place is raised by
    // one offscreen offset plus kDropAbove.
    if (slider)
        slider->SetPosition(slidePosition + GameCamera::GetOffscreenPosition(1) +
                            Vec3(0, kDropAbove, 0));
    StartDropIn();
    std::string stored;
    {
        LocalSave local;
        stored = KaRemember::String("StartTimestamp");
    }
    DateTime start;
    // The parse runs only on a non-empty string, and start is read further down only when known is
    // true.
    const bool known = !stored.empty() && DateTime::TryParseStored(stored, start);
    const std::string span = known ? KaHelp::TimespanToString(start, Pellix::finishTime) : "";
    // A game without a start time (or not finished) shows no time rather than a wrong one.
    const bool show = !span.empty();
    if (timeTitle) timeTitle->gameObject()->SetActive(show);
    if (timeText) {
        timeText->gameObject()->SetActive(show);
        if (show) timeText->SetText(span);
    }
}

// The flag is raised before the finale is ended, so a second swipe during the slide returns at
// once and End is not called twice.
void EndGameMenu::Done(Vec2 d) {
    if (slidingOut_) return;
    slidingOut_ = true;
    StopHintFade();
    GameSeams::Ending().End();
    StartRoutine(SlideOut(d));
}

Routine EndGameMenu::SlideOut(Vec2 d) {
    const Vec3 from = slider ? slider->position() : Vec3();
    // A sideways swipe carries the card two view widths, a vertical one a single view height; d =
    // (1, 0) moves it 2 * width right.
    const Vec3 by{2 * GameCamera::GetWidth() * d.x, GameCamera::GetHeight() * d.y, 0};
    for (float t = 0;; t += Time::deltaTime) {
        const float p = Clamp01(t / kSlideOutTime);
        if (slider) slider->SetPosition(from + by * p);
        if (swipeText) swipeText->SetAlpha(1 - p);
        // The exit test follows the move, so the last pass draws p = 1 before Deactivate.
        if (t >= kSlideOutTime) break;
        co_await NextFrame();
    }
    Deactivate();
}

}  // namespace pellix
