/*
 * Holds the pointer to the current online service and the fallback it starts with. The fallback
 * turns each request that takes a callback into a queued closure answering NotSignedIn, and Pump()
 * runs those closures later. Callers reach whichever service is current through Online::Service(),
 * so requests and the Pump() that answers them must go to the same object.
 */
#include "engine/OnlineService.h"

#include <utility>

namespace pellix {
namespace {
// Answers for runs without a back end: no service, nobody signed in. Answers still wait for
// Pump(), as every back end's do.
class NoService : public OnlineService {
public:
    bool IsAvailable() const override { return false; }
    bool IsAuthenticated() const override { return false; }
    OnlinePlayer Player() const override { return {}; }
    void Authenticate(bool, StatusCallback done) override { Later(std::move(done)); }
    void SignOut() override {}
    void FetchAllSavedGames(DataSource, ListCallback done) override {
        // The callback is moved into the closure, which outlives this call. An empty callback is
        // allowed and is checked only when the closure runs.
        queue_.push_back([done = std::move(done)] {
            if (done) done(OnlineStatus::NotSignedIn, {});
        });
    }
    void OpenSavedGame(const std::string&, DataSource, ConflictResolution,
                       OpenCallback done) override {
        queue_.push_back([done = std::move(done)] {
            if (done) done(OnlineStatus::NotSignedIn, {});
        });
    }
    void ReadSavedGame(const SavedGameMetadata&, ReadCallback done) override {
        queue_.push_back([done = std::move(done)] {
            if (done) done(OnlineStatus::NotSignedIn, {});
        });
    }
    void CommitSavedGame(const SavedGameMetadata&, const std::string&, std::vector<uint8_t>,
                         OpenCallback done) override {
        queue_.push_back([done = std::move(done)] {
            if (done) done(OnlineStatus::NotSignedIn, {});
        });
    }
    void ReportScore(const std::string&, int64_t, StatusCallback done) override {
        Later(std::move(done));
    }
    void ReportProgress(const std::string&, double, StatusCallback done) override {
        Later(std::move(done));
    }
    void ShowLeaderboardUI(const std::string&) override {}
    void ShowAchievementsUI() override {}
    void LoadScores(const std::string&, LeaderboardSpan, bool, int, ScoresCallback done) override {
        queue_.push_back([done = std::move(done)] {
            if (done) done(OnlineStatus::NotSignedIn, {});
        });
    }
    void LoadAchievements(AchievementsCallback done) override {
        queue_.push_back([done = std::move(done)] {
            if (done) done(OnlineStatus::NotSignedIn, {});
        });
    }
    void Pump() override {
        std::vector<std::function<void()>> due;
        // Takes the whole queue before running anything: a callback may make a new request, which
        // would otherwise grow the vector being iterated. Such a request lands in the emptied
        // queue_ and is answered by the next Pump().
        due.swap(queue_);
        for (auto& fn : due) fn();
    }

private:
    // Shared by the requests whose callback takes only a status; sign-in ends here too, silent or
    // interactive, with the same answer.
    void Later(StatusCallback done) {
        queue_.push_back([done = std::move(done)] {
            if (done) done(OnlineStatus::NotSignedIn);
        });
    }
    std::vector<std::function<void()>> queue_;
};

NoService g_none;
// Never null: it starts at g_none and Install() replaces a null with it, so Service() can
// dereference it unchecked.
OnlineService* g_service = &g_none;
}  // namespace

const char* OnlineStatusName(OnlineStatus status) {
    switch (status) {
        case OnlineStatus::Success:
            return "Success";
        case OnlineStatus::NotSignedIn:
            return "NotSignedIn";
        case OnlineStatus::Canceled:
            return "Canceled";
        case OnlineStatus::NotFound:
            return "NotFound";
        case OnlineStatus::BadInput:
            return "BadInput";
        case OnlineStatus::NetworkError:
            return "NetworkError";
        case OnlineStatus::InternalError:
            return "InternalError";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

OnlineService& Online::Service() {
    return *g_service;
}
// Answers still queued in the previous service stay there, since Service().Pump() now reaches the
// new one.
void Online::Install(OnlineService* service) {
    g_service = service ? service : &g_none;
}

}  // namespace pellix
