#pragma once
// A leaderboard as the local online service keeps it: every value players posted with its time,
// as plain data, with the rules over it: ranking the best value of each player in a period,
// pruning what no period can show any more, and reading it back from untrusted JSON.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/OnlineService.h"

namespace pellix::LeaderboardTable {

struct Post {
    std::string playerId;
    std::string name;
    int64_t value = 0;
    int64_t timeMs = 0;
};

// Longest display name kept, in bytes of UTF-8.
inline constexpr size_t kMaxNameBytes = 64;
// Posts kept per player besides the best one ever: the newest ones of the last week.
inline constexpr size_t kMaxRecentPerPlayer = 64;
inline constexpr int64_t kKeepRecentMs = 8LL * 24 * 3600 * 1000;

// Player ids are made by the service: 16 lowercase hex digits.
bool IsPlayerId(const std::string& id);
// A display name fit to show: valid UTF-8 of 1 to kMaxNameBytes bytes without control bytes.
bool IsDisplayName(const std::string& name);

// The best value of each player posted at or after `fromMs` (0: ever), best first; ties keep
// the earlier post first and share their rank. At most `maxRows` rows, and `ownId`'s row
// whether it is among them or not.
LeaderboardPage Rank(const std::vector<Post>& posts, int64_t fromMs, bool lowerIsBetter,
                     int maxRows, const std::string& ownId);

// Keeps for every player the best post ever (for each direction, since the table does not know
// which is better) and its newest kMaxRecentPerPlayer posts younger than kKeepRecentMs.
void Prune(std::vector<Post>& posts, int64_t nowMs);

// The posts of a file's JSON: {"posts": [{"player","name","value","time"}, ...]}. False when
// the file is not of that shape; malformed rows are left out and counted in `skipped`.
bool FromJson(const nlohmann::json& j, std::vector<Post>& posts, int& skipped);
nlohmann::json ToJson(const std::vector<Post>& posts);

// Local midnight today and local midnight of this week's Monday, for `nowMs`.
int64_t StartOfToday(int64_t nowMs);
int64_t StartOfWeek(int64_t nowMs);
int64_t SpanStart(LeaderboardSpan span, int64_t nowMs);

}  // namespace pellix::LeaderboardTable
