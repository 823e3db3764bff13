#pragma once
// The current palette for the whole run: switches every sprite to the palette's atlases, stores
// the player's choice (on this device only) and tells every subscriber.
#include <functional>
#include <string>
#include <vector>

#include "presentation/PellixColor.h"

namespace pellix {

// The palette event. Subscribers are called in subscription order; one may unsubscribe (itself or
// another) while the event runs.
class PaletteSwapEvent {
public:
    using Handler = std::function<void(PaletteType)>;
    int Add(Handler handler);
    void Remove(int id);
    void Raise(PaletteType type);
    size_t size() const { return handlers_.size(); }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

class PaletteSwapper {
public:
    PaletteSwapper() = delete;

    using Event = PaletteSwapEvent;

    static inline const std::vector<PaletteType> availablePalettes{PaletteType::Normal,
                                                                   PaletteType::Night};
    static constexpr const char* kPalleteSaveKey = "CurrentPalette";
    static inline Event PaletteSwapped;

    static void Init();
    static void SetPalette(PaletteType type, bool justLoaded);
    static PaletteType GetCurrentPalette() { return currentPalette; }
    static bool isNightMode() { return currentPalette == PaletteType::Night; }
    static void SavePalettePreference();
    static PaletteType LoadPalettePreference();
    // The word the sprite layer appends to atlas names for a palette.
    static std::string PaletteWord(PaletteType type);

    // Shows a palette's look without storing it as the player's choice (the art gallery).
    static void Preview(PaletteType type);

    // Tests: back to the normal palette without saving or telling anyone.
    static void Reset();

private:
    static inline PaletteType currentPalette = PaletteType::Normal;
};

}  // namespace pellix
