// Ranking, pruning and reading the local service's leaderboards.
#include "platform/LeaderboardTable.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

namespace pellix::LeaderboardTable {
namespace {
using nlohmann::json;

// Walks the text one character at a time; the lead byte sets how many continuation bytes must
// follow. 0xC3 0xA9 is a lead with one extra byte, while 0xC0 and 0xC1, which could only start
// overlong forms, are refused.
bool ValidUtf8WithoutControls(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) extra = 0;
        else if ((c & 0xe0) == 0xc0 && c >= 0xc2) extra = 1;
        else if ((c & 0xf0) == 0xe0) extra = 2;
        else if ((c & 0xf8) == 0xf0 && c <= 0xf4) extra = 3;
        else return false;
        // The last continuation byte must lie inside the text, or the loop below would read past
        // its end: a lone 0xC3 gives 0 + 1 >= 1.
        if (i + size_t(extra) >= s.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        i += size_t(extra) + 1;
    }
    return true;
}

int64_t LocalMidnight(int64_t nowMs, int daysBack) {
    const std::time_t now = std::time_t(nowMs / 1000);
    std::tm t{};
    localtime_r(&now, &t);
    t.tm_hour = t.tm_min = t.tm_sec = 0;
    // Going back by calendar days, not by 24-hour steps, keeps the result at midnight across a
    // clock change. mktime carries 2 March minus 5 days over to 25 February in a common year.
    t.tm_mday -= daysBack;
    // Has mktime work out whether daylight saving applied on that date, since the flag taken from
    // now may not fit it.
    t.tm_isdst = -1;
    return int64_t(std::mktime(&t)) * 1000;
}
}  // namespace

bool IsPlayerId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool IsDisplayName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameBytes && ValidUtf8WithoutControls(name);
}

LeaderboardPage Rank(const std::vector<Post>& posts, int64_t fromMs, bool lowerIsBetter,
                     int maxRows, const std::string& ownId) {
    auto better = [lowerIsBetter](const Post& a, const Post& b) {
        if (a.value != b.value) return lowerIsBetter ? a.value < b.value : a.value > b.value;
        return a.timeMs < b.timeMs;
    };
    std::map<std::string, const Post*> best;
    std::map<std::string, const Post*> newest;  // the name a player goes by now
    for (const Post& p : posts) {
        // Covers posts before fromMs too, so a row inside the period still shows the player's
        // latest name.
        if (const Post*& n = newest[p.playerId]; !n || p.timeMs >= n->timeMs) n = &p;
        if (p.timeMs < fromMs) continue;
        if (const Post*& b = best[p.playerId]; !b || better(p, *b)) b = &p;
    }
    std::vector<const Post*> order;
    for (const auto& [id, p] : best) order.push_back(p);
    // Equal value and time leave the player id to decide, which makes the order the same at each
    // call.
    std::sort(order.begin(), order.end(), [&](const Post* a, const Post* b) {
        return better(*a, *b) || (!better(*b, *a) && a->playerId < b->playerId);
    });
    LeaderboardPage page;
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Equal values share a rank and the next one skips ahead: 90, 80, 80, 70 get 1, 2, 2, 4.
        if (i == 0 || order[i]->value != order[i - 1]->value) rank = int(i) + 1;
        const Post& p = *order[i];
        LeaderboardEntry e{rank, p.playerId, newest[p.playerId]->name, p.value, p.timeMs};
        if (p.playerId == ownId) {
            page.hasOwn = true;
            page.own = e;
        }
        if (int(page.top.size()) < maxRows) page.top.push_back(std::move(e));
    }
    return page;
}

void Prune(std::vector<Post>& posts, int64_t nowMs) {
    // The maps hold indexes into posts, so nothing may be moved until the keep marks are complete.
    // The strict comparisons below keep the first listed of equal values.
    std::map<std::string, size_t> high, low;
    std::map<std::string, std::vector<size_t>> recent;
    for (size_t i = 0; i < posts.size(); ++i) {
        const Post& p = posts[i];
        auto h = high.find(p.playerId);
        if (h == high.end() || p.value > posts[h->second].value) high[p.playerId] = i;
        auto l = low.find(p.playerId);
        if (l == low.end() || p.value < posts[l->second].value) low[p.playerId] = i;
        // This week's Monday lies at most about 7 days back, so the 8 days of kKeepRecentMs reach
        // past it.
        if (p.timeMs >= nowMs - kKeepRecentMs) recent[p.playerId].push_back(i);
    }
    std::vector<bool> keep(posts.size(), false);
    for (const auto& [id, i] : high) keep[i] = true;
    for (const auto& [id, i] : low) keep[i] = true;
    for (auto& [id, list] : recent) {
        // Newest first, so the cut at kMaxRecentPerPlayer falls on the oldest.
        std::stable_sort(list.begin(), list.end(),
                         [&](size_t a, size_t b) { return posts[a].timeMs > posts[b].timeMs; });
        for (size_t k = 0; k < list.size() && k < kMaxRecentPerPlayer; ++k) keep[list[k]] = true;
    }
    std::vector<Post> kept;
    for (size_t i = 0; i < posts.size(); ++i)
        if (keep[i]) kept.push_back(std::move(posts[i]));
    posts = std::move(kept);
}

bool FromJson(const json& j, std::vector<Post>& posts, int& skipped) {
    posts.clear();
    skipped = 0;
    if (!j.is_object()) return false;
    auto list = j.find("posts");
    if (list == j.end() || !list->is_array()) return false;
    for (const json& row : *list) {
        Post p;
        // contains comes before each operator[], which needs the key to exist in a const object,
        // and the type tests come before get, which throws on a mismatch.
        const bool ok = row.is_object() && row.contains("player") && row["player"].is_string() &&
                        row.contains("name") && row["name"].is_string() &&
                        row.contains("value") && row["value"].is_number_integer() &&
                        row.contains("time") && row["time"].is_number_integer();
        if (ok) {
            p.playerId = row["player"].get<std::string>();
            p.name = row["name"].get<std::string>();
            p.value = row["value"].get<int64_t>();
            p.timeMs = row["time"].get<int64_t>();
        }
        if (!ok || !IsPlayerId(p.playerId) || !IsDisplayName(p.name) || p.timeMs < 0) {
            ++skipped;
            continue;
        }
        posts.push_back(std::move(p));
    }
    return true;
}

json ToJson(const std::vector<Post>& posts) {
    json list = json::array();
    for (const Post& p : posts)
        list.push_back({{"player", p.playerId}, {"name", p.name}, {"value", p.value},
                        {"time", p.timeMs}});
    return json{{"posts", std::move(list)}};
}

int64_t StartOfToday(int64_t nowMs) {
    return LocalMidnight(nowMs, 0);
}

int64_t StartOfWeek(int64_t nowMs) {
    const std::time_t now = std::time_t(nowMs / 1000);
    std::tm t{};
    localtime_r(&now, &t);
    // tm_wday counts from Sunday as 0: Sunday gives (0 + 6) % 7 = 6 days back, Monday (1 + 6) % 7
    // = 0.
    const int sinceMonday = (t.tm_wday + 6) % 7;
    return LocalMidnight(nowMs, sinceMonday);
}

int64_t SpanStart(LeaderboardSpan span, int64_t nowMs) {
    switch (span) {
        case LeaderboardSpan::Today:
            return StartOfToday(nowMs);
        case LeaderboardSpan::Week:
            return StartOfWeek(nowMs);
        case LeaderboardSpan::AllTime:
            break;
    }
    // FromJson refuses negative times, so no post loaded from a file lies before this start.
    return 0;
}

}  // namespace pellix::LeaderboardTable
