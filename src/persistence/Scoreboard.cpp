/*
 * Keeps this device's records in `localScores` and rebuilds `allScores`, the merged list to show,
 * whenever a game is added, the clear date changes or cloud data arrives. A new game is placed,
 * sorted in and saved before the rebuild, then reported. The rebuild also rereads the clear date
 * from the store into a static that all boards share and Score::IsVisible compares against.
 */
#include "persistence/Scoreboard.h"

#include <algorithm>

#include "engine/Log.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaDevices.h"
#include "persistence/KaRemember.h"

namespace pellix {
namespace {
// Starts at 3 and doubles with each rank: 1 gives 3, 2 gives 6, 12 gives 6144. Rank 30 is the last
// whose value fits a 32-bit int.
int CardValue(int rank) {
    return rank >= 1 && rank <= 30 ? 3 << (rank - 1) : 0;
}
}  // namespace

Scoreboard::~Scoreboard() {
    // The listener captures `this`, so it must not outlive the board.
    if (listener_) GooglePlayData::CloudDataLoaded.Remove(listener_);
}

void Scoreboard::Initialize(const std::string& boardName) {
    name = boardName;
    // All sixteen places exist from the start, so AddScore can index the next free one; an unused
    // place stays hidden because nothing was loaded into it.
    localScores.assign(kMaxScores, Score());
    const std::string countKey = "ScoreCount" + name + KaDevices::localId;
    numLocalScores = std::clamp(KaRemember::Int(countKey), 0, kMaxScores);
    Log::Info("Found " + std::to_string(numLocalScores) + " local scores (" + countKey + ")");
    for (int p = 0; p < numLocalScores; ++p) {
        localScores[p].Load(name, p, "");
        // Read once through the cloud as well: a cloud copy left behind the store (the process
        // died between the two writes, or an earlier version kept it only on sign-in) gets this
        // device's records back, so other devices see them.
        const std::string key = "score" + name + std::to_string(p) + KaDevices::localId;
        KaRemember::LoadString(key, "");
        KaRemember::LoadString(key + "StartTime", "");
    }
    allScores = GetAllScores();
    if (!listener_)
        listener_ = GooglePlayData::CloudDataLoaded.Add(
            [this](const std::vector<std::string>& keys) { CloudUpdatedEvent(keys); });
}

std::vector<Score> Scoreboard::GetAllScores() {
    DateTime parsed;
    const std::string stored = KaRemember::String("ScoreClearDate");
    // Set before any IsVisible call below; a missing or unreadable date falls back to the default.
    clearDate = !stored.empty() && DateTime::TryParseStored(stored, parsed) ? parsed : DateTime();
    std::vector<Score> all;
    for (int p = 0; p < numLocalScores; ++p)
        if (localScores[p].IsVisible()) all.push_back(localScores[p]);
    if (GooglePlayData::IsLoggedIn()) {
        const int devices = KaDevices::Count();
        for (int i = 0; i < devices; ++i) {
            if (i == KaDevices::localIndex) continue;
            const std::string id = KaDevices::GetDeviceId(i);
            if (id.empty() || id == KaDevices::localId) continue;
            const int n = std::clamp(KaRemember::Int("ScoreCount" + name + id), 0, kMaxScores);
            for (int p = 0; p < n; ++p) {
                Score s(name, p, id);
                // This also drops another device's "CORRUPTED" record, whose board values Parse
                // sets to zero.
                if (s.values[0] == 0 || !s.IsVisible()) continue;
                all.push_back(std::move(s));
            }
        }
    }
    return Sort(all, std::min<int>(static_cast<int>(all.size()), kMaxDisplayScores));
}

// Insertion sort: (100, rank 5), (300, rank 7), (100, rank 8) becomes 300, then 100 with rank 8,
// then 100 with rank 5. The strict comparisons leave full ties in their incoming order.
std::vector<Score> Scoreboard::Sort(const std::vector<Score>& scores, int count) {
    std::vector<Score> sorted = scores;
    for (size_t i = 1; i < sorted.size(); ++i) {
        Score moving = std::move(sorted[i]);
        size_t j = i;
        while (j > 0 &&
               (sorted[j - 1].score < moving.score ||
                (sorted[j - 1].score == moving.score && sorted[j - 1].rank < moving.rank))) {
            sorted[j] = std::move(sorted[j - 1]);
            --j;
        }
        sorted[j] = std::move(moving);
    }
    if (count >= 0 && count < static_cast<int>(sorted.size()))
        sorted.resize(static_cast<size_t>(count));
    return sorted;
}

bool Scoreboard::AddScore(Score score, DateTime finishTime) {
    score.endTimestamp = finishTime;
    int place = -1;
    if (numLocalScores < kMaxScores) {
        place = numLocalScores++;
    } else {
        // With the list full, a hidden record gives up its place first. Otherwise the lowest score
        // goes, and only to a higher one: against a lowest of 500, a game of 500 is refused and
        // 501 gets in.
        for (int p = 0; p < kMaxScores && place < 0; ++p)
            if (!localScores[p].IsVisible()) place = p;
        if (place < 0) {
            for (int p = 0; p < kMaxScores; ++p)
                if (localScores[p].score < score.score &&
                    (place < 0 || localScores[p].score < localScores[place].score))
                    place = p;
        }
        if (place < 0) return false;
    }
    score.local = true;
    localScores[place] = score;
    localScores = Sort(localScores, -1);
    KaRemember::Int("ScoreCount" + name + KaDevices::localId, numLocalScores);
    // The place is part of the key and sorting may have moved several records, so all are
    // rewritten, not just the new one.
    for (int p = 0; p < numLocalScores; ++p) localScores[p].Save(name, p);
    KaRemember::Flush();
    allScores = GetAllScores();
    ReportScore(&score);
    Log::Info("Done");
    return true;
}

void Scoreboard::SetClearDate(const DateTime& date) {
    clearDate = date;
    // Stored before the rebuild, which reads the date back from the store. Older records are
    // hidden rather than erased.
    KaRemember::String("ScoreClearDate", date.ToStoredString());
    KaRemember::Flush();
    allScores = GetAllScores();
}

void Scoreboard::ReportScore(const Score* score) {
    if (!score) return;
    GooglePlayData::EarnScore(CardValue(score->rank), name + "Rank", true);
    GooglePlayData::EarnScore(score->score, name + "Score", true);
    if (GooglePlayData::IsLoggedIn()) {
        GooglePlayData::ReportScore(score->score, name + "Score");
        GooglePlayData::ReportScore(CardValue(score->rank), name + "Rank");
    }
    if (score->rank > 12 && !score->startTimestamp.IsZero() && !score->endTimestamp.IsZero()) {
        const TimeSpan span = score->endTimestamp - score->startTimestamp;
        GooglePlayData::ReportScore(span.ticks / TimeSpan::kTicksPerMillisecond, "SpeedRun");
    }
}

void Scoreboard::CloudUpdatedEvent(const std::vector<std::string>&) {
    // GetAllScores walks the device list, so that is brought up to date first.
    KaDevices::CalculateDeviceCounts();
    allScores = GetAllScores();
    ReportScore(GetHighScoreObject());
}

}  // namespace pellix
