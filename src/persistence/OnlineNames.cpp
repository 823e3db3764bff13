// The list of leaderboards and achievements.
#include "persistence/OnlineNames.h"

namespace pellix::OnlineNames {
namespace {
// Doubles from 3 with each rank: rank 1 gives 3, rank 5 gives 48 and rank 12 gives 6144. The rank
// must be at least 1, since a negative shift is undefined.
int CardValue(int rank) {
    return 3 << (rank - 1);
}
}  // namespace

const std::vector<Leaderboard>& Leaderboards() {
    // Built on the first call and constant afterwards, so pointers into it stay valid while the
    // program runs normally.
    static const std::vector<Leaderboard> list = [] {
        std::vector<Leaderboard> l = {
            {"Score", "board.score", false, "Online_Board_Score", 0},
            {"Rank", "board.rank", false, "Online_Board_Rank", 0},
            {"SpeedRun", "board.speedrun", true, "Online_Board_SpeedRun", 0},
        };
        for (int r = 1; r <= 12; ++r)
            l.push_back({"MostRank" + std::to_string(r), "board.mostrank" + std::to_string(r),
                         false, "Online_Board_MostRank", r});
        return l;
    }();
    return list;
}

const std::vector<Achievement>& Achievements() {
    static const std::vector<Achievement> list = [] {
        std::vector<Achievement> l;
        for (int r = 1; r <= 12; ++r) {
            const std::string v = std::to_string(CardValue(r));
            l.push_back({"Make" + v, "ach.make" + v, "pellix_ach_make" + v, "Online_Ach_Make",
                         CardValue(r)});
        }
        // Ranks 1 to 6 give the values 3, 6, 12, 24, 48 and 96.
        for (int r = 1; r <= 6; ++r) {
            const std::string v = std::to_string(CardValue(r));
            l.push_back({"Lock" + v, "ach.lock" + v, "pellix_ach_lock" + v, "Online_Ach_Lock",
                         CardValue(r)});
        }
        l.push_back({"Beyond", "ach.beyond", "pellix_ach_beyond", "Online_Ach_Beyond", 0});
        return l;
    }();
    return list;
}

// Compares the exact, case-sensitive name and returns null if none matches. The result points into
// the shared list, so the caller must not free it.
const Leaderboard* FindLeaderboard(const std::string& name) {
    for (const Leaderboard& l : Leaderboards())
        if (l.name == name) return &l;
    return nullptr;
}

// Searches by the service's identifier, such as ach.make48, not by the game's name Make48.
const Achievement* FindAchievementById(const std::string& id) {
    for (const Achievement& a : Achievements())
        if (a.id == id) return &a;
    return nullptr;
}

}  // namespace pellix::OnlineNames
