#pragma once
// Which renderer a game window draws with. A GL driver that rasterises on the CPU (Mesa's
// llvmpipe and its kin: what a virtual X server or a machine without a GPU driver offers) is no
// accelerator: it costs about 80 MB for itself, keeps every texture in the process's memory and
// burns more CPU than our own rasterizer on SDL's software renderer, so such a window draws in
// software instead.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

// --renderer: auto (the default), gl or software.
enum class RendererSetting { Auto, Gl, Software };
bool ParseRendererSetting(std::string_view text, RendererSetting& out);

struct RendererChoice {
    bool software = false;  // SDL's software renderer (our rasterizer); else an accelerated one
    std::string why;        // for the log line
};

// Whether a GL_RENDERER string names a driver that draws on the CPU.
bool IsSoftwareGl(std::string_view glRenderer);

// The device nodes through which a GL driver reaches a GPU (DRM's card and render nodes,
// NVIDIA's own, WSL's), as paths under `devFolder` ("/dev"), sorted.
std::vector<std::string> GpuDeviceNodes(const std::string& devFolder);

// Whether GL may draw on a GPU at all: a driver needs one of those nodes, unless GL goes to the
// X server through indirect rendering (LIBGL_ALWAYS_INDIRECT), whose GPU is not ours to see.
bool GlMayBeAccelerated(const std::vector<std::string>& gpuNodes,
                        std::string_view libglAlwaysIndirect);

// Whether the choice waits for the probe's answer: only when left to us (no renderer asked of SDL
// through SDL_RENDER_DRIVER) on a video driver that may have GL, with a GPU GL may use.
bool NeedsRendererProbe(RendererSetting setting, std::string_view sdlRenderDriver,
                        std::string_view sdlVideoDriver, bool glMayBeAccelerated);

// `glRenderer`: the GL_RENDERER of the accelerated renderer SDL would give (nullopt: no answer,
// or no GL renderer at all; SDL then falls back to software by itself). Without a GPU for GL
// (`glMayBeAccelerated` false) every GL is drawn on the CPU, so nothing is asked.
RendererChoice ChooseWindowRenderer(RendererSetting setting, std::string_view sdlRenderDriver,
                                    const std::optional<std::string>& glRenderer,
                                    bool glMayBeAccelerated = true);

}  // namespace pellix
