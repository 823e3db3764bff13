#pragma once
// The online game service the game signs in to: the player's account, saved games (the cloud
// copy of the player's data), and later leaderboards and achievements. Every request answers
// through its callback on the main thread, never from inside the call: a back end queues the
// answer and delivers it from Pump(), which the application runs once per frame as an input
// stage. The application installs a back end at start-up; until then a quiet default answers
// that the service is unavailable (also through Pump()).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pellix {

enum class OnlineStatus {
    Success,
    NotSignedIn,   // the request needs a signed-in player
    Canceled,      // the player declined an interactive request
    NotFound,      // no such saved game, leaderboard or achievement
    BadInput,      // a malformed name or a handle that is not open
    NetworkError,  // the service could not be reached or answered nonsense
    InternalError,
};
const char* OnlineStatusName(OnlineStatus status);

// Where a read may be answered from.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

// How Open settles two versions of a saved game committed from different devices.
enum class ConflictResolution { UseMostRecentlySaved };

// A saved game as the service describes it. `handle` names the open version a commit builds on;
// it is empty in listings.
struct SavedGameMetadata {
    std::string name;
    std::string description;
    int64_t lastModifiedMs = 0;  // Unix milliseconds of the commit
    int64_t sizeBytes = 0;
    std::string handle;
    // Filled by Open: handles of the competing data the service holds beside the opened version
    // (versions committed from the same start, copies a file-synchronisation tool left). Each
    // reads like the opened one. A commit removes the ones still listed here, so a client lists
    // only those whose data it merged into what it commits.
    std::vector<std::string> competing;
    bool IsOpen() const { return !handle.empty(); }
};

struct OnlinePlayer {
    std::string id;
    std::string displayName;
};

class OnlineService {
public:
    using StatusCallback = std::function<void(OnlineStatus)>;
    using ListCallback = std::function<void(OnlineStatus, std::vector<SavedGameMetadata>)>;
    using OpenCallback = std::function<void(OnlineStatus, SavedGameMetadata)>;
    using ReadCallback = std::function<void(OnlineStatus, std::vector<uint8_t>)>;

    virtual ~OnlineService() = default;

    // The platform offers the service at all.
    virtual bool IsAvailable() const = 0;
    // Sign-in state; the player's account when signed in.
    virtual bool IsAuthenticated() const = 0;
    virtual OnlinePlayer Player() const = 0;
    // Silent sign-in never shows anything; interactive sign-in may ask the player.
    virtual void Authenticate(bool silent, StatusCallback done) = 0;
    virtual void SignOut() = 0;

    // Saved games.
    virtual void FetchAllSavedGames(DataSource source, ListCallback done) = 0;
    // Opens (creating when missing) the saved game `name`; its handle is then good for reads
    // and commits. Versions committed from other devices meanwhile are settled by `resolution`.
    virtual void OpenSavedGame(const std::string& name, DataSource source,
                               ConflictResolution resolution, OpenCallback done) = 0;
    virtual void ReadSavedGame(const SavedGameMetadata& game, ReadCallback done) = 0;
    // Writes a new version on top of the one `game` was opened at; answers with the handle of
    // the new version, good for the next commit.
    virtual void CommitSavedGame(const SavedGameMetadata& game, const std::string& description,
                                 std::vector<uint8_t> data, OpenCallback done) = 0;

    // Leaderboards and achievements by the service's identifiers.
    virtual void ReportScore(const std::string& leaderboardId, int64_t score,
                             StatusCallback done) = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                StatusCallback done) = 0;
    // Opens the service's own screens; an empty id shows every leaderboard.
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
    virtual void ShowAchievementsUI() = 0;

    // Delivers the answers that became due; the application calls it once per frame.
    virtual void Pump() = 0;
};

class Online {
public:
    static OnlineService& Service();
    static void Install(OnlineService* service);  // not owned; nullptr restores the default
};

}  // namespace pellix
