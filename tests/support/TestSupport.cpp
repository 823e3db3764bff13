/*
 * Gives the test programs scratch folders, a reset engine, child processes and prepared preference
 * stores. There are two ways to run a program: RunProcess collects both outputs and returns them
 * at the end, while PipedProcess keeps the program running so a test can write to it and read its
 * answers line by line. Both fork, pass through ExecInChild and report either the exit code or 128
 * plus the signal. FirstLineThenKill and VirtualDisplay are built on PipedProcess. Time limits on
 * children are stretched by SlowBuildFactor.
 */
#include "support/TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace pellix::test {
namespace {
// In a forked child: becomes the program, or ends the child with 127.
[[noreturn]] void ExecInChild(const std::vector<std::string>& argv) {
    // execv wants a null-terminated array of pointers. These borrow the strings in `argv`, which
    // must hold at least the program, given as a path because execv does not search PATH.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which would otherwise run or be flushed a second time.
    _exit(127);
}
}  // namespace

TempDir::TempDir() {
    namespace fs = std::filesystem;
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("pellix-test-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false for a folder that already exists, so a name already taken
        // leads to another draw.
        if (fs::create_directory(p, ec)) {
            path_ = p.string();
            return;
        }
    }
    path_ = (fs::temp_directory_path() / "pellix-test-fallback").string();
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void ResetEngine(unsigned long long seed) {
    Engine::Reset();
    Log::SetEcho(false);
    Log::ClearRecord();
    Random::Seed(seed);
    Time::fixedStep = 1.0f / 60.0f;
}

// The step stays in Time::fixedStep after the call, so later frames keep it until something sets
// it again.
void RunFrames(int frames, float step) {
    Time::fixedStep = step;
    for (int i = 0; i < frames; ++i) Engine::RunFrame(step);
}

// GCC announces AddressSanitizer with a macro, Clang through __has_feature. That test sits in an
// #if of its own because a preprocessor without __has_feature could not parse the call.
double SlowBuildFactor() {
#if defined(__SANITIZE_ADDRESS__)
    return 4.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 4.0;
#endif
#endif
    return 1.0;
}

std::string AssetDir() {
    // The environment variable wins over the path built into the test.
    if (const char* env = std::getenv("PELLIX_ASSET_DIR")) return env;
    return PELLIX_TEST_ASSET_DIR;
}

std::string GameBinary() {
    return PELLIX_BINARY;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutSeconds) {
    ProcessResult result;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        ExecInChild(argv);
    }
    // The parent must drop its copies of the write ends, or the reads below would never see end of
    // file after the child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(int64_t(timeoutSeconds * 1000 * SlowBuildFactor()));
    // Both pipes are watched together, so a child that fills one of them is not stalled while the
    // parent waits on the other.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report POLLHUP without POLLIN; the read then returns 0, which
            // closes this side.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll ignores negative descriptors, so the finished pipe can stay in the array
                // while the other is drained.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed at the deadline gives 128 + 9 = 137; one whose program could not be executed
    // gives 127.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string CaseName(std::string_view words) {
    std::string name;
    bool gap = false;
    for (char c : words) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            // A gap is only noted here and written before the next kept character, so none appears
            // at either end: "3 in, wide!" becomes "3_in_wide".
            gap = !name.empty();
            continue;
        }
        if (gap) name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? "none" : name;
}

PipedProcess::PipedProcess(const std::vector<std::string>& argv, const std::string& errFile) {
    // A program that has gone away must fail a write, not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // If the file cannot be opened, the child keeps the standard error it inherited.
        if (err >= 0) dup2(err, 2);
        close(in[1]);
        close(out[0]);
        ExecInChild(argv);
    }
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        close(in[1]);
        close(out[0]);
        return;
    }
    // The members are set only once everything has succeeded. After an early return they are still
    // -1, so started() and Write give false, ReadLine gives nothing and Wait gives -1.
    pid_ = pid;
    toChild_ = in[1];
    fromChild_ = out[0];
}

VirtualDisplay::VirtualDisplay() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    // "-displayfd 1" makes Xvfb pick a free display and print its number on standard output once
    // it is ready, so the first line read is both the number and the signal to go on.
    xvfb_.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                                           "800x1400x24", "-nolisten", "tcp"},
                  dir_.File("xvfb.txt"));
    if (const auto line = xvfb_->ReadLine(int(20000 * SlowBuildFactor()))) display_ = *line;
}

std::string VirtualDisplay::log() const {
    std::ifstream in(dir_.File("xvfb.txt"));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

PipedProcess::~PipedProcess() {
    CloseInput();
    if (fromChild_ >= 0) close(fromChild_);
    // A child already collected by Wait is left alone, since the system may have given its pid to
    // another process. Otherwise waitpid follows the kill so that no zombie remains.
    if (pid_ > 0 && !waited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool PipedProcess::Write(const std::string& text) {
    size_t done = 0;
    while (toChild_ >= 0 && done < text.size()) {
        // A pipe may take only part of the text, so the loop goes on from what was accepted.
        const ssize_t n = write(toChild_, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return toChild_ >= 0;
}

void PipedProcess::CloseInput() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
}

std::optional<std::string> PipedProcess::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(int64_t(timeoutMs * SlowBuildFactor()));
    for (;;) {
        // The buffer is searched before the pipe is read, because one read can bring several
        // lines: after "a\nb\n" this call returns "a" and the next returns "b" without polling.
        // Text without a line end stays in the buffer.
        if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p = {fromChild_, POLLIN, 0};
        if (fromChild_ < 0 || left <= 0 || poll(&p, 1, int(left)) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, size_t(n));
    }
}

int PipedProcess::Wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(int64_t(timeoutMs * SlowBuildFactor()));
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child runs, so the deadline can be checked between
    // the 5 ms sleeps.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<std::string> FirstLineThenKill(const std::vector<std::string>& argv) {
    PipedProcess game(argv, "/dev/null");
    if (!game.started()) return std::nullopt;
    return game.ReadLine(120000);  // going away, `game` kills the program at once
}

void PrepareReturningDevice(const std::string& dataDir,
                            const std::vector<std::pair<std::string, int>>& ints) {
    std::filesystem::create_directories(dataDir);
    if (!Preferences::Open(dataDir + "/" + Preferences::kFileName)) {
        ADD_FAILURE() << "cannot open the preferences in " << dataDir;
        return;
    }
    // An id already in the store is kept, so the same folder can be prepared again with other ints
    // and remain the same device.
    if (Preferences::GetString("UniqueID").empty()) Preferences::SetString("UniqueID", "TESTER0001");
    for (const auto& [key, value] : ints) Preferences::SetInt(key, value);
    Preferences::Close();
}

}  // namespace pellix::test
