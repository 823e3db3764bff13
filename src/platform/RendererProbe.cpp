// The renderer probe: a copy of the game that opens a hidden window with an accelerated
// renderer, prints what it got and ends, so that its GL driver never loads into the game.
#include "platform/RendererProbe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

// Start() runs this same executable again with its stdout on a pipe, and the object it returns
// owns the child's process id and the pipe's read end. Wait() gathers text until the pipe closes,
// stops the child and hands the text to Parse(). Run() is the child's half, and the two lines it
// prints are the format Parse() takes apart. Stop() gives up both the id and the descriptor, so a
// second Wait() returns nothing and the destructor can call it again.
extern char** environ;

namespace pellix {
namespace {
constexpr size_t kMaxAnswer = 4096;  // two short lines; more is not an answer
constexpr unsigned kGlRenderer = 0x1F01;

// Printable characters only: the names go into the log.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        if (c >= 0x20 && c < 0x7F) out += char(c);
    return out;
}
}  // namespace

std::unique_ptr<RendererProbe> RendererProbe::Start() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        Log::Warning(std::string("Cannot start the renderer probe: ") + std::strerror(errno));
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate on descriptor 1 loses the close-on-exec flag and survives into the child,
    // while both original pipe ends close there.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char arg0[] = "pellix";
    char arg1[] = "--renderer-probe";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = -1;
    const int err = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawn returns its error number instead of setting errno, so the message below uses
    // err.
    if (err != 0) {
        ::close(fds[0]);
        Log::Warning(std::string("Cannot start the renderer probe: ") + std::strerror(err));
        return nullptr;
    }
    Log::Info("Renderer: a probe asks which GL driver a window gets");
    return std::unique_ptr<RendererProbe>(new RendererProbe(pid, fds[0]));
}

RendererProbe::~RendererProbe() { Stop(); }

// The process is killed whether or not it has ended: until it is waited for its id stays ours.
void RendererProbe::Stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Waiting reaps the killed child, which would otherwise stay a zombie; a signal that
        // interrupts the wait only repeats it.
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

std::optional<RendererProbe::Answer> RendererProbe::Wait(double timeoutSeconds) {
    if (fd_ < 0) return std::nullopt;
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so interrupted polls and partial reads don't extend the wait.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(timeoutSeconds));
    std::string text;
    bool ended = false;
    while (!ended && text.size() <= kMaxAnswer) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Whole milliseconds are counted, so a remainder of 0.4 ms is already 0 and ends the wait.
        if (left <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file can arrive only because Start() closed its own write end; a read error also
        // ends the text here.
        if (n <= 0)
            ended = true;
        else
            text.append(buffer, size_t(n));
    }
    Stop();
    // Text without an end of file is dropped, even if both lines had come.
    if (!ended) {
        Log::Warning(text.size() > kMaxAnswer ? "The renderer probe said too much"
                                              : "The renderer probe gave no answer in time");
        return std::nullopt;
    }
    return Parse(text);
}

std::optional<RendererProbe::Answer> RendererProbe::Parse(const std::string& text) {
    const size_t first = text.find('\n');
    if (first == std::string::npos || first == 0) return std::nullopt;
    const size_t second = text.find('\n', first + 1);
    Answer a;
    a.renderer = Printable(text.substr(0, first));
    // For "opengl\nMesa\n" first is 6 and second is 11, so 4 characters are taken from position 7.
    a.glRenderer = Printable(text.substr(first + 1, second == std::string::npos
                                                        ? std::string::npos
                                                        : second - first - 1));
    // A first line made only of unprintable bytes passes the check above but is empty once
    // filtered.
    if (a.renderer.empty()) return std::nullopt;
    return a;
}

int RendererProbe::Run() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Pellix renderer probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE))
        return 1;
    using GetString = const unsigned char* (*)(unsigned);
    const char* gl = nullptr;
    // Comparing six characters lets "opengles2" match too; other renderers leave the second line
    // empty.
    if (std::strncmp(info.name, "opengl", 6) == 0)
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            gl = reinterpret_cast<const char*>(get(kGlRenderer));
    std::printf("%s\n%s\n", info.name, gl ? gl : "");
    // A piped stdout is buffered and _exit flushes nothing, so without this the answer would be
    // lost.
    std::fflush(stdout);
    // Nothing of the driver is torn down: the game only waits for the end of the output.
    _exit(0);
}

}  // namespace pellix
