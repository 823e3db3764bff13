#pragma once
// The local online service's sign-in screen: the players this service folder knows, one button
// each (paged five at a time), and a name to type for a new player. Picking, creating or
// cancelling answers the service once and returns to the screen it came over.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/OnlineService.h"
#include "menus/Menu.h"

namespace pellix {

class LetterSpacer;

class SignInMenu : public Menu {
public:
    static constexpr int kSlots = 5;
    static constexpr int kMaxNameUnits = 16;
    static constexpr float kBlink = 0.5f;

    std::vector<SimpleButton*> profileButtons;  // kSlots, "Profile0" ...
    std::vector<LetterSpacer*> profileLabels;
    SimpleButton* prevPage = nullptr;
    SimpleButton* nextPage = nullptr;
    SimpleButton* create = nullptr;
    LetterSpacer* field = nullptr;
    LetterSpacer* noPlayers = nullptr;

    SignInMenu() {
        focusNavigation = true;
        moveDir = {0, 1, 0};  // the camera rises to a question, as to the dialogs
    }
    void Awake() override;
    void Update() override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "SignInMenu"; }

    void Begin(std::vector<OnlinePlayer> players, std::function<void(SignInChoice)> answer,
               Menu* from);
    void SetName(const std::string& text);
    nlohmann::json State() const;

private:
    void ShowPage();
    void Answer(SignInChoice choice);
    std::vector<OnlinePlayer> players_;
    std::function<void(SignInChoice)> answer_;
    std::string name_;
    int page_ = 0;
    float blinkTime_ = 0;
    bool typing_ = false;
};

}  // namespace pellix
