// A position set up from outside (the script verb `board`): tests and bug reports reach any board
// without playing to it. Such a game is marked arranged, and the mark is saved with it.
#include <string>

#include "engine/Log.h"
#include "game/CardView.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"

namespace pellix {

bool Pellix::ArrangeBoard(const std::vector<int>& cells, int next) {
    if (int(cells.size()) != kMaxGridLength) {
        Log::Warning("A board wants " + std::to_string(kMaxGridLength) +
                     " cells; nothing changed.");
        return false;
    }
    auto isCard = [](int v) {
        if (v >= 0 && v <= 3) return true;
        if (v % 3 != 0) return false;
        const int power = v / 3;
        return (power & (power - 1)) == 0 && GetRank(v) <= kMaxSupportedTiles + 1;
    };
    for (int v : cells) {
        if (!isCard(v)) {
            Log::Warning("A board cell of " + std::to_string(v) +
                         " is no card of the game; nothing changed.");
            return false;
        }
    }
    // Only a game on the board can take a position: the title screen's cards and a paused game
    // belong to the menus.
    if (state == GameState::MENU || state == GameState::HOLD || shortBoard) {
        Log::Warning("A board is set up only in a game in play; nothing changed.");
        return false;
    }
    // Whatever ran before (a finale, a count) is over; the new position is a game in play.
    GameSeams::Ending().Unready();
    if (state != GameState::PLAYING || counting || counted) StartGame(false);
    SetGridSize(kMaxGridSize);
    ShowGrid(true);
    for (auto& cell : grid) cell.Clear(true);
    int finalCards = 0;
    for (int i = 0; i < gridLength; ++i) {
        if (cells[size_t(i)] <= 0) continue;
        Slot& cell = grid[i];
        cell.type = SlotType::NUMBER;
        cell.value = cells[size_t(i)];
        if (CardView* view = TakeTile()) {
            view->SetSlot(&cell, 0, SlotType::EMPTY);
            view->GotoCoords(Vec3(cell.coords));
            cell.tile = view;
        }
        if (cell.value == GetValue(kMaxSupportedTiles)) ++finalCards;
    }
    arranged = true;
    state = GameState::PLAYING;
    canMove = true;
    doSpawn = true;
    {
        LocalSave local;
        KaRemember::Int("EndGameState", 0);
    }
    PredictFuture(next > 0 ? next : -1);
    FindHighestRank();
    RecountScore();
    RefreshAll();
    FindGold();
    refreshFuture = true;
    AllowPause(true);
    if (finalCards >= 2) GameSeams::Ending().GetReady();
    SaveGameForReal();
    Log::Info("The board was arranged; this game records nothing.");
    return true;
}

}  // namespace pellix
