// A game window under a virtual X server, whose only GL is Mesa's software driver: left to
// itself the window draws with our rasterizer and never loads the driver; asked for GL, it
// does load it (so the check below can tell).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/RendererChoice.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using test::GameBinary;
using test::PipedProcess;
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
    PipedProcess xvfb({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "800x1400x24",
                       "-nolisten", "tcp"},
                      dir.File("xvfb.txt"));
    const auto display = xvfb.ReadLine(int(20000 * test::SlowBuildFactor()));
    ASSERT_TRUE(display && !display->empty()) << ReadFile(dir.File("xvfb.txt"));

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
                           "-u", "SDL_FRAMEBUFFER_ACCELERATION", "DISPLAY=:" + *display,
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

}  // namespace
}  // namespace pellix
