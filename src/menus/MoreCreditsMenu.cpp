// The credits page: placing the entries, their web and profile buttons, the profile routine.
#include "menus/MoreCreditsMenu.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "menus/OutsideLinks.h"
#include "menus/SimpleButton.h"
#include "text/LetterSpacer.h"
#include "text/LocalizedText.h"
#include "text/Localizer.h"

namespace pellix {
namespace {
constexpr double kRepeatGuard = 0.5;  // seconds in which a second press is the same press
}  // namespace

void MoreCreditsMenu::Awake() {
    Menu::Awake();
    if (platformRole) platformRole->SetTranslation("Credits_Android");
    if (platformCredit) platformCredit->SetActive(true);
    for (int i = 0; i < kEntries; ++i) {
        if (Transform* t = credits[i]) t->localPosition.y = float(startY) - kEntryStep * float(i + 1);
        const OutsideLinks::Credit& c = OutsideLinks::Get().credits[i];
        if (SimpleButton* w = websiteButtons[i]) w->gameObject()->SetActive(!c.website.empty());
        if (SimpleButton* p = profileButtons[i])
            p->gameObject()->SetActive(
                !OutsideLinks::Profile(OutsideLinks::Get().profileWebUrl, c.handle).empty());
    }
}

void MoreCreditsMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    // A routine cut short when the page was hidden leaves no press locked out.
    openingTwitter_ = leftApp_ = false;
    if (publicDomainLine)
        if (Localizer* l = Localizer::I())
            publicDomainLine->SetText(publicDomainPrefix + l->GetTranslation("Credits_PublicDomain"));
}

void MoreCreditsMenu::OnApplicationPause(bool paused) {
    if (paused) leftApp_ = true;
}

void MoreCreditsMenu::OnPress(const std::string& button) {
    // "1Website" … "4Website", "1Twitter" … "4Twitter".
    if (button.size() < 2 || button[0] < '1' || button[0] > '0' + kEntries) return;
    const int entry = button[0] - '1';
    const std::string what = button.substr(1);
    if (what == "Website") {
        const std::string& url = OutsideLinks::Get().credits[entry].website;
        if (!url.empty()) Platform::Services().OpenUrl(url);
    } else if (what == "Twitter") {
        if (openingTwitter_) return;
        StartRoutine(OpenProfile(entry));
    }
}

Routine MoreCreditsMenu::OpenProfile(int entry) {
    if (openingTwitter_) co_return;
    openingTwitter_ = true;
    leftApp_ = false;
    const double pressed = Time::unscaledTime;
    const OutsideLinks& links = OutsideLinks::Get();
    const std::string& handle = links.credits[entry].handle;
    const std::string app = OutsideLinks::Profile(links.profileAppUrl, handle);
    if (!app.empty()) Platform::Services().OpenUrl(app);
    co_await NextFrame();
    if (!leftApp_) {
        Log::Info("Falling back on secondary Twitter url.");
        const std::string web = OutsideLinks::Profile(links.profileWebUrl, handle);
        if (!web.empty()) Platform::Services().OpenUrl(web);
    }
    // On the desktop the browser opens beside the game, which keeps running: the second press of
    // a double click must not open the profile again.
    while (Time::unscaledTime - pressed < kRepeatGuard) co_await NextFrame();
    openingTwitter_ = leftApp_ = false;
}

}  // namespace pellix
