#pragma once
// The board's shape and coordinates (cells, directions, world positions) and the rank arithmetic
// of card values: what card views and other readers need of the board, without the controller.
// `Pellix` derives from it, so every name here is also `Pellix::…`.
#include "engine/Math.h"

namespace pellix {

struct BoardGeometry {
    static constexpr int kMaxGridSize = 4;  // also the row stride of every cell index
    static constexpr int kMaxGridLength = kMaxGridSize * kMaxGridSize;

    // The board's current shape. One record, so `ResetShape()` restores every field; a new
    // field goes in here, with a reference of its name below.
    struct Shape {
        int gridSize = kMaxGridSize;
        int gridLength = kMaxGridLength;
        bool shortBoard = false;     // row 0 is off the board (title screen display)
        bool disableCenter = false;  // only the bottom and top rows are on the board
        bool fleeBoard = false;      // cards leave the board instead of stopping
        int kSlotWidth = 84;         // one cell in board-local units
        int kSlotHeight = 120;
    };
    static Shape shape;
    static inline int& gridSize = shape.gridSize;
    static inline int& gridLength = shape.gridLength;
    static inline bool& shortBoard = shape.shortBoard;
    static inline bool& disableCenter = shape.disableCenter;
    static inline bool& fleeBoard = shape.fleeBoard;
    static inline int& kSlotWidth = shape.kSlotWidth;
    static inline int& kSlotHeight = shape.kSlotHeight;
    static void ResetShape() { shape = Shape{}; }

    // ---- Cells and coordinates ----
    // Cell x + 4 y, x from 0 (left), y from 0 (bottom).
    static int OneDeeMax(int x, int y) { return x + kMaxGridSize * y; }
    static int OneDeeMax(Vec2 coords) {
        return OneDeeMax(static_cast<int>(coords.x), static_cast<int>(coords.y));
    }
    static int OneDeeCur(int x, int y) { return OneDeeMax(x, y); }
    static int OneDeeCur(Vec2 coords) { return OneDeeMax(coords); }
    static Vec2 TwoDeeMax(int i) {
        return {static_cast<float>(i % kMaxGridSize), static_cast<float>(i / kMaxGridSize)};
    }
    static Vec2 TwoDeeCur(int i) { return TwoDeeMax(i); }
    static bool InBounds(Vec2 v) {
        if (v.y > 0 && disableCenter) {
            if (v.x < 0 || v.y < gridSize - 1) return false;
        } else if (v.x < 0) {
            return false;
        }
        return v.x < gridSize && v.y >= (shortBoard ? 1 : 0) && v.y < gridSize;
    }
    // The next cell along the move, or the cell on the opposite edge of the line.
    static Vec2 Wrap(Vec2 coords, Vec2 moveDir) {
        const Vec2 next = coords + moveDir;
        if (InBounds(next)) return next;
        Vec2 r = coords;
        if (moveDir.x < 0) r.x = static_cast<float>(gridSize - 1);
        if (moveDir.x > 0) r.x = 0;
        if (moveDir.y < 0) r.y = static_cast<float>(gridSize - 1);
        if (moveDir.y > 0) r.y = 0;
        return r;
    }
    // Directions up, left, down, right have the ids 1 to 4; anything else is 0.
    static Vec2 IdToDir(int id);
    static int DirToId(Vec2 dir);
    // A cell's centre in board-local units, and back.
    static Vec3 CoordsToWorld(int x, int y);
    static Vec3 CoordsToWorld(Vec2 coords) {
        return CoordsToWorld(static_cast<int>(coords.x), static_cast<int>(coords.y));
    }
    static Vec2 WorldToCoords(Vec2 world);

    // ---- Ranks and scores ----
    // Rank 0 for the 1 and the 2, rank r >= 1 for the value 3 * 2^(r - 1); a card scores 3^rank.
    static int GetRank(int value);
    static int GetValue(int rank);
    static int GetScore(int value);
};

// Outside the struct: the record's defaults need the struct complete.
inline BoardGeometry::Shape BoardGeometry::shape;

}  // namespace pellix
