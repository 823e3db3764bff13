#pragma once
// The one way the game unlocks an achievement. Sign-in answers later than start-up asks (the
// record rank's achievements are earned again at start-up, to restore any the service lost),
// so an achievement earned before the player is signed in waits for the sign-in, once.
#include <set>
#include <string>

namespace pellix {

class AchievementHelper {
public:
    // Logs the request and reports the achievement complete to the online service; while
    // signed out it waits for the next sign-in instead.
    static void Earn(const std::string& achievementName);
    // Logs that resetting is not offered here, and does nothing else.
    static void ResetAll();
    // Achievements waiting for sign-in.
    static const std::set<std::string>& Waiting() { return waiting_; }
    // Forgets the waiting ones (a new run).
    static void Reset();

private:
    static void Report(const std::string& achievementName);
    static inline std::set<std::string> waiting_;
    static inline int listener_ = 0;
};

}  // namespace pellix
