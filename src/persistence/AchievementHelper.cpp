// Unlocking achievements, now or at the next sign-in.
#include "persistence/AchievementHelper.h"

#include "engine/Log.h"
#include "persistence/GooglePlayData.h"

namespace pellix {

void AchievementHelper::Report(const std::string& name) {
    Log::Info("Reporting achievement '" + name + "'");
    GooglePlayData::ReportAchievement(name, 100);
}

void AchievementHelper::Earn(const std::string& name) {
    if (GooglePlayData::IsLoggedIn() || !GooglePlayData::I()) {
        Report(name);
        return;
    }
    waiting_.insert(name);
    // One listener at a time (a listener list cleared meanwhile leaves nothing to remove).
    GooglePlayData::LoginSucceeded.Remove(listener_);
    listener_ = GooglePlayData::LoginSucceeded.Add([] {
        GooglePlayData::LoginSucceeded.Remove(listener_);
        listener_ = 0;
        const std::set<std::string> due = std::move(waiting_);
        waiting_.clear();
        for (const std::string& n : due) Report(n);
    });
}

void AchievementHelper::ResetAll() {
    Log::Warning("Achievements NOT reset. Not implemented for this platform.");
}

void AchievementHelper::Reset() {
    GooglePlayData::LoginSucceeded.Remove(listener_);
    listener_ = 0;
    waiting_.clear();
}

}  // namespace pellix
