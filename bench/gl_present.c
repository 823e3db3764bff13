// What one present of an accelerated window costs the process, step by step: a window with
// SDL's GL renderer and a target texture of its size (the game's layer), each step repeated 60
// times 30 ms apart, CPU time of the whole process (the GL driver's threads included) per
// repetition. Steps, as letters of MODE:
//   d  a 68 x 33 rectangle filled in the layer (a blink's change)
//   c  the whole layer copied to the back buffer (SDL_RenderCopy)
//   b  the whole layer blitted to the back buffer (glBlitFramebuffer, rows turned over)
//   s  the changed rectangle copied to the back buffer and shown by glXCopySubBufferMESA
//   p  SDL_RenderPresent (a swap)
// e.g. DISPLAY=:99 SDL_RENDER_DRIVER=opengl ./gl_present 720 1280 dcp (a blink's present as the
// game made it, a swap), ... ds (as it makes it now, without a swap), ... p (a swap alone).
// Build: cc -O2 bench/gl_present.c -o gl_present $(sdl2-config --cflags --libs)
#include <SDL.h>
#include <SDL_opengl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double ProcessCpu(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: gl_present WIDTH HEIGHT MODE\n");
        return 2;
    }
    const int w = atoi(argv[1]), h = atoi(argv[2]), n = 60;
    const char* mode = argv[3];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* win = SDL_CreateWindow("gl_present", 0, 0, w, h, 0);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : NULL;
    if (!r) return 1;
    SDL_Texture* layer =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r, layer);
    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, NULL);

    PFNGLBLITFRAMEBUFFERPROC blit = SDL_GL_GetProcAddress("glBlitFramebuffer");
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = SDL_GL_GetProcAddress("glGenFramebuffers");
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = SDL_GL_GetProcAddress("glBindFramebuffer");
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = SDL_GL_GetProcAddress("glFramebufferTexture2D");
    void (*getIntegerv)(GLenum, GLint*) = SDL_GL_GetProcAddress("glGetIntegerv");
    void (*disable)(GLenum) = SDL_GL_GetProcAddress("glDisable");
    void* (*currentDisplay)(void) = SDL_GL_GetProcAddress("glXGetCurrentDisplay");
    unsigned long (*currentDrawable)(void) = SDL_GL_GetProcAddress("glXGetCurrentDrawable");
    void (*copySubBuffer)(void*, unsigned long, int, int, int, int) =
        SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    float texW, texH;
    GLint name = 0;
    SDL_GL_BindTexture(layer, &texW, &texH);
    getIntegerv(GL_TEXTURE_BINDING_2D, &name);
    SDL_GL_UnbindTexture(layer);
    GLuint fbo = 0;
    genFramebuffers(1, &fbo);
    bindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, (GLuint)name, 0);
    bindFramebuffer(GL_READ_FRAMEBUFFER, 0);

    const SDL_Rect change = {100, 100, 68, 33};
    for (int round = 0; round < 2; ++round) {  // the first warms the driver's shaders up
        const double start = ProcessCpu();
        for (int i = 0; i < n; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            if (strchr(mode, 'd')) {
                SDL_SetRenderTarget(r, layer);
                SDL_RenderSetClipRect(r, &change);
                SDL_SetRenderDrawColor(r, (Uint8)(i * 3), 0, 0, 255);
                SDL_RenderFillRect(r, &change);
                SDL_RenderSetClipRect(r, NULL);
                SDL_SetRenderTarget(r, NULL);
            }
            if (strchr(mode, 'c')) SDL_RenderCopy(r, layer, NULL, NULL);
            if (strchr(mode, 'b')) {
                SDL_RenderFlush(r);
                disable(GL_SCISSOR_TEST);  // SDL leaves the last clip on until it draws again
                bindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
                blit(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            }
            if (strchr(mode, 's') && copySubBuffer) {
                SDL_RenderCopy(r, layer, &change, &change);
                SDL_RenderFlush(r);
                copySubBuffer(currentDisplay(), currentDrawable(), change.x,
                              h - change.y - change.h, change.w, change.h);
            }
            if (strchr(mode, 'p')) SDL_RenderPresent(r);
            SDL_Delay(30);
        }
        if (round == 1)
            printf("%s %dx%d: %.2f ms of CPU per repetition\n", mode, w, h,
                   (ProcessCpu() - start) * 1000 / n);
    }
    return 0;
}
