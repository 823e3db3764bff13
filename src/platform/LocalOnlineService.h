#pragma once
// The online game service kept in a local folder, shared by every data folder (device) that
// points at it, as devices share a cloud account: player profiles (each data folder remembers
// the one it signed in as), saved games with versions and conflict resolution, leaderboards
// with every value posted and its time, and achievements with their unlock times. Answers come
// from Pump() one call later than the request, as a network service's would; the work itself
// is done at request time, so nothing waits on the answer being collected. Everything read
// from the folder is checked before use.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/OnlineService.h"

namespace pellix {

class LocalOnlineService : public OnlineService {
public:
    // Failures tests can switch on.
    struct Faults {
        bool signedOut = false;  // sign-in refused, and the player is signed out now
        bool failList = false;
        bool failOpen = false;
        bool failRead = false;
        bool failCommit = false;
    };

    static constexpr size_t kMaxSavedGameBytes = 3u << 20;
    static constexpr size_t kMaxMetadataBytes = 64u << 10;
    static constexpr int kKeptOldVersions = 4;
    static constexpr size_t kMaxLeaderboardBytes = 2u << 20;
    static constexpr size_t kMaxProfiles = 200;
    // The device's own memory of who signed in, in the engine's preferences of its data folder
    // (neither in the store nor cloud-saved: it belongs to this device only).
    static constexpr const char* kRememberedIdKey = "OnlinePlayerId";
    static constexpr const char* kRememberedNameKey = "OnlinePlayerName";
    // The profile made by an interactive sign-in that has nobody to ask.
    static constexpr const char* kDefaultPlayerName = "Player";

    // `folder` is created when missing.
    explicit LocalOnlineService(std::string folder);

    const std::string& folder() const { return folder_; }
    void SetFaults(const Faults& faults);
    const Faults& faults() const { return faults_; }
    // Saved game names: 1 to 100 of A-Z a-z 0-9 - . _ ~, not "." or "..".
    static bool IsValidName(const std::string& name);
    // A file a synchronisation tool left beside one of the service's own when two computers
    // changed it at once ("12.sync-conflict-20261224-101010-ABCDEFG.bin", "12 (conflicted copy
    // 2026-12-24).bin"): its data competes with the versions.
    static bool IsConflictCopy(const std::string& fileName);

    bool IsAvailable() const override { return true; }
    bool IsAuthenticated() const override { return signedIn_; }
    OnlinePlayer Player() const override { return signedIn_ ? player_ : OnlinePlayer{}; }
    void Authenticate(bool silent, StatusCallback done) override;
    void SignOut() override { signedIn_ = false; }
    void SetSignInPrompt(SignInPrompt* prompt) override { prompt_ = prompt; }
    // Whether an interactive sign-in asks the player through the game's prompt, or, like an
    // unattended device, takes the remembered player, else the folder's first, else a new one.
    // Runs driven by scripts keep to the second, so existing scripts and bots run on.
    void SetAsking(bool asking) { asking_ = asking; }
    // Every sign-in, silent or not, takes the profile of this name (made when missing), as on
    // a device set up for one player; for automation and tests. Empty: the normal sign-in.
    void SetAutomaticPlayer(std::string name) { automaticPlayer_ = std::move(name); }

    void FetchAllSavedGames(DataSource source, ListCallback done) override;
    void OpenSavedGame(const std::string& name, DataSource source, ConflictResolution resolution,
                       OpenCallback done) override;
    void ReadSavedGame(const SavedGameMetadata& game, ReadCallback done) override;
    void CommitSavedGame(const SavedGameMetadata& game, const std::string& description,
                         std::vector<uint8_t> data, OpenCallback done) override;

    void ReportScore(const std::string& leaderboardId, int64_t score, StatusCallback done) override;
    void ReportProgress(const std::string& achievementId, double progress,
                        StatusCallback done) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    void ShowAchievementsUI() override;
    void LoadScores(const std::string& leaderboardId, LeaderboardSpan span, bool lowerIsBetter,
                    int maxRows, ScoresCallback done) override;
    void LoadAchievements(AchievementsCallback done) override;

    void Pump() override;
    size_t pendingAnswers() const { return queue_.size(); }

    // Every profile of the folder, oldest first (takes the folder lock).
    std::vector<OnlinePlayer> Players();

private:
    struct Version {
        int64_t seq = 0;
        int64_t base = 0;
        int64_t modifiedMs = 0;
        int64_t size = 0;
        std::string description;
    };
    void Post(std::function<void()> answer);
    std::string GameFolder(const std::string& name) const;
    // Intact versions, oldest first; `damaged` gets the numbers of the others (a description
    // without its data, or data of another size than described).
    std::vector<Version> ReadVersions(const std::string& name,
                                      std::vector<int64_t>* damaged = nullptr) const;
    std::vector<std::string> ConflictCopies(const std::string& name) const;
    void RemoveCompeting(const std::string& name, const std::vector<std::string>& handles) const;
    static std::vector<Version> Heads(const std::vector<Version>& all);
    void RemoveVersion(const std::string& name, int64_t seq) const;
    // Profiles, with the folder lock held: players/ID.json.
    std::vector<OnlinePlayer> ListPlayers();
    bool LoadPlayer(const std::string& id, OnlinePlayer& out);
    bool CreatePlayer(const std::string& name, OnlinePlayer& out);
    void SignInAs(const OnlinePlayer& player);
    void AnswerChoice(const SignInChoice& choice, StatusCallback done);
    std::string BoardPath(const std::string& leaderboardId) const;
    std::string AchievementsPath(const std::string& playerId) const;
    // A handle names a version ("NAME:12") or a data file of the saved game ("NAME:file:F").
    static bool ParseHandle(const SavedGameMetadata& game, int64_t& seq);
    static bool ParseFileHandle(const std::string& gameName, const std::string& handle,
                                std::string& file);
    SavedGameMetadata Describe(const std::string& name, const Version* v) const;

    std::string folder_;
    std::string lockProblem_;  // why the folder lock last failed; empty while it works
    mutable std::set<std::string> damageReported_;  // damaged files (and why) already logged
    Faults faults_;
    bool signedIn_ = false;
    OnlinePlayer player_;
    SignInPrompt* prompt_ = nullptr;
    bool asking_ = true;
    std::string automaticPlayer_;
    struct Pending {
        uint64_t due;
        std::function<void()> fn;
    };
    std::vector<Pending> queue_;
    uint64_t pumps_ = 0;
};

}  // namespace pellix
