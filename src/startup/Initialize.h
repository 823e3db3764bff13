#pragma once
// Brings the game's services up, in the order they depend on each other, before the scene's
// views are built: the cloud layer, the store and the device list, the frame rate, the palettes,
// the translations, the statistics and the high-score list.
#include <string>

namespace pellix {

class GameObject;

class Initialize {
public:
    // Seconds between signing in and the game being ready for taps.
    static constexpr float kDisappearTime = 1.0f;
    // True once start-up has finished; the title screen ignores input until then.
    static inline bool gameReady = false;
    // Set before start-up: the player counts as having finished the tutorial (bots, tests).
    static inline bool markTutorialDone = false;

    // Loads the store and sets up the device list; the cloud layer must exist already.
    static void InitSaveAndDevices();

    // Creates the "Services" object under `root` and starts every service. The palette colours
    // must be on the scene already. `palette` "day" or "night" overrides (and stores) the
    // player's choice; empty keeps it.
    static GameObject* StartServices(GameObject* root, const std::string& palette);
};

}  // namespace pellix
