/*
 * Chooses the art density once, on first use, and hands out shared materials, loading the atlas or
 * single image behind each when it is first asked for. GetMaterial is the centre: GetAtlasSize
 * goes through it, and an atlas started by Prefetch is taken over there with its size known before
 * its pixels are. Functions that depend on the density call EnsureFresh first, because paths,
 * tables and sizes are all picked by usingScale. Sprites register here while built, and EndOfFrame
 * walks them once, then repeats for children that their parents marked on the way.
 */
#include "presentation/TwoDeeManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/PlatformServices.h"
#include "engine/Resources.h"
#include "engine/StripedPicture.h"
#include "engine/Texture.h"
#include "presentation/TwoDeeSpriteInternal.h"

namespace pellix {
namespace {
// A sprite chain deeper than this is not followed further within one frame.
constexpr int kMaxRebuildRounds = 8;
// Below this density, and on devices that cannot hold a double-density atlas, the normal art.
constexpr float kHighDensityDpi = 240.0f;
// The device limit must exceed 2048: one that reports exactly 2048 keeps the normal art, whatever
// its dpi.
constexpr int kHighDensityMinTexture = 2049;

// Gives null for a path that is neither of the two known materials. FreshData logs that, and
// GetMaterial then starts from a default Material instead of copying the base.
std::unique_ptr<Material> MakeBaseMaterial(std::string_view path) {
    auto m = std::make_unique<Material>();
    m->name = std::string(path);
    if (path == TwoDee::MaterialPath[static_cast<int>(TwoDee::Material::SpriteMaterial)]) {
        m->blend = BlendMode::Alpha;
    } else if (path ==
               TwoDee::MaterialPath[static_cast<int>(TwoDee::Material::SpriteMaterial_Opaque)]) {
        m->blend = BlendMode::Opaque;
    } else {
        return nullptr;
    }
    return m;
}

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has. The casts keep negative char values away from std::tolower, which is undefined for them.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns null on any failure, and the caller decides whether to fall back or report. A file that
// cannot be loaded as bytes gives no message here, so a caller can try a palette version first and
// quietly go on to the plain one. The name set here is what ReportDefaultTexture compares later.
std::unique_ptr<Texture> DecodeFile(const std::string& file, const std::string& name,
                                    int strips = 1) {
    auto t = std::make_unique<Texture>();
    if (strips > 1) {
        StripedPicture::Result r = StripedPicture::Decode(Resources::ResolvePath(file), strips);
        if (!r.ok) {
            Log::Warning(StripedPicture::Failure(file, strips, r));
            return nullptr;
        }
        t->pixels = std::move(r.rgba);
        t->width = r.width;
        t->height = r.height;
    } else {
        std::vector<uint8_t> bytes;
        if (!Resources::LoadBytes(file, bytes)) return nullptr;
        if (!t->Decode(bytes.data(), bytes.size())) {
            Log::Warning("Picture '" + file + "' cannot be decoded (" +
                         std::to_string(bytes.size()) + " bytes)");
            return nullptr;
        }
    }
    t->name = name;
    t->sourceFile = file;
    t->sourceStrips = strips;
    t->dropPixelsAfterUpload = true;
    return t;
}

// An atlas whose decode runs on a worker thread: its size comes from its table, so sprites can
// lay themselves out before its pixels exist.
std::unique_ptr<Texture> PendingAtlas(int atlas, const std::string& path,
                                      std::future<Texture::Decoded> decode) {
    // A table without a size gives null, and GetMaterial then decodes the file on the spot.
    // Sprites could not lay themselves out over a pending texture of size 0.
    const auto& size = TwoDee::AtlasData(atlas).sizes[TwoDeeManager::usingScale];
    if (size[0] <= 0 || size[1] <= 0) return nullptr;
    auto t = std::make_unique<Texture>();
    t->width = size[0];
    t->height = size[1];
    t->name = path;
    t->sourceFile = path + ".png";
    t->sourceStrips = TwoDee::AtlasData(atlas).strips[TwoDeeManager::usingScale];
    t->dropPixelsAfterUpload = true;
    t->pendingDecode = std::move(decode);
    return t;
}

// The path has no ".png": the same string names the texture and the material, and callers add the
// ending when they need the file. The index is not checked, and usingScale must already be chosen.
std::string AtlasPath(int atlas) {
    return "Atlases/" + std::string(TwoDee::AtlasNames[atlas]) +
           std::string(TwoDee::ScaleSuffixes[TwoDeeManager::usingScale]);
}
}  // namespace

void TwoDeeManager::EnsureFresh() {
    if (!fresh_) FreshData();
}

// Destroys every atlas material made so far, so pointers handed out by GetMaterial before this
// call must not be used after it.
void TwoDeeManager::FreshData() {
    fresh_ = true;
    const float dpi = Platform::Dpi();
    const int maxTexture = Platform::Services().MaxTextureSize();
    // For example 320 dpi with a 4096 limit passes here, but a single atlas 8192 high in the loop
    // below turns the choice back to normal.
    bool high = ScaleForDpi(dpi) == 1 && maxTexture >= kHighDensityMinTexture;
    // The rule above assumes every double-density atlas fits the device; one that does not
    // would fail to upload, so such a device keeps the normal art.
    for (int a = 0; high && a < TwoDee::AtlasCount; ++a) {
        const auto& size = TwoDee::AtlasData(a).sizes[1];
        if (size[0] > maxTexture || size[1] > maxTexture) high = false;
    }
    // ForceHD wins over both the dpi and the device's limits.
    usingScale = (high || TwoDee::ForceHD) ? 1 : 0;
    for (int i = 0; i < TwoDee::MaterialCount; ++i) {
        baseMaterials[i] = MakeBaseMaterial(TwoDee::MaterialPath[i]);
        if (!baseMaterials[i])
            Log::Error("Material at " + std::string(TwoDee::MaterialPath[i]) + " not found!");
    }
    for (auto& row : materials)
        for (auto& m : row) m.reset();
    // These are plain pointers, mostly into ownedTextures_, so they are cleared before the
    // textures themselves go.
    textures.fill(nullptr);
    for (auto& t : ownedTextures_) t.reset();
    textureTried_.fill(false);
}

int TwoDeeManager::ScaleForDpi(float dpi) {
    return dpi >= kHighDensityDpi ? 1 : 0;
}

// With "Night", the entry "PellixAtlas" becomes "Atlases/PellixAtlasNight" plus the scale's suffix
// and ".png" if such an atlas is listed, and otherwise keeps its day name. The scale is a
// parameter, so this can be called before the density is chosen.
std::vector<std::string> TwoDeeManager::FirstFramePaths(int scale, const std::string& palette) {
    const auto known = [](const std::string& name) {
        for (std::string_view a : TwoDee::AtlasNames)
            if (EqualsIgnoreCase(a, name)) return true;
        return false;
    };
    std::vector<std::string> paths;
    for (std::string_view day : kFirstFrameAtlases) {
        std::string name = std::string(day) + palette;
        if (!known(name)) name = std::string(day);  // an atlas without a night version
        paths.push_back("Atlases/" + name + std::string(TwoDee::ScaleSuffixes[scale]) + ".png");
    }
    return paths;
}

// A path still waiting in the map is not started twice. GetMaterial removes an entry when it takes
// it over, so asking for that path again afterwards starts a new decode.
void TwoDeeManager::Prefetch(const std::vector<std::string>& paths) {
    TwoDee::PrefetchAtlasData();  // the sprites need the tables before the pixels
    // A path of an atlas is decoded in the strips its table gives; the worker waits for it.
    const auto stripCount = [](const std::string& path) -> std::function<int()> {
        for (int a = 0; a < TwoDee::AtlasCount; ++a)
            for (int s = 0; s < TwoDee::ScaleCount; ++s)
                if (path == "Atlases/" + std::string(TwoDee::AtlasNames[a]) +
                                std::string(TwoDee::ScaleSuffixes[s]) + ".png")
                    return TwoDee::StripCountLater(a, s);
        // An empty function tells DecodeAsync that the path belongs to no atlas and has no strip
        // count to wait for.
        return {};
    };
    for (const std::string& path : paths)
        if (!prefetched.count(path)) prefetched[path] = Texture::DecodeAsync(path, stripCount(path));
}

// Registering twice keeps one entry, so a sprite is walked once per pass. The palette is handed
// over on every call, which may change the sprite's atlas and picture; Build therefore registers
// before it makes any geometry.
void TwoDeeManager::RegisterSprite(TwoDeeSpriteInternal* sprite) {
    EnsureFresh();
    if (std::find(activeSprites.begin(), activeSprites.end(), sprite) == activeSprites.end())
        activeSprites.push_back(sprite);
    // Zero means that no stage is registered.
    if (stageId_ == 0)
        stageId_ = Engine::AddEndOfFrameStage(&TwoDeeManager::EndOfFrame, kEndOfFrameOrder);
    sprite->SetPalette(usingPalette);
}

void TwoDeeManager::UnregisterSprite(TwoDeeSpriteInternal* sprite) {
    std::erase(activeSprites, sprite);
    std::erase(lateDirty_, sprite);
    // With no sprite left the pass goes too; the next sprite registers it again (this also
    // survives an engine reset, which drops every stage).
    if (activeSprites.empty() && stageId_ != 0) {
        Engine::RemoveStage(stageId_);
        stageId_ = 0;
    }
}

// The word is stored first so that sprites registered later receive it too. Each sprite decides
// for itself whether its atlas has a form in this palette.
void TwoDeeManager::SetPalette(const std::string& palette) {
    usingPalette = palette;
    for (TwoDeeSpriteInternal* s : activeSprites) s->SetPalette(palette);
}

// The material stays owned here and is shared by every sprite that asks for the same one. Null
// means a bad atlas index or a single image that could not be loaded; an atlas whose file failed
// still gives a material, but one without a texture.
const Material* TwoDeeManager::GetMaterial(int atlas, int baseMaterial, bool useSingleImage,
                                           const std::string& singleImage) {
    EnsureFresh();
    baseMaterial = std::clamp(baseMaterial, 0, TwoDee::MaterialCount - 1);
    if (useSingleImage) {
        // The palette's version of the image is named with the palette word before "_png".
        std::string key = singleImage;
        // With "Night", "Logo_png" becomes "LogoNight_png", and a name without "_png" gets the
        // word at its end.
        if (!usingPalette.empty()) {
            const size_t pos = key.find("_png");
            key.insert(pos == std::string::npos ? key.size() : pos, usingPalette);
        }
        // A hit can hold null, which is the remembered failure of an earlier request.
        if (auto it = singleImageMat.find(key); it != singleImageMat.end()) return it->second.get();
        const std::string suffix(TwoDee::ScaleSuffixes[usingScale]);
        std::string path = "SingleImages/" + key + suffix;
        auto texture = DecodeFile(path + ".png", key);
        // Without a palette version the plain image is used and stored under its plain name, so
        // the palettes share one material for it.
        if (!texture && key != singleImage) {
            key = singleImage;
            if (auto it = singleImageMat.find(key); it != singleImageMat.end())
                return it->second.get();
            path = "SingleImages/" + key + suffix;
            texture = DecodeFile(path + ".png", key);
        }
        if (!texture) {
            Log::Error("Image at " + path + " not found!");
            singleImageMat[key] = nullptr;  // asked once, not on every rebuild
            return nullptr;
        }
        // The cache is keyed by the image name alone, so a single image takes base material 0
        // whatever baseMaterial asks for.
        auto mat = baseMaterials[0] ? std::make_unique<Material>(*baseMaterials[0])
                                    : std::make_unique<Material>();
        mat->texture = texture.get();
        mat->name = key;
        // Moving the unique_ptr does not move the texture, so the raw pointer in the material
        // stays valid.
        singleImageTextures_[key] = std::move(texture);
        return (singleImageMat[key] = std::move(mat)).get();
    }
    // An unknown atlas name arrives here as -1, the result of GetAtlasIndex.
    if (atlas < 0 || atlas >= TwoDee::AtlasCount) return nullptr;
    // Every rebuild asks for its material: the made ones are returned without building a path.
    if (const auto& made = materials[atlas][baseMaterial]; made && textureTried_[atlas])
        return made.get();
    const std::string path = AtlasPath(atlas);
    // Each atlas gets one attempt. After a failure textures[atlas] stays null and the flag stops
    // the file from being read again on every rebuild.
    if (!textures[atlas] && !textureTried_[atlas]) {
        textureTried_[atlas] = true;
        if (auto it = prefetched.find(path + ".png"); it != prefetched.end()) {
            ownedTextures_[atlas] = PendingAtlas(atlas, path, std::move(it->second));
            prefetched.erase(it);
        }
        if (!ownedTextures_[atlas])
            ownedTextures_[atlas] =
                DecodeFile(path + ".png", path, TwoDee::AtlasData(atlas).strips[usingScale]);
        if (ownedTextures_[atlas])
            textures[atlas] = ownedTextures_[atlas].get();
        else
            Log::Error("Atlas at " + path + "_png not found!");
    }
    // One material for each pair of atlas and base material; those of one atlas share its texture.
    auto& mat = materials[atlas][baseMaterial];
    if (!mat) {
        mat = baseMaterials[baseMaterial] ? std::make_unique<Material>(*baseMaterials[baseMaterial])
                                          : std::make_unique<Material>();
        mat->texture = textures[atlas];
        mat->name = path;
    }
    return mat.get();
}

// Asking for a size can load the atlas, since it goes through GetMaterial. An atlas still being
// decoded already answers with the size from its table.
std::array<int, 2> TwoDeeManager::GetAtlasSize(int atlas, int baseMaterial,
                                               bool singleImageOverride,
                                               const std::string& singleImage) {
    const Material* m = GetMaterial(atlas, baseMaterial, singleImageOverride, singleImage);
    if (!m || !m->texture) return {0, 0};
    return {m->texture->width, m->texture->height};
}

TwoDeeManager::TextureRect TwoDeeManager::GetTextureData(int atlas, int texture,
                                                         bool /*singleImageOverride*/) {
    EnsureFresh();
    const auto& table = TwoDee::AtlasData(atlas);
    const auto& rects = table.rects[usingScale];
    // Each picture takes four numbers, x, y, width and height. With 8 numbers in the table,
    // picture 1 ends at index 7 and is valid, while picture 2 would need index 11 and gives an
    // empty rectangle.
    if (texture < 0 || static_cast<size_t>(texture) * 4 + 3 >= rects.size()) return {};
    const int* r = &rects[static_cast<size_t>(texture) * 4];
    return {r[0], r[1], r[2], r[3]};
}

int TwoDeeManager::ScaleInUse() {
    EnsureFresh();
    return usingScale;
}

int TwoDeeManager::GetScaleDensity() {
    EnsureFresh();
    return TwoDee::ScaleDensities[usingScale];
}

// Takes the renderer's pointer by reference so that it can be cleared in place. The test is by
// name against AtlasPath, so a texture of another atlas is dropped just like one of another
// density.
void TwoDeeManager::ReportDefaultTexture(int atlasIndex, const Material*& rendererMaterial) {
    EnsureFresh();
    if (!rendererMaterial || !rendererMaterial->texture) return;
    if (atlasIndex < 0 || atlasIndex >= TwoDee::AtlasCount) return;
    const Texture* t = rendererMaterial->texture;
    if (!EqualsIgnoreCase(t->name, AtlasPath(atlasIndex))) {
        // A picture of the other density: the sprite will not draw with it.
        rendererMaterial = nullptr;
    } else if (!textures[atlasIndex]) {
        // Adopted but not owned: ownedTextures_ stays empty for this atlas, so the texture must
        // outlive its use here. Marking it as tried keeps GetMaterial from loading a second copy.
        textures[atlasIndex] = const_cast<Texture*>(t);
        textureTried_[atlasIndex] = true;
    }
}

// Only logs; execution goes on whether or not the condition holds.
void TwoDeeManager::Assert(bool condition, std::string_view reason) {
    if (!condition) Log::Error(reason);
}

// Looks up the address without following it, so a pointer to a destroyed sprite may be passed.
bool TwoDeeManager::IsAlive(const TwoDeeSpriteInternal* sprite) {
    return sprite && alive_.count(const_cast<TwoDeeSpriteInternal*>(sprite)) > 0;
}
void TwoDeeManager::NoteCreated(TwoDeeSpriteInternal* sprite) {
    alive_.insert(sprite);
}
// Also leaves the two work lists, so a sprite destroyed without OnDestroy is not visited by the
// next pass.
void TwoDeeManager::NoteDestroyed(TwoDeeSpriteInternal* sprite) {
    alive_.erase(sprite);
    std::erase(activeSprites, sprite);
    std::erase(lateDirty_, sprite);
}
// The set is walked directly, in no fixed order, so fn must not create or destroy a sprite: that
// would change the set under the loop.
void TwoDeeManager::ForEachAlive(const std::function<void(TwoDeeSpriteInternal*)>& fn) {
    for (TwoDeeSpriteInternal* s : alive_) fn(s);
}

// Duplicates do no harm: the first rebuild clears the dirty flag and the pass skips the second
// entry.
void TwoDeeManager::QueueRebuild(TwoDeeSpriteInternal* sprite) {
    lateDirty_.push_back(sprite);
}

void TwoDeeManager::EndOfFrame() {
    // An atlas decoded on a worker thread is taken over once its decode is done, so a damaged
    // file is said at start-up even by a run that never draws.
    for (auto& t : ownedTextures_)
        if (t && t->pendingDecode.valid() &&
            t->pendingDecode.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            t->RestorePixels();
    // Entries queued before the pass can go, because their sprites still carry the dirty flag and
    // the walk below reaches every registered one.
    lateDirty_.clear();
    for (size_t i = 0; i < activeSprites.size(); ++i) {
        TwoDeeSpriteInternal* s = activeSprites[i];
        if (s->isActiveAndEnabled()) s->EndOfFrameUpdate();
    }
    // Children dirtied by a parent that came later in the list.
    static std::vector<TwoDeeSpriteInternal*> round;
    // With a chain A, B, C from parent to child listed as C, B, A, the walk rebuilds A last and
    // queues B; round 0 rebuilds B and queues C; round 1 rebuilds C. Sprites left after the last
    // round stay dirty and are picked up by the next frame's walk.
    for (int r = 0; r < kMaxRebuildRounds && !lateDirty_.empty(); ++r) {
        // The rebuilds below push into lateDirty_, so the loop must run over a separate list.
        round.swap(lateDirty_);
        lateDirty_.clear();
        for (TwoDeeSpriteInternal* s : round)
            if (s->dirty() && s->isActiveAndEnabled()) s->EndOfFrameUpdate();
        round.clear();
    }
}

// Materials are dropped before the textures they point to. The sprite lists and the registered
// stage are left as they are, but material pointers obtained earlier are invalid from here on.
void TwoDeeManager::Reset() {
    fresh_ = false;
    usingScale = 0;
    usingPalette.clear();
    for (auto& m : baseMaterials) m.reset();
    for (auto& row : materials)
        for (auto& m : row) m.reset();
    textures.fill(nullptr);
    for (auto& t : ownedTextures_) t.reset();
    prefetched.clear();
    textureTried_.fill(false);
    singleImageMat.clear();
    singleImageTextures_.clear();
    TwoDee::ForgetAtlasData();
}

}  // namespace pellix
