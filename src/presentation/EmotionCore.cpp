/*
 * Once per frame the latest move direction is picked up and the board's cards are given a matching
 * face. FaceReactions works in two stages: the first marks cards that are busy or have an equal
 * neighbour and starts their glances, the second reads those marks to steer pupils, undo glances
 * or restore the resting face. The marks last for one call only.
 */
#include "presentation/EmotionCore.h"

#include <span>
#include <string_view>

#include "game/Pellix.h"
#include "presentation/AnimTile.h"

namespace pellix {
namespace {
constexpr int kDirections = 4;
// A 6144 waits for the finale, not for a partner.
constexpr int kNoInterestRank = 12;

// Null for an empty cell, a value below 3 or a tile of another class, so callers need just one
// test.
AnimTile* ViewOf(const Slot& s) {
    return s.value >= 3 && s.tile ? dynamic_cast<AnimTile*>(s.tile) : nullptr;
}
}  // namespace

void EmotionCore::Update() {
    if (Pellix::state != GameState::PLAYING && Pellix::state != GameState::LOST) return;
    const int m = numMoves_;
    numMoves_ = Pellix::numMoves;
    // Only a changed move count overwrites mergeDir; otherwise the direction set by a drag preview
    // stays in force.
    if (m != Pellix::numMoves) mergeDir = BoardGeometry::DirToId(Pellix::lastMoveDir);
    if (Pellix* controller = Pellix::I()) FaceReactions(*controller);
}

void EmotionCore::FaceReactions(Pellix& c) {
    marked_.fill(false);
    // The clamp keeps the index inside marked_, which has kMaxGridLength entries.
    const int length = std::min(BoardGeometry::gridLength, BoardGeometry::kMaxGridLength);
    const bool sides = previewP < kSideGlanceLimit;
    static constexpr int kFirstPass[] = {0};
    // Offsets count quarter turns from mergeDir: 0 ahead, 2 behind, 1 and 3 the sides. The first
    // match ends the search, so the drag's own axis wins over its sides.
    static constexpr int kSecondPass[] = {0, 2, 1, 3};
    for (int pass = 0; pass < 2; ++pass) {
        const std::span<const int> offsets =
            pass == 0 ? std::span<const int>(kFirstPass) : std::span<const int>(kSecondPass);
        for (int i = 0; i < length; ++i) {
            Slot& s = c.grid[i];
            AnimTile* t = ViewOf(s);
            if (!t || marked_[i]) continue;
            if (t->IsPlaying()) {
                marked_[i] = true;
                continue;
            }
            // While the face still shows another value than its slot, the card looks for no
            // partner.
            if (t->oldV != s.value || t->isDead) continue;
            for (int o : offsets) {
                if ((o == 1 || o == 3) && !sides) continue;
                // Ids run from 1 to 4, so the sum wraps on a zero base: mergeDir 4 with offset 1
                // gives (4 - 1 + 1) % 4 + 1 = 1, from right to up.
                const int id = (mergeDir - 1 + o) % kDirections + 1;
                const Vec2 dir = BoardGeometry::IdToDir(id);
                const Vec2 n = s.coords + dir;
                if (!BoardGeometry::InBounds(n)) continue;
                const Slot& ns = c.GetSlot(n);
                if (ns.value != s.value || s.value == BoardGeometry::GetValue(kNoInterestRank) ||
                    !ns.tile)
                    continue;
                marked_[i] = true;
                if (dir.y != 0) {
                    t->PlayAnimation("nextV", 1, false);
                } else {
                    // A card with equals on both its left and right favours neither and plays the
                    // vertical glance. In a row 6 6 6 without vertical matches, the middle card
                    // plays nextV and the outer two glance inward.
                    const Vec2 across = s.coords - dir;
                    const bool between = sides && BoardGeometry::InBounds(across) &&
                                         c.GetSlot(across).value == s.value;
                    if (between) {
                        t->PlayAnimation("nextV", 1, false);
                    } else {
                        t->PlayAnimation("nextH", 1, dir.x < 0);
                    }
                }
                break;
            }
        }
    }
    for (int i = 0; i < length; ++i) {
        AnimTile* t = ViewOf(c.grid[i]);
        if (!t) continue;
        // Face animations are always named for the card's own rank ("ani_rank5_nextH").
        const std::string_view anim = t->GetAnimation();
        const bool glanceH = anim.ends_with("_nextH"), glanceV = anim.ends_with("_nextV");
        // A playing card was marked above too, so the pupils also follow a sideways glance while
        // it runs backwards.
        if (marked_[i] && glanceH) {
            t->MovePupil(t->GetFacing(), t->GetP());
        } else if (marked_[i] || t->IsPlaying()) {
            t->MovePupil(-1, 0);
            t->MovePupil(1, 0);
        } else if (glanceH || glanceV) {
            // Back to rest: the glance played backwards at double speed.
            t->PlayAnimation(glanceH ? "nextH" : "nextV", -2, t->flipped);
        } else {
            t->PlayAnimation(t->isDead ? "dead" : "smile", 1, false);
            t->MovePupil(-1, 0);
            t->MovePupil(1, 0);
        }
    }
}

}  // namespace pellix
