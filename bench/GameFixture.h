#pragma once
// The real game scene with sixteen cards of every rank settled on the board, for the benchmarks
// of game frames and of drawing.
#include <array>
#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "audio/VoiceCore.h"
#include "content/GameScene.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/RawInput.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/CardView.h"
#include "game/Pellix.h"
#include "input/InputSetup.h"
#include "persistence/KaRemember.h"
#include "startup/Initialize.h"

namespace pellix::bench {

// Sixteen cards, every rank of the game on the board, arranged so a move left changes it.
inline constexpr std::array<int, 16> kBoard = {3,   6,    12,   24,   48, 96, 192, 384,
                                               768, 1536, 3072, 6144, 1,  2,  3,   6};

struct GameFixture {
    std::string folder;
    Pellix* game = nullptr;

    explicit GameFixture(int width = 720, int height = 1280) {
        Engine::Reset();
        Log::SetEcho(false);
        Time::fixedStep = 1.0f / 60;
        Resources::SetAssetRoot(PELLIX_BENCH_ASSET_DIR);
        folder = BenchDataFolder("pellix-bench-game");
        Preferences::Open(folder + "/prefs.db");
        KaRemember::Reset();
        RawInput::Get().Reset();
        RawInput::Get().SetWindowSize(width, height);
        CreateInputObject();
        // A player past the tutorial: nothing left by another run may decide that.
        Initialize::markTutorialDone = true;
        BuildGameScene();
        // Such a device opens on the title screen: Enter plays once the game takes input.
        Frames(112);
        RawInput::Get().BeginFrame();
        RawInput::Get().KeyDown(Key::Return);
        Engine::RunFrame(1.0 / 60);
        Frames(1);
        RawInput::Get().BeginFrame();
        RawInput::Get().KeyUp(Key::Return);
        Engine::RunFrame(1.0 / 60);
        Frames(40);  // the game starts and its first move delay passes
        game = Pellix::I();
        SetBoard();
        // The first check for a due hint reads the player's counts into the store's cache: it
        // falls in these frames, not in the measured ones.
        game->lastHintTime = Time::time - game->hintDelay;
        Frames(40);  // every card has settled and every buffer has its size
        WaitForVoices();
    }
    // A steady frame comes after loading: the background decoder has every voice line ready,
    // so a card speaking never decodes on the game's thread.
    static void WaitForVoices() {
        for (const VoiceProfile& p : VoiceCore::profiles)
            for (const VoiceOptions* o : {&p.greetings, &p.idle, &p.interest, &p.nope})
                for (const AudioClip* clip : o->clips)
                    if (clip) clip->EnsureDecoded();
    }
    ~GameFixture() {
        Engine::Reset();
        Initialize::markTutorialDone = false;
        Preferences::Close();
        std::filesystem::remove_all(folder);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            RawInput::Get().BeginFrame();
            Engine::RunFrame(1.0 / 60);
        }
    }
    void SetBoard() {
        for (int i = 0; i < 16; ++i) {
            Slot& s = game->grid[i];
            s.Clear(true);
            s.type = SlotType::NUMBER;
            s.value = kBoard[i];
            if (CardView* v = game->TakeTile()) {
                v->SetSlot(&s, 0, SlotType::EMPTY);
                v->GotoCoords(Vec3(s.coords));
                s.tile = v;
            }
        }
        game->FindGold();
    }
};

}  // namespace pellix::bench
