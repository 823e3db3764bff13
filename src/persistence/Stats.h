#pragma once
// Every counted game's score and highest rank, in the order played, for the statistics screens.
// Kept in the store as the master string: per game the rank with at least two digits, the
// score, then "|" (rank 7, score 1234 gives "071234|"); beside it the games' ids and the
// clearing generation (see persistence/GameList.h).
#include <array>
#include <string>
#include <vector>

namespace pellix {

class Score;

class Stats {
public:
    Stats() = delete;

    static constexpr const char* INDEX_MASTER = "STATS_MasterString";
    static constexpr int kMaxRank = 13;

    static inline int numGames = 0;
    static inline int maxScore = 0;
    static inline std::vector<int> scores;
    static inline std::vector<int> ranks;
    static inline std::array<bool, kMaxRank> rankFound{};
    static inline bool alreadyLoaded = false;
    static inline std::string undoString;

    // Appends the game's record (the controller's current score) and saves.
    static void RecordGame(const Score& curScore);
    static void Save();
    static std::string GenerateMasterString();
    // Entries that are not a two-digit rank and a number (damaged) are skipped.
    static void Load();
    static void ClearAll();
    static void UnclearAll();
    static void ConvertFromOldSystem();

    static bool FoundRank(int rank);
    static int GetScore(int i);
    static int GetRank(int i);
    static int GetNumGames() { return numGames; }
    static int GetMaxScore() { return maxScore; }
    // Forgets everything held in memory, the undo too, as a new run starts.
    static void Reset();

private:
    static inline std::string undoIds_;
    static inline int undoBase_ = 0;
    static void Append(int score, int rank);
};

}  // namespace pellix
