#pragma once
// The carousel's one-button pages that leave the game for an outside web page: the soundtrack,
// the merchandise and our other game. A page whose address is empty offers nothing: its button
// is hidden and the carousel leaves the page out.
#include <string>

#include "menus/Menu.h"

namespace pellix {

class SimpleButton;

class LinkPage : public Menu {
public:
    SimpleButton* linkButton = nullptr;
    std::string address;

    LinkPage() { namedInState = false; }
    void Awake() override;
    void OnPress(const std::string& button) override;
    bool offersLink() const { return !address.empty(); }
    // The name of the button that opens the address.
    virtual const char* ButtonName() const = 0;
};

class SoundtrackMenu : public LinkPage {
public:
    const char* ButtonName() const override { return "Soundtrack"; }
    const char* MenuName() const override { return "SoundtrackMenu"; }
};

class MerchandiseMenu : public LinkPage {
public:
    const char* ButtonName() const override { return "MerchandiseButton"; }
    const char* MenuName() const override { return "MerchandiseMenu"; }
};

class GlimmerjarMenu : public LinkPage {
public:
    const char* ButtonName() const override { return "Glimmerjar"; }
    const char* MenuName() const override { return "GlimmerjarMenu"; }
};

}  // namespace pellix
