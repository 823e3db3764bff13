// The sub-rectangle present of a GLX window.
#include "platform/GlxSubCopy.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "engine/Log.h"

namespace pellix {
namespace {
constexpr int kGlxScreen = 0x800C;  // GLX_SCREEN, a context's attribute

template <typename F>
F Proc(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// A name in a space-separated extension list, as a whole word.
bool HasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    for (std::string_view rest(list); !rest.empty();) {
        // When no space is left, end is npos, so substr takes the rest and the loop ends after
        // that last word.
        const size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}
}  // namespace

bool GlxSubCopy::Init(SDL_Renderer* renderer) {
    // Cleared first, so an early return leaves ready() false even when an earlier Init had
    // succeeded.
    copy_ = nullptr;
    const char* env = SDL_getenv("PELLIX_LAYER_COPY");
    if (env && SDL_strcmp(env, "whole") == 0) return false;
    // Set before the remaining checks, so always() can be true while ready() is false.
    always_ = env && SDL_strcmp(env, "rectangles") == 0;
    SDL_RendererInfo info{};
    const char* video = SDL_GetCurrentVideoDriver();
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strcmp(info.name, "opengl") != 0 || !video || std::strcmp(video, "x11") != 0 ||
        !SDL_GL_GetCurrentContext())
        return false;
    using QueryExtensions = const char* (*)(void*, int);
    using CurrentContext = void* (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    const auto display = Proc<CurrentDisplay>("glXGetCurrentDisplay");
    const auto drawable = Proc<CurrentDrawable>("glXGetCurrentDrawable");
    const auto context = Proc<CurrentContext>("glXGetCurrentContext");
    const auto queryContext = Proc<QueryContext>("glXQueryContext");
    const auto extensions = Proc<QueryExtensions>("glXQueryExtensionsString");
    const auto copy = Proc<CopySubBuffer>("glXCopySubBufferMESA");
    // SDL may run GL on EGL under X too: then GLX has no current context.
    if (!display || !drawable || !context || !queryContext || !extensions || !copy ||
        !display() || !drawable() || !context())
        return false;
    int screen = 0;
    // glXQueryContext returns 0 on success; after a failure screen 0 is assumed.
    if (queryContext(display(), context(), kGlxScreen, &screen) != 0) screen = 0;
    // GLX may hand out a non-null pointer for a function it does not support, so the extension
    // list decides.
    if (!HasExtension(extensions(display(), screen), "GLX_MESA_copy_sub_buffer")) return false;
    renderer_ = renderer;
    copy_ = copy;
    display_ = display;
    drawable_ = drawable;
    Log::Info("Small changes reach the window by GLX_MESA_copy_sub_buffer");
    return true;
}

// In a window 600 high, a rectangle from y0 = 100 to y1 = 150 gets the GL origin 600 - 150 = 450
// and the height 50.
void GlxSubCopy::Copy(int x0, int y0, int x1, int y1, int windowHeight) {
    if (!copy_) return;
    // SDL batches its drawing; without the flush the back buffer could lack the latest commands.
    SDL_RenderFlush(renderer_);
    // GL counts rows from the bottom.
    copy_(display_(), drawable_(), x0, windowHeight - y1, x1 - x0, y1 - y0);
}

}  // namespace pellix
