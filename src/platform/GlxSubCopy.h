#pragma once
// Shows a rectangle of a GL window's back buffer without swapping (GLX_MESA_copy_sub_buffer):
// the back buffer keeps its content, so a small change costs a copy of that rectangle, not of
// the whole window (under a software GL driver the whole copy is most of an idle window's CPU).
// Only where SDL's desktop GL renderer runs on GLX and the extension is there.
struct SDL_Renderer;

namespace pellix {

class GlxSubCopy {
public:
    // Looks for the extension on the renderer's current context; false: swap as usual.
    // PELLIX_LAYER_COPY in the environment: "whole" keeps the swaps (for comparisons),
    // "rectangles" copies small changes while anything moves too (tests of the copy drive the
    // window by script, which never idles).
    bool Init(SDL_Renderer* renderer);
    bool ready() const { return copy_ != nullptr; }
    bool always() const { return always_; }
    // Copies the rectangle (pixels from the top left) of a window `windowHeight` high from the
    // back buffer to the window, after what SDL queued has run.
    void Copy(int x0, int y0, int x1, int y1, int windowHeight);

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    SDL_Renderer* renderer_ = nullptr;
    CopySubBuffer copy_ = nullptr;
    bool always_ = false;
    CurrentDisplay display_ = nullptr;
    CurrentDrawable drawable_ = nullptr;
};

}  // namespace pellix
