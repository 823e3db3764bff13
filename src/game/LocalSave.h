#pragma once
// Device-local store access for one scope: keys read or written while it lives never follow the
// player to other devices (the saved game, the next card, per-device options).
#include "persistence/KaRemember.h"

namespace pellix {

class LocalSave {
public:
    LocalSave() { KaRemember::onlyLocalSave = true; }
    ~LocalSave() { KaRemember::onlyLocalSave = false; }
    LocalSave(const LocalSave&) = delete;
    LocalSave& operator=(const LocalSave&) = delete;
};

}  // namespace pellix
