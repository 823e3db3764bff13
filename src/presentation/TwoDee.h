#pragma once
// The fixed tables of the sprite layer: densities, the five atlases, the two base materials, and
// one picture-name enum per atlas. A picture's index is its position in its atlas's name list
// (byte-wise order), so enum values, name tables and the art's rectangle tables line up.
#include <array>
#include <functional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/TwoDeeNames.h"

namespace pellix {

// Where a sprite lies along one axis relative to its origin.
enum class TwoDeeAlign : uint8_t { NEGATIVE = 0, CENTER = 1, POSITIVE = 2 };

class TwoDee {
public:
    TwoDee() = delete;

    static constexpr int ScaleCount = 2;
    static constexpr std::array<std::string_view, ScaleCount> ScaleSuffixes{"", "_2x"};
    static constexpr std::array<int, ScaleCount> ScaleDensities{1, 2};

    static constexpr int AtlasCount = 5;
    static constexpr std::array<std::string_view, AtlasCount> AtlasNames{
        "PellixAtlas", "PellixAtlasPre", "pellixAtlasCards", "PellixAtlasNight",
        "pellixAtlasCardsNight"};
    enum class Atlas : int {
        PellixAtlas = 0,
        PellixAtlasPre = 1,
        pellixAtlasCards = 2,
        PellixAtlasNight = 3,
        pellixAtlasCardsNight = 4,
    };

    static constexpr int MaterialCount = 2;
    static constexpr std::array<std::string_view, MaterialCount> MaterialPath{
        "Atlases/SpriteMaterial", "Atlases/SpriteMaterial_Opaque"};
    enum class Material : int { SpriteMaterial = 0, SpriteMaterial_Opaque = 1 };

    // Development switch: always use the double-density art. Off in every shipped build.
    static inline bool ForceHD = false;

#define PELLIX_TWODEE_ENUM_ENTRY(name) name,
    enum class PellixAtlas : int { PELLIX_ATLAS_NAMES(PELLIX_TWODEE_ENUM_ENTRY) };
    enum class PellixAtlasPre : int { PELLIX_ATLAS_PRE_NAMES(PELLIX_TWODEE_ENUM_ENTRY) };
    enum class pellixAtlasCards : int { PELLIX_ATLAS_CARDS_NAMES(PELLIX_TWODEE_ENUM_ENTRY) };
    enum class PellixAtlasNight : int { PELLIX_ATLAS_NIGHT_NAMES(PELLIX_TWODEE_ENUM_ENTRY) };
    enum class pellixAtlasCardsNight : int {
        PELLIX_ATLAS_CARDS_NIGHT_NAMES(PELLIX_TWODEE_ENUM_ENTRY)
    };
#undef PELLIX_TWODEE_ENUM_ENTRY

    // The picture names of an atlas in index order (the enums above as text); empty for an
    // index out of range.
    static std::span<const std::string_view> AtlasRef(int atlas);
    static int TextureCount(int atlas) {
        return static_cast<int>(AtlasRef(atlas).size());
    }

    // An atlas index names a day atlas (one a palette can move sprites away from).
    static bool IsDayAtlas(int atlas) {
        return atlas >= 0 && atlas <= 2;
    }

    // The rectangle table of one atlas as the art delivers it: per density, four ints per picture
    // in index order (x, y from the top, width, height in pixels), and the image size.
    struct AtlasTable {
        std::array<std::vector<int>, ScaleCount> rects;
        std::array<std::array<int, 2>, ScaleCount> sizes{};
        // The picture's files per density: one ("NAME.png"), or strips of whole rows, top
        // first ("NAME.0.png"...), which decode side by side.
        std::array<int, ScaleCount> strips{1, 1};
        bool loaded = false;  // the table file was read (pictures it lacks have empty rectangles)
    };
    // Read from "Atlases/NAME.json" on first use and kept for the run.
    static const AtlasTable& AtlasData(int atlas);
    // Starts reading every table not read yet on a worker thread (JSON takes milliseconds), so
    // AtlasData later only takes the result; what a table's reading has to say is said then.
    static void PrefetchAtlasData();
    // For a worker thread that decodes the atlas's picture at `scale`: a call that gives its
    // strip count, waiting for the table's early read when it runs (started here if need be).
    static std::function<int()> StripCountLater(int atlas, int scale);
    // Tests and asset reloads: forget the tables read so far.
    static void ForgetAtlasData();
};

}  // namespace pellix
