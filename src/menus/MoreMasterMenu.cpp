// The "more" carousel: activation, the strip's motion under touches, flicks, keys and pads, the
// headers' change, the pages shown near the strip, and the buttons.
#include "menus/MoreMasterMenu.h"

#include <algorithm>
#include <cmath>

#include "audio/GameSound.h"
#include "audio/KaAudio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FrameCapture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RawInput.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "menus/ControlsMenu.h"
#include "menus/ClearMenu.h"
#include "menus/ConfirmDeleteMenu.h"
#include "menus/ConfirmMenu.h"
#include "menus/ConfirmQuitAppMenu.h"
#include "menus/LinkPages.h"
#include "menus/MainMenu.h"
#include "menus/MenuPaths.h"
#include "menus/MidgameMenu.h"
#include "menus/Plaque.h"
#include "menus/PlaqueShare.h"
#include "menus/StatsMenu.h"
#include "persistence/GooglePlayData.h"
#include "presentation/GameCamera.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix {
namespace {
using Kavra::KavraInput;
// Share of the remaining distance covered per second. A 0.02 s frame covers a fifth of it, so the
// motion starts fast and slows down near its goal.
constexpr float kEaseRate = 10;
constexpr float kHorizontalRatio = 1.25f;  // a drag this much wider than tall moves the strip
constexpr float kClearPageGap = 200;
constexpr float kCloudRepopulateDelay = 0.25f;
constexpr double kShareNoteTime = 5;
constexpr float kShareMargin = 10;  // the picture keeps a little of the page around the plaque  // seconds the note on a shared picture stays

// Clamped so that a long frame lands on the goal instead of passing it: from 0.1 s upward the
// factor is 1.
float EaseFactor() {
    return Clamp01(kEaseRate * Time::deltaTime);
}
}  // namespace

// Gives null when nothing is registered under the path or when the registered menu is of another
// type, so callers test the result.
MoreMasterMenu* MoreMasterMenu::Load() {
    return dynamic_cast<MoreMasterMenu*>(Registered(MenuPaths::kMore));
}

void MoreMasterMenu::Awake() {
    Menu::Awake();
    GameCamera::AddResizer(this);
    if (clearMenu)
        clearMenu->repopulateMore = [this] {
            // False keeps the clearing page and its undo state although the scores have just
            // changed. With five plaques the strip ends at -6; once all are gone it ends at -1,
            // still the clearing page, and SetIndex puts the strip there.
            Populate(false);
            SetIndex(minIndex_);
            Update();
        };
    RegisterAs(MenuPaths::kMore);
}

// Built afresh on each call from the present view width, so spacings follow a resize without being
// stored. Indices and offsets must be converted with a layout of the same width.
CarouselLayout MoreMasterMenu::Layout() const {
    CarouselLayout l =
        CarouselLayout::ForWidth(GameCamera::GetWidth(), GameCamera::IsPhoneWithNotch());
    l.numMenus = numMenus_;
    l.minIndex = minIndex_;
    l.showClearMenu = showClearMenu_;
    return l;
}

// Page and header share one index, so both are erased together; otherwise later pages would show
// their neighbour's header. The header list may be shorter than the page list. An index out of
// range is ignored.
void MoreMasterMenu::RemoveMenu(int i) {
    if (i < 0 || i >= int(subMenus.size())) return;
    subMenus[i]->Deactivate();
    subMenus[i]->gameObject()->SetActive(false);
    subMenus.erase(subMenus.begin() + i);
    if (i < int(subHeaders.size())) {
        if (subHeaders[i]) subHeaders[i]->gameObject()->SetActive(false);
        subHeaders.erase(subHeaders.begin() + i);
    }
    numMenus_ = int(subMenus.size());
}

void MoreMasterMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    if (!removedMenus_) {
        // Once: a link page whose address this build leaves empty has nothing to offer.
        removedMenus_ = true;
        // Runs from the back because RemoveMenu erases from the list: only entries already looked
        // at move down.
        for (int i = int(subMenus.size()) - 1; i >= 0; --i)
            if (auto* link = dynamic_cast<LinkPage*>(subMenus[i]); link && !link->offersLink())
                RemoveMenu(i);
    }
    numMenus_ = int(subMenus.size());
    for (Menu* m : subMenus) {
        // Set ahead of Activate so that the flag already holds while the page is being activated.
        m->handleTransitions = false;
        m->Activate(nullptr);
    }
    if (clearMenu) {
        clearMenu->handleTransitions = false;
        clearMenu->moreMenu = this;
        clearMenu->Activate(nullptr);
    }
    // Coming back from the delete question keeps the clearing page and its undo state, and the
    // strip opens on its leftmost entry instead of the first page.
    const bool fromDelete = dynamic_cast<ConfirmDeleteMenu*>(deactivate) != nullptr;
    Populate(!fromDelete);
    // A score without a game in progress means that a game has just ended: Retry takes the place
    // of Back, and the strip opens at -1, the first plaque.
    const bool afterGame = Pellix::curScore() != nullptr && !Pellix::InProgress();
    if (buttonBack) buttonBack->SetActive(!afterGame);
    if (buttonRetry) buttonRetry->SetActive(afterGame);
    SetIndex(afterGame ? -1 : (fromDelete ? minIndex_ : 0));
    if (Pellix::shortBoard) {
        Pellix::canMove = false;
        leftToTitleMoves_ = true;
    }
    // Only one handle is kept, so a second activation without a Deactivate between must not add
    // another listener; the first could then no longer be removed. Zero stands for no listener.
    if (!cloudListener_)
        cloudListener_ =
            GooglePlayData::CloudDataLoaded.Add([this](const std::vector<std::string>&) {
                // Another device's games arrived: the plaques are gathered anew a moment later.
                Log::Info("Detected cloud update event");
                Invoke(
                    [this] {
                        // The menu may have been left during the delay; then the plaques must stay
                        // hidden.
                        if (activated) Populate(true);
                    },
                    kCloudRepopulateDelay);
            });
    if (swipe)
        if (Localizer* loc = Localizer::I())
            swipe->SetText("<  " + loc->GetTranslation("MainMenu_Swipe") + "  >");
    Log::Info("Screen: More");
}

// The listener holds this object's pointer, so it must not outlive the menu, even when the menu is
// destroyed without having been deactivated.
void MoreMasterMenu::OnDestroy() {
    if (cloudListener_) GooglePlayData::CloudDataLoaded.Remove(cloudListener_);
    cloudListener_ = 0;
    Menu::OnDestroy();
}

void MoreMasterMenu::Deactivate() {
    Menu::Deactivate();
    for (Menu* m : subMenus) m->Deactivate();
    if (clearMenu) clearMenu->Deactivate();
    if (plaques) plaques->HidePlaques();
    // The value is static and outlives the visit, so it goes back to zero instead of keeping the
    // distance of a strip left in mid-glide.
    offsetDistance = 0;
    if (cloudListener_) GooglePlayData::CloudDataLoaded.Remove(cloudListener_);
    cloudListener_ = 0;
    // Moves are given back only if Activate took them away and the short board is still there.
    if (leftToTitleMoves_ && Pellix::shortBoard) Pellix::canMove = true;
    leftToTitleMoves_ = false;
}

// Gathers the plaques and derives the strip's left end from their number. The order matters: the
// count decides on the clearing page, both decide minIndex_, and the clearing page's place and the
// final clamp need minIndex_.
void MoreMasterMenu::Populate(bool resetClearMenu) {
    const bool recap = Pellix::curScore() != nullptr && !Pellix::InProgress();
    numPlaques_ = plaques ? plaques->ShowPlaques(&transform(), recap) : 0;
    if (resetClearMenu) {
        ClearMenu::undo = false;
        // A single plaque does not bring up the clearing page; it takes two. With resetClearMenu
        // false the earlier choice stands, whatever the count is now.
        showClearMenu_ = numPlaques_ >= 2;
    }
    // Plaques take -1 downward and the clearing page the place beyond them: five plaques give -5,
    // or -6 with the clearing page.
    minIndex_ = -numPlaques_ - (showClearMenu_ ? 1 : 0);
    if (plaques) plaques->plaqueSpacing = Layout().plaqueSpacing;
    PlaceClearMenu();
    // The index shown before may lie outside the new range. The inner max keeps the upper bound
    // from falling below the lower one, as std::clamp requires: with no pages and no plaques the
    // bounds would otherwise be 0 and -1.
    SetIndex(std::clamp(onIndex_, minIndex_, std::max(minIndex_, numMenus_ - 1)));
}

void MoreMasterMenu::PlaceClearMenu() {
    if (!clearMenu) return;
    const CarouselLayout l = Layout();
    // Moves with the strip, minIndex_ plaque spacings from its offset and a further gap to the
    // left. At -6 that is six spacings plus 200.
    clearMenu->transform().localPosition.x =
        motion_.curOffset - kClearPageGap + l.plaqueSpacing * float(minIndex_);
}

// With the clearing page at -6, index -6 takes its header and -5 to -1 share the score header.
// Null is a valid answer for a page without a header, and ChangeHeaders copes with it on either
// side.
LetterSpacer* MoreMasterMenu::HeaderFor(int i) const {
    if (i >= 0) return i < int(subHeaders.size()) ? subHeaders[i] : nullptr;
    if (i <= minIndex_ && showClearMenu_) return clearHeader;
    return scoreHeader;
}

void MoreMasterMenu::HideHeaders() {
    for (LetterSpacer* h : subHeaders)
        if (h) h->gameObject()->SetActive(false);
    if (clearHeader) clearHeader->gameObject()->SetActive(false);
    if (scoreHeader) scoreHeader->gameObject()->SetActive(false);
    // Forgetting both headers keeps ChangeHeaders from moving or fading one that belongs to an
    // abandoned change.
    fleeingHeader_ = arrivingHeader_ = nullptr;
}

// Jumps without a glide: shown and target offset become equal, all indices agree, and a header
// change under way is dropped. The indices are set before RefreshActiveMenus and PlaceParts, which
// read screenIndex_.
void MoreMasterMenu::SetIndex(int i) {
    motion_.curOffset = motion_.targetOffset = IndexToOffset(i);
    onIndex_ = screenIndex_ = motion_.touchIndex = i;
    HideHeaders();
    if (LetterSpacer* h = HeaderFor(i)) {
        h->gameObject()->SetActive(true);
        h->transform().localPosition = {0, 0, h->transform().localPosition.z};
        h->SetAlpha(1);
    }
    RefreshActiveMenus();
    PlaceParts();
    if (plaques) currentPlaque_ = plaques->SetPosition(motion_.curOffset);
    switchTime_ = -1;
}

void MoreMasterMenu::RefreshActiveMenus() {
    // The neighbours stay active so that a drag uncovers a page already there: at index 2, pages
    // 1, 2 and 3 are on.
    for (int i = 0; i < int(subMenus.size()); ++i)
        subMenus[i]->gameObject()->SetActive(std::abs(i - screenIndex_) <= 1);
    // On from one step before the left end: with the end at -6, from index -5.
    if (clearMenu)
        clearMenu->gameObject()->SetActive(showClearMenu_ && minIndex_ >= screenIndex_ - 1);
}

void MoreMasterMenu::PlaceParts() {
    const CarouselLayout l = Layout();
    const int last = int(subMenus.size()) - 1;
    // Only pages near the view are moved. The last one also follows when the strip is pulled more
    // than one index past the right end, where the neighbour test alone would leave it standing.
    for (int i = 0; i <= last; ++i)
        if (std::abs(i - screenIndex_) <= 1 || (i == last && screenIndex_ > last))
            subMenus[i]->transform().localPosition.x = motion_.curOffset + l.pageSpacing * float(i);
    if (screenIndex_ - 1 <= minIndex_) PlaceClearMenu();
}

// Without touches the strip settles towards its target; with them it follows the finger. The pass
// after a resize settles too, even if a finger is down.
void MoreMasterMenu::FollowTouches() {
    TouchArray<Slide>& slides = KaInput::GetSlides();
    const CarouselLayout l = Layout();
    if (slides.Count() == 0 || newOrientation_) {
        motion_.Settle(l, Time::deltaTime);
        slidingHoriz_ = false;
    } else {
        for (int s = 0; s < slides.Count(); ++s) {
            Slide* slide = slides.Get(s);
            if (!slide) continue;
            if (slide->state == SlideState::NEW) motion_.touchIndex = onIndex_;
            const Vec2 d = slide->startPos - slide->curPos;
            // Once set, the flag holds until no slide is left, so a drag that began sideways may
            // then wander up or down. A drag 40 high must be more than 50 wide to count.
            if (std::fabs(d.x) > kHorizontalRatio * std::fabs(d.y)) slidingHoriz_ = true;
            if (slide->moved && slidingHoriz_)
                motion_.Drag(
                    KaInput::WorldPos(slide->curPos).x - KaInput::WorldPos(slide->prevPos).x,
                    Time::deltaTime);
        }
    }
    newOrientation_ = false;
    offsetDistance =
        std::fabs(motion_.curOffset - l.IndexToOffset(l.OffsetToIndex(motion_.targetOffset)));
    TouchArray<Flick>& flicks = KaInput::GetFlicks();
    for (int f = 0; f < flicks.Count(); ++f) {
        const Flick* flick = flicks.Get(f);
        // The flag is cleared above when the slide list is empty, so a flick counts only in a
        // frame that still lists a slide.
        if (!flick || !flick->onRelease || !slidingHoriz_) continue;
        if (std::fabs(flick->vector.x) > kHorizontalRatio * std::fabs(flick->vector.y))
            motion_.Flick(l, flick->vector.x, KaInput::ScreenSize().x);
    }
}

void MoreMasterMenu::StepPage(int direction) {
    // Counted from onIndex_, which follows the shown offset, so a second step before the strip has
    // reached another index aims at the same page again.
    const int to = std::clamp(onIndex_ + direction, minIndex_, numMenus_ - 1);
    if (to == onIndex_) return;
    // A step moves like a release one page on: the strip glides there.
    motion_.touchIndex = onIndex_;
    motion_.targetOffset = IndexToOffset(to);
}

// Runs every frame with the index from before the motion: it starts a change when the header
// differs, then carries on the one under way.
void MoreMasterMenu::ChangeHeaders(int oldIndex) {
    LetterSpacer* from = HeaderFor(oldIndex);
    LetterSpacer* to = HeaderFor(onIndex_);
    // Between two plaques the header stays; any other move between different headers changes
    // it (crossing from the pages to the plaques too, so no page's title hangs over a score).
    if (onIndex_ != oldIndex && from != to) {
        // A change still under way ends at once.
        if (fleeingHeader_ && fleeingHeader_ != to) fleeingHeader_->gameObject()->SetActive(false);
        fleeingHeader_ = from;
        arrivingHeader_ = to;
        if (to) {
            to->gameObject()->SetActive(true);
            // A header that fled earlier was switched off fully faded, so its alpha must be
            // restored here.
            to->SetAlpha(1);
            to->transform().localPosition = {0, kHeaderRise, to->transform().localPosition.z};
        }
        switchTime_ = Time::unscaledTime;
    }
    // Negative means that no header has changed since the last SetIndex, so there is nothing to
    // move.
    if (switchTime_ < 0) return;
    const float e = float(Time::unscaledTime - switchTime_);
    if (arrivingHeader_ && e < kHeaderSlideTime) {
        Vec3& p = arrivingHeader_->transform().localPosition;
        // With frames of 0.02 s the header comes down from 150 to 120, then 96, and so on towards
        // 0.
        p.y += (0 - p.y) * EaseFactor();
    }
    if (fleeingHeader_) {
        // Halfway through the fade, at 0.075 s, the alpha is 0.5.
        fleeingHeader_->SetAlpha(1 - Clamp01(e / kHeaderFadeTime));
        if (e >= kHeaderFadeTime) {
            fleeingHeader_->gameObject()->SetActive(false);
            fleeingHeader_ = nullptr;
        }
    }
}

void MoreMasterMenu::Update() {
    Dispatch();
    if (!activated) return;
    // Both indices are kept from before the motion, for the header change and the page sound
    // further down.
    const int oldOn = onIndex_, oldScreen = screenIndex_;
    const CarouselLayout l = Layout();
    // Not clamped, unlike onIndex_ below: a strip pulled past an end gives an index outside the
    // range, which PlaceParts and the sound test allow for.
    screenIndex_ = l.OffsetToIndex(motion_.curOffset);
    // The controls page owns the keys while it waits for a new one (and until it is let go).
    const ControlsMenu* controls = ControlsMenu::Current();
    const bool keysTaken = controls && controls->capturing();
    if (!CameraMoving() && !disableButtons && !keysTaken) {
        // Keys and pads page the strip; the arrows only while no button has the focus.
        int step = 0;
        if (KavraInput::IsActionTriggered("Menu/CategoryLeft")) step = -1;
        if (KavraInput::IsActionTriggered("Menu/CategoryRight")) step = 1;
        // A page that moves a focus of its own (the controls page) keeps the arrows for it.
        const Menu* shown = ShownPage();
        const bool pageFocus = shown && shown->focusedButton();
        if (!focusedButton() && !pageFocus && step == 0)
            step = KavraInput::GetNavigationVector().x;
        if (step) StepPage(step);
    }
    FollowTouches();
    if (plaques) currentPlaque_ = plaques->SetPosition(motion_.curOffset);
    // Taken after the touches have moved the strip, and before ChangeHeaders, which compares it
    // with the old index.
    onIndex_ = l.Clamp(l.OffsetToIndex(motion_.curOffset));
    PlaceParts();
    ChangeHeaders(oldOn);
    if (swipe) swipe->SetAlpha(1);
    // Only over the plaques: near the first page the supply still names the first plaque.
    if (shareButton) shareButton->SetActive(currentPlaque_ && onIndex_ < 0 && onIndex_ > ClearIndex());
    if (shareNoteTime_ >= 0 && Time::unscaledTime - shareNoteTime_ > kShareNoteTime) {
        if (shareNote) shareNote->gameObject()->SetActive(false);
        if (sharePath) sharePath->gameObject()->SetActive(false);
        shareNoteTime_ = -1;
    } else if (shareNoteTime_ >= 0) {
        Engine::ChangeDueAt(shareNoteTime_ + kShareNoteTime);  // the note goes then, idle or not
    }
    if (topBar) topBar->localPosition.y += (topBarRestY - topBar->localPosition.y) * EaseFactor();
    // Sound and page refresh need both indices inside the strip, so pulling past an end and
    // letting it spring back stays silent.
    if (screenIndex_ != oldScreen && oldScreen >= minIndex_ && oldScreen <= numMenus_ - 1 &&
        screenIndex_ >= minIndex_ && screenIndex_ <= numMenus_ - 1) {
        bool whiff;
        {
            Random::Aside aside;  // the game's own draws stay as they are
            whiff = Random::Value() < 0.5f;
        }
        KaAudio::Play(whiff ? GameSound::sound.whiff : GameSound::sound.spawn, 1, false);
        RefreshActiveMenus();
    }
    if (activated && !CameraMoving() && !keysTaken && BackKeyDown())
        if (ConfirmQuitAppMenu* quit = ConfirmQuitAppMenu::Load()) quit->Activate(this);
}

void MoreMasterMenu::Resize() {
    if (!activated) return;
    // Only a carousel the camera shows (or comes to) takes it along; one it is leaving stays.
    GameCamera* cam = GameCamera::I();
    if (cam && cam->AimsAt(this)) {
        // The menu lies one menu height below the board, and that height changes with the view, so
        // menu and camera move together.
        transform().SetPosition({0, -GameCamera::GetMenuHeight(), 0});
        cam->ArriveAt(this, transform().position() + Vec3(0, 0, GameCamera::kDepth));
    }
    if (plaques) plaques->plaqueSpacing = Layout().plaqueSpacing;
    // The old offset was measured with the old spacing, so it is derived anew from the index.
    // Update then places everything at once instead of a frame later.
    SetIndex(screenIndex_);
    newOrientation_ = true;
    Update();
}

void MoreMasterMenu::Back() {
    Pellix* p = Pellix::I();
    if (Pellix::InProgress() && p) {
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

int MoreMasterMenu::ClearIndex() const {
    // Without a clearing page this is one below the last plaque, so the test for an index above it
    // holds for every plaque: with five, -6 in either case.
    return showClearMenu_ ? minIndex_ : minIndex_ - 1;
}

void MoreMasterMenu::Share() {
    Plaque* plaque = plaques ? plaques->CurrentPlaque() : nullptr;
    const Camera* cam = Camera::main();
    if (!currentPlaque_ || onIndex_ >= 0 || onIndex_ <= ClearIndex() || !plaque || !cam ||
        FrameCapture::Pending())
        return;
    // The plaque's corners on the window; the picture is taken from the next drawn frame.
    const Vec3 c = plaque->transform().position();
    const Vec3 s = plaque->transform().lossyScale();
    // Half the plaque plus the margin, scaled to the world: a plaque 200 wide at scale 1 gives 110
    // to each side of its centre.
    const Vec2 half{(plaque->size.x / 2 + kShareMargin) * s.x,
                    (plaque->size.y / 2 + kShareMargin) * s.y};
    const Vec2 screen = KaInput::ScreenSize();
    const Vec2 tl = cam->WorldToScreen({c.x - half.x, c.y + half.y, 0}, int(screen.x), int(screen.y));
    const Vec2 br = cam->WorldToScreen({c.x + half.x, c.y - half.y, 0}, int(screen.x), int(screen.y));
    // Copied now because the picture arrives later, when another plaque may be the current one.
    const int score = currentPlaque_->score;
    FrameCapture::Request(
        {int(tl.x), int(tl.y), int(br.x - tl.x), int(br.y - tl.y)},
        [this, score](bool ok, const std::vector<uint8_t>& rgba, int w, int h) {
            // A failed capture goes through Share as well, with an empty picture, so the result
            // and its message come from one place.
            const PlaqueShare::Result r =
                ok ? PlaqueShare::Share(score, rgba, w, h) : PlaqueShare::Share(score, {}, 0, 0);
            sharedPicture_ = r.picture;
            sharedMessage_ = r.message;
            ShowShareNote(r.saved);
        });
}

void MoreMasterMenu::ShowShareNote(bool saved) {
    Localizer* loc = Localizer::I();
    if (shareNote) {
        shareNote->gameObject()->SetActive(true);
        if (loc) shareNote->SetText(loc->GetTranslation(saved ? "Share_Saved" : "Share_Failed"));
    }
    if (sharePath) {
        sharePath->gameObject()->SetActive(saved);
        if (saved) sharePath->SetText(sharedPicture_);
    }
    // Restarts the note's time, so a second share keeps it up for the full five seconds again.
    // Update hides it.
    shareNoteTime_ = Time::unscaledTime;
}

void MoreMasterMenu::OnPress(const std::string& button) {
    Pellix* p = Pellix::I();
    if (button == "Back") {
        Back();
    } else if (button == "Retry") {
        if (!p) return;
        if (p->ui.midMenu) p->ui.midMenu->Activate(this);
        p->StartGame(true);
        if (p->ui.midMenu) p->ui.midMenu->StartRoutine(p->ui.midMenu->ShowBarCo());
    } else if (button == "Stats") {
        if (StatsMenu* stats = StatsMenu::Load()) stats->Activate(this);
    } else if (button == "Tweet") {
        Share();
    } else if (button == "GC") {
        GameSeams::Online().ShowLeaderboards();
    } else if (button == "CloseGame") {
        Log::Info("quit!");
        Engine::RequestQuit();
    } else if (button == "MainMenu") {
        // With a game in progress the title is reached only by way of the confirmation; otherwise
        // the menu goes there directly.
        if (!Pellix::InProgress()) {
            if (p && p->ui.mainMenu) p->ui.mainMenu->Activate(this);
        } else if (ConfirmMenu* confirm = ConfirmMenu::Load()) {
            confirm->Activate(this);
        }
    }
}

}  // namespace pellix
