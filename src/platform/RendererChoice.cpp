// The window's renderer, chosen from the setting, SDL's own override and the GL driver's name.
#include "platform/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace pellix {
namespace {
// Decides between SDL's software renderer and an accelerated one from values passed in;
// GpuDeviceNodes alone looks at the disk. Its list is what GlMayBeAccelerated takes, and that
// result goes into both NeedsRendererProbe and ChooseWindowRenderer. The final choice follows the
// first rule that applies: the setting, SDL_RENDER_DRIVER, the lack of a GPU, then the GL name as
// IsSoftwareGl judges it.
std::string Lower(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
}  // namespace

// The match is exact, so "GL" is refused; on false, `out` keeps the value it had.
bool ParseRendererSetting(std::string_view text, RendererSetting& out) {
    if (text == "auto")
        out = RendererSetting::Auto;
    else if (text == "gl")
        out = RendererSetting::Gl;
    else if (text == "software")
        out = RendererSetting::Software;
    else
        return false;
    return true;
}

bool IsSoftwareGl(std::string_view glRenderer) {
    // Mesa's gallium CPU drivers (also under zink: "zink (llvmpipe ...)"), its classic one, and
    // the names other systems give their CPU fallbacks. A GPU driver built on LLVM says "LLVM"
    // too ("AMD Radeon ... (radeonsi, ..., LLVM 15.0.6)"), so "llvm" alone means nothing.
    static constexpr std::array<std::string_view, 6> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer",
        "basic render driver"};
    const std::string name = Lower(glRenderer);
    // A match anywhere in the name counts: "llvmpipe (LLVM 15.0.6, 256 bits)" is found by
    // "llvmpipe".
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view s) {
        return name.find(s) != std::string::npos;
    });
}

std::vector<std::string> GpuDeviceNodes(const std::string& devFolder) {
    namespace fs = std::filesystem;
    std::vector<std::string> nodes;
    // A folder that cannot be read lists nothing: errors are not thrown.
    auto scan = [&](const fs::path& folder, auto&& matches) {
        std::error_code ec;
        // A failed open or step sets `ec` and ends this scan, keeping the nodes already found.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (matches(std::string_view(name))) nodes.push_back(it->path().string());
        }
    };
    scan(fs::path(devFolder) / "dri", [](std::string_view n) {
        return n.rfind("renderD", 0) == 0 || n.rfind("card", 0) == 0;
    });
    scan(fs::path(devFolder),
         [](std::string_view n) { return n.rfind("nvidia", 0) == 0 || n == "dxg"; });
    // Directory order is unspecified; RendererKey hashes this list, so the order has to be the
    // same each time.
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

bool GlMayBeAccelerated(const std::vector<std::string>& gpuNodes,
                        std::string_view libglAlwaysIndirect) {
    // Unset, "0" and "false" in any case mean off; other text, even "no", means on.
    const bool indirect = !libglAlwaysIndirect.empty() && libglAlwaysIndirect != "0" &&
                          Lower(libglAlwaysIndirect) != "false";
    return !gpuNodes.empty() || indirect;
}

bool NeedsRendererProbe(RendererSetting setting, std::string_view sdlRenderDriver,
                        std::string_view sdlVideoDriver, bool glMayBeAccelerated) {
    // Each condition here mirrors a rule that would settle ChooseWindowRenderer without GL's name,
    // except "dummy", a video driver that shows no window.
    return setting == RendererSetting::Auto && sdlRenderDriver.empty() &&
           Lower(sdlVideoDriver) != "dummy" && glMayBeAccelerated;
}

RendererChoice ChooseWindowRenderer(RendererSetting setting, std::string_view sdlRenderDriver,
                                    const std::optional<std::string>& glRenderer,
                                    bool glMayBeAccelerated) {
    switch (setting) {
        case RendererSetting::Gl:
            return {false, "--renderer gl"};
        case RendererSetting::Software:
            return {true, "--renderer software"};
        case RendererSetting::Auto:
            break;
    }
    // SDL's override is compared without regard to case, but the reason quotes it as given.
    if (!sdlRenderDriver.empty())
        return {Lower(sdlRenderDriver) == "software",
                "SDL_RENDER_DRIVER=" + std::string(sdlRenderDriver)};
    if (!glMayBeAccelerated)
        return {true, "no GPU device for GL, which would draw on the CPU: no accelerator"};
    if (!glRenderer) return {false, "no GL renderer known"};
    // Empty differs from nullopt: a renderer did answer, but it is not a GL one.
    if (glRenderer->empty()) return {false, "an accelerated renderer without GL"};
    if (IsSoftwareGl(*glRenderer))
        return {true, "GL is " + *glRenderer + ", drawn on the CPU: no accelerator"};
    return {false, "GL is " + *glRenderer};
}

}  // namespace pellix
