#pragma once
// Asks a copy of the game (`pellix --renderer-probe`) which GL driver an accelerated renderer
// gets. Loading a GL driver cannot be undone in a process (Mesa's software driver leaves about
// 75 MB behind after its renderer, window and library are closed), so the question is asked in
// another process, started early, while the game reads its data and opens its window.
#include <memory>
#include <optional>
#include <string>

namespace pellix {

class RendererProbe {
public:
    struct Answer {
        std::string renderer;    // SDL's name for it: "opengl", "opengles2"...
        std::string glRenderer;  // GL_RENDERER; empty for a renderer without GL
    };

    // Starts the probe process; null (logged) when it cannot be started.
    static std::unique_ptr<RendererProbe> Start();
    ~RendererProbe();
    RendererProbe(const RendererProbe&) = delete;
    RendererProbe& operator=(const RendererProbe&) = delete;

    // The answer, waiting at most `timeoutSeconds` from now; nullopt when the probe found no
    // accelerated renderer, failed or took too long (then it is stopped). Asked once.
    std::optional<Answer> Wait(double timeoutSeconds);

    // The probe's own side: prints the renderer's name and GL_RENDERER on two lines of stdout.
    // Returns the process's exit code (1: no accelerated renderer).
    static int Run();

    // The answer's text as the probe prints it; nullopt when it holds no renderer name.
    static std::optional<Answer> Parse(const std::string& text);

private:
    RendererProbe(int pid, int fd) : pid_(pid), fd_(fd) {}
    void Stop();
    int pid_ = -1;
    int fd_ = -1;
};

}  // namespace pellix
