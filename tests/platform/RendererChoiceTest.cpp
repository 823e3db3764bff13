// The window's choice of renderer: GL driver names, SDL's override, the setting, and the probe's
// answer as it arrives on the pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/RendererChoice.h"
#include "platform/RendererProbe.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// Checks the steps that decide between drawing on the CPU and on the GPU, each as a table of
// inputs and expected answers. A GL renderer name is judged software or not; the setting, SDL's
// driver override and that name then give a choice with its reason, and NeedsRendererProbe tells
// whether the name must be asked for first. Device nodes in a folder tell whether asking GL is
// worthwhile at all, and the probe's text is parsed into the renderer and GL names. Apart from the
// folders made for the node search, the tests touch no real display or GPU.
TEST(RendererChoice, TellsCpuGlDriversFromGpuOnes) {
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"Apple Software Renderer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"SVGA3D; build: RELEASE; LLVM;", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, SettingThenSdlsOverrideThenTheDriver) {
    using S = RendererSetting;
    const std::optional<std::string> cpu = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const std::optional<std::string> gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    // No value means the GL name is not known, while an empty string means a renderer without GL.
    // Both end in an accelerated choice under Auto, but with different reasons.
    const std::optional<std::string> none;
    const struct {
        S setting;
        const char* sdlDriver;
        std::optional<std::string> gl;
        bool software;
        bool probed;  // the choice waits for the probe
        const char* why;
    } cases[] = {
        {S::Auto, "", cpu, true, true, "GL is llvmpipe (LLVM 15.0.6, 256 bits), drawn on the CPU"},
        {S::Auto, "", gpu, false, true, "GL is Mesa Intel"},
        {S::Auto, "", std::string(), false, true, "an accelerated renderer without GL"},
        {S::Auto, "", none, false, true, "no GL renderer known"},
        {S::Auto, "opengl", cpu, false, false, "SDL_RENDER_DRIVER=opengl"},
        {S::Auto, "software", gpu, true, false, "SDL_RENDER_DRIVER=software"},
        {S::Auto, "opengles2", none, false, false, "SDL_RENDER_DRIVER=opengles2"},
        {S::Gl, "", cpu, false, false, "--renderer gl"},
        {S::Gl, "software", none, false, false, "--renderer gl"},
        {S::Software, "opengl", gpu, true, false, "--renderer software"},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.sdlDriver) + " / " + c.gl.value_or("(none)");
        const RendererChoice choice = ChooseWindowRenderer(c.setting, c.sdlDriver, c.gl);
        EXPECT_EQ(choice.software, c.software) << label;
        // rfind with position 0 can match only at the start, so this is a prefix test: "GL is Mesa
        // Intel" accepts the longer reason that carries the full driver name.
        EXPECT_EQ(choice.why.rfind(c.why, 0), 0u) << label << ": " << choice.why;
        // The probe is needed only under Auto with no SDL override. In the other rows the answer
        // is settled before GL is asked, even where the table supplies a GL name.
        EXPECT_EQ(NeedsRendererProbe(c.setting, c.sdlDriver, "x11", true), c.probed) << label;
    }
    // SDL's dummy video driver has no GL: nothing to ask.
    EXPECT_FALSE(NeedsRendererProbe(S::Auto, "", "dummy", true));
    // An empty video driver name does not rule GL out as "dummy" does.
    EXPECT_TRUE(NeedsRendererProbe(S::Auto, "", "", true));
}

TEST(RendererChoice, WithoutAGpuDeviceGlIsNotAsked) {
    using S = RendererSetting;
    const struct {
        S setting;
        const char* sdlDriver;
        bool software;
        const char* why;
    } cases[] = {
        {S::Auto, "", true, "no GPU device for GL"},
        {S::Auto, "opengl", false, "SDL_RENDER_DRIVER=opengl"},
        {S::Gl, "", false, "--renderer gl"},
        {S::Software, "", true, "--renderer software"},
    };
    for (const auto& c : cases) {
        // The last argument says that GL cannot be accelerated here. That changes only Auto
        // without an override, which now goes to software with no GL name known; an explicit
        // setting or SDL driver still wins.
        const RendererChoice choice = ChooseWindowRenderer(c.setting, c.sdlDriver, std::nullopt, false);
        EXPECT_EQ(choice.software, c.software) << c.why;
        EXPECT_EQ(choice.why.rfind(c.why, 0), 0u) << choice.why;
        EXPECT_FALSE(NeedsRendererProbe(c.setting, c.sdlDriver, "x11", false)) << c.why;
    }
}

TEST(RendererChoice, FindsTheNodesAGlDriverNeeds) {
    const struct {
        std::vector<std::string> files;  // under a stand-in for /dev; "x/" makes a folder
        std::vector<std::string> nodes;
        bool accelerated;
    } cases[] = {
        {{}, {}, false},
        {{"null", "tty0", "dri/", "shm/"}, {}, false},
        {{"dri/", "dri/by-path/", "dri/renderD128"}, {"dri/renderD128"}, true},
        {{"dri/", "dri/card0", "dri/card1"}, {"dri/card0", "dri/card1"}, true},
        {{"nvidiactl", "nvidia0", "nvidia-uvm"}, {"nvidia-uvm", "nvidia0", "nvidiactl"}, true},
        {{"dxg", "dxgkrnl-not"}, {"dxg"}, true},
        {{"drm/", "drm/card0", "dri"}, {}, false},  // only /dev/dri holds DRM nodes
    };
    for (const auto& c : cases) {
        test::TempDir dev;
        std::vector<std::string> want;
        for (const std::string& f : c.files) {
            // The order within a case matters: mkdir makes one level and ofstream makes no
            // folders, so "dri/" has to come before "dri/renderD128". In the last case "dri"
            // without a slash becomes a plain file, which holds no nodes.
            if (f.back() == '/')
                ::mkdir(dev.File(f).c_str(), 0700);
            else
                std::ofstream(dev.File(f)) << "";
        }
        for (const std::string& n : c.nodes) want.push_back(dev.File(n));
        const std::vector<std::string> got = GpuDeviceNodes(dev.path());
        // The comparison includes the order. nvidiactl is created first but expected last, because
        // the nodes come sorted by name: nvidia-uvm, nvidia0, nvidiactl.
        EXPECT_EQ(got, want) << (c.files.empty() ? "(empty)" : c.files.front());
        // The empty second argument means no indirect GL, so the verdict rests on the nodes alone.
        EXPECT_EQ(GlMayBeAccelerated(got, ""), c.accelerated);
    }
    EXPECT_TRUE(GpuDeviceNodes("/no/such/folder").empty());
    // Indirect GL draws on the X server's GPU, which no local node shows.
    for (const char* indirect : {"1", "true", "yes"}) EXPECT_TRUE(GlMayBeAccelerated({}, indirect));
    for (const char* direct : {"", "0", "false", "FALSE"}) EXPECT_FALSE(GlMayBeAccelerated({}, direct));
}

// The first line is the renderer and the second its GL name, which may be empty but must be there:
// "metal\n\n" is an answer, "opengl" alone is not. Control characters are dropped and the
// printable rest stays, so an escape sequence leaves its "[31m" behind. A renderer line with
// nothing printable gives no answer.
TEST(RendererChoice, ReadsTheProbesAnswer) {
    const struct {
        std::string text;
        std::optional<RendererProbe::Answer> answer;
    } cases[] = {
        {"opengl\nllvmpipe (LLVM 15.0.6, 256 bits)\n",
         RendererProbe::Answer{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}},
        {"opengles2\nMali-G52\n", RendererProbe::Answer{"opengles2", "Mali-G52"}},
        {"metal\n\n", RendererProbe::Answer{"metal", ""}},
        {"opengl\nno end of line", RendererProbe::Answer{"opengl", "no end of line"}},
        {"opengl\nname\x1b[31m with\tcontrols\r\n", RendererProbe::Answer{"opengl", "name[31m withcontrols"}},
        {"", std::nullopt},
        {"opengl", std::nullopt},
        {"\nllvmpipe\n", std::nullopt},
        {"\x01\x02\nllvmpipe\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = RendererProbe::Parse(c.text);
        // Fatal, because the lines below read both optionals and the continue guards only the case
        // where both are empty.
        ASSERT_EQ(got.has_value(), c.answer.has_value()) << c.text;
        if (!got) continue;
        EXPECT_EQ(got->renderer, c.answer->renderer) << c.text;
        EXPECT_EQ(got->glRenderer, c.answer->glRenderer) << c.text;
    }
}

}  // namespace
}  // namespace pellix
