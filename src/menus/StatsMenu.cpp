// The statistics screen: activation, the fill-in of its figures, scrolling and its buttons.
#include "menus/StatsMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "menus/MainMenu.h"
#include "menus/MenuPaths.h"
#include "menus/MidgameMenu.h"
#include "menus/MoreMasterMenu.h"
#include "menus/NewCardMenu.h"
#include "menus/RankGraph.h"
#include "menus/ScoreGraph.h"
#include "menus/SimpleButton.h"
#include "menus/StatsLayout.h"
#include "persistence/GooglePlayData.h"
#include "persistence/Stats.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TallScreenOffset.h"
#include "text/LetterSpacer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
using Kavra::KavraInput;
constexpr float kEaseRate = 10;
constexpr float kCloudRepopulateDelay = 0.25f;
constexpr float kFlickWidth = 1536;  // a flick is scaled to a screen this many pixels wide
constexpr float kMaxFlickScale = 1.5f;
constexpr float kFlickShare = 0.2f;

float EaseFactor() {
    return Clamp01(kEaseRate * Time::deltaTime);
}
}  // namespace

StatsMenu* StatsMenu::Load() {
    return dynamic_cast<StatsMenu*>(Registered(MenuPaths::kStatsGame));
}

void StatsMenu::Awake() {
    Menu::Awake();
    GameCamera::AddResizer(this);
    paletteListener_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) { ApplyColors(); });
    RegisterAs(MenuPaths::kStatsGame);
}

void StatsMenu::OnDestroy() {
    PaletteSwapper::PaletteSwapped.Remove(paletteListener_);
    if (cloudListener_) GooglePlayData::CloudDataLoaded.Remove(cloudListener_);
    cloudListener_ = 0;
    Menu::OnDestroy();
}

void StatsMenu::ApplyColors() {
    if (scoreGraph) scoreGraph->ApplyColors();
    if (rankGraph) rankGraph->ApplyColors();
}

void StatsMenu::Activate(Menu* deactivate) {
    if (NewCardMenu* card = NewCardMenu::Load())
        if (card->activated) card->Deactivate();
    // The game in progress counts as the latest game; opened without one (from the carousel
    // after a game) the screen shows the recorded games alone.
    withCurrent_ = Pellix::InProgress() && Pellix::I() && !Pellix::shortBoard;
    Menu::Activate(deactivate);
    Populate();
    scrollRoot_ = TallScreenOffset::GetTallness(true) * kTallScrollRoot;
    if (scroll) scroll->localPosition.y = scrollRoot_;
    targetPosition_ = scrollRoot_;
    if (!cloudListener_)
        cloudListener_ =
            GooglePlayData::CloudDataLoaded.Add([this](const std::vector<std::string>&) {
                Log::Info("Detected cloud update event");
                Invoke(
                    [this] {
                        if (activated) Populate();
                    },
                    kCloudRepopulateDelay);
            });
    Log::Info("Screen: Stats");
}

void StatsMenu::Deactivate() {
    Menu::Deactivate();
    if (cloudListener_) GooglePlayData::CloudDataLoaded.Remove(cloudListener_);
    cloudListener_ = 0;
}

void StatsMenu::Populate() {
    gamesPerFrame = StatsLayout::GamesPerFrame(Stats::numGames);
    int current = 0, currentRank = 0;
    if (withCurrent_) {
        Pellix* p = Pellix::I();
        p->RecountScore();
        current = Pellix::score;
        currentRank = p->GetHighestRank();
    }
    if (scoreGraph) scoreGraph->Populate(gamesPerFrame, withCurrent_, current);
    if (rankGraph) rankGraph->Populate(gamesPerFrame, currentRank);
    shownGames_ = 0;
    totalGames_ = Stats::numGames + (withCurrent_ ? 1 : 0);
    counting_ = true;
    if (numGames) numGames->SetText("0");
    PlaceBelowChart();
}

void StatsMenu::PlaceBelowChart() {
    if (!rankGraph) return;
    // From the content's origin down to the chart's last bar; the chart may stand above the
    // origin (beside the graph on a wide view).
    const Transform& chart = rankGraph->transform();
    totalHeight = std::max(0.0f, rankGraph->ContentHeight() - chart.localPosition.y);
    if (bottomBar) {
        // The achievements bar stands below the chart's last bar.
        bottomBar->SetActive(true);
        bottomBar->transform.localPosition.x = chart.localPosition.x;
        bottomBar->transform.localPosition.y =
            chart.localPosition.y + rankGraph->endPosition().y - kAchievementsGap;
        totalHeight += kAchievementsGap;
    }
    totalHeight += bottomInset;
}

bool StatsMenu::filling() const {
    return counting_ || (scoreGraph && scoreGraph->filling()) ||
           (rankGraph && rankGraph->filling());
}

float StatsMenu::scrollY() const {
    return scroll ? scroll->localPosition.y : 0;
}
float StatsMenu::scrollMin() const {
    return StatsLayout::ScrollFor(scrollRoot_, totalHeight, GameCamera::GetHeight()).min;
}
float StatsMenu::scrollMax() const {
    return StatsLayout::ScrollFor(scrollRoot_, totalHeight, GameCamera::GetHeight()).max;
}

void StatsMenu::StepCounter() {
    if (!counting_) return;
    shownGames_ = std::min(shownGames_ + std::max(1, gamesPerFrame), totalGames_);
    if (numGames) numGames->SetText(KaHelp::AddCommas(shownGames_));
    counting_ = shownGames_ < totalGames_;
}

void StatsMenu::Scroll() {
    if (!scroll) return;
    const StatsLayout::ScrollRange range =
        StatsLayout::ScrollFor(scrollRoot_, totalHeight, GameCamera::GetHeight());
    float& y = scroll->localPosition.y;
    TouchArray<Slide>& slides = KaInput::GetSlides();
    const bool input = !CameraMoving() && !disableButtons;
    // A finger that is down holds the content even on a frame whose slide another part took.
    if ((slides.Count() == 0 && !KaInput::hasTouch) || !input) {
        dragTouch_ = kNoTouch;
        targetPosition_ += (range.Clamp(targetPosition_) - targetPosition_) * EaseFactor();
        y += (targetPosition_ - y) * EaseFactor();
    } else {
        // The content follows the finger one to one, measured from where this finger was last
        // seen, so a frame whose slide another part took loses nothing.
        for (int s = 0; s < slides.Count(); ++s) {
            const Slide* slide = slides.Get(s);
            if (!slide) continue;
            const float at = KaInput::WorldPos(slide->curPos).y;
            const bool known = slide->touchID == dragTouch_ && slide->state != SlideState::NEW;
            const float from = known ? dragY_ : KaInput::WorldPos(slide->prevPos).y;
            dragTouch_ = slide->touchID;
            dragY_ = at;
            if (!slide->moved) continue;
            y += at - from;
            targetPosition_ += (y - targetPosition_) * EaseFactor();
        }
    }
    if (!input) return;
    TouchArray<Flick>& flicks = KaInput::GetFlicks();
    for (int f = 0; f < flicks.Count(); ++f) {
        const Flick* flick = flicks.Get(f);
        if (!flick || !flick->onRelease) continue;
        const float k = std::min(kFlickWidth / KaInput::ScreenSize().x, kMaxFlickScale);
        targetPosition_ += k * flick->vector.y * kFlickShare;
    }
    const float action = KavraInput::GetActionFloat("Menu/ScrollY");
    const int keys = KavraInput::GetNavigationVector().y;
    if (action != 0 || keys != 0) {
        // The wheel or stick up, and the up arrow, bring the top of the screen back.
        targetPosition_ -= action * scrollSensitivity * kActionUnit + float(keys) * kKeyStep;
        targetPosition_ = range.Clamp(targetPosition_);
    }
}

void StatsMenu::Update() {
    Dispatch();
    if (!activated) return;
    StepCounter();
    Scroll();
    // The achievements bar scrolls under the fixed bar at the bottom: there it takes no touch,
    // so a press on "Back" is Back's.
    if (achievementsButton && bottomBar && Camera::main()) {
        const float barTop =
            Camera::main()->transform().position().y - GameCamera::GetHeight() / 2 + bottomInset;
        achievementsButton->touchable = achievementsButton->WorldArea().bottom >= barTop;
    }
    if (!CameraMoving() && !disableButtons &&
        (BackKeyDown() || KavraInput::IsActionTriggered("Menu/Back")))
        Back();
}

void StatsMenu::Resize() {
    if (!activated) return;
    // The screen stays one view width beside the one it came from, so a wider view shows
    // nothing of that one; the camera stops there.
    // Only while the camera shows it (or comes to it): a screen it is leaving stays.
    GameCamera* cam = GameCamera::I();
    if (cam && cam->AimsAt(this)) {
        Vec3 at = transform().position();
        at.x = (previous ? previous->transform().position().x : 0) + GameCamera::GetWidth();
        transform().SetPosition(at);
        cam->ArriveAt(this, at + Vec3(0, 0, GameCamera::kDepth));
    }
    // The content keeps how far it was scrolled from its top, which moves with the view's shape.
    const float oldRoot = scrollRoot_;
    scrollRoot_ = TallScreenOffset::GetTallness(true) * kTallScrollRoot;
    const float shift = scrollRoot_ - oldRoot;
    targetPosition_ = std::clamp(targetPosition_ + shift, scrollMin(), scrollMax());
    if (scroll)
        scroll->localPosition.y =
            std::clamp(scroll->localPosition.y + shift, scrollMin(), scrollMax());
}

void StatsMenu::Back() {
    Pellix* p = Pellix::I();
    if (dynamic_cast<MoreMasterMenu*>(previous)) {
        GoBack();
    } else if (Pellix::InProgress() && p) {
        p->LoadGame();
        if (p->ui.midMenu) {
            p->ui.midMenu->Activate(this);
            p->ui.midMenu->ShowBarAtOnce();
        }
        p->AllowPause(true);
    } else if (p && p->ui.mainMenu) {
        p->ui.mainMenu->Activate(this);
    }
}

void StatsMenu::OnPress(const std::string& button) {
    if (button == "Back")
        Back();
    else if (button == "Achievements")
        GameSeams::Online().ShowAchievements();
}

}  // namespace pellix
