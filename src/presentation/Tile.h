#pragma once
// The view of one card on the board, independent of its face: where it stands and in which depth
// order, how it follows a drag, how it slides, squishes, merges, leaves or shrinks when a move is
// committed, the little arms a 1 and a 2 reach out with when they merge, and the appear, spawn,
// shrink and bounce animations. AnimTile adds the face through the virtual hooks.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/CardView.h"
#include "game/MoveResult.h"
#include "game/SlotType.h"

namespace pellix {

class Slot;
class TileShadow;
class Transform;
class TwoDeeAnimation;
class TwoDeeSprite;

class Tile : public Component, public CardView {
public:
    // Timing and distance settings (construction defaults; the scene may override them).
    struct Tweak {
        float bounceAmnt = 1.3f;
        float appearTime = 0.2f;
        float moveTime = 0.2f;
        float holeTime = 0.025f;
        int exitDist = 200;
        int exitDistH = 600;
        int exitDistV = 1000;
        float squishDistRank = 6;
        float squishDistInternal = 25;
        float squishScale = 0.9f;
        float tileDrop = 10;
    };

    static constexpr float kDepth = -20;
    static constexpr float kShadowDepth = 10;
    static constexpr float kFrontArmDepth = -90;
    // The farthest depth a card can have (a plain card on the top right cell): shadows lie
    // behind every card.
    static constexpr float kFarthestCardDepth = 16;
    static constexpr Vec2 kNonCoord{-1, -1};

    // Names of the card view's parts in its object tree (content builds the tree, the view finds
    // its parts by these names when it wakes, so copies of a template wire themselves).
    static constexpr const char* kContainerName = "Container";
    static constexpr const char* kHugArmBName = "HugArmB";
    static constexpr const char* kHugHandBName = "HugHandB";
    static constexpr const char* kHugArmFName = "HugArmF";
    static constexpr const char* kHugHandFName = "HugHandF";

    Tweak tweaks;
    Slot* slot = nullptr;
    int id = 0;
    int rank = 0;
    bool isGold = false, isDead = false;
    bool endingPiece = false;
    Transform* trans = nullptr;
    float moveTimeLeft = 0;
    bool flipping = false;
    MoveResult moveType = MoveResult::SQUISH;
    Vec2 moveTo = kNonCoord;
    Vec2 moveDir;
    TwoDeeSprite* container = nullptr;
    Transform* containerTrans = nullptr;
    TileShadow* shadow = nullptr;
    TwoDeeSprite* hugArmB = nullptr;
    TwoDeeSprite* hugHandB = nullptr;
    TwoDeeSprite* hugArmF = nullptr;
    TwoDeeSprite* hugHandF = nullptr;
    std::string texThreeHSide, texThreeHMiddle, texThreeVTop, texThreeVMiddle, texThreeVBottom;
    TwoDeeSprite* face = nullptr;
    TwoDeeSprite* num = nullptr;
    TwoDeeSprite* pupilL = nullptr;
    TwoDeeSprite* pupilR = nullptr;
    TwoDeeSprite* back = nullptr;
    TwoDeeSprite* thickness = nullptr;
    float faceHeight = 0;
    Vec2 numBaseScale{1, 1};  // the number's own scale from the face layout
    TwoDeeAnimation* faceAnim = nullptr;
    bool bouncing = false;
    int bounceId = 0;

    Tile() = default;
    // Template copies keep the authored settings; the parts are found again when the copy wakes.
    Tile(const Tile& o) : Component(o), CardView(), tweaks(o.tweaks) {}

    void Awake() override;
    void Update() override;

    // ---- Pool and placement ----
    void Initialize(int id);
    void Reuse() override;
    void SetPosition(Vec3 localPosition);
    void SetPosition();
    float GetDepth(Vec3 position) const;
    void GotoCoords(Vec3 coords) override;
    void Refresh();

    // ---- Moves ----
    // The controller's one entry point: a preview while dragging (`complete` false, p the drag
    // fraction) or the committed move.
    void Shift(Vec2 moveDir, MoveResult move, float p, bool complete);
    // One step of a move animation from `start` to `end` (board coordinates; kNonCoord as a
    // start means "from where the view is now", as an end "no movement").
    void Move(MoveResult move, float p, Vec2 start, Vec2 end, bool survive, bool manual);

    // ---- Face hooks (AnimTile gives them their meaning) ----
    void SetSlot(Slot* newSlot, int rigVal, SlotType rigType) override;
    void MakeGold(bool highest, bool force) override;
    void Hide() override;
    virtual void Flip(int otherValue, bool setDead);
    virtual bool PlayAnimation(const std::string& aniName, float timeScale, bool flip);
    virtual void SetupAnimation(const std::string& aniName, bool flip);
    virtual void GotoAnimationP(float p);
    // Darkening of the final merge.
    virtual void SetBlackness(float p);

    // ---- Animations ----
    void Appear(float scaleMod);
    void AppearDelay(float delay);
    void Shrink();
    void Spawn(Vec2 moveDir) override;
    void Bounce();

    Vec2 ContainerScale() const;

protected:
    // Finds the parts by name (see the k...Name constants); AnimTile extends it.
    virtual void FindParts();
    void SetContainerScale(Vec2 scale);
    void HideArms();
    // Gives the number its layout scale, shrunk by h and kept in proportion under the
    // container's squish.
    void FitNumber(float h);
    // Local position of a cell's background (or where it would be without one).
    static Vec3 CellPosition(Vec2 coords);

private:
    void PoseArms(Vec3 position, Vec3 target, bool horizontal, float dx, float dy);
    Routine AppearCo(float scaleMod);
    Routine AppearDelayCo(float delay);
    Routine ShrinkCo();
    Routine SpawnCo(Vec2 moveDir);
    Routine BounceCo(int myId);
};

}  // namespace pellix
