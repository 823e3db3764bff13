#pragma once
// Device-local store access for one scope: keys read or written while it lives never follow the
// player to other devices (the saved game, the next card, per-device options).
#include "persistence/KaRemember.h"

namespace pellix {

class LocalSave {
public:
    // Restores the flag as it found it, so scopes may nest.
    LocalSave() : previous_(KaRemember::onlyLocalSave) { KaRemember::onlyLocalSave = true; }
    ~LocalSave() { KaRemember::onlyLocalSave = previous_; }
    LocalSave(const LocalSave&) = delete;
    LocalSave& operator=(const LocalSave&) = delete;

private:
    bool previous_;
};

}  // namespace pellix
