#include "startup/Initialize.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/Pellix.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaDevices.h"
#include "persistence/KaRemember.h"
#include "persistence/Stats.h"
#include "presentation/PaletteSwapper.h"
#include "text/Localizer.h"

namespace pellix {

void Initialize::InitSaveAndDevices() {
    KaRemember::Load();
    KaDevices::Initialize();
}

GameObject* Initialize::StartServices(GameObject* root, const std::string& palette) {
    // The cloud layer first: the store overlays its values from the moment it loads.
    GameObject* services = GameObject::Create("Services", root);
    services->AddComponent<GooglePlayData>();
    InitSaveAndDevices();
    Time::targetFrameRate = Pellix::GetTargetFrameRate();
    PaletteSwapper::Init();
    if (!palette.empty()) {
        PaletteSwapper::SetPalette(palette == "night" ? PaletteType::Night : PaletteType::Normal,
                                   true);
        PaletteSwapper::SavePalettePreference();
    }
    services->AddComponent<Localizer>();
    Stats::Load();
    Pellix::InitLeaderboard();
    // The idle hints are for players who finished the tutorial and are still new.
    if (markTutorialDone && !KaRemember::Bool("CompletedTutorial"))
        KaRemember::Bool("CompletedTutorial", true);
    Pellix::completedTutorial = KaRemember::Bool("CompletedTutorial");
    return services;
}

}  // namespace pellix
