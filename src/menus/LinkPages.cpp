// The link pages' one press.
#include "menus/LinkPages.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "menus/SimpleButton.h"

namespace pellix {

void LinkPage::Awake() {
    Menu::Awake();
    // Decided once here, so the address must be set before Awake.
    if (linkButton) linkButton->gameObject()->SetActive(offersLink());
}

void LinkPage::OnPress(const std::string& button) {
    // Besides other buttons' names, this refuses an empty address, so OpenUrl is not called with
    // one.
    if (button != ButtonName() || !offersLink()) return;
    if (!Platform::Services().OpenUrl(address))
        Log::Warning(std::string(MenuName()) + ": the web page could not be opened");
}

}  // namespace pellix
