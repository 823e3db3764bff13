/*
 * Turns a high-score record into one line of text and back, kept under a key made of board, place
 * and device id. Load reads the record first and its start time second, because the start time is
 * accepted only once the record has parsed. Save writes under this device's id alone, while Load
 * can also read another device's record when signed in. Whether a record shows depends on that
 * parse and on the clear date shared through Scoreboard.
 */
#include "persistence/Score.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "persistence/GooglePlayData.h"
#include "persistence/KaDevices.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "persistence/Scoreboard.h"

namespace pellix {
namespace {
// Keeps empty parts, so a text ending in a separator gives an empty last one: "1,2," has three
// parts. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}
// The whole text must be a number: "12x" fails, though `out` then already holds 12.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

void Score::Load(const std::string& board, int place, const std::string& device) {
    local = device.empty();
    const std::string suffix =
        board + std::to_string(place) + (local ? KaDevices::localId : device);
    values.fill(0);
    loadSucceeded = false;
    if (local) {
        LocalSave localKeys;
        loadSucceeded = Parse(KaRemember::String("score" + suffix));
        LoadStartTime(KaRemember::String("score" + suffix + "StartTime"));
    } else if (GooglePlayData::IsLoggedIn()) {
        loadSucceeded = Parse(KaRemember::String("score" + suffix));
        LoadStartTime(KaRemember::String("score" + suffix + "StartTime"));
    }
}

void Score::Save(const std::string& board, int place) {
    const std::string key = "score" + board + std::to_string(place) + KaDevices::localId;
    KaRemember::String(key, GenerateScoreString());
    KaRemember::String(key + "StartTime", startTimestamp.ToStoredString());
    // IsVisible needs this flag, so a game just played can show without being loaded first.
    loadSucceeded = true;
}

std::string Score::GenerateScoreString() const {
    std::string s = name + ";" + std::to_string(score) + ";" + std::to_string(rank) + ";";
    for (int v : values) s += std::to_string(v) + ",";
    return s + ";" + endTimestamp.ToStoredString();
}

bool Score::Parse(const std::string& text) {
    if (text.empty()) return false;
    const auto fields = Split(text, ';');
    if (fields.size() != 4 && fields.size() != 5) {
        name = "CORRUPTED";
        score = 0;
        rank = 0;
        values.fill(0);
        return true;
    }
    // Parsing into a scratch record leaves this one untouched when a later field turns out bad.
    Score parsed;
    parsed.name = std::string(fields[0]);
    // Each value is written with a comma after it, so sixteen of them split into seventeen pieces,
    // the last empty.
    const auto pieces = Split(fields[3], ',');
    bool ok = ParseInt(fields[1], parsed.score) && ParseInt(fields[2], parsed.rank) &&
              pieces.size() >= 16;
    for (size_t i = 0; ok && i < 16; ++i) ok = ParseInt(pieces[i], parsed.values[i]);
    if (ok && fields.size() == 5) ok = DateTime::TryParseStored(fields[4], parsed.endTimestamp);
    if (!ok) return false;
    name = std::move(parsed.name);
    score = parsed.score;
    rank = parsed.rank;
    values = parsed.values;
    endTimestamp = parsed.endTimestamp;
    return true;
}

void Score::LoadStartTime(const std::string& text) {
    startTimestamp = DateTime();
    if (loadSucceeded && !text.empty()) {
        DateTime parsed;
        if (DateTime::TryParseStored(text, parsed)) startTimestamp = parsed;
    }
}

bool Score::IsVisible() const {
    return endTimestamp >= Scoreboard::clearDate && loadSucceeded;
}

}  // namespace pellix
