// The new-card screen: its card, texts, veil, sparkles, the bounce while shown, the fade-out.
#include "menus/NewCardMenu.h"

#include "audio/GameSound.h"
#include "audio/KaAudio.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "menus/MenuPaths.h"
#include "menus/SimpleButton.h"
#include "presentation/AnimTile.h"
#include "presentation/EmotionCore.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/Sparkles.h"
#include "presentation/SolidRect.h"
#include "text/LetterSpacer.h"
#include "text/LocalizedText.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// Runs a card's introduction from drop-in to fade-out while holding the board and the buttons
// still. Activate dresses the card for the current rank, takes both locks and starts the veil and
// the drop-in as separate routines; Update then keeps the card lively. Done frees the buttons at
// once and starts the slide-out and the fade-out side by side. Moves come back only when the fade
// has finished, and the screen closes after the last sparkles.
NewCardMenu* g_registered = nullptr;

void SetAlpha(SolidRect* s, float a) {
    if (!s) return;
    s->color.a = a;
    s->Commit();
}
}  // namespace

void NewCardMenu::Awake() {
    SwipeCardMenu::Awake();
    if (!controller) controller = Pellix::I();
    Create(MenuPaths::kNewCard);
    g_registered = this;
    SimpleButton::disableAllButtons = false;
}

void NewCardMenu::OnDisable() {
    ForgetVoice();
    SwipeCardMenu::OnDisable();
}

// Clears the slot only while it still holds this card, so a tile set by someone else stays. Run on
// disable and on destroy, it keeps the voices from holding on to a card that is going away.
void NewCardMenu::ForgetVoice() {
    EmotionCore* voices = EmotionCore::I();
    if (voices && tile && voices->newCardTile == tile) voices->newCardTile = nullptr;
}

void NewCardMenu::OnDestroy() {
    ForgetVoice();
    if (g_registered == this) g_registered = nullptr;
    // Destroyed while up, the screen would leave every button locked. During a fade-out Done has
    // already freed them.
    if (!fadingOut) SimpleButton::disableAllButtons = false;
    SwipeCardMenu::OnDestroy();
}

NewCardMenu* NewCardMenu::Load() {
    // A missing entry or one of another type makes the cast null, and the instance noted in Awake
    // is used instead.
    if (auto* m = dynamic_cast<NewCardMenu*>(Registered(MenuPaths::kNewCard))) return m;
    return g_registered;
}

bool NewCardMenu::Showing() {
    const NewCardMenu* m = Load();
    return m && m->activated;
}

void NewCardMenu::HandleUpgrade(int newRank) {
    // These checks apply to play only; ShowNewCard called directly takes any rank, even during the
    // tutorial.
    if (newRank < kFirstShownRank || GameSeams::Tutorial().IsActive()) return;
    ShowNewCard(newRank);
}

void NewCardMenu::ShowNewCard(int newRank) {
    NewCardMenu* m = Load();
    if (!m) return;
    // The rank must be set first: Activate derives the value, the animation name and the text keys
    // from it.
    m->rank = newRank;
    m->Activate(nullptr);
}

void NewCardMenu::MakeCard() {
    // The card is made once and kept; later activations only dress it again.
    if (tile || !controller || !controller->templates.tileTemplate) return;
    Transform* holder = cardPosition ? cardPosition : slider;
    if (!holder) return;
    GameObject* copy = GameObject::Instantiate(controller->templates.tileTemplate, holder->gameObject());
    copy->name = "NewCard";
    copy->SetActive(true);
    tile = copy->GetComponent<AnimTile>();
    if (!tile) return;
    tile->Initialize(Pellix::kMaxTiles);  // outside the board's pool
    tile->Reuse();
}

void NewCardMenu::Activate(Menu* deactivate) {
    (void)deactivate;
    // The base gets null whatever the caller passed, so it is handed no menu to close.
    Menu::Activate(nullptr);
    KeepDepth();
    fadingOut = false;
    if (cardPosition) cardPosition->localScale = {cardScale, cardScale, 1};
    MakeCard();
    const int value = Pellix::GetValue(rank);
    // For rank 5 this gives "ani_rank5_smile", the name Update compares with the animation being
    // played.
    smileName_ = "ani_rank" + std::to_string(rank) + "_" + kSmile;
    if (tile) {
        tile->rank = rank;
        tile->SetSlot(nullptr, value, SlotType::NUMBER);
        tile->SetPosition({0, 0, 0});
        tile->PlayAnimation(kSmile, 1, false);
    }
    // The text keys use the card's value, not its rank: rank 5 has value 48 and reads
    // "Characters_48_Bio".
    const std::string v = std::to_string(value);
    if (explainLocalizedText) explainLocalizedText->SetTranslation("Characters_" + v + "_Bio");
    if (nameLocalizedText) {
        // The name between straight double quotes, in every language.
        nameLocalizedText->SetTranslation("Characters_" + v + "_Name");
        if (nameText) nameText->SetText("\"" + nameText->text + "\"");
    }
    // While it is up the card takes the board's idle turn to speak.
    if (EmotionCore* voices = EmotionCore::I()) {
        voices->newCardTile = tile;
        voices->newCardEmote = idleEmote;
    }
    Pellix::canMove = false;
    if (fx) {
        fx->Stop();
        fx->Clear();
    }
    if (swipeText) swipeText->SetAlpha(0);
    if (slider)
        slider->SetPosition(slidePosition + GameCamera::GetOffscreenPosition(1) +
                            Vec3(0, kDropAbove, 0));
    // A veil routine left from an earlier showing would write the same alpha as the new one.
    if (veil_) StopRoutine(veil_);
    veil_ = StartRoutine(VeilIn());
    StartDropIn();
    SimpleButton::disableAllButtons = true;
}

Color NewCardMenu::VeilColor() {
    if (PaletteSwapper::isNightMode()) return kNightVeil;
    return {1, 1, 1, kVeilAlpha};
}

Routine NewCardMenu::VeilIn() {
    const Color veil = VeilColor();
    if (whiteness) whiteness->color = {veil.r, veil.g, veil.b, 0};
    // Commits the new tint fully transparent, so nothing shows during the wait that follows.
    SetAlpha(whiteness, 0);
    if (!Pellix::shortBoard) co_await WaitSeconds(kGameDelay);
    for (float t = 0;; t += Time::deltaTime) {
        SetAlpha(whiteness, veil.a * KaHelp::Smooth(Clamp01(t / fadeTime), 1));
        // Testing the time after drawing lets the last pass write the end value, even when a long
        // frame jumps past fadeTime.
        if (t >= fadeTime) break;
        co_await NextFrame();
    }
    // Zero means that no veil routine is running; Activate and FadeOut test this before stopping
    // one.
    veil_ = 0;
}

Routine NewCardMenu::DropIn() {
    // The full board waits as long as the veil does, then starts the sparkles already advanced by
    // fxWarmUp and plays the fanfare. A short board skips the wait, the warm-up and the fanfare.
    if (!Pellix::shortBoard) {
        co_await WaitSeconds(kGameDelay);
        if (fx) {
            fx->Play();
            fx->Simulate(fxWarmUp);
        }
        KaAudio::Play(GameSound::sound.fanfare, 1, true);
    } else if (fx) {
        fx->Play();
    }
    co_await SlideIn();
}

void NewCardMenu::Update() {
    SwipeCardMenu::Update();
    // Bouncing needs the card settled and moves still locked, so it ends once FadeOut gives moves
    // back.
    if (!activated || !tile || !slideReady_ || Pellix::canMove) return;
    // The card bounces along with its smile, and smiles again when the smile has run out.
    if (!tile->IsPlaying())
        tile->PlayAnimation(kSmile, 1, false);
    else if (!tile->bouncing && tile->GetAnimation() == smileName_)
        tile->Bounce();
}

void NewCardMenu::Done(Vec2 d) {
    // A second call would start another pair of routines moving the same card and veil.
    if (slidingOut_) return;
    slidingOut_ = true;
    StopHintFade();
    SimpleButton::disableAllButtons = false;
    StartRoutine(SlideOut(d));
    StartRoutine(FadeOut());
}

Routine NewCardMenu::SlideOut(Vec2 d) {
    const Vec3 from = slider ? slider->position() : Vec3();
    // The card travels one full screen along d: with d = {1, 0} it is half a screen width to the
    // right at half of kSlideOutTime.
    const Vec3 by{GameCamera::GetWidth() * d.x, GameCamera::GetHeight() * d.y, 0};
    for (float t = 0;; t += Time::deltaTime) {
        if (slider) slider->SetPosition(from + by * Clamp01(t / kSlideOutTime));
        if (t >= kSlideOutTime) break;
        co_await NextFrame();
    }
}

Routine NewCardMenu::FadeOut() {
    fadingOut = true;
    // A veil still fading in would otherwise go on raising the alpha that this loop lowers.
    if (veil_) StopRoutine(veil_);
    veil_ = 0;
    const float full = VeilColor().a;
    const float veilFrom = whiteness ? whiteness->color.a / full : 1;
    for (float t = 0;; t += Time::deltaTime) {
        const float s = KaHelp::Smooth(Clamp01(t / fadeOutTime), 1);
        if (swipeText) swipeText->SetAlpha(1 - s);
        // The veil never brightens on the way out. Dismissed by day at alpha 0.25 of 0.5, veilFrom
        // is 0.5, so it holds at 0.25 until 1 - s falls below 0.5 and then follows it down to
        // zero.
        SetAlpha(whiteness, full * std::min(veilFrom, 1 - s));
        if (t >= fadeOutTime) break;
        co_await NextFrame();
    }
    Pellix::canMove = true;
    if (tile) tile->bouncing = false;
    // Moves are already open here; the menu itself stays active until the remaining sparkles have
    // died out.
    if (fx) fx->Stop();
    while (fx && fx->IsAlive()) co_await NextFrame();
    Deactivate();
}

}  // namespace pellix
