// The loader: menu objects by resource path, secondary scenes in the background.
#include "startup/Loader.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pellix {

// Clearing the maps lets go of pointers only; the menu objects and the loads behind them are not
// deleted here.
void Loader::OnDestroy() {
    KaSingleton<Loader>::OnDestroy();
    cachedGameObjects.clear();
    asyncLoads.clear();
    waitingForAsyncLoad.clear();
}

void Loader::RegisterGameObject(const std::string& path, GameObject* object) {
    if (debug) Log::Info("Loader: Registering game object for " + path);
    // A second registration under the same path takes the place of the first, and the replaced
    // object is not destroyed here.
    cachedGameObjects[path] = object;
}

void Loader::Forget(const GameObject* object) {
    // Only addresses are compared; the object itself is not read, so its state does not matter.
    std::erase_if(cachedGameObjects,
                  [object](const auto& entry) { return entry.second == object; });
}

GameObject* Loader::Cached(const std::string& path) {
    auto it = cachedGameObjects.find(path);
    if (it == cachedGameObjects.end()) return nullptr;
    // The destroyed mark is read from the object itself, so an object has to leave the map through
    // Forget before its memory goes.
    if (!it->second || it->second->destroyed()) {
        cachedGameObjects.erase(it);
        return nullptr;
    }
    return it->second;
}

GameObject* Loader::GetGameObject(const std::string& path) {
    if (debug) Log::Info("Loader: Getting game object for " + path);
    if (GameObject* o = Cached(path)) return o;
    return LoadGameObjectResource(path, true);
}

GameObject* Loader::LoadGameObjectResource(const std::string& path, bool instantiated) {
    if (GameObject* o = Cached(path)) return o;
    if (debug) Log::Info("Loader: Loading game object for " + path + " from Resources.");
    // Our resources are builders: every build is a live object already. A template kept for
    // copying stays inactive, as a prefab on disk would.
    GameObject* built = Resources::Instantiate(path);
    if (built && !instantiated) built->SetActive(false);
    // A failed build is not kept, so the next lookup of the path tries again.
    if (built) cachedGameObjects[path] = built;
    return built;
}

void Loader::StartAsyncLoad(const std::string& sceneName) {
    // One load per scene name: even a null result keeps its entry, and the scene is not requested
    // again.
    if (asyncLoads.count(sceneName)) return;
    asyncLoads[sceneName] = Resources::LoadSceneAsync(sceneName);
}

bool Loader::IsLoaded(const std::string& sceneName) const {
    auto it = asyncLoads.find(sceneName);
    return it != asyncLoads.end() && it->second && it->second->isDone;
}

void Loader::WaitForAsyncLoad(const std::string& sceneName, std::function<void()> callback) {
    StartRoutine(DoWaitForAsyncLoad(sceneName, std::move(callback)));
}

// The name and the callback are taken by value because the routine lives on over several frames,
// when the caller's own strings may be gone.
Routine Loader::DoWaitForAsyncLoad(std::string sceneName, std::function<void()> callback) {
    if (std::find(waitingForAsyncLoad.begin(), waitingForAsyncLoad.end(), sceneName) !=
        waitingForAsyncLoad.end())
        co_return;  // a repeated request (a second tap) is dropped
    StartAsyncLoad(sceneName);
    AsyncLoad* load = asyncLoads[sceneName];
    // With no load to wait for, or one already done, the callback runs without a wait and the name
    // does not enter the waiting list.
    if (!load || load->isDone) {
        if (callback) callback();
        co_return;
    }
    waitingForAsyncLoad.push_back(sceneName);
    while (load->progress < 0.9f) co_await NextFrame();
    while (!load->isDone) co_await NextFrame();
    if (callback) callback();
    // The name leaves the list after the callback has returned, so a repeated request is still
    // dropped while the callback runs.
    std::erase(waitingForAsyncLoad, sceneName);
}

}  // namespace pellix
