/*
 * Drives the game one frame at a time and keeps the little state that outlives a frame. A single
 * EngineState, created on first use, holds both stage lists, the pause and quit flags and the next
 * announced change. New stages pass through a waiting list, so a list that is being run keeps its
 * size and order until its pass is over. RequestQuit only sets a flag to be read through
 * quitRequested; the broadcast and the save happen in Quit.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace pellix {
namespace {
struct StageEntry {
    int id;
    int order;
    Engine::Stage fn;
};
struct StageList {
    std::vector<StageEntry> entries;
    std::vector<StageEntry> added;  // added while the list runs, joined after it
    bool running = false;
};
struct EngineState {
    StageList input, endOfFrame;
    int nextId = 1;
    bool paused = false;
    bool quitRequested = false;
    double changeDue = std::numeric_limits<double>::infinity();
};
EngineState& E() {
    static EngineState e;
    return e;
}
// The stable sort keeps stages of equal order in the sequence they were added: with A at 0 and B
// at 10 in the list, a new C at 0 lands between them.
void Join(StageList& list) {
    if (list.added.empty()) return;
    for (auto& a : list.added) list.entries.push_back(std::move(a));
    list.added.clear();
    std::stable_sort(list.entries.begin(), list.entries.end(),
                     [](const StageEntry& a, const StageEntry& b) { return a.order < b.order; });
}
int AddStage(StageList& list, Engine::Stage fn, int order) {
    // Both lists draw from one counter, so an id names a stage in one list only and RemoveStage
    // can try both.
    const int id = E().nextId++;
    // A stage may add or remove stages (sprites and texts register as they wake): while the
    // list runs, additions wait and removals only clear the entry, so nothing moves under it.
    list.added.push_back({id, order, std::move(fn)});
    if (!list.running) Join(list);
    return id;
}
void RemoveFrom(StageList& list, int id) {
    auto pred = [id](const StageEntry& s) { return s.id == id; };
    std::erase_if(list.added, pred);
    if (list.running) {
        for (auto& e : list.entries)
            if (e.id == id) e.fn = nullptr;
    } else {
        std::erase_if(list.entries, pred);
    }
}
// A stage removed by an earlier one in the same pass is skipped; one added to this list during the
// pass first runs in the next.
void RunStages(StageList& list) {
    list.running = true;
    for (size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].fn) list.entries[i].fn();
    list.running = false;
    std::erase_if(list.entries, [](const StageEntry& s) { return !s.fn; });
    Join(list);
}
}  // namespace

int Engine::AddInputStage(Stage stage, int order) {
    return AddStage(E().input, std::move(stage), order);
}
int Engine::AddEndOfFrameStage(Stage stage, int order) {
    return AddStage(E().endOfFrame, std::move(stage), order);
}
void Engine::RemoveStage(int id) {
    RemoveFrom(E().input, id);
    RemoveFrom(E().endOfFrame, id);
}

void Engine::RunFrame(double realSeconds) {
    Time::Advance(realSeconds);
    // Forgotten before any stage or update runs, so what is read after the frame was announced
    // during it.
    E().changeDue = std::numeric_limits<double>::infinity();
    Scene& scene = Scene::Get();
    RunStages(E().input);
    scene.RunUpdate();
    scene.RunRoutines();
    Resources::StepBackgroundLoads();
    scene.RunLateUpdate();
    RunStages(E().endOfFrame);
    scene.FlushDestroyed();
}

// Repeating the current state does nothing, so hooks hear each change once. They run before the
// save, which therefore includes preferences they set.
void Engine::Pause(bool paused) {
    if (E().paused == paused) return;
    E().paused = paused;
    AudioMixer::Get().paused = paused;
    Scene::Get().BroadcastPause(paused);
    // A paused phone app may be killed without warning, so everything is on disk before that.
    if (paused) Preferences::Save();
}

void Engine::Quit() {
    Scene::Get().BroadcastQuit();
    Preferences::Save();
}
bool Engine::isPaused() {
    return E().paused;
}
bool Engine::quitRequested() {
    return E().quitRequested;
}
void Engine::RequestQuit() {
    E().quitRequested = true;
}

void Engine::ChangeDueAt(double realtime) {
    E().changeDue = std::min(E().changeDue, realtime);
}
double Engine::nextChangeDue() {
    return E().changeDue;
}

// Sets the flags directly instead of calling Pause, so nothing is broadcast or saved. nextId keeps
// counting, so an id from before the reset cannot remove a stage added after it.
void Engine::Reset() {
    Scene::Get().Clear();
    E().input = StageList();
    E().endOfFrame = StageList();
    E().paused = false;
    E().quitRequested = false;
    E().changeDue = std::numeric_limits<double>::infinity();
    AudioMixer::Get().paused = false;
    Time::Reset();
}

}  // namespace pellix
