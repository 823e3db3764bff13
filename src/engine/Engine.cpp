#include "engine/Engine.h"

#include <algorithm>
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
struct EngineState {
    std::vector<StageEntry> input, endOfFrame;
    int nextId = 1;
    bool paused = false;
    bool quitRequested = false;
};
EngineState& E() {
    static EngineState e;
    return e;
}
int AddStage(std::vector<StageEntry>& list, Engine::Stage fn, int order) {
    const int id = E().nextId++;
    list.push_back({id, order, std::move(fn)});
    std::stable_sort(list.begin(), list.end(),
                     [](const StageEntry& a, const StageEntry& b) { return a.order < b.order; });
    return id;
}
void RunStages(const std::vector<StageEntry>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].fn) list[i].fn();
}
}  // namespace

int Engine::AddInputStage(Stage stage, int order) {
    return AddStage(E().input, std::move(stage), order);
}
int Engine::AddEndOfFrameStage(Stage stage, int order) {
    return AddStage(E().endOfFrame, std::move(stage), order);
}
void Engine::RemoveStage(int id) {
    auto pred = [id](const StageEntry& s) { return s.id == id; };
    std::erase_if(E().input, pred);
    std::erase_if(E().endOfFrame, pred);
}

void Engine::RunFrame(double realSeconds) {
    Time::Advance(realSeconds);
    Scene& scene = Scene::Get();
    RunStages(E().input);
    scene.RunUpdate();
    scene.RunRoutines();
    Resources::StepBackgroundLoads();
    scene.RunLateUpdate();
    RunStages(E().endOfFrame);
    scene.FlushDestroyed();
}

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

void Engine::Reset() {
    Scene::Get().Clear();
    E().input.clear();
    E().endOfFrame.clear();
    E().paused = false;
    E().quitRequested = false;
    AudioMixer::Get().paused = false;
    Time::Reset();
}

}  // namespace pellix
