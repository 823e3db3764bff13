#pragma once
// Helpers shared by the test programs.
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

// A parametrised case's name from readable words: letters and digits stay, every other run of
// characters becomes one '_' (test names allow nothing else); nothing left reads "none".
std::string CaseName(std::string_view words);

}  // namespace pellix::test
