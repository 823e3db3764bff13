#pragma once
// The statistics as what they are: an append-only list of games, kept as the master string (per
// game the rank with two digits, the score, "|"), beside it the games' ids ("|"-separated, one
// per game of this version, aligned to the end of the list; earlier games carry none) and a
// clearing generation that only grows. Two copies of the list (two devices, the store and the
// cloud copy) merge so that no game is lost or counted twice, and a clearing sticks everywhere.
#include <string>
#include <vector>

namespace pellix {

class GameList {
public:
    static constexpr const char* kMasterKey = "STATS_MasterString";
    static constexpr const char* kIdsKey = "STATS_GameIds";
    static constexpr const char* kGenerationKey = "STATS_ClearGeneration";
    static constexpr const char* kBaseKey = "STATS_ClearBase";
    static bool IsStatsKey(const std::string& key) {
        return key == kMasterKey || key == kIdsKey || key == kGenerationKey || key == kBaseKey;
    }

    struct Game {
        std::string id;     // empty for a game recorded before games had ids
        std::string entry;  // its master string entry without the "|"
        bool operator==(const Game&) const = default;
    };

    // Raised by every clearing and every undo of one. `base` is the oldest generation whose
    // games this list still holds: a clearing starts anew (base = its generation), its undo
    // goes back to the base before it, so a copy from before an undone clearing still merges.
    int generation = 0;
    int base = 0;
    std::vector<Game> games;

    static GameList Read(const std::string& master, const std::string& ids, int generation,
                         int base = 0);
    std::string Master() const;
    std::string Ids() const;

    // Appends a game under a fresh id.
    void Append(const std::string& entry);
    // The two copies settled: the higher clearing generation wins outright, unless its list
    // still holds the other's generation (an undone clearing); otherwise a list that extends
    // the other is taken, and lists that both grew from a common start keep the common part
    // and then both tails, each game once.
    static GameList Merge(const GameList& a, const GameList& b);
    // `older` in front of `newer`, each game once (the undo of a clearing).
    static GameList Concat(const GameList& older, const GameList& newer);

    static std::string NewId();
};

}  // namespace pellix
