// The window's renderer, chosen from the setting, SDL's own override and the GL driver's name.
#include "platform/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pellix {
namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
}  // namespace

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
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view s) {
        return name.find(s) != std::string::npos;
    });
}

bool NeedsRendererProbe(RendererSetting setting, std::string_view sdlRenderDriver,
                        std::string_view sdlVideoDriver) {
    return setting == RendererSetting::Auto && sdlRenderDriver.empty() &&
           Lower(sdlVideoDriver) != "dummy";
}

RendererChoice ChooseWindowRenderer(RendererSetting setting, std::string_view sdlRenderDriver,
                                    const std::optional<std::string>& glRenderer) {
    switch (setting) {
        case RendererSetting::Gl:
            return {false, "--renderer gl"};
        case RendererSetting::Software:
            return {true, "--renderer software"};
        case RendererSetting::Auto:
            break;
    }
    if (!sdlRenderDriver.empty())
        return {Lower(sdlRenderDriver) == "software",
                "SDL_RENDER_DRIVER=" + std::string(sdlRenderDriver)};
    if (!glRenderer) return {false, "no GL renderer known"};
    if (glRenderer->empty()) return {false, "an accelerated renderer without GL"};
    if (IsSoftwareGl(*glRenderer))
        return {true, "GL is " + *glRenderer + ", drawn on the CPU: no accelerator"};
    return {false, "GL is " + *glRenderer};
}

}  // namespace pellix
