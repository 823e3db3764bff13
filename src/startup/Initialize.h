#pragma once
// Brings the game up. At creation it sets the frame rate, loads the store and the device list
// and the palettes, so the scene's views can be built on them; once the scene has started it
// loads the music in the background, marks a first run, updates the data of an older version,
// loads the statistics, decides between the tutorial, the resumed game and the title screen,
// starts the camera's glide, signs in while the glide runs and declares the game ready.
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "util/KaSingleton.h"

namespace pellix {

class GameCamera;
class GameObject;
class LetterSpacer;
class MainMenu;
class Pellix;

class Initialize : public KaSingleton<Initialize> {
public:
    // Its start comes after every other component's, so the scene's views are in place.
    static constexpr int kExecutionOrder = 1000;
    static constexpr int kFrameRate = 60, kBatteryFrameRate = 30;
    // Text shown this faintly still makes its font load before anything needs it.
    static constexpr float kFontPreloaderAlpha = 0.005f;
    // Rotation is decided a moment after the start (and after a resume), once the window has
    // its size.
    static constexpr float kLandscapeDelay = 0.5f;
    // Sign-in waits until the glide is mostly done, so its work never shakes the glide.
    static constexpr float kSignInAfterGlide = 0.8f;
    // A screen wider than this many inches is a tablet's.
    static constexpr float kTabletInches = 3.0f;
    // Ranks whose best card earns an achievement.
    static constexpr int kMaxAchievedRank = 12;
    // The last version whose store kept the saved game and the score bookkeeping as plain ints.
    static constexpr const char* kPlainIntVersion = "1.0.1";

    // Scene configuration.
    float disappearTime = 1.0f;
    float cameraMoveTime = 1.0f;
    float cameraMoveTimeTablet = 1.0f;
    GameCamera* gameCamera = nullptr;
    MainMenu* mainMenu = nullptr;
    Pellix* controller = nullptr;  // a scene without menus resumes or deals at once
    std::vector<LetterSpacer*> fontPreloaders;

    bool saveDataInitialized = false;
    bool isTablet = false;

    // True once start-up has finished; the title screen ignores input until then.
    static inline bool gameReady = false;
    // Set before start-up: the player counts as having finished the tutorial (bots, tests).
    static inline bool markTutorialDone = false;

    Initialize() { executionOrder = kExecutionOrder; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Logs "init....", loads the store and sets up the device list.
    void InitSaveAndDevices();
    void InitLandscapeSupport();
    // Signs in to the online service of the build, then restores lost achievements.
    void InitSocialPlatform();
    static void CheckAchievements();

    // The device is a tablet when its screen is known to be wider than kTabletInches and the
    // platform lets it rotate.
    static bool IsTablet(float dpi, int widthPixels, bool autoRotation);
    // 60 frames per second at every vertical blank; the battery saver's 30 at every second.
    static void ApplyFrameRate(bool batterySaver);
    // The version change: the plain-int data of version 1.0.1 rewritten in today's forms, the
    // first and current versions noted, the count of games since the update restarted.
    static void UpdateVersion();
    // Whether the stored game has a card to resume; a stored game without one is discarded.
    static bool CheckResumable();

    // Creates the "Services" object under `root` with the cloud layer and this component, and
    // starts the translations. `palette` "day" or "night" overrides (and stores) the player's
    // choice; empty keeps it.
    static Initialize* StartServices(GameObject* root, const std::string& palette);

private:
    Routine LoadMusic();
    Routine CoInitGame();
    Routine SetReady();
    void BeginTutorial();
    static std::string StateJson();
};

}  // namespace pellix
