#pragma once
// The online game service as the game sees it: sign-in at start-up (silent, then a limited
// number of automatic interactive attempts over the installation's life), and the host of the
// cloud save, whose loading and saving it triggers around sign-in, pause and quit. The store's
// cloud calls are static and do nothing while no instance exists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/CloudDictionary.h"
#include "persistence/CloudEvent.h"
#include "persistence/GooglePlayCloudSave.h"
#include "util/KaSingleton.h"

namespace pellix {

class GooglePlayData : public KaSingleton<GooglePlayData> {
public:
    // Key in the engine's preferences (not the store): automatic interactive sign-ins so far.
    static constexpr const char* AUTOLOGIN_KEY = "GPGSAutoLoginAttempts";

    int autoLoginCount = 2;
    // Name-to-identifier tables, filled from the game's list (persistence/OnlineNames.h).
    std::vector<std::string> leaderboardNames, leaderboardIds;
    std::vector<std::string> achievementNames, achievementIds;

    GooglePlayData();

    // Static, so listeners can attach before the component exists.
    static inline KeysLoadedEvent CloudDataLoaded;
    static inline CloudEvent<> LoginSucceeded;

    bool awake = false;
    bool loginAttempted = false;
    bool loginSucceeded = false;
    std::unique_ptr<GooglePlayCloudSave> cloudSave;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static bool IsAvailable();
    static bool IsLoggedIn();
    void Initialize();
    void Login();
    void ProcessAuthentication(bool success);

    // Forwarded to the cloud save of the instance.
    static void SetValue(const std::string& key, CloudValue value);
    static CloudValue GetValue(const std::string& key, CloudValue defaultValue);
    static void RemoveValue(const std::string& key);
    static void RemoveAll();
    static void LoadState();
    static void SaveState(bool force);
    static void WriteLocalCopy();

    // Score bookkeeping and posting (device-local keys "EarnedScore" + name and friends).
    static bool EarnScore(int64_t score, const std::string& leaderboardName, bool highToLow);
    static void ReportScore(int64_t score, const std::string& leaderboardName);
    std::string GetLeaderboardId(const std::string& name) const;
    std::string GetAchievementId(const std::string& name) const;
    // Unlocks (progress 100 completes); skipped while signed out or for an unknown name.
    static void ReportAchievement(const std::string& achName, double progress);
    // The service's screens; an unknown leaderboard name opens the list of all of them.
    static void ShowLeaderboard(const std::string& leaderboardName);
    static void ShowAchievements();

private:
    int relay_ = 0;
};

}  // namespace pellix
