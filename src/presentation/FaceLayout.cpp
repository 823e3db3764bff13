/*
 * The per-rank face table is completed here and then answers look-ups by rank, layout name or
 * animation name. Awake finishes the derived fields, while picture indices wait until
 * GetAtlasIndex notices that the palette calls for another atlas than the one last resolved. They
 * are valid for that one atlas only, so ask for the atlas index before reading them.
 */
#include "presentation/FaceLayout.h"

#include <algorithm>

#include "engine/Log.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSpriteInternal.h"

namespace pellix {
namespace {
// The order must match the allLayouts list in FinishTable, because a position found here serves as
// an index there.
constexpr std::array<std::string_view, FaceLayout::kLayoutCount> kLayoutNames{
    "back", "face", "num", "pupilL", "pupilR", "idle", "dead", "nextH", "nextV", "noise", "smile"};
// A separate numbering from the layouts: "nextH" is 2 here but 7 above, so the two kinds of index
// can't be exchanged.
constexpr std::array<std::string_view, FaceLayout::kAnimationCount> kAnimationNames{
    "dead", "idle", "nextH", "nextV", "noise", "smile"};
// The 24 is drawn with its eyes shut for good.
constexpr int kClosedEyesRank = 4;

int IndexIn(std::string_view name, std::span<const std::string_view> names) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}
}  // namespace

void FaceLayout::Awake() {
    KaSingleton<FaceLayout>::Awake();
    // The base Awake can leave this object destroyed; its table is then not finished.
    if (gameObject()->destroyed()) return;
    FinishTable();
}

void FaceLayout::FinishTable() {
    maxItems = 0;
    for (FaceData& d : data) {
        d.allLayouts = {d.back, d.face,  d.num,   d.pupilL, d.pupilR, d.idle,
                        d.dead, d.nextH, d.nextV, d.noise,  d.smile};
        d.frames.Fill();
        maxItems = std::max(maxItems, static_cast<int>(d.items.size()));
    }
    // No atlas has index -1, so the next GetAtlasIndex call resolves the pictures afresh.
    resolvedFor_ = -1;
}

// Cheap to call often: names are looked up only when the atlas differs from the last one resolved.
// Without a layout instance the index is still returned.
int FaceLayout::GetAtlasIndex() {
    const bool night = TwoDeeManager::GetCurrentPalette() == "Night";
    atlasIndex = static_cast<int>(night ? TwoDee::Atlas::pellixAtlasCardsNight
                                        : TwoDee::Atlas::pellixAtlasCards);
    if (FaceLayout* layout = I(); layout && layout->resolvedFor_ != atlasIndex) {
        layout->ResolveTextures(atlasIndex);
    }
    return atlasIndex;
}

void FaceLayout::ResolveTextures(int atlas) {
    auto find = [atlas](const std::string& name) {
        int index = TwoDeeSpriteInternal::GetTextureIndex(name, atlas);
        // The night atlas lacks a few pictures; the day atlas's index would be wrong there,
        // so a miss stays -1 and the sprite keeps its previous picture.
        if (index < 0) Log::Warning("CARD PICTURE MISSING: " + name);
        return index;
    };
    for (int r = 0; r < kRankCount; ++r) {
        FaceData& d = data[r];
        const std::string pupil = "pellix_pupil_" + d.pupilType;
        d.pupilNormal = find(pupil + "_normal");
        d.pupilGold = find(pupil + "_gold");
        d.pupilDead = find(pupil + "_dead");
        d.pupilBlink = find(pupil + "_blink");
        d.backNormal = find(d.backType);
        d.backDead = find(d.backType + "_dead");
        // Rows count from 0, so r = 3 is rank 4. This must follow the pupilBlink look-up; the gold
        // and dead pupils keep their own pictures.
        if (r + 1 == kClosedEyesRank) d.pupilNormal = d.pupilBlink;
    }
    // Recorded even when pictures were missing, so the warnings don't repeat on every call.
    resolvedFor_ = atlas;
}

// Ranks count from 1: rank 1 reads data[0], while 0 or kRankCount + 1 yields null, as does a
// missing layout.
const FaceLayout::FaceData* FaceLayout::Data(int rank) {
    FaceLayout* layout = I();
    if (!layout || rank < 1 || rank > kRankCount) return nullptr;
    return &layout->data[rank - 1];
}

int FaceLayout::GetLayoutIndex(std::string_view name) {
    return IndexIn(name, kLayoutNames);
}

int FaceLayout::GetAnimationIndex(std::string_view name) {
    return IndexIn(name, kAnimationNames);
}

}  // namespace pellix
