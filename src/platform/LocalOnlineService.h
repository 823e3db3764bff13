#pragma once
// The online game service kept in a local folder, shared by every data folder (device) that
// points at it, as devices share a cloud account: a local player account, saved games with
// versions and conflict resolution, leaderboard bests and achievement progress. Answers come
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

    void Pump() override;
    size_t pendingAnswers() const { return queue_.size(); }

    // The best score kept for a leaderboard, or -1 (for tests and the diagnostics).
    int64_t BestScore(const std::string& leaderboardId) const;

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
    bool LoadAccount();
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
    struct Pending {
        uint64_t due;
        std::function<void()> fn;
    };
    std::vector<Pending> queue_;
    uint64_t pumps_ = 0;
};

}  // namespace pellix
