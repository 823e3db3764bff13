#include "persistence/GameList.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <unordered_set>

namespace pellix {
namespace {

// A game's entry: two digits of rank, then the score's digits.
bool IsGameEntry(std::string_view e) {
    return e.size() > 2 && e.size() < 16 &&
           std::all_of(e.begin(), e.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> SplitEntries(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return out;
}

using Games = std::vector<GameList::Game>;

// Games without ids cannot be told apart from equal games elsewhere, so two grown copies
// interleave their tails as their shortest common supersequence: a game both copies already
// share (merged before, in another order) is kept once, every other game stays. Ties take the
// smaller entry first, so both sides of a merge come to the same list.
Games MergeUnnamed(const Games& a, const Games& b) {
    size_t p = 0;
    while (p < a.size() && p < b.size() && a[p].entry == b[p].entry) ++p;
    if (p == a.size()) return b;
    if (p == b.size()) return a;
    Games out(a.begin(), a.begin() + long(p));
    const size_t n = a.size() - p, m = b.size() - p;
    constexpr size_t kMaxCells = size_t(1) << 24;
    if ((n + 1) * (m + 1) > kMaxCells) {
        // Too long to align: both tails, nothing lost.
        out.insert(out.end(), a.begin() + long(p), a.end());
        out.insert(out.end(), b.begin() + long(p), b.end());
        return out;
    }
    // lcs[i][j]: longest common subsequence of a-tail from i and b-tail from j.
    std::vector<uint32_t> lcs((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint32_t& { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = a[p + i].entry == b[p + j].entry ? at(i + 1, j + 1) + 1
                                                        : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i == n) {
            out.push_back(b[p + j++]);
        } else if (j == m) {
            out.push_back(a[p + i++]);
        } else if (a[p + i].entry == b[p + j].entry) {
            out.push_back(a[p + i++]);
            ++j;
        } else if (at(i + 1, j) > at(i, j + 1) ||
                   (at(i + 1, j) == at(i, j + 1) && a[p + i].entry < b[p + j].entry)) {
            out.push_back(a[p + i++]);
        } else {
            out.push_back(b[p + j++]);
        }
    }
    return out;
}

// Games with ids merge exactly: the common start, then the tail that starts with the smaller
// id, then every game of the other tail not already in it.
Games MergeNamed(const Games& a, const Games& b) {
    size_t p = 0;
    while (p < a.size() && p < b.size() && a[p].id == b[p].id) ++p;
    Games out(a.begin(), a.begin() + long(p));
    const Games* first = &a;
    const Games* second = &b;
    if (p == a.size() || (p < b.size() && b[p].id < a[p].id)) std::swap(first, second);
    std::unordered_set<std::string> seen;
    for (size_t i = p; i < first->size(); ++i) {
        seen.insert((*first)[i].id);
        out.push_back((*first)[i]);
    }
    for (size_t i = p; i < second->size(); ++i)
        if (seen.insert((*second)[i].id).second) out.push_back((*second)[i]);
    return out;
}

void SplitByIds(const Games& all, Games& unnamed, Games& named) {
    for (const auto& g : all) (g.id.empty() ? unnamed : named).push_back(g);
}

}  // namespace

GameList GameList::Read(const std::string& master, const std::string& ids, int generation,
                        int base) {
    GameList list;
    list.generation = generation;
    list.base = std::clamp(base, 0, generation);
    // Damaged entries (which the statistics skip) are dropped when the list is next written.
    std::vector<std::string> entries;
    for (auto& e : SplitEntries(master))
        if (IsGameEntry(e)) entries.push_back(std::move(e));
    auto idList = SplitEntries(ids);
    // Ids belong to the last games; more ids than games means the ids are damaged.
    if (idList.size() > entries.size()) idList.clear();
    const size_t unnamed = entries.size() - idList.size();
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string id = i < unnamed ? std::string() : idList[i - unnamed];
        // A repeated id (damage) would make two games one: the later one goes without.
        if (!id.empty() && !seen.insert(id).second) id.clear();
        list.games.push_back({std::move(id), entries[i]});
    }
    return list;
}

std::string GameList::Master() const {
    std::string s;
    for (const auto& g : games) s += g.entry + "|";
    return s;
}

// Ids stay aligned to the end: only the run of games with ids after the last game without one
// is written (a game without an id after one with an id only comes from damage).
std::string GameList::Ids() const {
    size_t from = games.size();
    while (from > 0 && !games[from - 1].id.empty()) --from;
    std::string s;
    for (size_t i = from; i < games.size(); ++i) s += games[i].id + "|";
    return s;
}

void GameList::Append(const std::string& entry) {
    games.push_back({NewId(), entry});
}

GameList GameList::Merge(const GameList& a, const GameList& b) {
    const GameList& high = a.generation >= b.generation ? a : b;
    const GameList& low = a.generation >= b.generation ? b : a;
    if (high.base > low.generation) return high;
    Games ua, na, ub, nb;
    SplitByIds(a.games, ua, na);
    SplitByIds(b.games, ub, nb);
    GameList out;
    out.generation = high.generation;
    out.base = a.generation == b.generation ? std::max(a.base, b.base) : high.base;
    out.games = MergeUnnamed(ua, ub);
    const Games named = MergeNamed(na, nb);
    out.games.insert(out.games.end(), named.begin(), named.end());
    return out;
}

GameList GameList::Concat(const GameList& older, const GameList& newer) {
    GameList out = older;
    out.generation = std::max(older.generation, newer.generation);
    out.base = std::min(older.base, newer.base);
    std::unordered_set<std::string> seen;
    for (const auto& g : older.games)
        if (!g.id.empty()) seen.insert(g.id);
    // Games without ids go in front, so the ids stay aligned to the end.
    Games unnamed, named;
    SplitByIds(out.games, unnamed, named);
    for (const auto& g : newer.games) {
        if (g.id.empty())
            unnamed.push_back(g);
        else if (seen.insert(g.id).second)
            named.push_back(g);
    }
    out.games = std::move(unnamed);
    out.games.insert(out.games.end(), named.begin(), named.end());
    return out;
}

// Ids come from the system's entropy, never from the game's generator, so recording a game
// leaves every seeded deal as it was.
std::string GameList::NewId() {
    static std::mt19937_64 gen{std::random_device{}()};
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string id;
    for (int i = 0; i < 10; ++i) id.push_back(kAlphabet[gen() % 36]);
    return id;
}

}  // namespace pellix
