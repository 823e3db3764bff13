/*
 * Turns relative asset paths into bytes, textures, audio clips and object trees; textures and
 * clips stay cached in one function-local store. Their loaders look in the cache first, then among
 * the paths that already failed, and only then turn to the file. Callers get raw pointers that the
 * store owns, good until ClearCaches or until an Add call replaces the entry. Prefetched streams
 * come back from a worker through futures that the later stream load collects. Scenes wait in a
 * queue that StepBackgroundLoads moves on by one step a call.
 */
#include "engine/Resources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>

#include "engine/AtomicFile.h"
#include "engine/AudioClip.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace pellix {
namespace {
struct BuilderEntry {
    Resources::Builder builder;
    // Calls of StepBackgroundLoads a scene load takes; the builder itself runs whole, in the last
    // of them.
    int steps = 1;
};
struct Store {
    std::string root = ".";
    std::map<std::string, std::unique_ptr<Texture>> textures;
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    // Damaged files land here too, and textures and clips share the map, so a failed path is tried
    // and logged once until an Add call or ClearCaches removes it.
    std::map<std::string, bool> missing;  // paths already reported missing
    std::map<std::string, BuilderEntry> builders;
    struct Pending {
        std::unique_ptr<AsyncLoad> load;
        std::string path;
        int step = 0, steps = 1;
    };
    std::vector<Pending> pending;
    // Done loads are kept so that the pointer LoadSceneAsync returned stays valid for its caller.
    std::vector<std::unique_ptr<AsyncLoad>> finished;
    // Streamed clips being read and opened on worker threads.
    struct OpenedStream {
        std::unique_ptr<AudioClip> clip;  // null when the file could not be read or opened
        // Tells a file that could not be read (`why` has the cause) from one that was read but
        // would not open.
        bool read = false;
        std::string why;
    };
    std::map<std::string, std::future<OpenedStream>> openingStreams;
    // These futures come from std::async, so destroying one blocks until its worker ends: clearing
    // the list is a join.
    std::vector<std::future<void>> streamOpeners;  // their workers
};
// No lock guards the store. The prefetch worker therefore never calls this; its jobs carry all it
// needs.
Store& S() {
    static Store s;
    return s;
}
}  // namespace

// Trailing slashes go because ResolvePath adds its own: "Data//" becomes "Data", while "/" alone
// stays.
void Resources::SetAssetRoot(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    S().openingStreams.clear();  // read from the folder before
    S().streamOpeners.clear();   // waits for their workers
    S().root = std::move(folder);
}
const std::string& Resources::AssetRoot() {
    return S().root;
}

bool Resources::IsSafeRelativePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    if (p.find('\0') != std::string::npos) return false;
    // No part between slashes may be "..".
    for (size_t start = 0; start <= p.size();) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::string Resources::ResolvePath(const std::string& relativePath) {
    if (!IsSafeRelativePath(relativePath)) return {};
    // Refusal is told by the empty string alone; an accepted path is never empty, as the slash is
    // always there.
    return S().root + "/" + relativePath;
}

bool Resources::ReadResolved(const std::string& full, std::vector<uint8_t>& out,
                             size_t maxBytes, std::string& cause) {
    out.clear();
    if (full.empty()) {
        cause = "the path is refused";
    } else if (!AtomicFile::Exists(full)) {
        // LoadBytes compares the cause with this exact word to decide whether to log, so the two
        // must change together.
        cause = "missing";
    } else if (AtomicFile::Read(full, out, maxBytes, &cause)) {
        return true;
    }
    return false;
}

bool Resources::LoadBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                          std::string* why) {
    // A local cause keeps the caller's `why` untouched on success; LoadTexture relies on that for
    // its preset text.
    std::string cause;
    if (ReadResolved(ResolvePath(path), out, maxBytes, cause)) return true;
    if (why)
        *why = cause;
    else if (cause != "missing")
        Log::Warning("Cannot read asset '" + path + "': " + cause);
    return false;
}

bool Resources::LoadText(const std::string& path, std::string& out, std::string* why) {
    std::vector<uint8_t> bytes;
    out.clear();
    if (!LoadBytes(path, bytes, kMaxTextBytes, why)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool Resources::Exists(const std::string& path) {
    const std::string full = ResolvePath(path);
    return !full.empty() && AtomicFile::Exists(full) && AtomicFile::SpecialKind(full).empty();
}

std::vector<std::string> Resources::RegularFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    const std::string full = ResolvePath(folder);
    // An empty folder name is refused like any other bad path; "." passes the check and lists the
    // asset root itself.
    DIR* dir = full.empty() ? nullptr : ::opendir(full.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        // The type comes with the listing; only a link (or a file system that leaves the type
        // out) costs a look-up, and a link counts for what it points to, as Exists does.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            // stat follows the link, so a link to a regular file counts, and one whose target is
            // gone fails here and is left out.
            regular = ::stat((full + "/" + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // readdir gives no set order; sorting makes the result the same on each file system.
    std::sort(names.begin(), names.end());
    return names;
}

Texture* Resources::LoadTexture(const std::string& path) {
    auto& s = S();
    if (auto it = s.textures.find(path); it != s.textures.end()) return it->second.get();
    if (s.missing.count(path)) return nullptr;
    std::vector<uint8_t> bytes;
    // Stands when the bytes were read but Decode failed; a failed read overwrites it with its own
    // cause.
    std::string why = "not a picture";
    auto tex = std::make_unique<Texture>();
    if (!LoadBytes(path, bytes, kMaxImageBytes, &why) || !tex->Decode(bytes.data(), bytes.size())) {
        Log::Error("Cannot load texture '" + path + "': " + why);
        s.missing[path] = true;
        return nullptr;
    }
    tex->name = path;
    Texture* raw = tex.get();
    s.textures[path] = std::move(tex);
    return raw;
}

namespace {
// `stream` matters only on the first load of a path: a clip already cached is returned whichever
// way it was made. `listed` matters only for clips that are not streamed.
AudioClip* LoadClip(const std::string& path, bool stream, bool listed = false) {
    auto& s = S();
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second.get();
    if (s.missing.count(path)) return nullptr;
    std::vector<uint8_t> bytes;
    std::string why;
    auto clip = std::make_unique<AudioClip>();
    clip->name = path;
    if (!stream) {
        // Effects and voices: nothing is read here; a missing file is reported at once (a file
        // just listed is not looked up again: reading it later checks it anyway).
        const std::string full = Resources::ResolvePath(path);
        // With an error code the look-up reports failure as false instead of throwing.
        std::error_code ec;
        if (full.empty() || (!listed && !std::filesystem::is_regular_file(full, ec))) {
            Log::Error("Cannot load audio clip '" + path + "': no such file; it plays as silence");
            s.missing[path] = true;
            return nullptr;
        }
        clip->LoadLater(full, Resources::kMaxAudioBytes);
        AudioClip* raw = clip.get();
        s.clips[path] = std::move(clip);
        // The decoder gets a bare pointer, so the clip is put in the cache, its owner, first.
        // Whatever destroys cached clips must stop the decoder before.
        AudioClip::DecodeInBackground(raw);
        return raw;
    }
    bool read = false, opened = false;
    if (auto early = s.openingStreams.find(path); early != s.openingStreams.end()) {
        // Blocks until the worker has opened this file. A future gives its result once, so the
        // entry is erased straight after.
        Store::OpenedStream o = early->second.get();
        s.openingStreams.erase(early);
        read = o.read;
        why = std::move(o.why);
        if (o.clip) {
            clip = std::move(o.clip);
            // The worker builds its clip without a name, and it replaces the one named above.
            clip->name = path;
            opened = true;
        }
    } else {
        read = Resources::LoadBytes(path, bytes, Resources::kMaxAudioBytes, &why);
        opened = read && clip->OpenStream(std::move(bytes));
    }
    if (!opened) {
        Log::Error("Cannot load audio clip '" + path + "': " + (read ? "the file is damaged" : why) +
                   "; it plays as silence");
        s.missing[path] = true;
        return nullptr;
    }
    AudioClip* raw = clip.get();
    s.clips[path] = std::move(clip);
    return raw;
}
}  // namespace

AudioClip* Resources::LoadAudioClip(const std::string& path, bool listed) {
    return LoadClip(path, false, listed);
}
AudioClip* Resources::LoadAudioStream(const std::string& path) {
    return LoadClip(path, true);
}

void Resources::PrefetchAudioStreams(const std::vector<std::string>& paths,
                                     const std::string& playsFirst) {
    auto& s = S();
    // One worker opens them in the order given (the first needed first): more threads would
    // only take turns with the game's own on a busy machine.
    struct Job {
        std::string full;
        bool playsFirst = false;
        std::promise<Store::OpenedStream> opened;
    };
    // Shared with the worker, because this function returns while the jobs are still being worked
    // through.
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const std::string& path : paths) {
        // A path given twice is skipped the second time, since its first pass already put it in
        // openingStreams.
        if (s.clips.count(path) || s.missing.count(path) || s.openingStreams.count(path)) continue;
        // The path is resolved here: the asset folder is the main thread's to change.
        jobs->push_back({ResolvePath(path), path == playsFirst, {}});
        // The future is taken before the worker starts. It stays tied to its promise even when the
        // vector grows and moves the jobs.
        s.openingStreams[path] = jobs->back().opened.get_future();
    }
    if (jobs->empty()) return;
    // The returned future must be stored: as a dropped temporary it would wait here for the whole
    // batch, undoing the prefetch.
    s.streamOpeners.push_back(std::async(std::launch::async, [jobs] {
        for (Job& job : *jobs) {
            Store::OpenedStream o;
            std::vector<uint8_t> bytes;
            o.read = ReadResolved(job.full, bytes, kMaxAudioBytes, o.why);
            auto clip = std::make_unique<AudioClip>();
            if (o.read && clip->OpenStream(std::move(bytes))) {
                if (job.playsFirst) clip->PrepareFirstReader();
                o.clip = std::move(clip);
            }
            // Set for failures too, or LoadClip would wait in vain. Each job is handed over as it
            // finishes, so a caller waiting for the first does not wait for the rest.
            job.opened.set_value(std::move(o));
        }
    }));
}

void Resources::AddTexture(const std::string& path, std::unique_ptr<Texture> texture) {
    S().missing.erase(path);
    S().textures[path] = std::move(texture);
}
void Resources::AddAudioClip(const std::string& path, std::unique_ptr<AudioClip> clip) {
    // The clip replaced may be queued for the background decoder.
    if (S().clips.count(path)) AudioClip::StopBackgroundDecoding();
    // Drops a prefetch nobody collected. This future belongs to a promise, not to std::async, so
    // erasing it does not wait for the worker.
    S().openingStreams.erase(path);
    S().missing.erase(path);
    S().clips[path] = std::move(clip);
}

void Resources::RegisterBuilder(const std::string& path, Builder builder, int steps) {
    // Registering a path again replaces its builder. Steps below 1 count as 1, which also keeps
    // the progress division away from zero.
    S().builders[path] = {std::move(builder), steps < 1 ? 1 : steps};
}

bool Resources::HasBuilder(const std::string& path) {
    return S().builders.count(path) > 0;
}

GameObject* Resources::Instantiate(const std::string& path, GameObject* parent) {
    auto it = S().builders.find(path);
    if (it == S().builders.end()) {
        Log::Error("No prefab or scene registered at '" + path + "'");
        return nullptr;
    }
    GameObject* root = it->second.builder();
    if (root && parent) root->SetParent(parent);
    return root;
}

AsyncLoad* Resources::LoadSceneAsync(const std::string& path) {
    auto& s = S();
    auto load = std::make_unique<AsyncLoad>();
    AsyncLoad* raw = load.get();
    auto it = s.builders.find(path);
    if (it == s.builders.end()) {
        Log::Error("No prefab or scene registered at '" + path + "'");
        // An unknown path still gives a load object, already done with a null root, so the caller
        // can poll it like any other.
        raw->isDone = true;
        raw->progress = 1;
        s.finished.push_back(std::move(load));
        return raw;
    }
    // The step count is fixed now, but the builder is looked up again by path when the build is
    // due.
    s.pending.push_back({std::move(load), path, 0, it->second.steps});
    return raw;
}

void Resources::StepBackgroundLoads() {
    auto& s = S();
    if (s.pending.empty()) return;
    // One load at a time, one step per frame, so a long build spreads over frames.
    {
        auto& p = s.pending.front();
        // With 4 steps the first three calls leave progress at 0.225, 0.45 and 0.675, and the
        // fourth builds and sets 1. With 1 step the first call builds.
        ++p.step;
        if (p.step < p.steps) {
            p.load->progress = 0.9f * p.step / p.steps;
            return;
        }
    }
    // Out of the queue before building: the builder may start other loads.
    Store::Pending p = std::move(s.pending.front());
    s.pending.erase(s.pending.begin());
    auto it = s.builders.find(p.path);
    // A copy, so the function stays alive if it unregisters its own path while running. If the
    // path was unregistered while waiting, the load still finishes, with a null root.
    Resources::Builder builder = it != s.builders.end() ? it->second.builder : nullptr;
    p.load->root = builder ? builder() : nullptr;
    if (p.load->root) p.load->root->sceneName = p.path;
    p.load->progress = 1;
    p.load->isDone = true;
    // Runs after all fields are set, so the callback sees the finished load. The local `p` still
    // owns it here, whatever the callback does to the store.
    if (p.load->completed) p.load->completed(*p.load);
    S().finished.push_back(std::move(p.load));
}

void Resources::UnregisterBuilder(const std::string& path) {
    S().builders.erase(path);
}

void Resources::ClearCaches() {
    auto& s = S();
    // Must come before the clips are freed, as the decoder may hold pointers to them.
    AudioClip::StopBackgroundDecoding();
    s.textures.clear();
    s.clips.clear();
    s.missing.clear();
    // Loads still waiting are dropped without their `completed` being called. Registered builders
    // and the asset root are kept.
    s.pending.clear();
    s.finished.clear();
    s.openingStreams.clear();
    s.streamOpeners.clear();  // waits for their workers
}

}  // namespace pellix
