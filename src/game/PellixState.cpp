// The controller's part of the state that scripts and end-to-end tests query.
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlatformServices.h"
#include "engine/StateRegistry.h"
#include "game/Pellix.h"
#include "persistence/LocalSave.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {
// A value outside the cases falls past the switch and is reported as MENU, so a new GameState
// needs its own case here or queries will mistake it for the menu.
const char* StateName(GameState s) {
    switch (s) {
        case GameState::PLAYING:
            return "PLAYING";
        case GameState::LOST:
            return "LOST";
        case GameState::MENU:
            return "MENU";
        case GameState::HOLD:
            return "HOLD";
    }
    return "MENU";
}
}  // namespace

// Both callbacks capture nothing and look up the leaderboard or the controller each time they run,
// so neither keeps a pointer that could outlive its object.
void Pellix::RegisterState() {
    // What the player has kept: every counted game and the best records.
    StateRegistry::Register("records", [] {
        nlohmann::json j;
        j["games"] = Stats::GetNumGames();
        j["master"] = Stats::GenerateMasterString();
        Scoreboard* board = GetLeaderboard();
        // Without a leaderboard this and the next field are still written, as 0, so a reader need
        // not handle missing keys.
        j["highScore"] = board ? board->GetHighScore() : 0;
        j["localScores"] = board ? board->numLocalScores : 0;
        return j.dump();
    });
    StateRegistry::Register("game", [] {
        Pellix* p = I();
        // With no controller the answer is the JSON literal null. The explicit std::string
        // matters: a lambda with a deduced return type needs the same type from each return.
        if (!p) return std::string("null");
        nlohmann::json j;
        j["state"] = StateName(state);
        auto cells = nlohmann::json::array();
        for (int i = 0; i < kMaxGridLength; ++i)
            cells.push_back(p->grid[i].IsEmpty() ? 0 : p->grid[i].value);
        j["cells"] = cells;
        j["futureValue"] = p->futureValue;
        j["score"] = score;
        j["boardScore"] = p->BoardScore();  // for bots: what the board would count now
        j["numMoves"] = numMoves;
        j["highestRank"] = highestRank;
        j["canMove"] = canMove;
        j["arranged"] = arranged;
        j["counting"] = p->counting;
        j["counted"] = p->counted;
        {
            // The inner block ends this object's life right after the read, so the rest of the
            // report is built without it.
            LocalSave local;
            j["endGameState"] = KaRemember::Int("EndGameState");
        }
        j["previewP"] = previewP;
        j["scoreLine"] = p->ui.info ? p->ui.info->text : std::string();
        j["hint"] = p->ui.swipeText ? p->ui.swipeText->text : std::string();
        j["records"] = {{"count", numRecords}, {"score", scoreRecord}, {"rank", rankRecord}};
        // Starting from array() makes a move without effects dump as [] and not as null.
        auto effects = nlohmann::json::array();
        const ShiftResult& r = p->lastResult();
        for (int k = 0; k < r.totalSlots; ++k)
            effects.push_back({{"x", int(r.slots[k].coords.x)},
                               {"y", int(r.slots[k].coords.y)},
                               {"move", MoveResultName(r.slots[k].move)},
                               {"value", r.slots[k].value}});
        // Bots and tests need where the board is on screen: a cell's size and the board's centre
        // in window pixels.
        if (p->ui.board) {
            if (const Camera* cam = Camera::main()) {
                const int w = Platform::ScreenWidth(), h = Platform::ScreenHeight();
                const Transform& b = p->ui.board->transform;
                const Vec2 c = cam->WorldToScreen(b.TransformPoint({0, 0, 0}), w, h);
                // One cell's step is taken in the board's own space and then projected, so the
                // measured size follows both the board's transform and the camera.
                const Vec2 right =
                    cam->WorldToScreen(b.TransformPoint({float(kSlotWidth), 0, 0}), w, h);
                const Vec2 up =
                    cam->WorldToScreen(b.TransformPoint({0, float(kSlotHeight), 0}), w, h);
                // The JSON library makes an object of a brace list only if each element is a pair
                // led by a string, so "center" becomes the array [x, y]. The height subtracts the
                // other way round because screen y grows downwards.
                j["layout"] = {{"center", {c.x, c.y}},
                               {"cellWidth", right.x - c.x},
                               {"cellHeight", c.y - up.y}};
            }
        }
        j["bags"] = {{"numbers", {{"index", p->numbers.index}, {"list", p->numbers.list}}},
                     {"special", {{"index", p->special.index}, {"list", p->special.list}}}};
        j["lastMove"] = {{"dir", {int(r.moveDir.x), int(r.moveDir.y)}},
                         {"changed", r.changedGrid},
                         {"effects", effects}};
        return j.dump();
    });
}

}  // namespace pellix
