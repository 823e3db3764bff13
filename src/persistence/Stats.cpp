#include "persistence/Stats.h"

#include <charconv>
#include <string_view>

#include "engine/Log.h"
#include "persistence/GameList.h"
#include "persistence/KaRemember.h"
#include "persistence/Score.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

void Stats::Append(int score, int rank) {
    scores.push_back(score);
    ranks.push_back(rank);
    if (rank >= 1 && rank <= kMaxRank) rankFound[rank - 1] = true;
    if (score > maxScore) maxScore = score;
    ++numGames;
}

namespace {
GameList StoredList() {
    return GameList::Read(KaRemember::String(GameList::kMasterKey),
                          KaRemember::String(GameList::kIdsKey),
                          KaRemember::Int(GameList::kGenerationKey),
                          KaRemember::Int(GameList::kBaseKey));
}
void Store(const GameList& list) {
    KaRemember::Int(GameList::kGenerationKey, list.generation);
    KaRemember::Int(GameList::kBaseKey, list.base);
    KaRemember::String(GameList::kMasterKey, list.Master());
    KaRemember::String(GameList::kIdsKey, list.Ids());
}
}  // namespace

// The game goes on the stored list (which other devices may have grown meanwhile) under an id
// of its own, so merging copies of the list never counts it twice.
void Stats::RecordGame(const Score& curScore) {
    GameList list = StoredList();
    list.Append(KaHelp::PrependZeroes(curScore.rank, 2) + std::to_string(curScore.score));
    Store(list);
    Load();
}

void Stats::Save() {
    GameList list = StoredList();
    list.games.clear();
    for (size_t i = 0; i < scores.size() && i < ranks.size(); ++i)
        list.games.push_back({"", KaHelp::PrependZeroes(ranks[i], 2) + std::to_string(scores[i])});
    Store(list);
}

std::string Stats::GenerateMasterString() {
    std::string s;
    for (size_t i = 0; i < scores.size() && i < ranks.size(); ++i)
        s += KaHelp::PrependZeroes(ranks[i], 2) + std::to_string(scores[i]) + "|";
    return s;
}

void Stats::Load() {
    ConvertFromOldSystem();
    const std::string master = KaRemember::String(INDEX_MASTER);
    scores.clear();
    ranks.clear();
    rankFound.fill(false);
    numGames = 0;
    maxScore = 0;
    int skipped = 0;
    size_t start = 0;
    while (start < master.size()) {
        size_t end = master.find('|', start);
        if (end == std::string::npos) end = master.size();
        const std::string_view entry(master.data() + start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        int rank = 0, score = 0;
        if (entry.size() > 2 && ParseInt(entry.substr(0, 2), rank) &&
            ParseInt(entry.substr(2), score))
            Append(score, rank);
        else
            ++skipped;
    }
    if (skipped) Log::Warning("Statistics: skipped " + std::to_string(skipped) + " damaged games");
    alreadyLoaded = true;
}

// A clearing raises the generation, so it wins over every copy of the list made before it, on
// every device; the games are kept in memory for the undo.
void Stats::ClearAll() {
    GameList list = StoredList();
    undoString = list.Master();
    undoIds_ = list.Ids();
    undoBase_ = list.base;
    list.games.clear();
    ++list.generation;
    list.base = list.generation;
    Store(list);
    KaRemember::Flush();
    Load();
}

// The undo is another step of the generation: the cleared games come back in front of any
// played since the clearing.
void Stats::UnclearAll() {
    const GameList now = StoredList();
    GameList restored = GameList::Concat(GameList::Read(undoString, undoIds_, now.generation), now);
    restored.generation = now.generation + 1;
    restored.base = std::min(undoBase_, now.base);
    Store(restored);
    KaRemember::Flush();
    Load();
}

void Stats::ConvertFromOldSystem() {
    const int n = KaRemember::Int("STATS_NumGames");
    if (n == 0) return;
    Log::Info("CONVERTING FROM OLD STAT SYSTEM.....");
    numGames = 0;
    maxScore = 0;
    // A damaged count cannot send the scan past what the former system could have kept.
    constexpr int kMaxFormerGames = 100000;
    int last = 0;
    int j = 0;
    for (; j < kMaxFormerGames && (j < n || last != 0); ++j) {
        const int score = KaRemember::Int("STATS_" + std::to_string(j) + "GameScore");
        const int rank = KaRemember::Int("STATS_" + std::to_string(j) + "GameHigh");
        last = score;
        if (score != 0 && rank != 0) Append(score, rank);
    }
    Save();
    for (int k = std::max(n, j); k >= 0; --k) {
        KaRemember::Forget("STATS_" + std::to_string(k) + "GameScore");
        KaRemember::Forget("STATS_" + std::to_string(k) + "GameHigh");
    }
    for (int i = 0; i <= 13; ++i) KaRemember::Forget("STATS_RankFound" + std::to_string(i));
    KaRemember::Forget("STATS_MaxScore");
    KaRemember::Forget("STATS_NumGames");
}

bool Stats::FoundRank(int rank) {
    return rank >= 1 && rank <= kMaxRank && rankFound[rank - 1];
}
int Stats::GetScore(int i) {
    return i >= 0 && i < static_cast<int>(scores.size()) ? scores[i] : 0;
}
int Stats::GetRank(int i) {
    return i >= 0 && i < static_cast<int>(ranks.size()) ? ranks[i] : 0;
}

void Stats::Reset() {
    numGames = maxScore = 0;
    scores.clear();
    ranks.clear();
    rankFound.fill(false);
    alreadyLoaded = false;
    undoString.clear();
    undoIds_.clear();
    undoBase_ = 0;
}

}  // namespace pellix
