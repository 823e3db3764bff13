// The card deck: the value of the next card (shuffle bags with rare bonus cards), the preview of
// it, where it enters after a move, and the highest-card marks.
#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/CardView.h"
#include "persistence/LocalSave.h"
#include "game/Pellix.h"
#include "persistence/KaRemember.h"

namespace pellix {

namespace {

// A bonus card is drawn only after this many moves.
constexpr int kBonusAfterMoves = 21;
// The lowest rank a bonus range peaks at when the board allows more.
constexpr int kBonusMinPeak = 4;
// Preview layout: card 0 of a plain card, and the spacing of bonus cards.
constexpr Vec3 kPreviewPlainPosition{0, -50, 1};
constexpr float kPreviewSpacing = 35;
constexpr float kPreviewY = -50;

}  // namespace

void Pellix::CreateBags() {
    numbers = PseudoList<int>(settings.kNumberRandomness);
    numbers.Add(1);
    numbers.Add(2);
    numbers.Add(3);
    numbers.GenerateList();
    numbers.Shuffle();

    special = PseudoList<int>(1);
    special.Add(1);
    for (int i = 0; i < settings.kSpecialRareness; ++i) special.Add(0);
    special.GenerateList();
    special.Shuffle();
}

int Pellix::GetNextValue() {
    if (numMoves > kBonusAfterMoves && special.GetNext() == 1) {
        const int m = std::max(GetHighestRank() - settings.kSpecialDemotion, 0);
        if (m > 1) {
            const int r = m >= kBonusMinPeak ? Random::Range(kBonusMinPeak, m + 1) : m;
            return GetValue(r);
        }
    }
    int value = numbers.GetNext();
    if (value <= 0) {
        // A damaged or empty bag (from the store) is replaced by a fresh deck.
        Log::Warning("Card bag is empty or damaged; dealing from a new one");
        CreateBags();
        value = numbers.GetNext();
    }
    return value;
}

void Pellix::PredictFuture(int riggedValue) {
    if (!doSpawn || state == GameState::LOST) return;
    if (riggedValue <= 0) riggedValue = GetNextValue();
    futureValue = riggedValue;
    // The next card stays on this device, so a resumed game keeps it.
    {
        LocalSave local;
        KaRemember::CryptoInt("NextValue", futureValue);
    }
    futurePreview = GetFuturePreview(futureValue);
    refreshFuture = true;
}

Pellix::FuturePreview Pellix::GetFuturePreview(int value) {
    FuturePreview p;
    // The plain cards' pictures, by value.
    static constexpr std::string_view kPlainBackgrounds[] = {"pellix_pre_1", "pellix_pre_2",
                                                             "pellix_pre_3"};
    if (value <= 3) {
        p.background = kPlainBackgrounds[std::clamp(value, 1, 3) - 1];
        p.cards[0].active = true;
        p.cards[0].position = kPreviewPlainPosition;
        return p;
    }
    // A bonus card lists the values it may take, highest on the right.
    const int rank = GetRank(value);
    p.background = "pellix_pre_3";
    const int n = std::min(rank - 1, 3);
    for (int k = 0; k < 3; ++k) {
        FuturePreview::Card& card = p.cards[k];
        card.active = k < n;
        if (!card.active) continue;
        card.position = {(n - 1) * kPreviewSpacing - 2 * kPreviewSpacing * k, kPreviewY, 0};
        card.showNumber = true;
        card.numberRank = std::clamp(rank - k, 2, kMaxSupportedTiles);
    }
    return p;
}

std::vector<Slot*> Pellix::GetSpawnSlots(Vec2 moveDir, const ShiftResult* shift) {
    std::vector<Slot*> out;
    GetSpawnSlots(moveDir, shift, out);
    return out;
}

void Pellix::GetSpawnSlots(Vec2 moveDir, const ShiftResult* shift, std::vector<Slot*>& out) {
    out.clear();
    const bool horizontal = moveDir.x != 0;
    // The edge the cards moved away from.
    const int edge =
        horizontal ? (moveDir.x > 0 ? 0 : gridSize - 1) : (moveDir.y > 0 ? 0 : gridSize - 1);
    for (int line = 0; line < gridSize; ++line) {
        bool moved = shift == nullptr;
        for (int k = 0; k < gridSize && !moved; ++k) {
            const Slot& s = horizontal ? GetSlot(k, line) : GetSlot(line, k);
            moved = IsEffectedAndMoving(*shift, s);
        }
        if (moved) out.push_back(horizontal ? &GetSlot(edge, line) : &GetSlot(line, edge));
    }
}

bool Pellix::DoSpawn(const ShiftResult* shift) {
    if (!doSpawn) return false;
    const int empty = CountSlotsOfType(SlotType::EMPTY);
    std::vector<Slot*>& candidates = spawnLanes_;
    GetSpawnSlots(lastMoveDir, shift, candidates);
    const int powerups = CountSlotsOfType(SlotType::POWERUP);
    const int numCandidates = static_cast<int>(candidates.size());

    int placed = 0;
    while (placed < spawnAmount && placed < numCandidates && placed < empty) {
        // Without a move to choose a lane from, the edge may be full; the draw ends there
        // instead of drawing forever.
        if (std::none_of(candidates.begin(), candidates.end(),
                         [](const Slot* s) { return s->IsEmpty(); }))
            break;
        Slot* cell = candidates[Random::Range(0, numCandidates)];
        while (!cell->IsEmpty()) cell = candidates[Random::Range(0, numCandidates)];

        if (settings.spawnPowerups && powerupDelay <= 0) {
            cell->type = SlotType::POWERUP;
            cell->value = 3;
            powerupDelay = settings.kPowerupDelay;
        } else {
            cell->type = SlotType::NUMBER;
            int value = futureValue;
            if (futureValue > 3) {
                // A bonus card takes one of the values its preview listed.
                const int rank = GetRank(futureValue);
                const int low = std::max(rank + 1 - settings.kSpecialDemotion, 2);
                value = GetValue(Random::Range(low, rank + 1));
            }
            if (SPAWNHACK > 0) value = GetValue(SPAWNHACK);
            cell->value = value;
            if (powerups <= 1) --powerupDelay;
        }

        if (CardView* view = TakeTile()) {
            view->SetSlot(cell, 0, SlotType::EMPTY);
            view->GotoCoords(Vec3(cell->coords));
            view->Spawn(lastMoveDir);
            cell->tile = view;
        }
        ++placed;
    }
    return placed > 0;
}

int Pellix::FindGold() {
    int highest = 0;
    for (int i = 0; i < gridLength; ++i)
        if (grid[i].IsThree()) highest = std::max(highest, grid[i].value);
    for (int i = 0; i < gridLength; ++i) {
        Slot& s = grid[i];
        if (s.IsThree()) {
            s.gold = true;
            if (s.tile != nullptr) s.tile->MakeGold(s.value == highest && !disableGold, false);
        } else {
            s.gold = false;
        }
    }
    return highest;
}

std::vector<Slot*> Pellix::GetGoldSlots() {
    const int rank = GetHighestRank();
    std::vector<Slot*> out;
    for (int x = 0; x < gridSize; ++x)
        for (int y = 0; y < gridSize; ++y) {
            Slot& s = GetSlot(x, y);
            if (s.value != 0 && GetRank(s.value) == rank) out.push_back(&s);
        }
    return out;
}

CardView* Pellix::SpawnTile() {
    Pellix* controller = I();
    if (controller == nullptr) return nullptr;
    return controller->TakeTile();
}

CardView* Pellix::TakeTile() {
    for (CardView* view : tiles) {
        if (view == nullptr || view->inUse) continue;
        view->inUse = true;
        view->Reuse();
        refreshTiles = true;
        return view;
    }
    Log::Error("RAN OUT OF TILES");
    return nullptr;
}

void Pellix::HideTile(CardView* tile) {
    if (tile != nullptr) tile->Hide();
}

}  // namespace pellix
