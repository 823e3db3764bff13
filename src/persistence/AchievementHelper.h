#pragma once
// The one way the game unlocks an achievement, and the start-up check that restores the "Make"
// achievements of every rank the player has reached.
#include <string>

namespace pellix {

class AchievementHelper {
public:
    // Logs the request and reports the achievement complete to the online service.
    static void Earn(const std::string& achievementName);
    // Logs that resetting is not offered here, and does nothing else.
    static void ResetAll();
    // "Make" + value for every rank from 1 up to the record rank (at most 12). Reports need a
    // signed-in player, and sign-in answers later: called before it has, the check runs when it
    // succeeds (the latest call's check, once).
    static void CheckAchievements();
    // Forgets a check still waiting for sign-in (a new run).
    static void Reset();

private:
    static void EarnRecordRanks();
    static inline int waitingListener_ = 0;
};

}  // namespace pellix
