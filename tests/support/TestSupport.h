#pragma once
// Helpers shared by the test programs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellix::test {

// A fresh empty folder under the system temp folder, removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Empties the scene, resets time and the engine's stages, seeds the random generator, and mutes
// the log echo (the in-memory record is cleared and still kept).
void ResetEngine(unsigned long long seed = 1234);

// Runs `frames` frames at a fixed step of `step` seconds.
void RunFrames(int frames, float step = 1.0f / 60.0f);

// How much longer than the plain build a run of the binary may take: the sanitizer build runs the
// game several times slower, so time limits on child processes scale by this factor there.
double SlowBuildFactor();

// The asset folder of this build, and the path of the game binary (for end-to-end tests).
std::string AssetDir();
std::string GameBinary();

// Runs a shell-free command (argv), capturing stdout and the exit code. Stderr is kept apart.
struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutSeconds = 120);

// A running program with a pipe into its standard input and one out of its standard output
// (to play the game through `--script -`). Standard error goes to a file, so a chatty log can
// never fill a pipe and stall it. The program is killed if it still runs when this goes away.
class PipedProcess {
public:
    PipedProcess(const std::vector<std::string>& argv, const std::string& errFile);
    ~PipedProcess();
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;
    bool started() const { return pid_ > 0 && toChild_ >= 0; }
    int pid() const { return pid_; }

    // False when the program no longer reads its input.
    bool Write(const std::string& text);
    void CloseInput();
    // The next line of standard output without its line end; nothing when the program ended
    // or stayed silent for `timeoutMs`.
    std::optional<std::string> ReadLine(int timeoutMs = 30000);
    // The exit code once the program has ended (128 + the signal when killed, as it is after
    // `timeoutMs`).
    int Wait(int timeoutMs = 30000);

private:
    int pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    bool waited_ = false;
    std::string buffer_;
};

// A virtual X server (Xvfb, its own choice of a free display) for the tests of a real window,
// stopped when this goes away. `display()` is the display's number ("97"); empty when there is no
// Xvfb or it did not start.
class VirtualDisplay {
public:
    VirtualDisplay();
    const std::string& display() const { return display_; }
    std::string log() const;  // what Xvfb said, for a failure's message

private:
    TempDir dir_;
    std::optional<PipedProcess> xvfb_;
    std::string display_;
};

// Runs the program until its first line of standard output, then kills it (SIGKILL), so nothing
// but what it saved along the way survives. Returns that line; nothing when none came.
std::optional<std::string> FirstLineThenKill(const std::vector<std::string>& argv);

// A parametrised case's name from readable words: letters and digits stay, every other run of
// characters becomes one '_' (test names allow nothing else); nothing left reads "none".
std::string CaseName(std::string_view words);

// A data folder of a device that has run the game before (it has its user id, so start-up
// finds no first run), holding `ints` in its preferences; bools are 1 and 0 there.
void PrepareReturningDevice(const std::string& dataDir,
                            const std::vector<std::pair<std::string, int>>& ints);

}  // namespace pellix::test
