/*
 * The first gallery argument picks the scene built at startup; without one, the game itself is
 * built after its input object.
 */
#include "content/MainScene.h"

#include "content/CardGallery.h"
#include "content/FirstScene.h"
#include "content/Gallery.h"
#include "content/GameScene.h"
#include "content/TextGallery.h"
#include "input/InputSetup.h"

namespace pellix {

bool BuildMainScene(const MainSceneOptions& options, std::string& error) {
    if (!options.gallery.empty() && options.gallery[0] == "cards")
        return BuildCardGallery(options.gallery, error);
    if (!options.gallery.empty() && options.gallery[0] == "engine") {
        // This builder gets neither the list nor `error`, so words after "engine" have no effect.
        BuildFirstScene();
        return true;
    }
    if (!options.gallery.empty() && options.gallery[0] == "text")
        return BuildTextGallery(options.gallery, error);
    // Catches every other first word, so a new named gallery must be tested above this line.
    if (!options.gallery.empty()) return BuildGallery(options.gallery, error);
    // The input layer lives for the whole run, in every scene.
    CreateInputObject();
    BuildGameScene(options.palette);
    return true;
}

}  // namespace pellix
