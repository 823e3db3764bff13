// The SDL audio device on SDL's dummy driver (which pulls buffers in real time like a sound
// card): the mix goes on through a hitch of the game's thread, and a lost device leaves
// the sources advancing by the clock until it is opened again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "platform/AudioDevices.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<float> tone(48000);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.2f * std::sin(0.05f * float(i));
        clip.frequency = 48000;
        clip.SetSamples(tone);
        source = GameObject::Create("s")->AddComponent<AudioSource>();
        source->clip = &clip;
        source->loop = true;
        source->Play();
        device.reset(SdlAudioDevice::Open());
        ASSERT_NE(device, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        device.reset();
        test::ResetEngine();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Frames of the game's loop: a sync per 16 ms.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            device->Pump(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    AudioClip clip;
    AudioSource* source = nullptr;
    std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(AudioDeviceTest, TheMixGoesOnThroughAHitchOfTheGamesThread) {
    Frames(10);
    const auto before = device->stats();
    const int64_t at = source->timeSamples();
    // The game's thread hitches for 100 ms: about nine buffers of 512 frames. On a loaded
    // machine the device thread may get fewer turns, so the hitch lasts until six were served
    // (at most a second); a device thread that waited for the game serves none however long.
    auto during = device->stats();
    for (int i = 0; i < 10 && during.callbacks - before.callbacks < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        during = device->stats();
    }
    Frames(1);
    EXPECT_GE(during.callbacks - before.callbacks, 6) << "the device thread never waited";
    EXPECT_GE((source->timeSamples() - at + 48000) % 48000, 4000) << "the voice moved on";
    const auto after = device->stats();
    // Shorter than a buffer (512 frames at 48 kHz, 10.7 ms), or the device would run dry; the
    // usual figure is a few microseconds, and the margin is for a thread preempted meanwhile.
    constexpr long long kBufferUs = 512 * 1000000LL / 48000;
    EXPECT_LT(after.maxSyncUs, kBufferUs) << "a sync holds the mixer only briefly";
    EXPECT_LT(after.maxMixUs, kBufferUs);
    RecordProperty("lateCallbacks", std::to_string(after.lateCallbacks));
    RecordProperty("callbacksDuringHitch", std::to_string(during.callbacks - before.callbacks));
    RecordProperty("maxSyncUs", std::to_string(after.maxSyncUs));
}

TEST_F(AudioDeviceTest, ALostDeviceLeavesTheSourcesAdvancingAndComesBack) {
    Frames(3);
    device->SimulateLoss();
    ASSERT_FALSE(device->hasDevice());
    AudioMixer::Get().Sync();  // where the device left the source
    const int64_t at = source->timeSamples();
    device->Pump(0.5);
    EXPECT_EQ((source->timeSamples() - at + 48000) % 48000, 24000) << "advanced by the clock";
    EXPECT_FALSE(device->hasDevice());
    device->Pump(0.6);
    EXPECT_TRUE(device->hasDevice()) << "opened again after a second";
    const long long callbacks = device->stats().callbacks;
    Frames(6);
    EXPECT_GT(device->stats().callbacks, callbacks);
}

}  // namespace
}  // namespace pellix
