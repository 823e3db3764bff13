// Name entry: the plaque's arrival and departure, typing, the cursor, committing once.
#include "menus/NameMenu.h"

#include "audio/GameSound.h"
#include "audio/KaAudio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "engine/RawInput.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/Pellix.h"
#include "menus/MenuPaths.h"
#include "menus/NameText.h"
#include "persistence/KaDevices.h"
#include "persistence/KaRemember.h"
#include "presentation/GameCamera.h"
#include "presentation/SolidRect.h"
#include "startup/Loader.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
constexpr const char* kRecentKey = "NameRecent";
constexpr const char* kDefaultNameKey = "GameOver_PreFilledName";

void SetAlpha(SolidRect* s, float a) {
    if (!s) return;
    s->color.a = a;
    s->Commit();
}
}  // namespace

void NameMenu::Awake() {
    Menu::Awake();
    if (!controller) controller = Pellix::I();
    depth_ = transform().position().z;
    if (Loader* l = Loader::I()) l->RegisterGameObject(MenuPaths::kNameMenu, gameObject());
    activated = false;
    gameObject()->SetActive(false);
}

NameMenu* NameMenu::Load() {
    Loader* l = Loader::I();
    GameObject* go = l ? l->GetGameObject(MenuPaths::kNameMenu) : nullptr;
    return go ? go->GetComponent<NameMenu>() : nullptr;
}

std::string NameMenu::GetName() {
    return KaRemember::String("Name" + KaDevices::localId);
}

std::string NameMenu::InitialName() {
    std::string name = GetName();
    if (name.empty()) name = KaRemember::String(kRecentKey);
    if (name.empty()) {
        Localizer* l = Localizer::I();
        name = l ? l->GetTranslation(kDefaultNameKey) : "";
    }
    return name;
}

void NameMenu::SetText(const std::string& t) {
    text_ = NameText::SetText(t, maxCharacters);
    ShowField();
}

void NameMenu::ShowField() {
    if (!field) return;
    // The input method's text in progress shows after the name until it is committed.
    if (composition_.empty())
        field->SetText(text_);
    else
        field->SetText(text_ + NameText::Sanitize(composition_));
}

void NameMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    const Vec3 at = transform().position();
    transform().SetPosition({at.x, at.y, depth_});
    gone_ = false;
    composition_.clear();
    Localizer* l = Localizer::I();
    arabic_ = l && l->GetCurrentLanguage() == Language::Arabic;
    if (field) field->forceRightToLeft = arabic_;
    SetText(InitialName());
    // The game's hint asked for a name: the plaque is that question now, so the line goes.
    if (Pellix* controller = Pellix::I()) controller->HideHint();
    StartRoutine(VeilIn());
    const Vec2 back = -Pellix::lastMoveDir;
    Vec3 start = GameCamera::GetOffscreenPosition(Pellix::DirToId(back)) +
                 Vec3(0, 0, -kTowardsCamera);
    target_ = plaqueTarget ? plaqueTarget->position() : Vec3();
    // A sideways entry comes in at the plaque's own height.
    if (start.y == 0) start.y = target_.y;
    if (plaque) plaque->SetPosition(start);
    StartRoutine(MoveIn());
    StartRoutine(Blink());
}

Routine NameMenu::VeilIn() {
    for (float t = 0;; t += Time::deltaTime) {
        if (gone_) co_return;
        SetAlpha(blackness, kVeilAlpha * KaHelp::Smooth(Clamp01(t / fadeTime), 1));
        if (t >= fadeTime) break;
        co_await NextFrame();
    }
}

Routine NameMenu::MoveIn() {
    KaAudio::Play(GameSound::sound.whoosh, 1, false);
    const Vec3 start = plaque ? plaque->position() : Vec3();
    flashCursor_ = true;
    for (float t = 0;; t += Time::deltaTime) {
        if (gone_) co_return;
        const float s = KaHelp::Smooth(Clamp01(t / moveTime), 1);
        const float p = KaHelp::Blerp(0, 1, s, 0, 1.1f, 0, 0.5f);
        if (plaque) plaque->SetPosition(KaHelp::FreeLerp(start, target_, p));
        if (t >= moveTime) break;
        co_await NextFrame();
    }
    // Typing opens once the plaque is in place (the on-screen keyboard where there is one).
    if (firstTime_ || !keyboardDeployed_) {
        Platform::Services().StartTextInput();
        keyboardDeployed_ = true;
    }
}

Routine NameMenu::Blink() {
    while (flashCursor_) {
        co_await WaitSeconds(kBlink);
        cursorShown_ = flashCursor_ && NameText::Utf16Length(text_) < maxCharacters;
        if (cursor) cursor->SetAlpha(cursorShown_ ? 1.0f : 0.0f);
        co_await WaitSeconds(kBlink);
        cursorShown_ = false;
        if (cursor) cursor->SetAlpha(0);
    }
}

void NameMenu::PlaceCursor() {
    if (!cursor || !field) return;
    Vec3 at = field->transform().localPosition;
    // The field is centred on its place: the cursor stands right of left-to-right text and
    // left of Arabic, where right-to-left text ends.
    at.x += arabic_ ? -(field->width / 2 + kArabicCursorGap) : field->width / 2;
    cursor->transform().localPosition = at;
}

void NameMenu::Update() {
    Menu::Update();
    if (!activated) return;
    PlaceCursor();
    if (gone_) return;
    const RawInput& in = RawInput::Get();
    if (in.textComposition() != composition_) {
        composition_ = in.textComposition();
        ShowField();
    }
    if (!in.textInput().empty()) SetText(text_ + in.textInput());
    if (in.GetKeyDown(Key::Backspace) && !text_.empty()) SetText(NameText::DropLast(text_));
    if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter) ||
        (!CameraMoving() && BackKeyDown()))
        Done();
}

void NameMenu::OnApplicationPause(bool paused) {
    if (!paused || !activated || gone_) return;
    Log::Info("app pause");
    Done();
}

void NameMenu::Done() {
    if (gone_) return;
    gone_ = true;
    if (keyboardDeployed_) Platform::Services().StopTextInput();
    keyboardDeployed_ = false;
    composition_.clear();
    ShowField();
    KaRemember::String("Name" + KaDevices::localId, text_);
    KaRemember::String(kRecentKey, text_);
    Pellix::SaveScore();
    StartRoutine(Leave());
}

Routine NameMenu::Leave() {
    flashCursor_ = false;
    cursorShown_ = false;
    if (cursor) cursor->SetAlpha(0);
    co_await WaitSeconds(kLeaveDelay);
    const Vec3 from = plaque ? plaque->position() : Vec3();
    const Vec3 to = plaqueExit ? plaqueExit->position() : from + Vec3(0, GameCamera::GetHeight(), 0);
    const float leaveTime = 1.5f * moveTime;
    bool spawnPlayed = false;
    for (float t = 0;; t += Time::deltaTime) {
        // The veil goes over the first part of the plaque's way out.
        SetAlpha(blackness, kVeilAlpha * KaHelp::Smooth(1 - Clamp01(t / fadeTime), 1));
        const float s = KaHelp::Smooth(Clamp01(t / leaveTime), 1);
        const float p = KaHelp::Blerp(0, 1, s, -0.1f, 0, 0.5f, 0);
        if (!spawnPlayed && p > kSpawnSoundAt) {
            spawnPlayed = true;
            KaAudio::Play(GameSound::sound.spawn, 1, false);
        }
        if (plaque) plaque->SetPosition(KaHelp::FreeLerp(from, to, p));
        if (t >= leaveTime) break;
        co_await NextFrame();
    }
    SetAlpha(blackness, 0);
    ShowMoreMenu(this);
}

void NameMenu::ShowMoreMenu(Menu* from) {
    // The carousel lives in the secondary menu scene, which loads on its first request: it is
    // looked up once that scene is there.
    auto show = [from] {
        if (Menu* more = Registered(MenuPaths::kMore)) {
            more->Activate(from);
            return;
        }
        // No "more" menu in this build: the next game follows at once.
        if (from) from->Deactivate();
        if (Pellix* p = Pellix::I()) p->StartGame(true);
    };
    if (Loader* l = Loader::I())
        l->WaitForAsyncLoad(Loader::kMenuScene, show);
    else
        show();
}

}  // namespace pellix
