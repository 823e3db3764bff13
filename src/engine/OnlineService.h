#pragma once
// The online game service the game signs in to: the player's account, saved games (the cloud
// copy of the player's data), leaderboards and achievements. Every request answers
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

// One row of a leaderboard: the player's best value in the period asked for.
struct LeaderboardEntry {
    int rank = 0;  // 1 for the best; equal values share a rank
    std::string playerId;
    std::string displayName;
    int64_t value = 0;
    int64_t timeMs = 0;  // Unix milliseconds of the post that set it
};

// The periods a leaderboard ranks by, in local time: since midnight, since Monday midnight, ever.
enum class LeaderboardSpan { Today, Week, AllTime };

struct LeaderboardPage {
    std::vector<LeaderboardEntry> top;  // best first
    bool hasOwn = false;                // the signed-in player has a value in the period
    LeaderboardEntry own;
};

struct AchievementRecord {
    std::string id;
    bool unlocked = false;
    int64_t unlockedMs = 0;  // Unix milliseconds, when unlocked
};

// The answer of an interactive sign-in where the service lets the game ask the player.
struct SignInChoice {
    enum class Kind { Cancel, Existing, Create };
    Kind kind = Kind::Cancel;
    std::string playerId;  // Existing
    std::string name;      // Create
};

// The game's own sign-in screen, for services that let the game ask: `Ask` shows the players
// known to the service; the screen answers once.
class SignInPrompt {
public:
    virtual ~SignInPrompt() = default;
    virtual void Ask(std::vector<OnlinePlayer> players,
                     std::function<void(SignInChoice)> answer) = 0;
};

class OnlineService {
public:
    using StatusCallback = std::function<void(OnlineStatus)>;
    using ListCallback = std::function<void(OnlineStatus, std::vector<SavedGameMetadata>)>;
    using OpenCallback = std::function<void(OnlineStatus, SavedGameMetadata)>;
    using ReadCallback = std::function<void(OnlineStatus, std::vector<uint8_t>)>;
    using ScoresCallback = std::function<void(OnlineStatus, LeaderboardPage)>;
    using AchievementsCallback = std::function<void(OnlineStatus, std::vector<AchievementRecord>)>;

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
    // What the game's own screens show: the best `maxRows` players of a leaderboard in a
    // period (lower values first when `lowerIsBetter`), with the signed-in player's own row;
    // and the signed-in player's achievements.
    virtual void LoadScores(const std::string& leaderboardId, LeaderboardSpan span,
                            bool lowerIsBetter, int maxRows, ScoresCallback done) = 0;
    virtual void LoadAchievements(AchievementsCallback done) = 0;
    // Where the interactive sign-in may ask the player (not owned; nullptr: none). A service
    // with a screen of its own ignores it.
    virtual void SetSignInPrompt(SignInPrompt* /*prompt*/) {}

    // Delivers the answers that became due; the application calls it once per frame.
    virtual void Pump() = 0;
};

class Online {
public:
    static OnlineService& Service();
    static void Install(OnlineService* service);  // not owned; nullptr restores the default
};

}  // namespace pellix
