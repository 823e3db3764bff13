#pragma once
// The game's leaderboards and achievements by the names the game uses, with the local
// service's identifiers for them and what the screens need to show them: one list for the
// report tables, the screens, the art generator's pictures and the tests.
#include <string>
#include <vector>

namespace pellix::OnlineNames {

struct Leaderboard {
    std::string name;        // "Score", "MostRank5" ...
    std::string id;          // the service's identifier
    bool lowerIsBetter;      // "SpeedRun": the fastest first
    std::string titleKey;    // translation of its title
    int rank;                // "MostRank" + rank: the rank, else 0
};

struct Achievement {
    std::string name;     // "Make48", "Lock3", "Beyond"
    std::string id;       // the service's identifier
    std::string picture;  // its picture in the game's atlas
    std::string titleKey;  // with %N for the card value
    int value;            // the card value it names; 0 for "Beyond"
};

// "Score", "Rank", "SpeedRun", then "MostRank" 1 to 12.
const std::vector<Leaderboard>& Leaderboards();
// "Make" 3 to 6144, "Lock" 3 to 96, "Beyond": nineteen.
const std::vector<Achievement>& Achievements();
const Leaderboard* FindLeaderboard(const std::string& name);
const Achievement* FindAchievementById(const std::string& id);

}  // namespace pellix::OnlineNames
