#pragma once
// The per-rank face layout table shared by every card view: where each rank's body, face frame,
// number, pupils and decorations sit, which pupils and body it uses, and how many frames each
// face animation has. The table is authored in content/FaceLayoutTable; the texture indices are
// resolved against the card atlas of the palette in use.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "presentation/TwoDee.h"
#include "util/KaSingleton.h"

namespace pellix {

class TileShadow;

class FaceLayout : public KaSingleton<FaceLayout> {
public:
    static constexpr int kRankCount = 12;  // ranks 1 to 12 have faces
    static constexpr int kLayoutCount = 11;
    static constexpr int kAnimationCount = 6;

    // One placed sprite.
    struct LayoutData {
        bool exists = false;
        std::string sprite;  // texture name
        Vec3 position;       // local position in card units
        float scaleX = 1, scaleY = 1;
        TwoDeeAlign alignX = TwoDeeAlign::CENTER;
        TwoDeeAlign alignY = TwoDeeAlign::CENTER;
    };

    // Frame counts of one rank's face animations (0: a single picture).
    struct Animations {
        int dead = 0, idle = 0, nextH = 0, nextV = 0, noise = 0, smile = 0;
        // The six counts in animation-index order: dead, idle, nextH, nextV, noise, smile.
        std::array<int, kAnimationCount> allData{};
        void Fill() { allData = {dead, idle, nextH, nextV, noise, smile}; }
    };

    // One rank.
    struct FaceData {
        std::string pupilType;  // half, large, medium, semi, spider or tiny
        std::string backType;   // the body texture
        LayoutData back, face, num, pupilL, pupilR;
        std::vector<LayoutData> items;
        LayoutData idle, dead, nextH, nextV, noise, smile;
        Animations frames;
        // back, face, num, pupilL, pupilR, idle, dead, nextH, nextV, noise, smile (filled when
        // the table is finished).
        std::array<LayoutData, kLayoutCount> allLayouts;
        // Texture indices in the current card atlas (-1 until resolved or when missing).
        int backNormal = -1, backDead = -1;
        int pupilNormal = -1, pupilDead = -1, pupilGold = -1, pupilBlink = -1;
    };

    std::array<FaceData, kRankCount> data;
    int maxItems = 0;
    TileShadow* shadowPrefab = nullptr;  // template of a card shadow

    // The card atlas in use (-1 until first computed).
    static inline int atlasIndex = -1;

    void Awake() override;

    // Fills `allLayouts` and `maxItems` from the authored layouts and frame counts; run once the
    // table is authored (the component's creation does it as well).
    void FinishTable();

    // The card atlas of the current palette; on a change the texture indices of every rank are
    // resolved against it. Works without a layout table (then only the index is computed).
    static int GetAtlasIndex();
    // Resolves the texture indices of every rank against `atlas`.
    void ResolveTextures(int atlas);

    // The layout record of a rank 1 to 12, or none.
    static const FaceData* Data(int rank);

    static int GetLayoutIndex(std::string_view name);
    static int GetAnimationIndex(std::string_view name);

    // Forget the resolved atlas (tests, asset reloads).
    static void ResetAtlas() { atlasIndex = -1; }

private:
    int resolvedFor_ = -1;
};

}  // namespace pellix
