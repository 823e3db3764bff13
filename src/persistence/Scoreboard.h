#pragma once
// The high-score list: up to sixteen records of this device, plus the visible records of the
// player's other devices from the cloud copy of the store; the best twelve are shown.
#include <string>
#include <vector>

#include "persistence/Score.h"
#include "util/DateTime.h"

namespace pellix {

class Scoreboard {
public:
    static constexpr int kMaxDisplayScores = 12;
    static constexpr int kMaxScores = 16;
    // Records that ended before this are hidden.
    static inline DateTime clearDate;

    std::string name;
    int numLocalScores = 0;
    std::vector<Score> localScores;
    std::vector<Score> allScores;

    explicit Scoreboard(const std::string& boardName) { Initialize(boardName); }
    ~Scoreboard();
    Scoreboard(const Scoreboard&) = delete;
    Scoreboard& operator=(const Scoreboard&) = delete;

    void Initialize(const std::string& boardName);
    // Stores the game's record, ending at `finishTime` (when the game was found to be over),
    // when it makes the list; false when it does not.
    bool AddScore(Score score, DateTime finishTime);
    void SetClearDate(const DateTime& date);
    const std::vector<Score>& GetScores() const { return allScores; }
    const Score* GetHighScoreObject() const { return allScores.empty() ? nullptr : &allScores[0]; }
    int GetHighScore() const { return allScores.empty() ? 0 : allScores[0].score; }
    int GetHighRank() const { return allScores.empty() ? 0 : allScores[0].rank; }
    // Stable: by score, then rank, both descending. `count` -1 keeps all.
    static std::vector<Score> Sort(const std::vector<Score>& scores, int count);
    void ReportScore(const Score* score);
    void CloudUpdatedEvent(const std::vector<std::string>& keys);

private:
    std::vector<Score> GetAllScores();
    int listener_ = 0;
};

}  // namespace pellix
