// The end of a game: new highest cards and records, the game-over state, the final count with
// its stamps, and recording the result.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ending/FinalStamp.h"
#include "engine/Time.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "persistence/Score.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"
#include "presentation/Confetti.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/Tile.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
constexpr int kMaxCelebratedRank = 12;
constexpr int kLockCount = 7;  // more than this many cards of one rank is a lock
constexpr int kLockMaxRank = 6;
constexpr float kCountStartDelay = 0.35f;
constexpr float kCountStartDelayInstant = 0.03f;
constexpr float kCountStep = 0.35f;
constexpr float kStampLift = -100;  // towards the viewer
constexpr float kTitleDelay = 0.25f;
constexpr float kTitleFade = 0.5f;
constexpr int kCountSounds = 9;

std::unique_ptr<Score> g_curScore;

std::string Translate(const std::string& key) {
    Localizer* l = Localizer::I();
    return l ? l->GetTranslation(key) : key;
}

// The first `max` characters of a UTF-8 name, never splitting a character.
std::string CutName(const std::string& name, int max) {
    size_t i = 0;
    for (int n = 0; i < name.size() && n < max; ++n) {
        ++i;
        while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
    }
    return name.substr(0, i);
}

Color PaletteColor(PellixColor role) {
    return PaletteColors::I() ? PaletteColors::GetColor(role) : Color::White();
}
}  // namespace

Score* Pellix::curScore() {
    return g_curScore.get();
}
void Pellix::ClearCurrentScore() {
    g_curScore.reset();
}

const char* Pellix::LockTitle(int rank) {
    static const char* const kTitles[] = {"",
                                          "THREELOCK!",
                                          "SIXLOCK!",
                                          "TWELVELOCK!",
                                          "TWENTY-FOURLOCK!",
                                          "FORTY-EIGHTLOCK!",
                                          "NINETY-SIXLOCK!"};
    return rank >= 1 && rank <= kLockMaxRank ? kTitles[rank] : "";
}

int Pellix::LockRank() const {
    for (int r = 1; r <= kLockMaxRank; ++r)
        if (CountRanks(r) > kLockCount) return r;
    return 0;
}

std::string Pellix::GameOverTitle() const {
    // The lock names are part of the game's look and read the same in every language.
    const int lock = LockRank();
    return lock ? LockTitle(lock) : Translate("GameOver_Title");
}

void Pellix::NewHighestCard() {
    if (!FindHighestRank()) return;
    const int h = highestRank;
    int celebrated = 0;
    {
        LocalSave local;
        celebrated = KaRemember::Int("CelebrateRank");
    }
    // An arranged game records nothing, but a card not met yet is still introduced, so an
    // arranged position can show the new-card screen without marking the card as met.
    if (!arranged) {
        if (KaRemember::Int("RecordRank") < h) {
            KaRemember::Int("RecordRank", h);
            if (h <= kMaxCelebratedRank)
                GameSeams::Online().EarnAchievement("Make" + std::to_string(GetValue(h)));
        }
        if (celebrated < h) {
            LocalSave local;
            KaRemember::Int("CelebrateRank", h);
        }
    }
    // The tutorial's board shows no new-card screen; its ranks are celebrated afresh after.
    if (celebrated < h && h <= kMaxCelebratedRank && !shortBoard &&
        !GameSeams::Tutorial().IsActive()) {
        HideHint();
        GameSeams::Menus().NewCardUpgrade(h);
    }
}

void Pellix::EndGamePreCount(bool justLoaded) {
    state = GameState::LOST;
    counted = false;
    GameSeams::Menus().FleeMidMenu(justLoaded);
    if (ui.info) ui.info->SetText("");
    infoCleared_ = true;
    if (const int r = LockRank()) {
        for (int i = 0; i < gridLength; ++i) {
            Tile* t = TileAt(i);
            if (!t) continue;
            t->rank = GetRank(grid[i].value);
            t->MakeGold(t->rank == r, true);
        }
        if (ui.confetti) ui.confetti->Play();
        GameSeams::Sound().PlayFanfare();
    }
    if (ui.done) ui.done->SetText(GameOverTitle());
    // The board cannot change any more: store it now, so the end state below always goes with
    // the board it belongs to (a request would wait, since saves are not served while lost).
    if (!justLoaded) SaveGameForReal();
    StartRoutine(StopGame());
    StartHint(Translate("GameOver_SwipeScore"));
    {
        LocalSave local;
        KaRemember::Int("EndGameState", 1);
    }
    KaRemember::Flush();
}

Routine Pellix::StopGame() {
    if (!ui.done) co_return;
    ui.done->SetAlpha(0);
    co_await WaitSeconds(kTitleDelay);
    for (float t = 0; t <= kTitleFade; t += Time::deltaTime) {
        if (counting) {
            ui.done->SetAlpha(0);
            co_return;
        }
        ui.done->SetAlpha(Clamp01(t / kTitleFade));
        co_await NextFrame();
    }
    ui.done->SetAlpha(counting ? 0.0f : 1.0f);
}

Routine Pellix::CountScore(bool instant) {
    StartRoutine(DelayMove(0.1f));
    canMove = false;
    counting = true;
    score = 0;
    if (ui.info) {
        ui.info->SetText("0");
        ui.info->SetWholeColor(PaletteColor(PellixColor::TEXT_SCORE));
    }
    if (ui.done) ui.done->SetAlpha(0);
    counted = true;
    countFaster = false;

    // The cards of 3 or more are counted; the 1s and 2s turn over at once.
    std::vector<int> cells;
    int gameRank = -1;
    for (int i = 0; i < gridLength; ++i) {
        if (grid[i].value >= 3) {
            cells.push_back(i);
            gameRank = std::max(gameRank, GetRank(grid[i].value));
        } else if (grid[i].value > 0) {
            if (Tile* t = TileAt(i)) t->Flip(grid[i].value, true);
        }
    }
    // Ordinary cards by ascending value, then the highlighted ones.
    auto highlighted = [this](int i) {
        Tile* t = TileAt(i);
        return t && t->isGold;
    };
    std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) {
        const bool ha = highlighted(a), hb = highlighted(b);
        if (ha != hb) return !ha;
        return grid[a].value < grid[b].value;
    });

    co_await WaitSeconds(instant ? kCountStartDelayInstant : kCountStartDelay);

    const bool night = PaletteSwapper::GetCurrentPalette() == PaletteType::Night;
    const bool normal = PaletteSwapper::GetCurrentPalette() == PaletteType::Normal;
    for (size_t k = 0; k < cells.size(); ++k) {
        const int i = cells[k];
        const int value = grid[i].value;
        const int rank = GetRank(value);
        Tile* tile = TileAt(i);
        const bool gold = tile && tile->isGold;
        if (FinalStamp* stamp = stamps[k]) {
            Color color = gold ? (night ? PaletteColor(PellixColor::COLOR_GOLD)
                                        : PaletteColor(PellixColor::COLOR_TWO))
                               : (normal ? PaletteColor(PellixColor::COLOR_GOLD) : Color::White());
            const Vec3 at =
                grid[i].sprite ? grid[i].sprite->localPosition : CoordsToWorld(grid[i].coords);
            stamp->Go(Vec3(at.x, at.y, at.z + kStampLift), rank, color);
        }
        score += GetScore(value);
        if (ui.info) ui.info->SetText(KaHelp::AddCommas(score));
        if (gold && rank <= kMaxCelebratedRank) {
            if (tile) {
                tile->Appear(1);
                tile->Bounce();
                newCards.push_back(tile);
            }
        } else {
            if (!instant) GameSeams::Sound().PlayCountSound(std::min(rank - 1, kCountSounds - 1));
            if (tile) tile->Flip(value, true);
        }
        if (!instant) {
            const double until = Time::time + kCountStep;
            if (countFaster)
                co_await NextFrame();
            else
                co_await WaitUntil(
                    [this, until] { return countFaster || Time::time + 1e-6 >= until; });
        }
    }

    // The result.
    g_curScore = std::make_unique<Score>();
    g_curScore->score = score;
    g_curScore->rank = gameRank;
    for (int i = 0; i < gridLength && i < int(g_curScore->values.size()); ++i)
        g_curScore->values[i] = grid[i].value;
    {
        std::string start;
        {
            LocalSave local;
            start = KaRemember::String("StartTimestamp");
        }
        // Read straight into the record: Score::LoadStartTime only takes a time for a record
        // that was loaded from the store, which this fresh one is not.
        DateTime parsed;
        if (!start.empty() && DateTime::TryParseStored(start, parsed))
            g_curScore->startTimestamp = parsed;
    }
    // An arranged position proves nothing: no leaderboard, no records, no achievements.
    if (GetLeaderboard() && !arranged) GetLeaderboard()->ReportScore(g_curScore.get());

    // Records.
    numRecords = 0;
    scoreRecord = false;
    rankRecord = false;
    mostRecords = {};
    if (!arranged) {
        if (GetLeaderboard() && GetLeaderboard()->GetHighScore() < score) {
            scoreRecord = true;
            ++numRecords;
            if (ui.confetti) ui.confetti->Play();
            GameSeams::Sound().PlayFanfare();
        }
        // Every move already raises the stored record, so the game is compared with the record
        // it started from; otherwise a new best card would never count as a record.
        if (std::max(recordRankAtStart_, 0) < gameRank) {
            rankRecord = true;
            ++numRecords;
        }
        if (KaRemember::Int("RecordRank") < gameRank) KaRemember::Int("RecordRank", gameRank);
        for (int r = 1; r <= kMaxCelebratedRank; ++r) {
            const int c = CountRanks(r);
            const std::string key = "RecordMost" + std::to_string(r);
            if (KaRemember::CryptoInt(key) < c) {
                mostRecords[size_t(r)] = c;
                if (c > 1) ++numRecords;
                KaRemember::CryptoInt(key, c);
                if (c > kLockCount && r <= kLockMaxRank)
                    GameSeams::Online().EarnAchievement("Lock" + std::to_string(GetValue(r)));
            }
            if (GooglePlayData::IsLoggedIn() && c > 0) {
                const std::string board = "MostRank" + std::to_string(r);
                if (GooglePlayData::EarnScore(c, board, true))
                    GooglePlayData::ReportScore(c, board);
            }
        }
    }

    canMove = true;
    const bool autoSign = [] {
        LocalSave local;
        return KaRemember::Bool("Autosign");
    }();
    const bool noSign = autoSign && !GameSeams::Menus().PlayerName().empty() && !scoreRecord;
    // The hint names what the next tap leads to: without a name entry, the next game.
    StartHint(Translate(!GameSeams::Menus().OffersNameEntry() ? "GameOver_TapPlayAgain"
                        : noSign                              ? "GameOver_SwipeNoSign"
                                                              : "GameOver_SwipeSign"));
    {
        LocalSave local;
        KaRemember::Int("EndGameState", 2);
    }
    KaRemember::Flush();
    counting = false;
    if (ui.info) ui.info->SetText(KaHelp::AddCommas(score));
}

void Pellix::SaveScore() {
    curScoreIndex = -1;
    if (!g_curScore) return;
    const std::string name = GameSeams::Menus().PlayerName();
    g_curScore->name = CutName(name, Score::kMaxNameLength);
    bool took = false;
    {
        // The statistics, the record and the end of the saved game reach the store in one
        // transaction: killed before it, the counted game is left to record again; after it,
        // the game is recorded and gone. Never both, never neither.
        KaRemember::Batch once;
        if (!arranged) Stats::RecordGame(*g_curScore);
        took = !arranged && GetLeaderboard() && GetLeaderboard()->AddScore(*g_curScore, finishTime);
        SetInProgress(false);
        KaRemember::Flush();
    }
    if (took) {
        const auto& shown = GetLeaderboard()->GetScores();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].Equals(*g_curScore) && shown[i].values == g_curScore->values) {
                curScoreIndex = int(i);
                break;
            }
    }
    GooglePlayData::SaveState(true);
}

}  // namespace pellix
