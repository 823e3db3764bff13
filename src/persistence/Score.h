#pragma once
// One finished game as the high-score list keeps it: name, score, highest rank, final board and
// when it started and ended. Its text form is "name;score;rank;v0,v1,...,v15,;endTimestamp".
#include <array>
#include <string>

#include "util/DateTime.h"

namespace pellix {

class Score {
public:
    static constexpr int kMaxNameLength = 24;

    std::string name;
    int score = 0;
    int rank = 0;
    std::array<int, 16> values{};
    bool local = false;
    DateTime startTimestamp;
    DateTime endTimestamp;
    bool loadSucceeded = false;

    Score() = default;
    Score(const std::string& board, int place, const std::string& device) {
        Load(board, place, device);
    }

    // An empty device means this one.
    void Load(const std::string& board, int place, const std::string& device);
    void Save(const std::string& board, int place);
    std::string GenerateScoreString() const;
    // False for an empty text and for a damaged one (a number field that is not a number, too
    // few board values): such a record is unreadable and never shown. A text with other than 4
    // or 5 fields reads as the "CORRUPTED" record.
    bool Parse(const std::string& text);
    void LoadStartTime(const std::string& text);
    bool IsVisible() const;
    bool Equals(const Score& other) const { return score == other.score && name == other.name; }
};

}  // namespace pellix
