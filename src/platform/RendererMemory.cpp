// The renderer probe's answer kept in the data folder under a key of what it depends on.
#include "platform/RendererMemory.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "platform/RendererChoice.h"

namespace pellix {
namespace {
namespace fs = std::filesystem;

// Keeps the renderer probe's answer in a small text file, so that it can be reused while the
// system stays the same. RendererKeyParts::OfThisSystem gathers the names of libraries, driver
// folders and settings that the answer depends on. RendererKey looks up the present state of each,
// adds the GPU nodes and hashes the whole text into 16 hex digits. Remember writes the answer
// under that key, and Recall gives it back only if the stored key equals the current one;
// otherwise the caller gets nothing and has to probe.
constexpr const char* kFirstLine = "pellix renderer probe answer";
// Remember and Recall apply the same two length limits, so an answer that is written also passes
// when read back.
constexpr size_t kMaxRendererName = 32;
constexpr size_t kMaxGlRenderer = 256;
constexpr size_t kMaxSysfsBytes = 4096;  // what sysfs gives as a size for every attribute

// The libraries SDL and GL's dispatchers load for a GL or GLES renderer, by the names they load.
constexpr const char* kGlLibraries[] = {
    "libGL.so.1",           "libGLX.so.0",        "libGLX_mesa.so.0", "libGLX_nvidia.so.0",
    "libGLX_indirect.so.0", "libGLdispatch.so.0", "libOpenGL.so.0",   "libEGL.so.1",
    "libEGL_mesa.so.0",     "libEGL_nvidia.so.0", "libGLESv2.so.2",   "libglapi.so.0",
    "libgbm.so.1",
};

// The settings that change which video driver SDL takes, which GL library it loads and which
// driver that library picks.
constexpr const char* kEnvironment[] = {
    "SDL_VIDEODRIVER",
    "SDL_VIDEO_GL_DRIVER",
    "SDL_VIDEO_EGL_DRIVER",
    "SDL_OPENGL_ES_DRIVER",
    "SDL_VIDEO_X11_FORCE_EGL",
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "XDG_SESSION_TYPE",
    "LD_LIBRARY_PATH",
    "LD_PRELOAD",
    "LIBGL_ALWAYS_SOFTWARE",
    "LIBGL_ALWAYS_INDIRECT",
    "LIBGL_DRIVERS_PATH",
    "LIBGL_DRI3_DISABLE",
    "GALLIUM_DRIVER",
    "MESA_LOADER_DRIVER_OVERRIDE",
    "__GLX_VENDOR_LIBRARY_NAME",
    "__EGL_VENDOR_LIBRARY_FILENAMES",
    "__EGL_VENDOR_LIBRARY_DIRS",
    "__NV_PRIME_RENDER_OFFLOAD",
    "DRI_PRIME",
};

// Which file stands at `path` (links followed): a replaced file gets another inode, an
// upgraded one another size or time.
std::string Identity(const std::string& path) {
    struct stat st {};
    // A missing file gets a mark of its own, so its later appearance changes the key as well.
    if (::stat(path.c_str(), &st) != 0) return "-";
    // The longest text is about 105 characters: four 64-bit numbers of up to 20 each, 11 octal
    // digits, 9 for the nanoseconds and the separators.
    char text[160];
    std::snprintf(text, sizeof text, "%llu:%llu %o %lld %lld.%09ld",
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), unsigned(st.st_mode),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  st.st_mtim.tv_nsec);
    return text;
}

// A small sysfs attribute, its line end dropped; empty when it cannot be read.
std::string SysfsWord(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A failed read gives an empty word and no log line, since some devices simply lack these
    // attributes.
    if (!AtomicFile::Read(path, bytes, kMaxSysfsBytes)) return "";
    std::string s(bytes.begin(), bytes.end());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// A GPU node: its device number and, for a DRM node, the PCI ids and the kernel driver bound.
std::string NodeLine(const std::string& node, const std::string& drmFolder) {
    std::string line = "node " + node;
    struct stat st {};
    // The path stays the same when another device takes it over, so the device number goes into
    // the line too.
    if (::stat(node.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)))
        line += " " + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
    else
        line += " not-a-device";
    const fs::path path(node);
    if (path.parent_path().filename() == "dri") {
        // For "/dev/dri/card0" the attributes are read from "card0/device" under `drmFolder`.
        const std::string device = drmFolder + "/" + path.filename().string() + "/device";
        line += " " + SysfsWord(device + "/vendor") + " " + SysfsWord(device + "/device") + " " +
                SysfsWord(device + "/subsystem_vendor") + " " +
                SysfsWord(device + "/subsystem_device");
        std::error_code ec;
        // The link's target ends in the driver's name: ".../drivers/amdgpu" gives "amdgpu".
        // Binding another driver to the same card therefore changes the key, and an unreadable
        // link counts as "-".
        const fs::path driver = fs::read_symlink(device + "/driver", ec);
        line += " " + (ec ? std::string("-") : driver.filename().string());
    }
    return line;
}

// 64-bit FNV-1a: each byte is mixed in by xor, then multiplied, with the unsigned overflow
// wrapping as intended. The key is compared with one from an earlier run, which rules out
// std::hash, as its values need not agree between runs.
uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string HexKey(uint64_t h) {
    // Sixteen digits and the closing zero. The padding matters because Recall insists on exactly
    // 16 digits: 255 becomes "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Accepts names such as "opengles2". With no spaces or line ends allowed, the name cannot break
// the file's line layout.
bool IsRendererName(const std::string& s) {
    return !s.empty() && s.size() <= kMaxRendererName &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
           });
}

bool IsPrintable(const std::string& s) {
    // Line ends are refused, which keeps GL's name on its single line in the file. An empty string
    // passes, so an answer without a GL name can be kept.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
}

// The file of the shared object (or program) that holds `symbol`; empty when unknown.
std::string FileOfSymbol(const void* symbol) {
    Dl_info info{};
    // dladdr returns 0 on failure, the reverse of most C library calls.
    if (dladdr(symbol, &info) == 0 || !info.dli_fname) return "";
    return info.dli_fname;
}

std::vector<std::string> SplitPath(const char* list) {
    std::vector<std::string> out;
    // An unset variable arrives as a null pointer and is treated as an empty list.
    std::string s = list ? list : "";
    size_t start = 0;
    while (start <= s.size()) {
        // Without a further colon, find gives npos, which min turns into the end of the text;
        // `start` then passes the end and the loop stops. Empty entries are dropped, so "/a::/b"
        // gives "/a" and "/b".
        const size_t colon = std::min(s.find(':', start), s.size());
        if (colon > start) out.push_back(s.substr(start, colon - start));
        start = colon + 1;
    }
    return out;
}
}  // namespace

// Collects names and settings without checking whether the listed files exist. RendererKey does
// the looking up, so a library that is installed later turns its "-" into a real identity and
// changes the key.
RendererKeyParts RendererKeyParts::OfThisSystem(const std::string& devFolder,
                                                const std::string& gameVersion) {
    RendererKeyParts parts;
    parts.devFolder = devFolder;
    // The loader's path first, then the folders SDL and the C library came from (the system's
    // library folder, whatever its name), then the usual ones; each once.
    std::vector<std::string> candidates = SplitPath(std::getenv("LD_LIBRARY_PATH"));
    const std::string sdlLibrary = FileOfSymbol(reinterpret_cast<const void*>(&SDL_Init));
    candidates.push_back(fs::path(sdlLibrary).parent_path().string());
    candidates.push_back(
        fs::path(FileOfSymbol(reinterpret_cast<const void*>(&::uname))).parent_path().string());
    for (const char* f : {"/usr/lib", "/usr/lib64", "/usr/local/lib"}) candidates.push_back(f);
    std::vector<std::string> libraryFolders;
    for (const std::string& c : candidates) {
        std::error_code ec;
        if (c.empty() || !fs::is_directory(c, ec)) continue;
        // Resolving links first makes two names of one folder, such as /usr/lib64 linked to
        // /usr/lib, count once. The first appearance keeps its place in the order.
        const std::string real = fs::canonical(c, ec).string();
        if (!ec &&
            std::find(libraryFolders.begin(), libraryFolders.end(), real) == libraryFolders.end())
            libraryFolders.push_back(real);
    }
    for (const std::string& folder : libraryFolders) {
        for (const char* lib : kGlLibraries) parts.files.push_back(folder + "/" + lib);
        parts.folders.push_back(folder + "/dri");  // Mesa's drivers
    }
    for (const std::string& f : SplitPath(std::getenv("LIBGL_DRIVERS_PATH")))
        parts.folders.push_back(f);
    // GL's dispatchers choose an EGL vendor from these lists.
    parts.folders.push_back("/usr/share/glvnd/egl_vendor.d");
    parts.folders.push_back("/etc/glvnd/egl_vendor.d");
    parts.files.push_back(sdlLibrary);
    // Identity follows this link to the running program, so a rebuilt game gets a new key even
    // under the same version number.
    parts.files.push_back("/proc/self/exe");

    for (const char* name : kEnvironment) {
        const char* value = std::getenv(name);
        // Unset and empty are told apart: "DISPLAY unset" against "DISPLAY=".
        parts.words.push_back(std::string(name) + (value ? "=" + std::string(value) : " unset"));
    }
    utsname uts{};
    if (::uname(&uts) == 0)
        parts.words.push_back(std::string("kernel=") + uts.release + " " + uts.version);
    SDL_version sdl{};
    // This asks the SDL library loaded at run time, which may be newer than the headers the game
    // was built with.
    SDL_GetVersion(&sdl);
    parts.words.push_back("sdl=" + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) +
                          "." + std::to_string(sdl.patch));
    parts.words.push_back("pellix=" + gameVersion);
    return parts;
}

// Writes one line per item and hashes the result. The order of the parts is part of the key, so
// the same parts in another order give another key. Folders are listed one level deep; an
// unreadable one adds just its own line.
std::string RendererKey(const RendererKeyParts& parts) {
    std::string text;
    for (const std::string& node : GpuDeviceNodes(parts.devFolder))
        text += NodeLine(node, parts.drmFolder) + "\n";
    for (const std::string& file : parts.files)
        text += "file " + file + " " + Identity(file) + "\n";
    for (const std::string& folder : parts.folders) {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        // Directory order may differ between calls without any change on disk, which would
        // otherwise alter the key.
        std::sort(names.begin(), names.end());
        text += "folder " + folder + " " + Identity(folder) + "\n";
        for (const std::string& name : names)
            text += "  " + name + " " + Identity(folder + "/" + name) + "\n";
    }
    for (const std::string& word : parts.words) text += word + "\n";
    return HexKey(Fnv1a(text));
}

std::optional<RendererProbe::Answer> RendererMemory::Recall() const {
    struct stat st {};
    // lstat looks at the name itself, so a link that leads nowhere still counts as present and
    // goes on to the read below.
    if (::lstat(file_.c_str(), &st) != 0) return std::nullopt;  // nothing kept yet
    std::vector<uint8_t> bytes;
    std::string error;
    if (AtomicFile::Read(file_, bytes, kMaxFileBytes, &error)) {
        // Four lines exactly: the file's own first line, the key, the renderer and GL's name.
        std::vector<std::string> lines;
        std::string line;
        for (uint8_t b : bytes) {
            if (b == '\n') {
                // A line is stored when its end is met. Text after the last line end stays in
                // `line` and makes the check below fail, which catches a file cut short.
                lines.push_back(line);
                line.clear();
            } else {
                line += char(b);
            }
        }
        // The count is tested before any line is indexed, and each prefix before the substr that
        // skips it. The key line is 4 characters of "key " and 16 digits.
        const bool whole = line.empty() && lines.size() == 4 && lines[0] == kFirstLine &&
                           lines[1].rfind("key ", 0) == 0 && lines[1].size() == 4 + 16 &&
                           lines[2].rfind("renderer ", 0) == 0 &&
                           IsRendererName(lines[2].substr(9)) && lines[3].rfind("gl ", 0) == 0 &&
                           lines[3].size() <= 3 + kMaxGlRenderer && IsPrintable(lines[3]);
        if (whole) {
            // A key that differs is normal after an upgrade or a changed setting, hence Info here
            // and a warning for a damaged file.
            if (lines[1].substr(4) != key_) {
                Log::Info("Renderer: the answer kept in " + file_ +
                          " was for another system or set-up; the probe asks again");
                return std::nullopt;
            }
            return RendererProbe::Answer{lines[2].substr(9), lines[3].substr(3)};
        }
        error = file_ + " does not hold a renderer probe's answer";
    }
    Log::Warning("Renderer: " + error + "; the probe asks again");
    return std::nullopt;
}

bool RendererMemory::Remember(const RendererProbe::Answer& answer) const {
    // These are the tests Recall makes, done before writing so that a file it would reject is not
    // produced.
    if (!IsRendererName(answer.renderer) || answer.glRenderer.size() > kMaxGlRenderer ||
        !IsPrintable(answer.glRenderer)) {
        Log::Info("Renderer: the probe's answer is not kept (its names are not the usual ones)");
        return false;
    }
    const std::string text = std::string(kFirstLine) + "\nkey " + key_ + "\nrenderer " +
                             answer.renderer + "\ngl " + answer.glRenderer + "\n";
    std::string error;
    // On failure the caller can still use the answer it holds; the loss is that a later run may
    // have to probe again.
    if (!AtomicFile::Replace(file_, text.data(), text.size(), &error)) {
        Log::Warning("Renderer: cannot keep the probe's answer: " + error);
        return false;
    }
    return true;
}

}  // namespace pellix
