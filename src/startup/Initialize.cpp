// Start-up: services at creation, then the sequence from the first run to the ready game.
#include "startup/Initialize.h"

#include <algorithm>

#include "audio/KaAudio.h"
#include "audio/KaMusic.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "engine/Resources.h"
#include "engine/StateRegistry.h"
#include "engine/Time.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "menus/MainMenu.h"
#include "menus/MenuPaths.h"
#include "menus/TutorialEntry.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaDevices.h"
#include "input/ControlBindings.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "persistence/Stats.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteSwapper.h"
#include "startup/BuildManager.h"
#include "startup/Loader.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix {
namespace {
// Rewrites a key kept as a plain int by version 1.0.1 as a scrambled int. A key that already
// holds text was written by a newer version (here or on another device through the cloud) and
// is left as it is, so a rewrite can never take a value back.
void RewriteAsCryptoInt(const std::string& key) {
    if (!KaRemember::String(key).empty()) return;
    KaRemember::CryptoInt(key, KaRemember::Int(key));
}
}  // namespace

Initialize* Initialize::StartServices(GameObject* root, const std::string& palette) {
    // The cloud layer first: the store overlays its values from the moment it loads.
    GameObject* services = GameObject::Create("Services", root);
    services->AddComponent<GooglePlayData>();
    auto* init = services->AddComponent<Initialize>();
    if (!palette.empty()) {
        PaletteSwapper::SetPalette(palette == "night" ? PaletteType::Night : PaletteType::Normal,
                                   true);
        PaletteSwapper::SavePalettePreference();
    }
    services->AddComponent<Localizer>();
    return init;
}

void Initialize::Awake() {
    KaSingleton<Initialize>::Awake();
    if (I() != this) return;
    gameReady = false;
    ApplyFrameRate(false);
    Invoke([this] { InitLandscapeSupport(); }, kLandscapeDelay);
    InitSaveAndDevices();
    PaletteSwapper::Init();
    StateRegistry::Register("startup", [] { return StateJson(); });
}

void Initialize::Start() {
    if (I() != this) return;
    for (LetterSpacer* t : fontPreloaders)
        if (t) t->SetAlpha(kFontPreloaderAlpha);
    StartRoutine(LoadMusic());
    StartRoutine(CoInitGame());
}

void Initialize::OnApplicationPause(bool paused) {
    if (!paused) Invoke([this] { InitLandscapeSupport(); }, kLandscapeDelay);
}

void Initialize::OnDestroy() {
    if (I() == this || I() == nullptr) {
        StateRegistry::Unregister("startup");
        gameReady = false;
    }
    KaSingleton<Initialize>::OnDestroy();
}

std::string Initialize::StateJson() {
    return std::string("{\"gameReady\":") + (gameReady ? "true" : "false") + "}";
}

void Initialize::InitSaveAndDevices() {
    Log::Info("init....");
    KaRemember::Load();
    KaDevices::Initialize();
    saveDataInitialized = true;
}

void Initialize::ApplyFrameRate(bool batterySaver) {
    // A renderer that cannot present every second blank only syncs to each; the application's
    // frame cap then holds the target rate.
    Time::targetFrameRate = batterySaver ? kBatteryFrameRate : kFrameRate;
    Time::vSyncCount = batterySaver ? 2 : 1;
}

bool Initialize::IsTablet(float dpi, int widthPixels, bool autoRotation) {
    return dpi > 0 && float(widthPixels) / dpi > kTabletInches && autoRotation;
}

void Initialize::InitLandscapeSupport() {
    // A desktop window turns with the window, not with the device: rotation settings have
    // nothing to change here, and the window may always take either shape.
    const bool wasTablet = isTablet;
    isTablet = IsTablet(Platform::Dpi(), Platform::ScreenWidth(), true);
    if (isTablet != wasTablet) Log::Debug(isTablet ? "Screen: tablet" : "Screen: phone");
}

Routine Initialize::LoadMusic() {
    Loader* loader = Loader::I();
    if (!loader || !Resources::HasBuilder(Loader::kMusicScene)) co_return;
    loader->StartAsyncLoad(Loader::kMusicScene);
    loader->WaitForAsyncLoad(Loader::kMusicScene, [] {
        if (KaMusic* music = KaMusic::I()) music->Begin();
    });
}

void Initialize::UpdateVersion() {
    Log::Info("UPDATING VERSION");
    std::string previous;
    {
        LocalSave local;
        previous = KaRemember::String("Version");
    }
    if (previous == kPlainIntVersion || previous.empty()) {
        {
            LocalSave local;
            RewriteAsCryptoInt("EarnedScoreValueScore");
            RewriteAsCryptoInt("EarnedScoreValueRank");
        }
        for (int r = 1; r <= kMaxAchievedRank; ++r) {
            RewriteAsCryptoInt("RecordMost" + std::to_string(r));  // mirrored to the cloud
            LocalSave local;
            RewriteAsCryptoInt("EarnedScoreValueMostRank" + std::to_string(r));
        }
        bool inProgress = false;
        {
            LocalSave local;
            inProgress = KaRemember::Bool("InProgress");
        }
        if (inProgress) Pellix::MigrateSavedGame(previous);
    }
    LocalSave local;
    if (KaRemember::firstRun) KaRemember::String("FirstVersion", KaRemember::kCurrentVersion);
    KaRemember::Int("GamesSinceUpdate", 0);
    KaRemember::String("Version", KaRemember::kCurrentVersion);
    KaRemember::Flush();
}

bool Initialize::CheckResumable() {
    if (!Pellix::InProgress()) return false;
    bool anyCard = false;
    {
        LocalSave local;
        for (int i = 0; i < Pellix::kMaxGridLength && !anyCard; ++i)
            anyCard = KaRemember::CryptoInt("Grid" + std::to_string(i)) > 0;
    }
    // A stored game without a card on its board is nothing to resume.
    if (!anyCard) Pellix::SetInProgress(false);
    return anyCard;
}

Routine Initialize::CoInitGame() {
    if (!saveDataInitialized) InitSaveAndDevices();
    {
        LocalSave local;
        if (KaRemember::Bool("BatteryState")) ApplyFrameRate(true);
    }
    if (KaRemember::firstRun) {
        Log::Info("FIRST RUN");
        KaMusic::SetState(true);
        KaAudio::sfxEnabled = true;
        LocalSave local;
        KaRemember::Bool("Autosign", true);
    }
    if (KaRemember::newVersion) UpdateVersion();

    Stats::Load();
    // The player's own keys and buttons, once the store is there.
    CurrentControls::Get() = ControlBindings::Load();
    CurrentControls::Apply();
    Pellix::InitLeaderboard();
    const int recordRank = KaRemember::Int("RecordRank");
    {
        LocalSave local;
        KaRemember::Int("CelebrateRank", recordRank);
    }
    if (markTutorialDone && !KaRemember::Bool("CompletedTutorial"))
        KaRemember::Bool("CompletedTutorial", true);
    Pellix::completedTutorial = KaRemember::Bool("CompletedTutorial");

    const bool resumable = CheckResumable();
    if (mainMenu) {
        // A player who never finished the tutorial starts with it; otherwise the title screen
        // decides between the saved game with its bar and the title itself.
        if (!Pellix::completedTutorial && Resources::HasBuilder(MenuPaths::kTutorial))
            BeginTutorial();
        else if (!resumable)
            mainMenu->Prep();
        mainMenu->Activate(nullptr);
    } else if (controller) {
        if (resumable)
            controller->LoadGame();
        else
            controller->StartGame(true);
    }
    if (gameCamera) gameCamera->StartGame(isTablet ? cameraMoveTimeTablet : cameraMoveTime);
    co_await WaitSeconds(kSignInAfterGlide * cameraMoveTime);

    InitSocialPlatform();
    co_await SetReady();
}

void Initialize::BeginTutorial() {
    Loader* loader = Loader::I();
    GameObject* tutorial = loader ? loader->GetGameObject(MenuPaths::kTutorial) : nullptr;
    if (!tutorial) return;
    tutorial->name = "Tutorial";
    for (const auto& c : tutorial->components())
        if (auto* entry = dynamic_cast<TutorialEntry*>(c.get())) {
            entry->Prep(true);
            entry->Begin(nullptr);
            return;
        }
}

void Initialize::InitSocialPlatform() {
    if (BuildManager::UsesGooglePlay())
        if (GooglePlayData* g = GooglePlayData::I()) g->Initialize();
    CheckAchievements();
}

void Initialize::CheckAchievements() {
    // The service may have lost what this player earned; earning again restores it.
    const int recordRank = std::min(KaRemember::Int("RecordRank"), kMaxAchievedRank);
    for (int r = 1; r <= recordRank; ++r)
        GameSeams::Online().EarnAchievement("Make" + std::to_string(Pellix::GetValue(r)));
}

Routine Initialize::SetReady() {
    co_await WaitSeconds(disappearTime);
    gameReady = true;
}

}  // namespace pellix
