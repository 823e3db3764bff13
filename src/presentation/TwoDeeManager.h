#pragma once
// The sprite layer's shared state for the whole run: the density in use, the palette word, the
// atlas textures and materials (made on first use, never freed), and every live sprite. Its
// end-of-frame pass rebuilds the sprites that changed this frame.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Material.h"
#include "engine/Texture.h"
#include "presentation/TwoDee.h"

namespace pellix {

class TwoDeeSpriteInternal;

class TwoDeeManager {
public:
    TwoDeeManager() = delete;

    // Pixel rectangle of a picture in its atlas image (y from the top).
    struct TextureRect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Order of the rebuild pass among the end-of-frame stages: after text layout, which moves
    // and commits its inline sprites.
    static constexpr int kEndOfFrameOrder = 100;

    static inline int usingScale = 0;        // 0 normal, 1 double density
    static inline std::string usingPalette;  // "" or "Night", appended to atlas names
    static inline std::array<std::unique_ptr<Material>, TwoDee::MaterialCount> baseMaterials;
    static inline std::array<std::array<std::unique_ptr<Material>, TwoDee::MaterialCount>,
                             TwoDee::AtlasCount>
        materials;
    static inline std::array<Texture*, TwoDee::AtlasCount> textures{};
    static inline std::map<std::string, std::future<Texture::Decoded>> prefetched;
    static inline std::map<std::string, std::unique_ptr<Material>> singleImageMat;
    static inline std::vector<TwoDeeSpriteInternal*> activeSprites;
    // The device maps texture coordinates to texel edges as OpenGL does. SDL's geometry path
    // does on every back end we use, so no half-texel shift is needed; a device with the older
    // texel-centre convention clears this.
    static inline bool isOpenGL = true;

    static void RegisterSprite(TwoDeeSpriteInternal* sprite);
    static void UnregisterSprite(TwoDeeSpriteInternal* sprite);
    static void SetPalette(const std::string& palette);
    static const std::string& GetCurrentPalette() { return usingPalette; }

    static const Material* GetMaterial(int atlas, int baseMaterial, bool useSingleImage,
                                       const std::string& singleImage);
    // Width and height in pixels of the material's texture (0, 0 when there is none).
    static std::array<int, 2> GetAtlasSize(int atlas, int baseMaterial, bool singleImageOverride,
                                           const std::string& singleImage);
    static TextureRect GetTextureData(int atlas, int texture, bool singleImageOverride);
    static int GetScaleDensity();
    // A renderer given a material by scene data: a texture of another density than the one in
    // use is dropped at once; the right one is adopted as the atlas texture.
    static void ReportDefaultTexture(int atlasIndex, const Material*& rendererMaterial);
    // Chooses the density and makes the base materials; runs once, on first use.
    static void FreshData();
    // The atlases a first frame shows: the interface and the cards.
    static constexpr std::array<std::string_view, 2> kFirstFrameAtlases{"PellixAtlas",
                                                                        "pellixAtlasCards"};
    // The density chosen for a screen of `dpi` dots per inch (before the device's limits).
    static int ScaleForDpi(float dpi);
    static int ScaleInUse();  // 0 normal, 1 double density (chosen on first use)
    // The resource paths of the first frame's atlases at `scale` in `palette` ("" or "Night").
    static std::vector<std::string> FirstFramePaths(int scale, const std::string& palette);
    // Starts decoding these resource paths on worker threads, so the window can open and the
    // scene be built meanwhile; an atlas asked for later takes over its decode and waits for
    // the pixels only when they are first drawn. A path nobody asks for costs a thread's work.
    static void Prefetch(const std::vector<std::string>& paths);
    static void Assert(bool condition, std::string_view reason);

    // Every sprite object alive (enabled or not), for lists that must skip destroyed entries.
    static bool IsAlive(const TwoDeeSpriteInternal* sprite);
    static void NoteCreated(TwoDeeSpriteInternal* sprite);
    static void NoteDestroyed(TwoDeeSpriteInternal* sprite);
    static void ForEachAlive(const std::function<void(TwoDeeSpriteInternal*)>& fn);
    // A sprite marked dirty during the pass (a child of a sprite just rebuilt) is rebuilt in the
    // same pass, so a card's parts never lag its container by a frame.
    static void QueueRebuild(TwoDeeSpriteInternal* sprite);

    // The rebuild pass of the end of the frame (registered while any sprite is registered).
    static void EndOfFrame();

    // Tests: forget the density choice, palette, textures, materials and atlas tables.
    static void Reset();

private:
    static void EnsureFresh();
    static inline bool fresh_ = false;
    static inline int stageId_ = 0;
    static inline std::unordered_set<TwoDeeSpriteInternal*> alive_;
    static inline std::map<std::string, std::unique_ptr<Texture>> singleImageTextures_;
    static inline std::array<std::unique_ptr<Texture>, TwoDee::AtlasCount> ownedTextures_;
    static inline std::array<bool, TwoDee::AtlasCount> textureTried_{};
    static inline std::vector<TwoDeeSpriteInternal*> lateDirty_;
};

}  // namespace pellix
