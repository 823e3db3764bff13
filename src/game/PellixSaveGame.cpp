// The game in progress on the device's store: saved on request, every tenth move, on pause and
// quit; rebuilt on loading, in whichever end state it was left.
#include <algorithm>
#include <string>

#include "game/CardView.h"
#include "game/GameSeams.h"
#include "persistence/LocalSave.h"
#include "game/Pellix.h"
#include "persistence/KaRemember.h"
#include "persistence/Scoreboard.h"

namespace pellix {
namespace {
constexpr int kFinalCardValue = 6144;
}

bool Pellix::InProgress() {
    LocalSave local;
    return KaRemember::Bool("InProgress");
}

void Pellix::SetInProgress(bool /*flag*/) {
    // Every caller discards the stored game with it.
    LocalSave local;
    KaRemember::Bool("InProgress", false);
}

void Pellix::SaveGameForReal() {
    if (GameSeams::Ending().IsLocked()) return;  // the request stays pending
    desireToSave = false;
    if (GameSeams::Tutorial().IsActive() || shortBoard) return;
    LocalSave local;
    KaRemember::Bool("InProgress", true);
    KaRemember::Int("NumMoves", numMoves);
    KaRemember::Bool("Arranged", arranged);
    for (int i = 0; i < gridLength; ++i)
        KaRemember::CryptoInt("Grid" + std::to_string(i), grid[i].IsEmpty() ? 0 : grid[i].value);
    KaRemember::PseudoListInt("SpawnNumbers", numbers);
    KaRemember::PseudoListInt("SpawnSpecial", special);
    KaRemember::Flush();
}

void Pellix::LoadGame() {
    StartGame(false);
    {
        LocalSave local;
        numMoves = KaRemember::Int("NumMoves");
        arranged = KaRemember::Bool("Arranged");
    }
    SetGridSize(4);
    ShowGrid(true);
    int finalCards = 0;
    for (int i = 0; i < gridLength; ++i) {
        int value = 0;
        {
            LocalSave local;
            value = KaRemember::CryptoInt("Grid" + std::to_string(i));
        }
        if (value <= 0) continue;
        Slot& cell = grid[i];
        cell.type = SlotType::NUMBER;
        cell.value = value;
        if (CardView* view = TakeTile()) {
            view->SetSlot(&cell, 0, SlotType::EMPTY);
            view->GotoCoords(Vec3(cell.coords));
            cell.tile = view;
        }
        if (value == kFinalCardValue) ++finalCards;
    }
    if (finalCards >= 2) GameSeams::Ending().GetReady();

    int nextValue = 0;
    {
        LocalSave local;
        nextValue = KaRemember::CryptoInt("NextValue");
    }
    PredictFuture(nextValue);  // a stored value of 0 or less draws a new one
    {
        // These keys never reach the cloud, so this device's bags are read.
        LocalSave local;
        numbers = KaRemember::PseudoListInt("SpawnNumbers");
        special = KaRemember::PseudoListInt("SpawnSpecial");
    }
    FindHighestRank();
    RecountScore();
    RefreshAll();
    FindGold();
    // The best card before this game, which the count compares with: the stored record already
    // holds this game's cards, so the best recorded game stands in for it.
    recordRankAtStart_ = KaRemember::Int("RecordRank");
    if (Scoreboard* board = GetLeaderboard())
        recordRankAtStart_ = std::min(recordRankAtStart_, board->GetHighRank());

    int endState = 0;
    {
        LocalSave local;
        endState = KaRemember::Int("EndGameState");
    }
    bool anyEmpty = false, beyondFinal = false;
    for (int i = 0; i < gridLength; ++i) {
        anyEmpty = anyEmpty || grid[i].IsEmpty();
        beyondFinal = beyondFinal || grid[i].value > kFinalCardValue;
    }
    if (endState == 0 && beyondFinal) {
        // The 12288 was made but the game was left before its finale closed (paused with the
        // board stored): no move can follow the last card, so the board waits to be counted.
        EndGamePreCount(true);
        return;
    }
    if (endState == 0) return;
    if (anyEmpty && !beyondFinal) {
        // A board with room left cannot be over: the stored end state is stale.
        LocalSave local;
        KaRemember::Int("EndGameState", 0);
    } else if (endState == 2) {
        state = GameState::LOST;
        GameSeams::Menus().FleeMidMenu(true);
        StartRoutine(CountScore(true));
    } else if (endState == 1) {
        EndGamePreCount(true);
    }
}

void Pellix::MigrateSavedGame(const std::string& previousVersion) {
    if (!(previousVersion == "1.0.1" || previousVersion.empty())) return;
    LocalSave local;
    if (!KaRemember::Bool("InProgress")) return;
    // Cells and the next card were plain ints, the bags in the former layout.
    for (int i = 0; i < kMaxGridLength; ++i) {
        const std::string key = "Grid" + std::to_string(i);
        KaRemember::CryptoInt(key, KaRemember::Int(key));
    }
    KaRemember::CryptoInt("NextValue", KaRemember::Int("NextValue"));
    PseudoList<int> numbers = KaRemember::PseudoListIntOld("SpawnNumbers");
    PseudoList<int> special = KaRemember::PseudoListIntOld("SpawnSpecial");
    KaRemember::PseudoListInt("SpawnNumbers", numbers);
    KaRemember::PseudoListInt("SpawnSpecial", special);
    KaRemember::Flush();
}

}  // namespace pellix
