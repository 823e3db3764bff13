// A game window under a virtual X server, whose only GL is Mesa's software driver: left to
// itself the window draws with our rasterizer and never loads the driver; asked for GL, it
// does load it (so the check below can tell).
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/ImageIO.h"
#include "platform/RendererChoice.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using test::GameBinary;
using test::PipedProcess;
using test::RunProcess;
using test::TempDir;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A GL driver's code in the process: Mesa's DRI drivers, its gallium library or LLVM.
bool MapsAGlDriver(int pid) {
    const std::string maps = ReadFile("/proc/" + std::to_string(pid) + "/maps");
    EXPECT_NE(maps.find("libSDL2"), std::string::npos) << "no maps read for " << pid;
    for (const char* lib : {"_dri.so", "libgallium", "libLLVM"})
        if (maps.find(lib) != std::string::npos) return true;
    return false;
}

TEST(WindowRenderer, ASoftwareGlDriverStaysOutOfTheWindow) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
    TempDir dir;
    const test::VirtualDisplay xvfb;
    const auto display = xvfb.display();
    ASSERT_FALSE(display.empty()) << xvfb.log();

    // On a machine without a GPU device node the window knows without asking GL.
    const bool gpuNode = !GpuDeviceNodes("/dev").empty();
    const std::string softwareWhy = gpuNode ? "GL is llvmpipe" : "no GPU device for GL";
    const struct {
        const char* renderer;
        bool driverLoaded;
        std::string logged;
    } cases[] = {
        {"auto", false, "Renderer: software, our rasterizer (" + softwareWhy},
        {"gl", true, "Renderer: opengl (--renderer gl)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        const std::string err = dir.File(std::string("err-") + c.renderer + ".txt");
        PipedProcess game({"/usr/bin/env", "-u", "SDL_VIDEODRIVER", "-u", "SDL_RENDER_DRIVER",
                           "-u", "SDL_FRAMEBUFFER_ACCELERATION", "DISPLAY=:" + display,
                           "SDL_AUDIODRIVER=dummy", GameBinary(), "--renderer", c.renderer,
                           "--tutorial-done", "--size", "720x1280", "--log-level", "info",
                           "--data-dir", dir.File(std::string("data-") + c.renderer),
                           "--service-dir", dir.File("service"), "--script", "-"},
                          err);
        ASSERT_TRUE(game.started());
        // A state line: the window is open and has drawn frames.
        ASSERT_TRUE(game.Write("@30 state\n"));
        const auto state = game.ReadLine(int(60000 * test::SlowBuildFactor()));
        ASSERT_TRUE(state) << ReadFile(err);
        EXPECT_EQ(nlohmann::json::parse(*state, nullptr, false)["frame"], 30) << *state;
        EXPECT_EQ(MapsAGlDriver(game.pid()), c.driverLoaded);
        EXPECT_NE(ReadFile(err).find(c.logged), std::string::npos) << ReadFile(err);
        ASSERT_TRUE(game.Write("@31 quit\n"));
        // It ends by itself. Its exit code is not checked: under the sanitizers the leaks of the
        // X libraries (D-Bus, Mesa) fail it, which is why the other window tests have no display.
        EXPECT_NE(game.Wait(int(60000 * test::SlowBuildFactor())), 128 + SIGKILL);
    }
}

// A machine with a GPU node (a stand-in under PELLIX_DEV_DIR) asks the probe at its first start
// and keeps the answer; the next start takes it at once and starts no probe, until the machine
// changes (another node here).
TEST(WindowRenderer, TheProbesAnswerIsRememberedUntilTheMachineChanges) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
    TempDir dir;
    const test::VirtualDisplay xvfb;
    ASSERT_FALSE(xvfb.display().empty()) << xvfb.log();
    std::filesystem::create_directories(dir.File("dev/dri"));
    std::ofstream(dir.File("dev/dri/card0")) << "";
    const std::string kept = dir.File("data/renderer-probe.txt");
    const auto start = [&] {
        const auto r = RunProcess(
            {"/usr/bin/env", "-u", "SDL_VIDEODRIVER", "-u", "SDL_RENDER_DRIVER", "-u",
             "SDL_FRAMEBUFFER_ACCELERATION", "-u", "LIBGL_ALWAYS_INDIRECT",
             "DISPLAY=:" + xvfb.display(), "PELLIX_DEV_DIR=" + dir.File("dev"),
             "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
             GameBinary(), "--frames", "2", "--tutorial-done", "--size", "270x480",
             "--log-level", "info", "--data-dir", dir.File("data"), "--service-dir",
             dir.File("service")},
            60);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.err;
    };
    const auto inode = [&] {
        struct stat st {};
        return ::stat(kept.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const std::string probed = "a probe asks which GL driver";
    const std::string chosen = "Renderer: software, our rasterizer (GL is llvmpipe";
    const std::string remembered = "; remembered from an earlier start's probe)";

    std::string log = start();
    EXPECT_NE(log.find(probed), std::string::npos) << log;
    EXPECT_NE(log.find(chosen), std::string::npos) << log;
    EXPECT_EQ(log.find(remembered), std::string::npos) << log;
    const auto first = inode();
    ASSERT_NE(first, 0u) << "the answer is kept in " << kept;

    log = start();
    EXPECT_EQ(log.find(probed), std::string::npos) << log;
    EXPECT_NE(log.find(chosen), std::string::npos) << log;
    EXPECT_NE(log.find(remembered), std::string::npos) << log;
    EXPECT_EQ(inode(), first) << "the kept answer is read, not written again";

    std::ofstream(dir.File("dev/dri/renderD128")) << "";
    log = start();
    EXPECT_NE(log.find(probed), std::string::npos) << log;
    EXPECT_EQ(log.find(remembered), std::string::npos) << log;
    EXPECT_NE(inode(), first) << "the new answer replaces the old";
}

// The pixels of a PNG file; empty when it cannot be read.
std::vector<uint8_t> PngPixels(const std::string& path, int& width, int& height) {
    const std::string bytes = ReadFile(path);
    std::vector<uint8_t> rgba;
    if (!DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), rgba, width,
                     height))
        rgba.clear();
    return rgba;
}

// Under GL a small change reaches the window as a copy of its rectangle, without a swap, and
// the back buffer keeps the frame for the next one. Moves and idle frames make many such
// changes; what the X server then shows must be the frame the game drew, pixel for pixel.
TEST(WindowRenderer, AGlWindowShowsTheFrameAfterSmallChanges) {
    if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/import", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb or ImageMagick";
    TempDir dir;
    const test::VirtualDisplay xvfb;
    ASSERT_FALSE(xvfb.display().empty()) << xvfb.log();
    const std::string display = xvfb.display();
    const std::string err = dir.File("err.txt");
    PipedProcess game({"/usr/bin/env", "-u", "SDL_VIDEODRIVER", "-u", "SDL_RENDER_DRIVER",
                       "-u", "LIBGL_ALWAYS_INDIRECT", "PELLIX_LAYER_COPY=rectangles",
                       "DISPLAY=:" + display,
                       "SDL_AUDIODRIVER=dummy", GameBinary(), "--renderer", "gl",
                       "--tutorial-done", "--size", "720x1280", "--log-level", "info",
                       "--data-dir", dir.File("data"), "--service-dir", dir.File("service"),
                       "--script", "-"},
                      err);
    ASSERT_TRUE(game.started());
    // The board, four moves (each slides a row or a column: a small change), then the faces
    // blink and glance on their own for a few seconds.
    std::string script = "@110 key down Return\n@112 key up Return\n";
    int frame = 150;
    for (const char* key : {"Left", "Up", "Right", "Down"}) {
        script += "@" + std::to_string(frame) + " key down " + key + "\n@" +
                  std::to_string(frame + 1) + " key up " + key + "\n";
        frame += 40;
    }
    const std::string shot = dir.File("frame.png"), window = dir.File("window.png");
    frame += 300;
    script += "@" + std::to_string(frame) + " screenshot " + shot + "\n@" +
              std::to_string(frame) + " state\n";
    ASSERT_TRUE(game.Write(script));
    ASSERT_TRUE(game.ReadLine(int(120000 * test::SlowBuildFactor()))) << ReadFile(err);
    EXPECT_NE(ReadFile(err).find("Small changes reach the window by GLX_MESA_copy_sub_buffer"),
              std::string::npos)
        << ReadFile(err);
    // The game waits for the next line now, its picture standing still: once the frame's copy
    // has come (at once, or a little later on a loaded machine) the window shows it for good.
    int w = 0, h = 0;
    const std::vector<uint8_t> drawn = PngPixels(shot, w, h);
    ASSERT_EQ(drawn.size(), size_t(720) * 1280 * 4);
    size_t differing = drawn.size();
    for (int attempt = 0; attempt < 10 && differing != 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto grab = RunProcess(
            {"/usr/bin/env", "DISPLAY=:" + display, "import", "-window", "Pellix", window});
        ASSERT_EQ(grab.exitCode, 0) << grab.err;
        int gw = 0, gh = 0;
        const std::vector<uint8_t> shown = PngPixels(window, gw, gh);
        ASSERT_EQ(gw, w);
        ASSERT_EQ(gh, h);
        differing = 0;
        for (size_t i = 0; i < drawn.size(); i += 4)
            if (std::memcmp(&drawn[i], &shown[i], 3) != 0) ++differing;
    }
    EXPECT_EQ(differing, 0u) << "pixels of the window unlike the frame drawn";
    ASSERT_TRUE(game.Write("@" + std::to_string(frame + 1) + " quit\n"));
    EXPECT_NE(game.Wait(int(60000 * test::SlowBuildFactor())), 128 + SIGKILL);
}

}  // namespace
}  // namespace pellix
