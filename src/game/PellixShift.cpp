// The move rule. Cards are visited from the wall they move towards; each moves at most one cell,
// into an empty or vacated cell or onto a card it merges with, and a merged card never merges
// again in the same move. A computation works on the scratch board only, so previews and the
// game-over test leave the board untouched.
#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "game/Pellix.h"

namespace pellix {

namespace {

bool IsMoving(MoveResult move) {
    return move != MoveResult::SQUISH && move != MoveResult::MERGE_SQUISH;
}

std::string CoordsText(Vec2 c) {
    return "(" + std::to_string(static_cast<int>(c.x)) + ", " +
           std::to_string(static_cast<int>(c.y)) + ")";
}

}  // namespace

int Pellix::PusherOrder(Vec2 moveDir, CellList& out) {
    int n = 0;
    for (int i = 0; i < gridSize; ++i) {
        const int x = moveDir.x > 0 ? gridSize - 1 - i : i;
        for (int k = 0; k < gridSize; ++k) {
            const int y = moveDir.y > 0 ? gridSize - 1 - k : k;
            out[n++] = static_cast<int8_t>(OneDeeMax(x, y));
        }
    }
    return n;
}

Pellix::ShiftResult Pellix::ShiftGrid(const Grid& board, Vec2 moveDir) {
    CellList pushers;
    const int n = PusherOrder(moveDir, pushers);
    return Shift(board, moveDir, std::span<const int8_t>(pushers.data(), n), true);
}

Pellix::ShiftResult Pellix::ShiftGrid(const Grid& board, Vec2 moveDir, Vec2 pusher) {
    return ShiftGrid(board, moveDir, std::span<const Vec2>(&pusher, 1));
}

Pellix::ShiftResult Pellix::ShiftGrid(const Grid& board, Vec2 moveDir,
                                      std::span<const Vec2> pushers) {
    // Pushers off the sixteen cells have no card to push.
    std::vector<int8_t> cells;
    cells.reserve(pushers.size());
    for (const Vec2 c : pushers) {
        const int cell = OneDeeMax(c);
        if (c.x >= 0 && c.y >= 0 && c.x < kMaxGridSize && c.y < kMaxGridSize)
            cells.push_back(static_cast<int8_t>(cell));
    }
    return Shift(board, moveDir, cells, false);
}

const Pellix::Steps& Pellix::StepsFor(Vec2 moveDir) {
    // The four directions on the current board shape are all the game asks for; anything else
    // is worked out in the spare entry each time.
    static std::array<Steps, 5> cache;
    const int id = DirToId(moveDir);
    const bool unit = IdToDir(id) == moveDir && id != 0;
    Steps& s = cache[unit ? id : 0];
    if (unit && s.valid && s.gridSize == gridSize && s.shortBoard == shortBoard &&
        s.disableCenter == disableCenter)
        return s;
    for (int i = 0; i < kMaxGridLength; ++i) {
        const Vec2 c = TwoDeeMax(i);
        s.next[i] = static_cast<int8_t>(InBounds(c + moveDir) ? OneDeeMax(c + moveDir) : -1);
        s.wrapTo[i] = static_cast<int8_t>(s.next[i] >= 0 ? s.next[i] : OneDeeMax(Wrap(c, moveDir)));
    }
    s.valid = unit;
    s.gridSize = gridSize;
    s.shortBoard = shortBoard;
    s.disableCenter = disableCenter;
    return s;
}

// Shared by every recording; inlined into the computation, where `table` is always given.
inline void Pellix::RecordEffect(ShiftResult& result, EffectTable* table, Vec2 coords, int value,
                                 MoveResult move) {
    int i = table ? (*table)[OneDeeMax(coords)] : GetEffectIndex(result, coords);
    // A decided cell is never demoted to staying put.
    if (i >= 0 && move == MoveResult::SQUISH) return;
    if (i < 0) {
        if (result.totalSlots >= static_cast<int>(result.slots.size())) return;
        i = result.totalSlots++;
        if (table) (*table)[OneDeeMax(coords)] = static_cast<int8_t>(i);
    }
    result.slots[i] = {coords, move, value};
    // Moving cards vacate their cells for the cards behind them.
    if (IsMoving(move)) {
        Slot& s = Scratch(coords);
        s.type = SlotType::EMPTY;
        s.value = 0;
    }
}

// The computation behind every form of ShiftGrid; pushers are cell indices on the board.
Pellix::ShiftResult Pellix::Shift(const Grid& board, Vec2 moveDir, std::span<const int8_t> pushers,
                                  bool wholeBoard) {
    ShiftResult result;
    result.moveDir = moveDir;
    for (int i = 0; i < kMaxGridLength; ++i) scratchGrid[i].Copy(board[i]);

    // Which effect each cell has (-1: none): the answer of searching the effects, without the
    // search, since this computation records every effect itself.
    EffectTable table;
    table.fill(-1);
    auto movingAt = [&](int cell) {
        const int i = table[cell];
        return i >= 0 && IsMoving(result.slots[i].move);
    };
    // Records one effect with its scratch value, logging it when asked to.
    auto record = [&](int pass, int cell, MoveResult move) {
        const Vec2 c = TwoDeeMax(cell);
        if (kVerbose) LogEffect(pass, move, c, !InBounds(c + moveDir));
        RecordEffect(result, &table, c, scratchGrid[cell].value, move);
    };
    const Steps& steps = StepsFor(moveDir);
    const CellList& next = steps.next;
    const CellList& wrapTo = steps.wrapTo;
    // A moving chain cell shifts, or wraps when the next cell is off the board.
    auto shiftOrWrap = [&](int cell) {
        return next[cell] >= 0 ? MoveResult::SHIFT : MoveResult::WRAP;
    };

    // In the whole-board order every cell ahead of a pusher is decided before it, and only the
    // pusher itself changes that cell afterwards, so a second pass decides nothing new; it runs
    // only when its diagnostic lines are wanted.
    const int passes = wholeBoard && !kVerbose ? 1 : 2;
    CellList chain;
    for (int pass = 0; pass < passes; ++pass) {
        for (const int8_t pusher : pushers) {
            const Slot& s = scratchGrid[pusher];
            if (s.IsEmpty() || !s.CanMove() || movingAt(pusher)) continue;
            int length = 1;
            chain[0] = pusher;
            while (true) {
                const int head = chain[length - 1];
                const int aheadCell = wrapTo[head];
                const Slot& headSlot = scratchGrid[head];
                const Slot& ahead = scratchGrid[aheadCell];
                if (headSlot.CanExit(moveDir)) {
                    for (int k = 0; k < length - 1; ++k)
                        record(pass, chain[k], shiftOrWrap(chain[k]));
                    record(pass, head, MoveResult::EXIT);
                    result.changedGrid = true;
                    break;
                }
                const bool atWall = next[head] < 0;
                if (atWall) {
                    for (int k = 0; k < length; ++k) record(pass, chain[k], MoveResult::SQUISH);
                    break;
                }
                if (ahead.IsEmpty() || movingAt(aheadCell)) {
                    for (int k = 0; k < length; ++k) record(pass, chain[k], shiftOrWrap(chain[k]));
                    result.changedGrid = true;
                    break;
                }
                if (Slot::CanMerge(headSlot, ahead)) {
                    for (int k = 0; k < length - 1; ++k)
                        record(pass, chain[k], shiftOrWrap(chain[k]));
                    record(pass, head, atWall ? MoveResult::WRAP : MoveResult::MERGE_SHIFT);
                    record(pass, aheadCell, MoveResult::MERGE_SQUISH);
                    result.changedGrid = true;
                    break;
                }
                const int aheadEffect = table[aheadCell];
                if (ahead.type == SlotType::STONE ||
                    (aheadEffect >= 0 && result.slots[aheadEffect].move == MoveResult::SQUISH)) {
                    for (int k = 0; k < length; ++k)
                        if (table[chain[k]] < 0) record(pass, chain[k], MoveResult::SQUISH);
                    break;
                }
                if (length >= gridSize) {
                    for (int k = 0; k < length; ++k) record(pass, chain[k], shiftOrWrap(chain[k]));
                    result.changedGrid = true;
                    break;
                }
                chain[length++] = static_cast<int8_t>(aheadCell);
            }
        }
    }

    for (int i = 0; i < gridLength; ++i)
        if (scratchGrid[i].type == SlotType::EMPTY) ++result.emptySlots;

    // Effects nearer the destination wall come first: perm[k] is the effect that goes to k.
    CellList order;
    int cells = 0;
    if (wholeBoard) {
        std::copy(pushers.begin(), pushers.end(), order.begin());
        cells = static_cast<int>(pushers.size());
    } else {
        cells = PusherOrder(moveDir, order);
    }
    std::array<int8_t, kMaxGridLength + 1> perm;
    uint32_t placed = 0;  // bit e: effect e has a place
    int n = 0;
    for (int c = 0; c < cells; ++c) {
        const int e = table[order[c]];
        if (e < 0) continue;
        perm[n++] = static_cast<int8_t>(e);
        placed |= 1u << e;
    }
    // Effects of cells outside a smaller board keep their places at the end.
    for (int e = 0; n < result.totalSlots && e < result.totalSlots; ++e)
        if (!(placed & (1u << e))) perm[n++] = static_cast<int8_t>(e);
    // Apply the permutation in place, one cycle at a time.
    uint32_t done = 0;
    for (int start = 0; start < n; ++start) {
        if (done & (1u << start)) continue;
        const SlotEffect first = result.slots[start];
        int k = start;
        while (true) {
            done |= 1u << k;
            const int src = perm[k];
            if (src == start) {
                result.slots[k] = first;
                break;
            }
            result.slots[k] = result.slots[src];
            k = src;
        }
    }

    if (kVerbose) {
        for (int e = 0; e < result.totalSlots; ++e)
            Log::Info(CoordsText(result.slots[e].coords) + ": " +
                      MoveResultName(result.slots[e].move));
    }
    return result;
}

void Pellix::EffectSlot(ShiftResult& result, Vec2 coords, int value, MoveResult move) {
    RecordEffect(result, nullptr, coords, value, move);
}

int Pellix::GetEffectIndex(const ShiftResult& result, Vec2 coords) {
    for (int i = 0; i < result.totalSlots; ++i)
        if (result.slots[i].coords == coords) return i;
    return -1;
}

Pellix::SlotEffect Pellix::GetEffect(const ShiftResult& result, Vec2 coords) {
    const int i = GetEffectIndex(result, coords);
    // A cell without an effect is a card that stays.
    if (i < 0) return {coords, MoveResult::SQUISH, 0};
    return result.slots[i];
}

bool Pellix::IsEffectedSlot(const ShiftResult& result, const Slot& slot) {
    return GetEffectIndex(result, slot.coords) >= 0;
}

bool Pellix::IsEffectedAndMoving(const ShiftResult& result, const Slot& slot) {
    const int i = GetEffectIndex(result, slot.coords);
    return i >= 0 && IsMoving(result.slots[i].move);
}

bool Pellix::ApplyShift(const SlotEffect& effect, Slot& curSlot, Slot& nextSlot, bool wrap) {
    MoveResult move = effect.move;
    if (move == MoveResult::WRAP) {
        if (!wrap) {
            curSlot.Clear(false);
            return false;
        }
        move = MoveResult::SHIFT;
    }
    switch (move) {
        case MoveResult::SQUISH:
        case MoveResult::MERGE_SQUISH:
            return false;
        case MoveResult::EXIT:
        case MoveResult::SHRINK:
            curSlot.Clear(false);
            return false;
        default:
            break;
    }
    if (nextSlot.IsEmpty()) {
        nextSlot.type = curSlot.type;
        nextSlot.value = curSlot.value;
        curSlot.Clear(false);
        return false;
    }
    if (Slot::CanMerge(curSlot, nextSlot)) {
        if (nextSlot.value < 3 || curSlot.value < 3) {
            nextSlot.value = 3;
        } else {
            nextSlot.value += curSlot.value;
        }
        curSlot.Clear(false);
        return true;
    }
    Log::Error(std::string("SOMETHING WENT WRONG: ") + SlotTypeName(curSlot.type) + "->" +
               SlotTypeName(nextSlot.type));
    curSlot.Clear(false);
    return false;
}

int Pellix::ApplyShiftResult(const ShiftResult& result) {
    // At most one wrapping card per line.
    struct Wrapped {
        Slot copy;
        SlotEffect effect;
    };
    std::array<Wrapped, kMaxGridSize> wrapped;
    int numWrapped = 0;
    int merges = 0;
    for (int e = 0; e < result.totalSlots; ++e) {
        const SlotEffect& effect = result.slots[e];
        Slot& cur = GetSlot(effect.coords);
        Slot& next = GetSlot(Wrap(effect.coords, result.moveDir));
        if (effect.move == MoveResult::WRAP && numWrapped < kMaxGridSize) {
            wrapped[numWrapped].copy.Copy(cur);
            wrapped[numWrapped].effect = effect;
            ++numWrapped;
        }
        if (ApplyShift(effect, cur, next, false)) ++merges;
    }
    for (int w = 0; w < numWrapped; ++w) {
        Slot& target = GetSlot(Wrap(wrapped[w].copy.coords, result.moveDir));
        if (ApplyShift(wrapped[w].effect, wrapped[w].copy, target, true)) ++merges;
    }
    return merges;
}

void Pellix::LogEffect(int pass, MoveResult move, Vec2 coords, bool offBoard) const {
    const std::string flag = offBoard ? "True" : "False";
    std::string line = std::to_string(pass);
    switch (move) {
        case MoveResult::SHIFT:
        case MoveResult::WRAP:
            line += ": SHIFT: " + CoordsText(coords) + ", " + flag;
            break;
        case MoveResult::MERGE_SHIFT:
            line += ": MERGE_SHIFT: " + CoordsText(coords) + ", " + flag;
            break;
        case MoveResult::EXIT:
            line += ": EXIT: " + CoordsText(coords);
            break;
        case MoveResult::MERGE_SQUISH:
            line += ": MERGE_SQUISH: " + CoordsText(coords);
            break;
        default:
            line += ": SQUISH: " + CoordsText(coords);
            break;
    }
    Log::Info(line);
}

}  // namespace pellix
