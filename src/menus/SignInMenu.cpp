// Picking a player of the service folder, or typing a new one's name.
#include "menus/SignInMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlatformServices.h"
#include "engine/RawInput.h"
#include "engine/Time.h"
#include "input/KavraInput.h"
#include "menus/MenuPaths.h"
#include "menus/NameMenu.h"
#include "menus/NameText.h"
#include "menus/SimpleButton.h"
#include "text/LetterSpacer.h"

namespace pellix {

// Asks which player to sign in and gives the choice to a callback once. Begin stores the players
// and the callback, opens the menu and starts text input; Update edits the name and OnPress turns
// buttons into choices or page turns. Both end in Answer, which closes the menu and calls back. A
// set answer_ marks a question as open, and without one keys and presses do nothing here.
void SignInMenu::Awake() {
    Menu::Awake();
    RegisterAs(MenuPaths::kSignIn);
}

void SignInMenu::Begin(std::vector<OnlinePlayer> players,
                       std::function<void(SignInChoice)> answer, Menu* from) {
    players_ = std::move(players);
    answer_ = std::move(answer);
    page_ = 0;
    Activate(from);
    // The name signed on plaques is the likeliest name of a new player.
    SetName(NameMenu::GetName());
    ShowPage();
    Platform::Services().StartTextInput();
    typing_ = true;
}

void SignInMenu::SetName(const std::string& text) {
    name_ = NameText::SetText(text, kMaxNameUnits);
    // Restarting the blink shows the cursor straight after a change, so it does not vanish while
    // someone types.
    blinkTime_ = 0;
    if (field) field->SetText(name_);
    // An empty name cannot be created, so the button is locked until there is some text.
    if (create) create->Lock(name_.empty());
}

void SignInMenu::ShowPage() {
    // Rounds up, with at least one page: 11 players need 3 pages, and none still give 1, which
    // keeps the clamp's bounds in order.
    const int pages = std::max(1, (int(players_.size()) + kSlots - 1) / kSlots);
    // OnPress steps page_ without checking it and relies on this clamp.
    page_ = std::clamp(page_, 0, pages - 1);
    for (int i = 0; i < int(profileButtons.size()); ++i) {
        const size_t at = size_t(page_ * kSlots + i);
        const bool shown = at < players_.size();
        if (profileButtons[i]) profileButtons[i]->gameObject()->SetActive(shown);
        if (shown && i < int(profileLabels.size()) && profileLabels[i])
            profileLabels[i]->SetText(players_[at].displayName);
    }
    if (prevPage) prevPage->gameObject()->SetActive(page_ > 0);
    if (nextPage) nextPage->gameObject()->SetActive(page_ + 1 < pages);
    if (noPlayers) noPlayers->gameObject()->SetActive(players_.empty());
}

void SignInMenu::Update() {
    // Typing and Return come before the focus keys: Return signs in with the typed name unless
    // the focus is already on a button.
    if (activated && answer_ && !CameraMoving()) {
        const RawInput& in = RawInput::Get();
        if ((in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter)) && !focusedButton() &&
            !name_.empty()) {
            OnPress("Create");
            return;
        }
    }
    Menu::Update();
    // Checked again because a press handled in Menu::Update can reach Answer, which clears
    // answer_.
    if (!activated || !answer_) return;
    const RawInput& in = RawInput::Get();
    // Text is taken even while the camera moves; Return and the back keys wait until it rests.
    if (!in.textInput().empty()) SetName(name_ + in.textInput());
    if (in.GetKeyDown(Key::Backspace) && !name_.empty()) SetName(NameText::DropLast(name_));
    // The field's cursor blinks while the name has room.
    blinkTime_ += Time::deltaTime;
    const bool cursor = std::fmod(blinkTime_, 2 * kBlink) < kBlink &&
                        NameText::Utf16Length(name_) < kMaxNameUnits;
    // The underscore goes to the field only, so the cursor never becomes part of name_.
    if (field) field->SetText(cursor ? name_ + "_" : name_);
    // At a blinkTime_ of 0.7 the cursor is 0.2 s into its half-second turn, so the next change is
    // due in 0.3 s.
    Engine::ChangeDueAt(  // the cursor's next turn, for an idle window
        Time::RealTimeAtGameTime(Time::time + kBlink - std::fmod(blinkTime_, kBlink)));
    if (CameraMoving()) return;
    if (BackKeyDown() || Kavra::KavraInput::IsActionDown("Menu/Back")) {
        Answer({});
        return;
    }
}

void SignInMenu::OnPress(const std::string& button) {
    if (!answer_) return;
    if (button.rfind("Profile", 0) == 0) {
        // The slot number follows the seven letters of "Profile": "Profile2" on page 1 is player
        // 7.
        const size_t at = size_t(page_ * kSlots + std::atoi(button.c_str() + 7));
        if (at < players_.size())
            Answer({SignInChoice::Kind::Existing, players_[at].id, ""});
    } else if (button == "Create") {
        if (!name_.empty()) Answer({SignInChoice::Kind::Create, "", name_});
    } else if (button == "Back") {
        Answer({});
    } else if (button == "PrevPage" || button == "NextPage") {
        page_ += button == "NextPage" ? 1 : -1;
        ShowPage();
    }
}

void SignInMenu::Answer(SignInChoice choice) {
    // typing_ pairs each stop with the start made in Begin.
    if (typing_) Platform::Services().StopTextInput();
    typing_ = false;
    // The callback is taken out before the menu closes and is called last, so it may call Begin
    // again without its new answer being wiped. The explicit null is needed because a moved-from
    // std::function need not be empty.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    if (previousMenu())
        GoBack();
    else
        Deactivate();
    if (answer) answer(std::move(choice));
}

nlohmann::json SignInMenu::State() const {
    auto names = nlohmann::json::array();
    for (const OnlinePlayer& p : players_) names.push_back(p.displayName);
    return {{"players", names}, {"page", page_}, {"name", name_}};
}

}  // namespace pellix
