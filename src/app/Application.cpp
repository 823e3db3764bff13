#include "app/Application.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/IdlePacer.h"
#include "app/ScriptPlayer.h"
#include "audio/SoundNames.h"
#include "content/MainScene.h"
#include "engine/AudioMixer.h"
#include "engine/Engine.h"
#include "engine/FrameCapture.h"
#include "engine/ImageIO.h"
#include "engine/Log.h"
#include "engine/OnlineService.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/RawInput.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/StateRegistry.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "persistence/KaRemember.h"
#include "platform/AudioDevices.h"
#include "platform/DataFolders.h"
#include "platform/DesktopServices.h"
#include "platform/LineReader.h"
#include "platform/LocalOnlineService.h"
#include "platform/LogFile.h"
#include "platform/SdlDrawDevice.h"
#include "startup/Initialize.h"
#include "platform/RendererChoice.h"  // IWYU pragma: keep
#include "platform/RendererMemory.h"
#include "platform/RendererProbe.h"
#include "platform/SdlPlatform.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeManager.h"

#ifndef PELLIX_DEFAULT_ASSET_DIR
#define PELLIX_DEFAULT_ASSET_DIR "assets"
#endif

namespace pellix {
namespace {
constexpr int kHeadlessDefaultFrames = 60;
constexpr int kHeadlessWidth = 720, kHeadlessHeight = 1280;
constexpr float kFixedStep = 1.0f / 60.0f;
// While a window waits for the next script line it answers its events this often. Nothing on
// screen changes meanwhile, so it draws again only after a change of size or now and then.
constexpr int kScriptWaitSliceMs = 16;
constexpr auto kScriptWaitRedraw = std::chrono::milliseconds(250);

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string FindAssetFolder() {
    if (const char* env = std::getenv("PELLIX_ASSET_DIR"); env && *env) return env;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An installed binary (PREFIX/bin/pellix) finds its assets in PREFIX/share/pellix, before the
    // build folder it was compiled in, which may still exist with older assets.
    if (!ec) {
        const auto installed = self.parent_path() / ".." / "share" / "pellix";
        if (std::filesystem::is_directory(installed / "Atlases", ec))
            return installed.lexically_normal().string();
    }
    if (std::filesystem::is_directory(PELLIX_DEFAULT_ASSET_DIR, ec))
        return PELLIX_DEFAULT_ASSET_DIR;
    // A copied binary looks beside itself.
    if (!self.empty()) {
        const auto beside = self.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
    return PELLIX_DEFAULT_ASSET_DIR;
}

bool SaveScreenshot(DrawDevice& device, const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!device.ReadPixels(rgba, w, h) || !WritePng(file, rgba.data(), w, h)) {
        Log::Error("Cannot write the screenshot " + file);
        return false;
    }
    return true;
}

std::string TimestampedName(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return folder + "/pellix-" + stamp + ".png";
}
}  // namespace

int RunApplication(const CommandLineOptions& o) {
    const auto launched = std::chrono::steady_clock::now();
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (o.man) {
        std::fputs(ManPage(KaRemember::kCurrentVersion).c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("pellix %s\n", KaRemember::kCurrentVersion);
        return 0;
    }
    if (o.rendererProbe) return RendererProbe::Run();
    Log::SetEchoLevel(o.logLevel);
    if (o.hasSeed)
        Random::Seed(o.seed);
    else
        Random::SeedFromClock();

    ScriptPlayer script;
    std::unique_ptr<LineReader> scriptInput;  // --script -: the lines come as a program writes them
    if (o.script == "-") {
        script.BeginStream("stdin");
        scriptInput = std::make_unique<LineReader>(0);
    } else if (!o.script.empty()) {
        std::string error;
        if (!script.Load(o.script, error)) {
            std::fprintf(stderr, "pellix: %s\n", error.c_str());
            return 2;
        }
    }

    const std::string dataDir = o.dataDir.empty() ? DefaultDataFolder() : o.dataDir;
    if (!EnsureFolder(dataDir)) {
        std::fprintf(stderr, "pellix: cannot use the data folder %s\n", dataDir.c_str());
        return 1;
    }
    LogFile logFile;  // open for the whole run
    logFile.Open(dataDir);
    // A window's question of which GL driver it would get runs in another process from here
    // on, beside the reading of the data and the atlases' decoding, unless an earlier probe's
    // answer is kept for this very system. Without a GPU device node no GL can be
    // accelerated, and the question is not asked. PELLIX_DEV_DIR stands in for /dev (tests
    // and benches give a machine without a GPU a node to find).
    const std::string devFolder =
        EnvOrEmpty("PELLIX_DEV_DIR").empty() ? "/dev" : EnvOrEmpty("PELLIX_DEV_DIR");
    std::unique_ptr<RendererProbe> rendererProbe;
    std::optional<RendererMemory> rendererMemory;
    std::optional<RendererProbe::Answer> rememberedRenderer;
    const bool glMayBeAccelerated =
        o.headless ||
        GlMayBeAccelerated(GpuDeviceNodes(devFolder), EnvOrEmpty("LIBGL_ALWAYS_INDIRECT"));
    if (!o.headless && NeedsRendererProbe(o.renderer, EnvOrEmpty("SDL_RENDER_DRIVER"),
                                          EnvOrEmpty("SDL_VIDEODRIVER"), glMayBeAccelerated)) {
        rendererMemory.emplace(dataDir + "/" + RendererMemory::kFileName,
                               RendererKey(RendererKeyParts::OfThisSystem(
                                   devFolder, KaRemember::kCurrentVersion)));
        rememberedRenderer = rendererMemory->Recall();
        if (!rememberedRenderer) rendererProbe = RendererProbe::Start();
    }
    const std::string serviceDir = o.serviceDir.empty() ? DefaultServiceFolder() : o.serviceDir;
    Resources::SetAssetRoot(FindAssetFolder());
    Log::Info("Assets from " + Resources::AssetRoot());
    Preferences::Open(dataDir + "/" + Preferences::kFileName);
    // Every way out of the run closes the store, the early failures below included.
    struct StoreCloser {
        ~StoreCloser() {
            if (Preferences::IsOpen()) Preferences::Close();
        }
    } closeStore;
    // A headless run's first frame draws nothing (a picture asked for then is decoded on the
    // spot), so the pictures it will draw later decode once that frame is done instead of
    // taking turns with building it. Every way out of the run lets the started ones finish.
    struct DecodeFinisher {
        ~DecodeFinisher() { Texture::FinishDecodes(); }
    } finishDecodes;
    if (o.headless) Texture::HoldDecodes();
    // The first frame's atlases decode on worker threads while the window opens: the density
    // is the one asked for (a window's own is known only once it is open; a wrong guess costs
    // a thread's work, and the scene then asks for the right ones), the palette the stored one.
    if (o.gallery.empty()) {
        const bool night =
            o.palette.empty()
                ? Preferences::GetInt(PaletteSwapper::kPalleteSaveKey) ==
                      static_cast<int>(PaletteType::Night)
                : o.palette == "night";
        TwoDeeManager::Prefetch(TwoDeeManager::FirstFramePaths(
            TwoDeeManager::ScaleForDpi(o.dpi),
            PaletteSwapper::PaletteWord(night ? PaletteType::Night : PaletteType::Normal)));
        // So are the streamed tracks (the choir, the music), which the scene opens as it is
        // built: a Vorbis set-up costs milliseconds. The day music starts with the first frame
        // (at night too, until the night track takes over at its position).
        std::vector<std::string> tracks;
        for (std::string_view clip : SoundNames::kStreamedClips)
            tracks.push_back(SoundNames::ClipPath(clip));
        Resources::PrefetchAudioStreams(tracks, SoundNames::ClipPath(SoundNames::kMusicDay));
    }

    // The drawing back end: a window, or an offscreen surface.
    std::unique_ptr<SdlPlatform> window;
    std::unique_ptr<SdlDrawDevice> offscreen;
    DrawDevice* device = nullptr;
    std::unique_ptr<AudioDevice> audio;
    bool quitUnusedAudio = false;  // SDL's audio is up, with no device found
    if (o.headless) {
        offscreen.reset(SdlDrawDevice::CreateOffscreen(o.width > 0 ? o.width : kHeadlessWidth,
                                                       o.height > 0 ? o.height : kHeadlessHeight));
        device = offscreen.get();
        audio = std::make_unique<NullAudioDevice>();
    } else {
        window = std::make_unique<SdlPlatform>();
        SdlPlatform::Options wo;
        wo.width = o.width;
        wo.height = o.height;
        wo.fullscreen = o.fullscreen;
        wo.vsync = o.vsync;
        wo.renderer = o.renderer;
        wo.rendererProbe = rendererProbe.get();
        wo.rememberedRenderer = rememberedRenderer;
        wo.rendererMemory = rendererMemory ? &*rendererMemory : nullptr;
        wo.glMayBeAccelerated = glMayBeAccelerated;
        wo.dataFolder = dataDir;
        if (window->Open(wo)) device = window->device();
        // A script that must repeat exactly mixes frame-locked, as headless runs do: the
        // device's own thread would advance the sounds by the wall clock.
        const bool frameLocked = !o.script.empty() && !o.realtime;
        if (device && !frameLocked) {
            audio.reset(SdlAudioDevice::Open());
            quitUnusedAudio = !audio;
        }
        if (device && !audio) audio = std::make_unique<NullAudioDevice>();
    }
    if (!device) {
        std::fprintf(stderr, "pellix: cannot start %s (try --headless)\n",
                     o.headless ? "drawing" : "the window");
        return 1;
    }
    DesktopServices services(dataDir, device, o.dpi, o.headless);
    // Shared pictures go to the player's pictures folder, or under a data folder given on the
    // command line (tests and portable installs never write into a home folder).
    services.SetPicturesUnderData(!o.dataDir.empty());
    if (window) services.SetWindowDpi(window->WindowDpi());
    services.SetWindow(window.get());
    if (!o.lang.empty()) services.SetLocaleOverride(o.lang);
    Platform::Install(&services);
    RawInput::Get().SetWindowSize(device->OutputWidth(), device->OutputHeight());
    script.onResize = [&](int width, int height) {
        if (window) {
            window->Resize(width, height);
            services.SetWindowDpi(window->WindowDpi());
        } else if (offscreen->ResizeOffscreen(width, height)) {
            RawInput::Get().SetWindowSize(width, height);
        } else {
            Log::Warning("Cannot resize the frame to " + std::to_string(width) + "x" +
                         std::to_string(height));
        }
    };

    // The local online service stands in for the network one; its answers arrive in later
    // frames, delivered from an input stage like a network service's callbacks would be.
    EnsureFolder(serviceDir);
    LocalOnlineService online(serviceDir);
    if (!o.player.empty()) online.SetAutomaticPlayer(o.player);
    // Automation (a script, a headless run) is never stopped by a question it cannot see.
    online.SetAsking(o.signInScreen || (!o.headless && o.script.empty()));
    Online::Install(&online);
    Engine::AddInputStage([] { Online::Service().Pump(); }, -100);
    // Wall-clock steps differ from run to run, so a script (which must repeat exactly) and a
    // headless run take the fixed step unless asked otherwise.
    const bool fixedStep = !o.realtime && (o.headless || !o.script.empty());
    Time::fixedStep = o.dt > 0 ? o.dt : (fixedStep ? kFixedStep : 0.0f);

    MainSceneOptions sceneOptions;
    sceneOptions.serviceFolder = serviceDir;
    sceneOptions.gallery = o.gallery;
    sceneOptions.palette = o.palette;
    Initialize::markTutorialDone = o.tutorialDone;
    std::string sceneError;
    if (!BuildMainScene(sceneOptions, sceneError)) {
        std::fprintf(stderr, "pellix: %s\n", sceneError.c_str());
        Online::Install(nullptr);
        Platform::Install(nullptr);
        return 2;
    }

    // How long the run lasts: the last frame (inclusive), or -1 until quit. A script from
    // standard input ends one frame after its last line too, known once the input has ended.
    auto lastFrameOfRun = [&] {
        int last = -1;
        if (o.frames > 0)
            last = o.frames - 1;
        else if (script.hasQuit())
            last = script.quitFrame();
        else if (!o.script.empty() && !script.streaming())
            last = script.lastFrame() + 1;
        else if (o.headless && o.script.empty())
            last = kHeadlessDefaultFrames - 1;
        if (script.hasQuit() && (last < 0 || script.quitFrame() < last)) last = script.quitFrame();
        return last;
    };

    WavRecorder recording;
    if (!o.audioOut.empty()) {
        if (!recording.Open(o.audioOut, audio->SampleRate()))
            Log::Error("Cannot write the audio recording " + o.audioOut);
        else
            AudioMixer::Get().SetRecorder(&recording);
    }

    Renderer renderer;
    std::vector<const ScriptLine*> queries;
    std::vector<bool> shotTaken(o.screenshots.size(), false);
    int exitCode = 0;
    bool paused = false;

    // Window events: closing, minimising (pauses), a new size, F12.
    auto pumpWindow = [&] {
        const auto ev = window->PumpEvents();
        if (ev.quit) Engine::RequestQuit();
        if (ev.pause != 0 && paused != (ev.pause > 0)) {
            paused = ev.pause > 0;
            Log::Info(paused ? "Application paused" : "Application resumed");
            Engine::Pause(paused);
        }
        if (ev.resized) services.SetWindowDpi(window->WindowDpi());
        return ev;
    };

    // A script from standard input: takes the lines that have arrived and, while lines of this
    // frame may still come, waits for them. Game time stands still meanwhile; a window keeps
    // drawing and answering its events, which count for this frame. False when the run ends
    // here: a bad line (exit code 2) or a closed window.
    auto awaitScript = [&](int frame, bool& screenshotKey) {
        std::vector<std::string> arrived;
        auto drawn = std::chrono::steady_clock::now();  // the last frame was just drawn
        for (;;) {
            const bool wait = !script.Ready(frame);
            scriptInput->Read(wait ? (window ? kScriptWaitSliceMs : -1) : 0, arrived);
            for (const std::string& line : arrived) {
                std::string error;
                if (!script.AddLine(line, error)) {
                    std::fprintf(stderr, "pellix: %s\n", error.c_str());
                    exitCode = 2;
                    return false;
                }
            }
            arrived.clear();
            if (scriptInput->ended()) script.EndStream();
            if (script.Ready(frame)) return true;
            if (window) {
                const auto ev = pumpWindow();
                if (ev.screenshot) screenshotKey = true;
                if (Engine::quitRequested()) return false;
                const auto now = std::chrono::steady_clock::now();
                if (!paused && (ev.resized || ev.pause < 0 || now - drawn >= kScriptWaitRedraw)) {
                    renderer.Render(*device);
                    device->Present();
                    drawn = now;
                }
            }
        }
    };

    // A player's window slows down while nothing changes; scripts keep their frames as they were.
    IdlePacer pacer;
    const bool paceIdle = window && o.script.empty() && Time::fixedStep <= 0;
    const auto clockStart = std::chrono::steady_clock::now();
    auto seconds = [&](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(t - clockStart).count();
    };
    int lastFrame = lastFrameOfRun();
    auto previous = std::chrono::steady_clock::now();
    for (int frame = 0;; ++frame) {
        auto frameStart = std::chrono::steady_clock::now();
        RawInput::Get().BeginFrame();
        bool screenshotKey = false, hadEvents = false;
        if (window) {
            const auto ev = pumpWindow();
            screenshotKey = ev.screenshot;
            hadEvents = ev.any;
        }
        if (scriptInput && script.streaming()) {
            if (!awaitScript(frame, screenshotKey)) break;
            lastFrame = lastFrameOfRun();
            // Time spent waiting for a line is no game time, also with --realtime.
            frameStart = std::chrono::steady_clock::now();
        }
        script.ApplyInput(frame);

        const double real = std::chrono::duration<double>(frameStart - previous).count();
        previous = frameStart;
        Engine::RunFrame(frame == 0 ? 1.0 / 60.0 : real);
        audio->Pump(Time::unscaledDeltaTime);

        script.QueriesFor(frame, queries);
        bool wantPicture = window != nullptr || screenshotKey;
        for (const auto& s : o.screenshots)
            if (s.frame == frame || (s.frame < 0 && frame == lastFrame)) wantPicture = true;
        for (const ScriptLine* q : queries)
            if (q->kind == ScriptLine::Kind::Screenshot) wantPicture = true;
        if (FrameCapture::Pending()) wantPicture = true;
        const bool drawn = wantPicture && !(window && paused);
        if (drawn) {
            renderer.Render(*device);
            for (size_t k = 0; k < o.screenshots.size(); ++k) {
                const auto& s = o.screenshots[k];
                if (s.frame != frame && !(s.frame < 0 && frame == lastFrame)) continue;
                shotTaken[k] = true;
                if (!SaveScreenshot(*device, s.file)) exitCode = 1;
            }
            for (const ScriptLine* q : queries)
                if (q->kind == ScriptLine::Kind::Screenshot && !SaveScreenshot(*device, q->text))
                    exitCode = 1;
            if (FrameCapture::Pending()) {
                // A picture the game asked for (a plaque to share), read before presenting.
                std::vector<uint8_t> rgba;
                int w = 0, h = 0;
                if (device->ReadPixels(rgba, w, h))
                    FrameCapture::Deliver(rgba.data(), w, h);
                else
                    FrameCapture::Deliver(nullptr, 0, 0);
            }
            if (screenshotKey) {
                const std::string file = TimestampedName(dataDir);
                if (SaveScreenshot(*device, file)) Log::Info("Screenshot saved to " + file);
            }
            // The frame after a still moment, unless input came with it (motion starts).
            device->SetWindowIdle(paceIdle && pacer.idle() && !hadEvents);
            device->Present();
        }
        if (frame == 0) {
            // Start-up time, in the log for anyone who wonders (and for bench/startup).
            char took[64];
            std::snprintf(took, sizeof took, "First frame after %.3f s",
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - launched)
                              .count());
            Log::Info(took);
            Texture::ReleaseDecodes();
        }
        for (const ScriptLine* q : queries) {
            if (q->kind == ScriptLine::Kind::State) {
                std::fputs((StateRegistry::Query(frame) + "\n").c_str(), stdout);
                std::fflush(stdout);
            }
        }
        if (Engine::quitRequested() || (lastFrame >= 0 && frame >= lastFrame)) break;

        // The frame cap: vertical sync paces a window when it works; otherwise (or beyond it)
        // never run faster than the target frame rate, so an idle game never spins a core.
        // While the picture stands still a player's window waits for an event or the next
        // announced change instead (IdlePacer); an event ends that wait at once.
        if (window && Time::fixedStep <= 0 && Time::targetFrameRate > 0) {
            if (paused)
                pacer.Wake();
            else
                pacer.FrameDone(seconds(frameStart), drawn && device->PictureChanged(),
                                hadEvents);
            const double start = seconds(frameStart), step = 1.0 / Time::targetFrameRate;
            // Announced on the game's real clock, which this frame set to its start.
            const double due = start + (Engine::nextChangeDue() - Time::unscaledTime);
            const IdlePacer::Wait wait =
                paceIdle ? pacer.Next(start, step, due) : IdlePacer::Wait{start + step};
            const auto until =
                frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(wait.until - start));
            if (paused)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            else if (wait.onEvents) {
                // The first still moment stops SDL's watch for a sound card (its sleep is
                // waited out within this wait), not the start-up: nothing moves now.
                if (quitUnusedAudio) {
                    quitUnusedAudio = false;
                    SdlAudioDevice::QuitUnused();
                }
                window->WaitForEvent(std::chrono::duration<double>(
                                         until - std::chrono::steady_clock::now())
                                         .count());
            }
            else
                std::this_thread::sleep_until(until - std::chrono::microseconds(200));
        } else if (window && paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // A screenshot asked for a frame the run never reached is a failure, not silence.
    for (size_t k = 0; k < o.screenshots.size(); ++k)
        if (!shotTaken[k] && o.screenshots[k].frame >= 0) {
            Log::Error("The run ended before frame " + std::to_string(o.screenshots[k].frame) +
                       "; no screenshot " + o.screenshots[k].file);
            exitCode = 1;
        }
    Engine::Quit();
    Scene::Get().Clear();  // disable and destroy hooks run while the back ends still exist
    audio.reset();         // the device thread stops before the recording closes
    AudioMixer::Get().SetRecorder(nullptr);
    recording.Close();
    Preferences::Close();
    Online::Install(nullptr);
    Platform::Install(nullptr);
    return exitCode;
}

}  // namespace pellix
