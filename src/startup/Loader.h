#pragma once
// Finds menu objects and secondary scenes by name: menus register their object under their
// resource path when they are created, later lookups get that object (or build it from the
// resources once), and scenes such as "x2Menus" load in the background while callers wait for
// them with a callback. A second wait for a scene still loading is dropped, so two quick taps
// open a menu only once.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "util/KaSingleton.h"

namespace pellix {

class AsyncLoad;
class GameObject;

class Loader : public KaSingleton<Loader> {
public:
    static constexpr const char* kMusicScene = "x1Music";
    static constexpr const char* kMenuScene = "x2Menus";

    bool debug = false;  // scene configuration: log every object lookup
    std::map<std::string, AsyncLoad*> asyncLoads;
    std::map<std::string, GameObject*> cachedGameObjects;
    std::vector<std::string> waitingForAsyncLoad;

    Loader() { frameCalls = false; }

    void RegisterGameObject(const std::string& path, GameObject* object);
    GameObject* GetGameObject(const std::string& path);
    GameObject* LoadGameObjectResource(const std::string& path, bool instantiated);
    void StartAsyncLoad(const std::string& sceneName);
    void WaitForAsyncLoad(const std::string& sceneName, std::function<void()> callback);
    bool IsLoaded(const std::string& sceneName) const;
    // An object going away leaves every path it was registered under.
    void Forget(const GameObject* object);

    void OnDestroy() override;

private:
    Routine DoWaitForAsyncLoad(std::string sceneName, std::function<void()> callback);
    // The stored object, unless it has been destroyed since.
    GameObject* Cached(const std::string& path);
};

}  // namespace pellix
