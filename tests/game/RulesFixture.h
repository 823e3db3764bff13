#pragma once
// A controller with the game's own settings and an empty board, outside any scene, and boards
// written as text: rows from the top row (y = 3) down, "." for an empty cell, "#" for a stone.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameModes.h"
#include "game/CardView.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "persistence/KaRemember.h"
#include "support/TestSupport.h"

namespace pellix::test {

// A card view that remembers what the rules told it.
class RecordingView : public CardView {
public:
    std::vector<std::string> calls;
    Slot* slot = nullptr;
    bool highest = false;

    void Reuse() override { calls.push_back("Reuse"); }
    void SetSlot(Slot* newSlot, int, SlotType) override {
        slot = newSlot;
        calls.push_back("SetSlot");
    }
    void GotoCoords(Vec3 c) override {
        calls.push_back("GotoCoords " + std::to_string(int(c.x)) + "," + std::to_string(int(c.y)));
    }
    void Spawn(Vec2 d) override {
        calls.push_back("Spawn " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    }
    void MakeGold(bool h, bool) override {
        highest = h;
        calls.push_back(h ? "MakeGold highest" : "MakeGold");
    }
    void Hide() override {
        inUse = false;
        calls.push_back("Hide");
    }
};

inline const Vec2 kUp{0, 1}, kLeft{-1, 0}, kDown{0, -1}, kRight{1, 0};

class RulesTest : public ::testing::Test {
protected:
    std::unique_ptr<Pellix> p;

    void SetUp() override {
        ResetEngine();
        KaRemember::Reset();
        Pellix::ResetStatics();
        GameSeams::Reset();
        Pellix::settings = content::PlayedSettings();
        Pellix::state = GameState::PLAYING;
        Pellix::powerupDelay = Pellix::settings.kPowerupDelayInit;
        p = std::make_unique<Pellix>();
        p->CreateBags();
    }

    // Rows from the top: "3 3 6 6 / . . . . / ..."; fewer rows leave the rest empty.
    void SetBoard(const std::vector<std::string>& rows) {
        for (Slot& s : p->grid) s.Clear(false);
        for (size_t r = 0; r < rows.size(); ++r) {
            std::istringstream in(rows[r]);
            std::string cell;
            for (int x = 0; x < 4 && in >> cell; ++x) {
                Slot& s = p->GetSlot(x, 3 - static_cast<int>(r));
                if (cell == ".") continue;
                if (cell == "#") {
                    s.type = SlotType::STONE;
                } else {
                    s.type = SlotType::NUMBER;
                    s.value = std::stoi(cell);
                }
            }
        }
    }
    // A single row at the bottom of the board.
    void SetRow(const std::string& row) { SetBoard({".", ".", ".", row}); }

    std::string Row(int y) const {
        std::string out;
        for (int x = 0; x < 4; ++x) {
            const Slot& s = p->grid[Pellix::OneDeeMax(x, y)];
            if (x) out += ' ';
            out += s.type == SlotType::STONE ? "#" : s.IsEmpty() ? "." : std::to_string(s.value);
        }
        return out;
    }
    std::vector<std::string> Board() const { return {Row(3), Row(2), Row(1), Row(0)}; }

    Pellix::ShiftResult Move(Vec2 dir) {
        Pellix::ShiftResult r = p->ShiftGrid(p->grid, dir);
        p->ApplyShiftResult(r);
        return r;
    }
    MoveResult EffectAt(const Pellix::ShiftResult& r, int x, int y) const {
        return Pellix::GetEffect(r, {float(x), float(y)}).move;
    }
};

}  // namespace pellix::test
