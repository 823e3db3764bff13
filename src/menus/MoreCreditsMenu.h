#pragma once
// The credits page of the "more" carousel: who made the game and in which role, and the fonts
// and libraries it is made with. Each credited entry may carry a web page and a profile on the
// social service; a button without an address is not shown.
#include <array>
#include <string>

#include "menus/Menu.h"

namespace pellix {

class GameObject;
class LetterSpacer;
class LocalizedText;
class SimpleButton;

class MoreCreditsMenu : public Menu {
public:
    static constexpr int kEntries = 4;
    static constexpr float kEntryStep = 120;
    int startY = -65;
    int spacingDefault = 145;
    int spacingFourCredits = 120;
    std::array<Transform*, kEntries> credits{};
    std::array<SimpleButton*, kEntries> websiteButtons{}, profileButtons{};
    GameObject* platformCredit = nullptr;  // the team that made this desktop version
    LocalizedText* platformRole = nullptr;
    // A library in the public domain: its name, then the licence word in the player's language.
    LetterSpacer* publicDomainLine = nullptr;
    std::string publicDomainPrefix;

    MoreCreditsMenu() { namedInState = false; }
    void Awake() override;
    void Activate(Menu* deactivate) override;
    void OnPress(const std::string& button) override;
    void OnApplicationPause(bool paused) override;
    const char* MenuName() const override { return "MoreCreditsMenu"; }

    // Tries the service app's profile, then the web profile a frame later unless the game was
    // left for the app meanwhile. A press while one runs is ignored.
    Routine OpenProfile(int entry);
    bool openingProfile() const { return openingTwitter_; }

private:
    bool openingTwitter_ = false;
    bool leftApp_ = false;
};

}  // namespace pellix
