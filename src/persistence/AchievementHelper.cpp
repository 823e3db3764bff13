// Unlocking achievements, and restoring the ones the record rank has earned.
#include "persistence/AchievementHelper.h"

#include <algorithm>

#include "engine/Log.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaRemember.h"

namespace pellix {
namespace {
constexpr int kHighestMadeRank = 12;  // 12288 has "Beyond" instead
}

void AchievementHelper::Earn(const std::string& name) {
    Log::Info("Reporting achievement '" + name + "'");
    GooglePlayData::ReportAchievement(name, 100);
}

void AchievementHelper::ResetAll() {
    Log::Warning("Achievements NOT reset. Not implemented for this platform.");
}

void AchievementHelper::EarnRecordRanks() {
    const int record = std::min(KaRemember::Int("RecordRank"), kHighestMadeRank);
    for (int r = 1; r <= record; ++r) Earn("Make" + std::to_string(3 << (r - 1)));
}

void AchievementHelper::CheckAchievements() {
    if (GooglePlayData::IsLoggedIn()) {
        EarnRecordRanks();
        return;
    }
    // One check waits at a time (a listener list cleared meanwhile leaves nothing to remove).
    GooglePlayData::LoginSucceeded.Remove(waitingListener_);
    waitingListener_ = GooglePlayData::LoginSucceeded.Add([] {
        GooglePlayData::LoginSucceeded.Remove(waitingListener_);
        waitingListener_ = 0;
        EarnRecordRanks();
    });
}

void AchievementHelper::Reset() {
    if (waitingListener_ != 0) GooglePlayData::LoginSucceeded.Remove(waitingListener_);
    waitingListener_ = 0;
}

}  // namespace pellix
