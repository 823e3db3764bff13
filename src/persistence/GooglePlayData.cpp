/*
 * Signs the player in and passes the store's cloud calls on to the save that Awake builds.
 * Initialize tries a silent sign-in and may fall back to Login; a success of either goes through
 * ProcessAuthentication, which raises LoginSucceeded and then loads the cloud state. Update does
 * the same when the service turns out to be signed in after a failed attempt. Service callbacks
 * look the instance up again when they fire, because it may be gone by then.
 */
#include "persistence/GooglePlayData.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/OnlineService.h"
#include "engine/PlatformServices.h"
#include "engine/Preferences.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "persistence/OnlineNames.h"

namespace pellix {
namespace {
// The casts matter: std::tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
std::string Lookup(const std::vector<std::string>& names, const std::vector<std::string>& ids,
                   const std::string& name) {
    // The tables pair up by position, so the loop stops at the shorter one; with duplicate names
    // the first match wins.
    for (size_t i = 0; i < names.size() && i < ids.size(); ++i)
        if (SameIgnoringCase(names[i], name)) return ids[i];
    return "";
}
// Null before Awake has built the save as well as without an instance, so callers test the result.
GooglePlayCloudSave* Cloud() {
    GooglePlayData* g = GooglePlayData::I();
    return g ? g->cloudSave.get() : nullptr;
}
}  // namespace

GooglePlayData::GooglePlayData() {
    for (const auto& l : OnlineNames::Leaderboards()) {
        leaderboardNames.push_back(l.name);
        leaderboardIds.push_back(l.id);
    }
    for (const auto& a : OnlineNames::Achievements()) {
        achievementNames.push_back(a.name);
        achievementIds.push_back(a.id);
    }
}

void GooglePlayData::Awake() {
    KaSingleton<GooglePlayData>::Awake();
    // When another instance already holds the singleton, this one gets no cloud save and no relay.
    if (I() != this) return;
    awake = IsAvailable();
    cloudSave = std::make_unique<GooglePlayCloudSave>(Online::Service(), Platform::StorageFolder());
    // Each instance's save has its own event; passing it on to the static one lets listeners such
    // as KaRemember attach before any save exists.
    relay_ = cloudSave->CloudDataLoaded.Add(
        [](const std::vector<std::string>& keys) { GooglePlayData::CloudDataLoaded.Invoke(keys); });
}

void GooglePlayData::Update() {
    // Polls only after ProcessAuthentication has run once and left loginSucceeded false. Setting
    // the flag before raising the event makes the next frame skip this branch.
    if (loginAttempted && !loginSucceeded && IsLoggedIn()) {
        Log::Info("Caught a missed login signal! Whew!");
        loginSucceeded = true;
        LoginSucceeded.Invoke();
        if (cloudSave) cloudSave->LoadState();
    }
}

void GooglePlayData::OnApplicationPause(bool paused) {
    if (!cloudSave) return;
    // A paused app can be ended by the system without a quit call, so the state is written here
    // too; on return, loading picks up what changed in the cloud meanwhile.
    if (paused)
        cloudSave->SaveState(true);
    else
        cloudSave->LoadState();
}

void GooglePlayData::OnApplicationQuit() {
    if (cloudSave) cloudSave->SaveState(true);
}

bool GooglePlayData::IsAvailable() {
    return Online::Service().IsAvailable();
}

bool GooglePlayData::IsLoggedIn() {
    GooglePlayData* g = I();
    // `awake` holds the availability seen in Awake, so a service that was unavailable then still
    // counts as signed out if it becomes available later.
    return IsAvailable() && g && g->awake && Online::Service().IsAuthenticated();
}

void GooglePlayData::Initialize() {
    Online::Service().Authenticate(true, [](OnlineStatus status) {
        GooglePlayData* self = I();
        if (!self) return;
        if (status == OnlineStatus::Success) {
            self->ProcessAuthentication(true);
            return;
        }
        const int count = Preferences::GetInt(AUTOLOGIN_KEY, 0);
        // With autoLoginCount 2, stored counts 0 and 1 each lead to an interactive attempt and
        // become 1 and 2; from then on a silent failure ends here. The count is saved before
        // Login, so an attempt cut short by the process ending still counts.
        if (count < self->autoLoginCount) {
            Preferences::SetInt(AUTOLOGIN_KEY, count + 1);
            Preferences::Save();
            self->Login();
        }
    });
}

void GooglePlayData::Login() {
    Online::Service().Authenticate(false, [](OnlineStatus status) {
        if (GooglePlayData* self = I())
            self->ProcessAuthentication(status == OnlineStatus::Success);
    });
}

void GooglePlayData::ProcessAuthentication(bool success) {
    loginAttempted = true;
    if (success) {
        loginSucceeded = true;
        // Listeners run before the load starts, so they can't expect fresh cloud values yet. Every
        // successful call raises the event again.
        LoginSucceeded.Invoke();
        if (cloudSave) cloudSave->LoadState();
    } else {
        Log::Info("Couldn't log in to Google Play!");
        loginSucceeded = false;
    }
}

void GooglePlayData::SetValue(const std::string& key, CloudValue value) {
    if (auto* c = Cloud()) c->SetValue(key, std::move(value));
}
CloudValue GooglePlayData::GetValue(const std::string& key, CloudValue defaultValue) {
    auto* c = Cloud();
    // Without a save the caller gets its own default back; KaRemember passes an empty CloudValue
    // and takes that as "the cloud has no such key".
    return c ? c->GetValue(key, std::move(defaultValue)) : defaultValue;
}
void GooglePlayData::RemoveValue(const std::string& key) {
    if (auto* c = Cloud()) c->RemoveValue(key);
}
void GooglePlayData::RemoveAll() {
    if (auto* c = Cloud()) c->RemoveAll();
}
void GooglePlayData::LoadState() {
    if (auto* c = Cloud()) c->LoadState();
}
void GooglePlayData::SaveState(bool force) {
    if (auto* c = Cloud()) c->SaveState(force);
}
void GooglePlayData::WriteLocalCopy() {
    if (auto* c = Cloud()) c->WriteLocalCopy();
}

bool GooglePlayData::EarnScore(int64_t score, const std::string& name, bool highToLow) {
    // Must live to the end of the method: it keeps both the reads and the writes below on this
    // device.
    LocalSave local;
    const int64_t kept = KaRemember::CryptoInt("EarnedScoreValue" + name);
    // With highToLow, 120 beats a kept 100; without it, 80 does. An equal score doesn't beat it. A
    // set "ReportedScore" flag lets a score through regardless, and it then replaces the kept one.
    const bool beats = highToLow ? score > kept : score < kept;
    const bool earn = KaRemember::Bool("ReportedScore" + name) || beats;
    if (earn) {
        // The store keeps 32-bit numbers, so 3,000,000,000 is kept as 2,147,483,647. Nothing is
        // flushed here; the caller's next KaRemember::Flush commits the three keys.
        const int32_t value =
            static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
        KaRemember::Bool("EarnedScore" + name, true);
        KaRemember::CryptoInt("EarnedScoreValue" + name, value);
        KaRemember::Bool("ReportedScore" + name, false);
    }
    return earn;
}

void GooglePlayData::ReportScore(int64_t score, const std::string& name) {
    GooglePlayData* self = I();
    if (!self || !IsLoggedIn()) return;
    const std::string id = self->GetLeaderboardId(name);
    if (id.empty()) return;
    Online::Service().ReportScore(id, score, [](OnlineStatus status) {
        if (status != OnlineStatus::Success) Log::Info("Couldn't report score to leaderboard!");
    });
}

void GooglePlayData::ReportAchievement(const std::string& name, double progress) {
    GooglePlayData* self = I();
    if (!self || !IsLoggedIn()) return;
    const std::string id = self->GetAchievementId(name);
    if (id.empty()) return;
    // The name is captured by copy because the callback may run after this call has returned.
    Online::Service().ReportProgress(id, progress, [name](OnlineStatus status) {
        if (status != OnlineStatus::Success) Log::Info("Failed to report achievement " + name);
    });
}

void GooglePlayData::ShowLeaderboard(const std::string& name) {
    GooglePlayData* self = I();
    if (!self || !IsLoggedIn()) return;
    Online::Service().ShowLeaderboardUI(self->GetLeaderboardId(name));
}

void GooglePlayData::ShowAchievements() {
    if (IsLoggedIn()) Online::Service().ShowAchievementsUI();
}

std::string GooglePlayData::GetLeaderboardId(const std::string& name) const {
    return Lookup(leaderboardNames, leaderboardIds, name);
}
std::string GooglePlayData::GetAchievementId(const std::string& name) const {
    return Lookup(achievementNames, achievementIds, name);
}

}  // namespace pellix
