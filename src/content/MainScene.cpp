#include "content/MainScene.h"

#include "content/FirstScene.h"

namespace pellix {

bool BuildMainScene(const MainSceneOptions& options, std::string& error) {
    if (!options.gallery.empty()) {
        error = "no gallery named '" + options.gallery.front() + "'";
        return false;
    }
    BuildFirstScene();
    return true;
}

}  // namespace pellix
