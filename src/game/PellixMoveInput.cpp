// Turning a drag, flick, stick or key into a committed move or a partial preview of it.
#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "game/Pellix.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "presentation/EmotionCore.h"
#include "presentation/Tile.h"

namespace pellix {
namespace {
constexpr const char* kMoveAction = "Game/Move";
constexpr const char* kStickAction = "Game/Move Stick";
constexpr const char* kPreviewAction = "Game/Toggle Preview";
constexpr float kReleaseThreshold = 0.3f;  // slideMod * previewP beyond which a release moves
constexpr float kFlickBlock = 0.4f;        // slideMod * previewP beyond which flicks are ignored
constexpr float kStickRefix = 0.2f;
constexpr float kStickGain = 1.5f;
constexpr float kKeyEase = 20;
constexpr float kDragMin = 0.001f;

float SignOf(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}  // zero counts as positive
Vec2 AxisDir(float x, float y) {
    return std::fabs(x) > std::fabs(y) ? Vec2(SignOf(x), 0) : Vec2(0, SignOf(y));
}
}  // namespace

Vec2 Pellix::PreviewDir() const {
    return AxisDir(previewX, previewY);
}

void Pellix::ResetPreviews() {
    sliding = false;
    previewP = 0;
    EmotionCore::previewP = 0;
    previewX = previewY = 0;
}

void Pellix::RigPreview(float p) {
    rigPreview = p;
    previewX = p;
    previewY = 0;
}

void Pellix::UnrigPreview() {
    previewP = rigPreview;
    rigPreview = -1;
}

bool Pellix::ReadMoveInput(Vec2& outDir) {
    bool flicksSuppressed = tempDisableFlick;
    bool decided = false;
    Vec2 dir;
    bool dragActive = false;
    const float dt = Time::deltaTime;
    auto releaseTest = [&] {
        if (tweaks.slideMod * previewP > kReleaseThreshold) {
            decided = true;
            dir = PreviewDir();
        }
    };

    // 1. Touch drag: the cards follow the finger along the axis it chose first.
    Slide* slide = nullptr;
    if (!isStickMoving && KaInput::GetSlides().Count() > 0) slide = KaInput::GetSlides().Get(0);
    if (slide) {
        const Vec3 cur = KaInput::WorldPos(slide->curPos);
        const Vec3 start = KaInput::WorldPos(slide->startPos);
        // The drag is measured in cells of the board as drawn.
        const Vec3 boardScale = ui.board ? ui.board->transform.lossyScale() : Vec3(1, 1, 1);
        float dx = (cur.x - start.x) / (float(kSlotWidth) * boardScale.x);
        float dy = (cur.y - start.y) / (float(kSlotHeight) * boardScale.y);
        if (fleeBoard) {
            dx /= float(gridSize);
            dy /= float(gridSize);
        }
        if (slide->moved) {
            if (!sliding) {
                if (std::fabs(dx) > std::fabs(dy)) {
                    previewX = dx;
                    previewY = 0;
                } else {
                    previewX = 0;
                    previewY = dy;
                }
            }
            // A drag cannot cross to the other side of its start.
            if (std::fabs(previewX) > std::fabs(previewY))
                previewX = previewX > 0 ? std::clamp(dx, kDragMin, 1.0f)
                                        : std::clamp(dx, -1.0f, -kDragMin);
            else
                previewY = previewY > 0 ? std::clamp(dy, kDragMin, 1.0f)
                                        : std::clamp(dy, -1.0f, -kDragMin);
            sliding = true;
            dragActive = true;
        } else if (sliding) {
            releaseTest();
        }
    } else if (sliding) {
        releaseTest();
    }

    // 2. Stick: previews while pushed, moves when pushed fully, then waits for the centre.
    bool stickDecided = false;
    if (!dragActive) {
        if (sliding) flicksSuppressed = true;
        sliding = false;
        const Vec2 stick = KavraInput::GetActionVector(kStickAction);
        const float m = stick.Magnitude();
        if (justSentWithStick) {
            if (m == 0) justSentWithStick = false;
        } else if (m > 0) {
            if (!isStickMoving || m < kStickRefix) {
                previewX = std::fabs(stick.x) > std::fabs(stick.y) ? stick.x : 0;
                previewY = std::fabs(stick.y) > std::fabs(stick.x) ? stick.y : 0;
                isStickMoving = true;
            }
            if (std::fabs(previewX) > std::fabs(previewY))
                previewX = std::clamp(stick.x * kStickGain, -1.0f, 1.0f);
            else
                previewY = std::clamp(stick.y * kStickGain, -1.0f, 1.0f);
            if (m >= 1 && !KavraInput::IsActionOn(kPreviewAction)) {
                isStickMoving = false;
                justSentWithStick = true;
                stickDecided = true;
                dir = PreviewDir();
            }
        } else {
            isStickMoving = false;
        }
    }
    if (stickDecided) decided = true;

    // 3. Keys: a press moves at once; with the preview key held it previews instead, and letting
    // the preview key go sends the held direction.
    if (!decided) {
        const Vec2 k = KavraInput::GetActionVector(kMoveAction);
        const bool previewHeld = KavraInput::IsActionOn(kPreviewAction);
        const bool send =
            KavraInput::IsActionTriggered(kMoveAction) || KavraInput::IsActionUp(kPreviewAction);
        const float ease = Clamp01(kKeyEase * dt);
        bool keysPreviewed = false;
        if (std::fabs(k.x) > std::fabs(k.y)) {
            if (previewHeld) {
                previewX += (k.x - previewX) * ease;
                previewY = 0;
                keysPreviewed = true;
            } else if (send) {
                decided = true;
                dir = {SignOf(k.x), 0};
            }
        } else if (std::fabs(k.y) > std::fabs(k.x)) {
            if (previewHeld) {
                previewY += (k.y - previewY) * ease;
                previewX = 0;
                keysPreviewed = true;
            } else if (send) {
                decided = true;
                dir = {0, SignOf(k.y)};
            }
        }
        if (!decided && !dragActive && !isStickMoving && !keysPreviewed) {
            previewX -= previewX * ease;
            previewY -= previewY * ease;
        }
    }

    // 4. Flicks: one that ends the stroke decides its own direction when it agrees with the
    // preview's signs (a zero preview counts as positive); one during the stroke can only veto.
    if (!flicksSuppressed && !(tweaks.slideMod * previewP > kFlickBlock) &&
        KaInput::GetFlicks().Count() > 0) {
        const Flick* f = KaInput::GetFlicks().Get(0);
        Vec2 fd;
        bool has = true;
        if (std::fabs(f->dir.x) > 0.8f)
            fd = {SignOf(f->dir.x), 0};
        else if (std::fabs(f->dir.y) > 0.8f)
            fd = {0, SignOf(f->dir.y)};
        else
            has = false;
        if (has) {
            const Vec2 pd = PreviewDir();
            const bool agree = SignOf(fd.x) == SignOf(pd.x) && SignOf(fd.y) == SignOf(pd.y);
            if (f->onRelease) {
                decided = agree;
                if (agree) dir = fd;
            } else if (decided && !agree) {
                decided = false;
            }
        }
    }

    // 5. Outcome.
    if (rigPreview >= 0) {
        previewX = rigPreview;
        previewY = 0;
        ShowPreview();
        return false;
    }
    if (decided) {
        outDir = dir;
        lastMoveDir = dir;
        tempDisableFlick = false;
        return true;
    }
    if (state != GameState::LOST) ShowPreview();
    return false;
}

void Pellix::ShowPreview() {
    previewP = std::min(std::max(std::fabs(previewX), std::fabs(previewY)), 1.0f);
    EmotionCore::previewP = previewP;  // faces glance sideways only while the drag is small
    const Vec2 d = PreviewDir();
    if (!hasPreview || (d - saveResult.moveDir).SqrMagnitude() >= 1e-10f || refreshPreview) {
        saveResult = ShiftGrid(grid, d);
        hasPreview = true;
        refreshPreview = false;
    }
    // When the preview falls to nothing in one step, the views are told once so they settle.
    if (previewP == 0 && shownPreviewP_ == 0) return;
    shownPreviewP_ = previewP;
    EmotionCore::mergeDir = DirToId(d);
    const float amount = tweaks.slideMod * previewP;
    for (int k = saveResult.totalSlots - 1; k >= 0; --k) {
        const SlotEffect& e = saveResult.slots[k];
        if (!InBounds(e.coords)) continue;
        if (Tile* t = TileAt(OneDeeMax(e.coords))) t->Shift(d, e.move, amount, false);
    }
}

}  // namespace pellix
