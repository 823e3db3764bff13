#pragma once
// The 12288 finale. While two 6144s are pushed together the screen whitens, a ring of rays and a
// choir rise and the music quietens; once the merge is made the big card flies to the centre,
// turns into the final card, bursts into a spinning fountain of ever smaller cards, cards rain
// down, and the end-game screen shows. When that screen goes the white fades out and the count
// of the final board begins.
//
// The object hosting this component stays active and answers the controller and the cards
// (it is their `EndingSeam`); its `overlay` child holds everything that is drawn and is active
// only while the finale is armed.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/GameSeams.h"

namespace pellix {

class AudioClip;
class Choir;
class EndingCard;
class GameObject;
class SolidRect;
class Transform;
class TwoDeeSprite;

class Ending : public Component, public EndingSeam {
public:
    // ---- Tuning of the sequence (seconds, world units, degrees) ----
    static constexpr int kFinalValue = 6144;
    static constexpr float kEase = 5;  // progress follows its target at 5 per second
    static constexpr float kSpinDegreesPerSecond = 10;
    static constexpr float kSpinnerAhead = 10;  // the rays sit just behind the merging card
    static constexpr float kBeginRise = 15, kBeginToCamera = 50, kCardDepth = -526;
    static constexpr float kSpinnerOnCard = 60;  // behind the big card, in its space
    static constexpr float kLockAt = 0.95f;
    static constexpr float kFlyTime = 2, kFlyScale = 1.4f;
    static constexpr float kFlipHalf = 0.2f;
    static constexpr float kWhitenTime = 2, kWhiteHold = 1;
    static constexpr float kShrinkTime = 1.5f, kShrinkTo = 0.8f, kShrinkHold = 0.5f;
    static constexpr float kOrbitRadius = 150, kOrbitScale = 0.6f, kOrbitSpeed = 2;
    static constexpr float kGenerationWait = 1, kSplitsWait = 5;
    static constexpr float kRiseBy = 300, kRiseTime = 2, kRiseScaleFrom = 0.8f, kRiseScaleBy = 0.6f;
    static constexpr float kRainScale = 0.2f, kRainSpread = 5;
    static constexpr float kRainEveryMin = 0.1f, kRainEveryMax = 0.25f, kRainTop = 0.7f;
    static constexpr float kMenuWait = 0.4f;
    static constexpr float kGravity = 20;   // per second, on a per-frame velocity
    static constexpr float kFloor = -1000;  // cards below this are gone
    static constexpr float kCloseTime = 1, kCloseRise = 1000;
    static constexpr float kJingleVolume = 0.5f;
    // The burst: 2 + 4 + 8 + 16 + 32 cards, then chains of five per branch of 32 (222), and
    // up to 21 raining cards.
    static constexpr int kBurstCards = 222;
    static constexpr int kPoolTarget = 256;
    // The choir normally ends the wait; a choir that never finishes cannot hold the finale.
    static constexpr float kChoirWaitLimit = 60;
    static constexpr int kMaxSplits = 96;

    // ---- Static flags (see the header comment of each reader) ----
    static inline bool isReady = false;   // two 6144s are on the board; the overlay is active
    static inline bool isLocked = false;  // 12288 was made: progress no longer falls
    static inline bool isEnding = false;  // the sequence plays
    static inline bool hasEnded = false;  // the end-game screen was dismissed

    // ---- Scene data ----
    GameObject* overlay = nullptr;       // active while armed
    SolidRect* whiteness = nullptr;      // a filled shape: exact at any size on every renderer
    EndingCard* card = nullptr;          // the big card
    EndingCard* cardTemplate = nullptr;  // the small cards' template, the pool's first member
    Transform* spinner = nullptr;        // the ring of rays (a child of the big card)
    std::vector<TwoDeeSprite*> spinnerPieces;
    Choir* choir = nullptr;  // none: nothing to wait for
    const AudioClip* endingJingle = nullptr;

    Ending() { executionOrder = kExecutionOrder; }
    ~Ending() override;
    // After the controller's step, so the progress of this frame's move is shown this frame.
    static constexpr int kExecutionOrder = 50;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Operations ----
    void GetReady() override;
    void SetP(float p, Vec3 position);
    void LockIn() override { isLocked = true; }
    void Begin();
    void End() override;
    void Unready() override;

    // ---- The seam the controller and the cards talk to ----
    void SetProgress(float p, Vec3 position) override { SetP(p, position); }
    bool IsLocked() const override { return isLocked; }
    bool HasEnded() const override { return hasEnded; }
    void Begin(AnimTile*) override { Begin(); }
    bool IsReady() const override { return isReady; }

    // For tests and the state: the target and shown progress, the merge position.
    float goalP() const { return goalP_; }
    float currentP() const { return currentP_; }
    Vec3 savePosition() const { return savePosition_; }
    int poolSize() const { return int(endCards_.size()); }
    int cardsInFlight() const;
    int cardsLaunched() const { return launched_; }        // orbiting cards of this finale
    int cardsCreatedLate() const { return createdLate_; }  // the pool was short by this many
    // Every static flag false.
    static void ResetStatics();

    // The orbit point of (angle, radius, speed) at game time `time`.
    static Vec3 GetPosition(Vec3 angleInfo, float depth, double time);

private:
    struct SplitTask {
        bool used = false;
        int value = 0;
        float scale = 0;
        Vec3 start;
        float depth = 0, speed = 0;
        int shareWith = 0;
        float overrideAngle = -1;
        int phase = 0;
        double wakeAt = 0;
    };

    void ApplyP();
    Routine BeginCo();
    Routine EndCo();
    EndingCard* GetCard();
    void ReserveCard();
    void TopUpPool();
    void SpinCard(int value, float scale, Vec3 startInfo, Vec3 goalInfo, float depth);
    void FallCard(Vec3 pos);
    void StartSplit(int value, float scale, Vec3 startInfo, float depth, float speed, int shareWith,
                    float overrideAngle);
    void RunSplit(SplitTask& task);
    void StepCards();
    void RetireCard(size_t index);
    void HideAllCards();
    void SetCardFrame(EndingCard* c, int value);
    void SetCardScale(EndingCard* c, float sx, float sy);
    void SetCardColor(EndingCard* c, Color color);
    void RegisterState();

    Vec3 savePosition_;
    float goalP_ = 0, currentP_ = 0;
    std::vector<EndingCard*> endCards_;
    bool doneSpinning_ = false;
    std::array<SplitTask, kMaxSplits> splits_{};
    RoutineId sequence_ = 0;
    std::array<int, 16> frames_{};  // picture index per value rank (0 = the final card)
    int finalFrame_ = -1;
    int launched_ = 0, createdLate_ = 0;
    bool cardFlying_ = false;  // the big card has left for the centre
};

}  // namespace pellix
