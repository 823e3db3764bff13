#pragma once
// Loading by path from the asset folder, cached for the run. Paths are relative ("Atlases/
// PellixAtlas.png"); absolute paths and ".." are refused, so outside data cannot reach other
// files. Prefabs and secondary scenes are builder functions registered under their path.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pellix {

class AudioClip;
class GameObject;
class Texture;

// A scene being built over several frames in the background.
class AsyncLoad {
public:
    float progress = 0;  // 0..1
    bool isDone = false;
    GameObject* root = nullptr;  // the built scene's root, once done
    std::function<void(AsyncLoad&)> completed;
};

class Resources {
public:
    static void SetAssetRoot(std::string folder);
    static const std::string& AssetRoot();
    // Full path of an asset, or empty when the relative path is not acceptable.
    static std::string ResolvePath(const std::string& relativePath);
    static bool IsSafeRelativePath(const std::string& relativePath);

    // Size limits by kind: an asset larger than its kind allows is damaged, and reading it
    // whole would stall the frame.
    static constexpr size_t kMaxTextBytes = 4u << 20;     // translations, atlas tables
    static constexpr size_t kMaxImageBytes = 64u << 20;   // atlas pictures
    static constexpr size_t kMaxAudioBytes = 128u << 20;  // clips and music
    static constexpr size_t kMaxFontBytes = 128u << 20;   // font files and collections

    // Only regular files are read (a directory, FIFO or device never is). False with the cause
    // in `why` ("missing", "a FIFO, not a regular file", ...); without `why` every cause but a
    // missing file is logged here.
    static bool LoadBytes(const std::string& path, std::vector<uint8_t>& out,
                          size_t maxBytes = kMaxImageBytes, std::string* why = nullptr);
    static bool LoadText(const std::string& path, std::string& out, std::string* why = nullptr);
    // LoadBytes for a path ResolvePath gave (empty: refused), safe on any thread: it logs
    // nothing and leaves the cause in `why`.
    static bool ReadResolved(const std::string& fullPath, std::vector<uint8_t>& out,
                             size_t maxBytes, std::string& why);
    // A regular file at that path.
    static bool Exists(const std::string& path);
    // The names of the regular files directly in an asset folder ("Voices"), sorted; empty
    // when the folder is refused or cannot be read. One listing answers at once what a
    // hundred Exists calls would, each a look-up on the disk.
    static std::vector<std::string> RegularFilesIn(const std::string& folder);
    // Cached; null (and an error line) when missing or damaged.
    static Texture* LoadTexture(const std::string& path);
    // Effects and voices: the header is read now, the samples are decoded in the background
    // (or on first play, whichever comes first).
    // `listed`: the caller has just found the file in RegularFilesIn, so it is not looked up
    // once more (the background read still takes only a regular file).
    static AudioClip* LoadAudioClip(const std::string& path, bool listed = false);
    // Music: kept encoded and decoded while it plays.
    static AudioClip* LoadAudioStream(const std::string& path);
    // Starts reading and opening streamed clips on worker threads (a Vorbis header takes a
    // few milliseconds to set up), so LoadAudioStream later only takes the result, waiting for
    // its worker if need be. Failures are reported by LoadAudioStream, as without this. The
    // track `playsFirst` (one of them) also gets its first buffer decoded there
    // (AudioClip::PrepareFirstReader).
    static void PrefetchAudioStreams(const std::vector<std::string>& paths,
                                     const std::string& playsFirst = {});
    // Cache an object made in code under a path, so later loads find it.
    static void AddTexture(const std::string& path, std::unique_ptr<Texture> texture);
    static void AddAudioClip(const std::string& path, std::unique_ptr<AudioClip> clip);

    // A builder makes an object tree; for scenes it may do its work in `steps` slices.
    using Builder = std::function<GameObject*()>;
    static void RegisterBuilder(const std::string& path, Builder builder, int steps = 1);
    static bool HasBuilder(const std::string& path);
    static void UnregisterBuilder(const std::string& path);  // tests
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    // Builds a registered scene additively over the coming frames; progress rises per frame.
    static AsyncLoad* LoadSceneAsync(const std::string& path);
    // Advances background loads; the engine calls it once per frame.
    static void StepBackgroundLoads();

    static void ClearCaches();  // tests
};

}  // namespace pellix
