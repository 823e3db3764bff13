// The real binary, headless, recording its mix with --audio-out: every move that changes the
// board is heard within 50 ms, a move that changes nothing plays only the refusal voice, the
// music sounds exactly when its switch is on, and the same seed and script record the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "audio/AudioFixture.h"
#include "engine/Preferences.h"

namespace pellix {
namespace {

// Runs the real game as a child process on a scripted input and judges it from outside, by the
// states it prints as JSON lines and the WAV it records. Play() prepares a data folder, writes the
// script, starts the binary and gathers both outputs into a Run; the click test drives the binary
// itself, because its second script depends on what the first run printed. Frame numbers tie the
// two outputs together: a key pressed in frame f is looked for from sample f *
// kFramesPerVideoFrame. Clips are tones written before each test, so loudness limits rest on known
// signals.
constexpr int kFramesPerVideoFrame = 800;  // 48 kHz at 60 frames a second
// A fresh device opens on the title screen; Enter plays, and the board takes moves soon after.
constexpr int kPlay = 110, kFirstMove = 200, kMoveGap = 20, kMoves = 24;

// A file that cannot be opened gives an empty vector, not an error; callers notice it by the
// missing samples.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The WAV's samples (16-bit stereo after a 44-byte header), as mono floats.
std::vector<float> Mono(const std::vector<uint8_t>& wav) {
    std::vector<float> out;
    // Whole 4-byte frames only: 52 bytes give two samples, at 44 and 48, and a cut-off last frame
    // is dropped. Adding to i, not subtracting from size(), keeps a short file from wrapping below
    // zero.
    for (size_t i = 44; i + 3 < wav.size(); i += 4) {
        // Little-endian; the cast brings back the sign, so bytes 00 80 become -32768.
        const int16_t l = int16_t(wav[i] | (wav[i + 1] << 8));
        const int16_t r = int16_t(wav[i + 2] | (wav[i + 3] << 8));
        // The sum is an int and cannot overflow; 65536 both averages the channels and scales to 1,
        // so 16384 on both sides gives 0.5.
        out.push_back((l + r) / 65536.0f);
    }
    return out;
}
// A window that runs past the end is shortened, and one wholly outside it counts as silence (0)
// without dividing by zero.
float Rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
    return n ? float(std::sqrt(sum / double(n))) : 0;
}

class AudioEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { assets.AllClips(3); }
    struct Run {
        std::vector<uint8_t> wav;
        // In script order, two for each move: move k owns entries 2k and 2k + 1.
        std::vector<nlohmann::json> states;
    };
    // The name picks the data folder, script and recording, so runs within one test need different
    // names; otherwise a later run would start from the folder an earlier one has used.
    Run Play(bool musicOn, const std::string& name) {
        const std::string data = dir.File(name);
        std::filesystem::create_directories(data);
        // A device that has run before, with the music as asked (a first run turns it on).
        Preferences::Open(data + "/" + Preferences::kFileName);
        KaRemember::Reset();
        KaRemember::Load();
        {
            LocalSave local;
            KaRemember::Bool("MusicState", musicOn);
        }
        // The game is another process and sees the switch only through the file, so the value must
        // be flushed before the store is closed.
        KaRemember::Flush();
        KaRemember::Reset();
        Preferences::Close();
        std::ostringstream script;
        script << "@" << kPlay << " key down Return\n@" << kPlay + 1 << " key up Return\n";
        for (int k = 0; k < kMoves; ++k) {
            // Move 0 falls on frame 200, move 23 on frame 660.
            const int f = kFirstMove + k * kMoveGap;
            // Sixteen pushes to the left bring about a refusal; after them Right (even k) and Down
            // (odd k) alternate.
            const char* key = k < 16 ? "Left" : (k % 2 ? "Down" : "Right");
            script << "@" << f << " key down " << key << "\n@" << f + 1 << " key up " << key
                   << "\n@" << f << " state\n@" << f + 1 << " state\n";
        }
        const std::string scriptFile = dir.File(name + ".txt"), wav = dir.File(name + ".wav");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts.
        std::ofstream(scriptFile) << script.str();
        setenv("PELLIX_ASSET_DIR", assets.Root().c_str(), 1);
        const auto r = test::RunProcess({test::GameBinary(), "--headless", "--tutorial-done", "--seed", "7",
                                         "--data-dir", data, "--script", scriptFile,
                                         "--audio-out", wav});
        unsetenv("PELLIX_ASSET_DIR");
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns a Run.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Run run;
        run.wav = ReadFile(wav);
        std::istringstream lines(r.out);
        // Each line of standard output must be one JSON document; parse throws on anything else.
        for (std::string line; std::getline(lines, line);)
            run.states.push_back(nlohmann::json::parse(line));
        return run;
    }
    test::TempDir dir;
    test::AssetFolder assets;
};

TEST_F(AudioEndToEnd, EveryChangingMoveIsHeardAndARefusedMoveOnlyRefuses) {
    const Run run = Play(false, "off");
    ASSERT_EQ(run.states.size(), size_t(2 * kMoves));
    const std::vector<float> s = Mono(run.wav);
    // The recording must reach past frame 660, the last move: more than 661 * 800 = 528800
    // samples. Without this, Rms would report a short file as silence.
    ASSERT_GT(s.size(), size_t(kFirstMove + (kMoves - 1) * kMoveGap + 1) * kFramesPerVideoFrame);
    int changed = 0, refused = 0;
    for (int k = 0; k < kMoves; ++k) {
        const auto& before = run.states[size_t(2 * k)];
        const auto& after = run.states[size_t(2 * k + 1)];
        // A refused move may also leave the count and the cells alone; a track in the later state
        // is what tells it from a key that was ignored.
        if (before["game"]["numMoves"] == after["game"]["numMoves"] &&
            after["game"]["lastMove"]["changed"] == before["game"]["lastMove"]["changed"] &&
            after["game"]["cells"] == before["game"]["cells"] && after["audio"]["tracks"].empty())
            continue;  // the move was not taken (the start delay)
        const int f = kFirstMove + k * kMoveGap;
        // The move is read in frame f; that frame's audio starts at f * 800.
        const size_t at = size_t(f) * kFramesPerVideoFrame;
        // Three video frames, well inside the 20 between moves, so the next move cannot be what is
        // heard.
        const float heard = Rms(s, at, 2400);  // 50 ms
        const bool didChange = after["game"]["lastMove"]["changed"].get<bool>();
        bool voice = false, effect = false;
        for (const auto& t : after["audio"]["tracks"]) {
            const std::string clip = t["clip"];
            voice |= clip.find("_no_") != std::string::npos;
            effect |= clip == "Audio/whiff" || clip == "Audio/spawn";
        }
        if (didChange) {
            ++changed;
            EXPECT_GT(heard, 0.02f) << "move " << k << " changed the board";
            EXPECT_TRUE(effect) << "move " << k << ": " << after["audio"].dump();
        } else {
            ++refused;
            EXPECT_GT(heard, 0.02f) << "move " << k << " is refused out loud";
            EXPECT_TRUE(voice) << "move " << k << ": " << after["audio"].dump();
            // An effect begun with the previous move lasts 0.2 s, or 12 frames, and has ended
            // before this press 20 frames later.
            EXPECT_FALSE(effect) << "a refused move has no move sound";
        }
    }
    // Ignored moves are skipped above, so without these lower bounds the loop could pass with
    // nothing checked.
    EXPECT_GE(changed, 10);
    EXPECT_GE(refused, 1) << "pushing left sixteen times ends against the wall";
    // With the music off the pauses between sounds are silent.
    EXPECT_LT(Rms(s, 10 * kFramesPerVideoFrame, 20 * kFramesPerVideoFrame), 1e-4f);
    EXPECT_EQ(run.states.back()["audio"]["music"]["state"], false);
    EXPECT_EQ(run.states.back()["audio"]["music"]["volume"], 0.0);
}

TEST_F(AudioEndToEnd, TheMusicFollowsItsSwitchAndTheRecordingRepeatsByteForByte) {
    const Run off = Play(false, "off");
    const Run again = Play(false, "again");
    EXPECT_EQ(off.wav, again.wav) << "same seed, same script, same bytes";
    const Run on = Play(true, "on");
    const auto& music = on.states.back()["audio"]["music"];
    EXPECT_EQ(music["state"], true);
    EXPECT_EQ(music["clip"], "Music/day");
    EXPECT_NEAR(music["volume"].get<double>(), 1.0, 1e-6);
    const std::vector<float> s = Mono(on.wav);
    // Frames 10 to 29 come before Enter. A full-volume tone of amplitude 0.3 has an RMS near 0.21,
    // while a slow fade from silence would still be far below the limit here.
    EXPECT_GT(Rms(s, 10 * kFramesPerVideoFrame, 20 * kFramesPerVideoFrame), 0.1f)
        << "the music plays from the start, at full volume";
}

// Two runs: the first asks the title screen where the button is, the second taps there. The sound
// is checked by its track in the state, so nothing is recorded.
TEST_F(AudioEndToEnd, APressedButtonClicks) {
    const std::string script = dir.File("tap.txt");
    std::ofstream(script) << "@" << kPlay << " state\n";
    setenv("PELLIX_ASSET_DIR", assets.Root().c_str(), 1);
    auto r = test::RunProcess({test::GameBinary(), "--headless", "--tutorial-done", "--data-dir", dir.File("tap"),
                               "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto title = nlohmann::json::parse(r.out);
    // Stays -1 when no button of that name is listed, which the assertion after the loop catches.
    float x = -1, y = -1;
    for (const auto& b : title["buttons"])
        if (b["name"] == "Play") {
            // The rect is x, y, width, height, and the tap goes to its centre: 100, 40, 60, 20
            // gives 130, 50.
            x = b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2;
            y = b["rect"][1].get<float>() + b["rect"][3].get<float>() / 2;
        }
    ASSERT_GE(x, 0) << title.dump();
    // Opening the file again empties it, so the second run gets only the tap. The state is taken
    // in frame 116, the frame of the release.
    std::ofstream(script) << "@" << kPlay + 2 << " touch down 1 " << x << " " << y << "\n@"
                          << kPlay + 6 << " touch up 1 " << x << " " << y << "\n@" << kPlay + 6
                          << " state\n";
    r = test::RunProcess({test::GameBinary(), "--headless", "--tutorial-done", "--data-dir", dir.File("tap"),
                          "--script", script});
    unsetenv("PELLIX_ASSET_DIR");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto after = nlohmann::json::parse(r.out);
    bool click = false;
    for (const auto& t : after["audio"]["tracks"]) click |= t["clip"] == "Audio/click";
    EXPECT_TRUE(click) << after["audio"].dump();
}

}  // namespace
}  // namespace pellix
