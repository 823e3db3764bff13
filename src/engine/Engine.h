#pragma once
// Runs one frame of the game in the fixed order: input stages, updates, routines and delayed
// calls, late updates, end-of-frame stages (sprite and text rebuilds), destruction. Drawing and
// the frame limiter belong to the application loop.
#include <functional>
#include <string>

namespace pellix {

class Engine {
public:
    using Stage = std::function<void()>;
    // Stages run in order of `order`, then registration. Returns an id for removal.
    static int AddInputStage(Stage stage, int order = 0);
    static int AddEndOfFrameStage(Stage stage, int order = 0);
    static void RemoveStage(int id);

    // One frame: advances time by `realSeconds` (or the fixed step), then runs the phases.
    static void RunFrame(double realSeconds);

    static void Pause(bool paused);  // broadcasts OnApplicationPause and saves preferences
    static void Quit();              // broadcasts OnApplicationQuit and saves preferences
    static bool isPaused();
    static bool quitRequested();
    static void RequestQuit();  // the game asks the application to end after this frame

    // A component that will change the picture at a known moment of the real clock
    // (`Time::realtimeSinceStartup`), a blink, says so in every frame's update, so an idle
    // window may wait until then. The earliest of a frame counts; a frame starts with none.
    static void ChangeDueAt(double realtime);
    static double nextChangeDue();  // infinity when none was announced this frame

    static void Reset();  // tests: clears stages, scene and time
};

}  // namespace pellix
