/*
 * Changes the palette in a fixed order: the current value, the sprite atlases, the camera
 * background, then the subscribers, who can therefore already read the new colours and atlases.
 * SetPalette also stores the choice, while Preview leaves the stored one alone. Init runs the
 * loaded choice through SetPalette.
 */
#include "presentation/PaletteSwapper.h"

#include <algorithm>

#include "engine/Camera.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "presentation/PaletteColors.h"
#include "presentation/TwoDeeManager.h"

namespace pellix {

int PaletteSwapEvent::Add(Handler handler) {
    const int id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void PaletteSwapEvent::Remove(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void PaletteSwapEvent::Raise(PaletteType type) {
    // By id, so that handlers added or removed meanwhile neither run twice nor are skipped.
    std::vector<int> ids;
    ids.reserve(handlers_.size());
    for (const Entry& e : handlers_) ids.push_back(e.id);
    for (int id : ids) {
        // Looked up afresh each time, because a handler may have changed the list. One added
        // during the run waits for the next event.
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == handlers_.end()) continue;
        Handler fn = it->fn;  // the entry may go away while it runs
        if (fn) fn(type);
    }
}

void PaletteSwapper::Init() {
    SetPalette(LoadPalettePreference(), true);
}

std::string PaletteSwapper::PaletteWord(PaletteType type) {
    return type == PaletteType::Night ? "Night" : "";
}

void PaletteSwapper::SetPalette(PaletteType type, bool justLoaded) {
    currentPalette = type;
    TwoDeeManager::SetPalette(PaletteWord(type));
    // The role lookup reads currentPalette, so that must be set by now. On loading, the background
    // is left as it is.
    if (!justLoaded) {
        if (Camera* cam = Camera::main())
            cam->backgroundColor = PaletteColors::GetColor(PellixColor::COLOR_BG);
    }
    SavePalettePreference();
    PaletteSwapped.Raise(type);
    // The phone's status bar follows the stored "StatusState" on devices that have one; the
    // desktop has none.
}

void PaletteSwapper::SavePalettePreference() {
    LocalSave local;
    KaRemember::Int(kPalleteSaveKey, static_cast<int>(currentPalette));
}

PaletteType PaletteSwapper::LoadPalettePreference() {
    const int stored = [] {
        // The lambda ends the life of the LocalSave as soon as the value is read.
        LocalSave local;
        return KaRemember::Int(kPalleteSaveKey);
    }();
    // Only offered palettes are accepted: a stored 2 (Red) gives Normal, and Init then saves 0 in
    // its place.
    for (PaletteType p : availablePalettes)
        if (static_cast<int>(p) == stored) return p;
    return PaletteType::Normal;
}

void PaletteSwapper::Preview(PaletteType type) {
    currentPalette = type;
    TwoDeeManager::SetPalette(PaletteWord(type));
    if (Camera* cam = Camera::main())
        cam->backgroundColor = PaletteColors::GetColor(PellixColor::COLOR_BG);
    PaletteSwapped.Raise(type);
}

void PaletteSwapper::Reset() {
    currentPalette = PaletteType::Normal;
}

}  // namespace pellix
