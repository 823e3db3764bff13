#pragma once
// Frame time. Game time is scaled by `timeScale`; real time is not. With a fixed step (tests,
// headless runs) every frame advances exactly `fixedStep` seconds of real time.
namespace pellix {

struct Time {
    static inline float deltaTime = 0;          // game seconds since the last frame
    static inline float unscaledDeltaTime = 0;  // real seconds since the last frame
    static inline double time = 0;              // game clock
    static inline double unscaledTime = 0;      // real clock (realtimeSinceStartup)
    static inline float timeScale = 1;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 60;              // <= 0: no cap
    static inline int vSyncCount = 1;                    // 0: off, else present every n-th blank
    static inline float fixedStep = 0;                   // > 0: every frame lasts exactly this long
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // a stalled frame never jumps further

    static double realtimeSinceStartup() { return unscaledTime; }
    // When the real clock reaches the game clock's `gameTime` at today's time scale (infinity
    // while game time stands still).
    static double RealTimeAtGameTime(double gameTime);
    // Advances the clocks by one frame of `realSeconds` (ignored when fixedStep is set).
    static void Advance(double realSeconds);
    static void Reset();
};

}  // namespace pellix
