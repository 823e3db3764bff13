// The title screen: activation, the decorative board, presses, keys and the start slide.
#include "menus/MainMenu.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RawInput.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/Pellix.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "menus/MenuPaths.h"
#include "menus/MidgameMenu.h"
#include "menus/SimpleButton.h"
#include "menus/TutorialEntry.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "persistence/Scoreboard.h"
#include "presentation/GameCamera.h"
#include "presentation/Tile.h"
#include "startup/Initialize.h"
#include "startup/Loader.h"
#include "text/LetterSpacer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
using Kavra::KavraInput;

// Drops the sideways offset and keeps height and depth, giving the start slide a centred starting
// point.
Vec3 AtHeight(const Transform* t) {
    const Vec3 p = t->position();
    return {0, p.y, p.z};
}
}  // namespace

// One value per reached rank, lowest first, cut off at kMaxDecorativeCards. A highest rank of 2
// gives the values of ranks 1 and 2; 0 gives an empty list and so a bare board.
std::vector<int> MainMenu::DecorativeValues(int highestRank) {
    std::vector<int> values;
    for (int i = 0; i < kMaxDecorativeCards && i < highestRank; ++i)
        values.push_back(Pellix::GetValue(i + 1));
    return values;
}

void MainMenu::Awake() {
    Menu::Awake();
    if (!controller) controller = Pellix::I();
    if (controller) controller->ui.mainMenu = this;
    if (midMenu) midMenu->gameObject()->SetActive(true);
}

bool MainMenu::TutorialAvailable() const {
    return Resources::HasBuilder(MenuPaths::kTutorial);
}

// Chooses between three ways on: an unfinished tutorial closes this screen, a game in progress is
// loaded and this screen closes, and otherwise the title stays up with its decorative board.
void MainMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    starting_ = false;
    // The bars return to their rest places, undoing the last start slide.
    if (topBar) topBar->localPosition = topBarRest;
    if (bottomBar) bottomBar->localPosition = bottomBarRest;
    // Read only after the bars are back at rest, since StartGameCo slides them from these
    // positions; read earlier, they would carry the offset of the last slide.
    if (topBar) topBarPosition = AtHeight(topBar);
    if (bottomBar) bottomBarPosition = AtHeight(bottomBar);
    for (LetterSpacer* l : title)
        if (l) l->SetAlpha(1);

    if (!Pellix::completedTutorial && TutorialAvailable()) {
        // The first run goes straight into the tutorial, which start-up begins.
        Deactivate();
    } else if (Pellix::InProgress()) {
        if (previewRoot) previewRoot->SetActive(true);
        if (controller) controller->LoadGame();
        int endState = 0;
        {
            LocalSave local;
            endState = KaRemember::Int("EndGameState");
        }
        // The game's own menu is shown at once only when the stored end state is 0; any other
        // value leaves it as it is.
        if (endState == 0 && midMenu) midMenu->QuickShow();
        Deactivate();
    } else {
        if (midMenu) midMenu->QuickHide();
        if (previewRoot) previewRoot->SetActive(false);
        StartRoutine(BuildBoard());
        Log::Info("Screen: Main Menu");
        if (statusCover) statusCover->SetActive(false);
    }
    if (defaultTitle) defaultTitle->SetActive(true);
}

void MainMenu::Deactivate() {
    Menu::Deactivate();
    building_ = false;
    if (triangulous) triangulous->SetActive(false);
}

void MainMenu::Prep() {
    if (midMenu) midMenu->QuickHide();
}

// Hangs the letters on the top bar so they travel with it in the start slide. Null letters are
// skipped here but stay in the stored list, which is why Activate tests each one.
void MainMenu::OwnTitle(const std::vector<LetterSpacer*>& letters) {
    for (LetterSpacer* l : letters) {
        if (!l || !topBar) continue;
        l->gameObject()->SetParent(topBar->gameObject(), true);
        l->transform().localPosition.y = 0;
    }
    title = letters;
}

// Starts a game that spawns nothing and lays out one card per reached rank, with a pause after
// each. StartGameCo ends it early through stopBuilding.
Routine MainMenu::BuildBoard() {
    building_ = true;
    stopBuilding = false;
    Pellix* p = controller;
    if (!p) {
        building_ = false;
        co_return;
    }
    Pellix::shortBoard = true;
    p->StartGame(false);
    Pellix::doSpawn = false;
    Pellix::canMove = false;
    Pellix::noGold = true;
    co_await NextFrame();

    // Blocked again after the frame and once per card, so a change made elsewhere during a wait
    // does not let the player move the unfinished board.
    Pellix::canMove = false;
    const Scoreboard* board = Pellix::GetLeaderboard();
    const int highest = board ? board->GetHighRank() : 0;
    {
        LocalSave local;
        KaRemember::Int("CelebrateRank", highest);
    }
    co_await WaitSeconds(kBuildDelay);

    const std::vector<int> values = DecorativeValues(highest);
    // Filling begins at the highest y and runs along x; when x reaches kMaxGridSize it returns to
    // 0 and y drops by one.
    int x = 0, y = Pellix::kMaxGridSize - 1;
    for (size_t i = 0; i < values.size(); ++i) {
        Pellix::canMove = false;
        Slot& cell = p->GetSlot(x, y);
        cell.type = SlotType::NUMBER;
        cell.value = values[i];
        // When no tile is to be had, the slot keeps its value but has no view, and TapCard then
        // ignores it.
        if (CardView* view = p->TakeTile()) {
            view->SetSlot(&cell, 0, SlotType::EMPTY);
            view->GotoCoords(Vec3(cell.coords));
            cell.tile = view;
            if (Tile* t = dynamic_cast<Tile*>(view)) t->Appear(1);
        }
        // Index i holds rank i + 1, so gold is sought only once the card of the highest rank lies
        // on the board. If that rank is above kMaxDecorativeCards, this is not reached and noGold
        // stays true.
        if (int(i) + 1 == highest) {
            Pellix::noGold = false;
            p->FindGold();
        }
        Pellix::refreshPreview = true;
        co_await WaitSeconds(kCardInterval);
        // Tested right after the wait, before the next slot is written, because a real game may
        // have started on the same board meanwhile. Leaving here also skips setting canMove, which
        // would otherwise interfere with that game.
        if (stopBuilding) {
            building_ = false;
            co_return;
        }
        if (++x == Pellix::kMaxGridSize) {
            x = 0;
            --y;
        }
    }
    if (triangulous) triangulous->SetActive(true);
    Pellix::canMove = true;
    co_await NextFrame();
    building_ = false;
}

void MainMenu::OnPress(const std::string& button) {
    if (newCardActivated && newCardActivated()) return;
    // The start slide is under way: a second "Play" would start a second game.
    if (starting_) return;
    if (triangulous) triangulous->SetActive(false);
    if (button == "Play") {
        StartGame(false);
    } else if (button == "Tutorial") {
        StartGame(true);
    } else if (button == "More") {
        if (Loader* l = Loader::I())
            l->WaitForAsyncLoad(Loader::kMenuScene, [this] {
                // The load may take a while, and the player may have left this screen before the
                // callback runs.
                if (!activated) return;
                // Until the "more" menu exists, its place is taken by the question whether to
                // close the game, so Escape twice still quits.
                Menu* more = Registered(MenuPaths::kMore);
                if (!more) more = Registered(MenuPaths::kConfirmQuitApp);
                if (more) more->Activate(this);
            });
    }
}

void MainMenu::StartGame(bool tutorial) {
    StartRoutine(StartGameCo(tutorial));
}

// Begins the tutorial or a game first and then slides the bars away over it, so the new board is
// already there during the slide. Closing this menu comes last.
Routine MainMenu::StartGameCo(bool tutorial) {
    // Until the slide ends, this makes OnPress and Update ignore further presses and card taps.
    starting_ = true;
    stopBuilding = true;
    Pellix::disableGold = false;
    Pellix::shortBoard = false;
    if (previewRoot) previewRoot->SetActive(true);
    TutorialEntry* entry = nullptr;
    if (tutorial && TutorialAvailable())
        if (Loader* l = Loader::I())
            if (GameObject* t = l->GetGameObject(MenuPaths::kTutorial)) {
                t->name = "Tutorial";
                // Stops at the first component that is a TutorialEntry. If there is none, entry
                // ends as null and an ordinary game starts instead.
                for (const auto& c : t->components())
                    if ((entry = dynamic_cast<TutorialEntry*>(c.get()))) break;
            }
    if (entry) {
        entry->Prep(false);
        entry->Begin(nullptr);
    } else {
        if (tutorial) Log::Info("The tutorial is not part of this build yet: a game starts");
        if (controller) controller->StartGame(true);
        if (midMenu) {
            midMenu->Activate(nullptr);
            // Started on midMenu, not on this menu, so the routine belongs to the menu that stays
            // open.
            midMenu->StartRoutine(midMenu->ShowBarCo());
        }
    }
    // The game's bar follows the title bar in, edge to edge.
    const Vec3 top = topBarPosition + Vec3(MidgameMenu::SlideDistance(), 0, 0);
    const Vec3 bottom = bottomBarPosition + Vec3(0, -0.5f * GameCamera::GetHeight(), 0);
    for (float t = 0;; t += Time::deltaTime) {
        if (topBar)
            topBar->SetPosition(KaHelp::FreeLerp(
                topBarPosition, top, Clamp01(KaHelp::Smooth(Clamp01(t / kTopSlideTime), 2))));
        if (bottomBar)
            bottomBar->SetPosition(
                KaHelp::FreeLerp(bottomBarPosition, bottom,
                                 Clamp01(KaHelp::Smooth(Clamp01(t / kBottomSlideTime), 2))));
        // The top bar's time alone sets the length of the slide; the inner Clamp01 holds the
        // bottom bar at its end if its own time runs out sooner.
        if (t >= kTopSlideTime) break;
        co_await NextFrame();
    }
    starting_ = false;
    Deactivate();
}

// Follows the first tap from the screen to the world, into the board's units and on to a slot,
// then flips the card there and reports its rank through showNewCard.
void MainMenu::TapCard() {
    TouchArray<Tap>& taps = KaInput::GetTaps();
    if (taps.Count() == 0 || CameraMoving() || !controller) return;
    const Tap* tap = taps.Get(0);
    if (!tap) return;
    Vec3 w = KaInput::WorldPos(tap->pos);
    // Board coordinates count in the board's own units; the board is scaled to fit the view.
    if (controller->ui.board) w = controller->ui.board->transform.InverseTransformPoint(w);
    const Vec2 c = Pellix::WorldToCoords({w.x, w.y});
    if (!Pellix::InBounds(c)) return;
    Slot& cell = controller->GetSlot(c);
    const int rank = cell.IsEmpty() ? 0 : Pellix::GetRank(cell.value);
    Tile* tile = dynamic_cast<Tile*>(cell.tile);
    // Rank 0 stands for an empty slot; a slot whose view is missing or is not a Tile has nothing
    // to flip.
    if (rank <= 0 || !tile) return;
    tile->Flip(Pellix::GetValue(rank), false);
    if (showNewCard) showNewCard(rank);
}

void MainMenu::Update() {
    if (!Initialize::gameReady) return;
    if (newCardActivated && newCardActivated()) return;
    if (activated && !starting_) TapCard();
    // The else-if chain allows one action per frame, with the menu shortcut ahead of the select
    // button.
    if (activated && !CameraMoving()) {
        if (KavraInput::IsActionTriggered("Game/Goto Menu"))
            OnPress("More");
        else if (KavraInput::IsActionTriggered("Game/Goto Stats"))
            OnPress("Tutorial");
        else if (KavraInput::IsSelectButtonDown())
            OnPress("Play");
    }
    // Tests activated afresh, since a press handled just above may have closed this menu.
    if (activated && !CameraMoving() && BackKeyDown()) OnPress("More");
    Dispatch();
}

}  // namespace pellix
