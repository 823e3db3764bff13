#pragma once
// A device for persistence tests: its own data folder and identifier, the preferences opened
// there, the store loaded, and a cloud layer on a local online service folder that several
// devices may share. Starting another device (or the same one again) ends the previous run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/OnlineService.h"
#include "engine/PlatformServices.h"
#include "engine/Preferences.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaDevices.h"
#include "persistence/KaRemember.h"
#include "persistence/Stats.h"
#include "platform/LocalOnlineService.h"
#include "support/TestSupport.h"

namespace pellix::test {

class TestDevice : public PlatformServices {
public:
    TestDevice(std::string id, std::string folder)
        : id_(std::move(id)), folder_(std::move(folder)) {}
    int ScreenWidth() const override { return 720; }
    int ScreenHeight() const override { return 1280; }
    float Dpi() const override { return 0; }
    std::string Locale() const override { return "en-US"; }
    std::string DeviceId() const override { return id_; }
    std::string StorageFolder() const override { return folder_; }
    bool OpenUrl(const std::string&) override { return false; }

private:
    std::string id_, folder_;
};

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override { StartDevice("deviceA", dataA.path()); }
    void TearDown() override {
        EndRun();
        Platform::Install(nullptr);
        Online::Install(nullptr);
    }

    // Ends the current run as a quit would (the engine saves the preferences) and forgets
    // every static state a new process would not have.
    void EndRun() {
        Preferences::Close();
        KaRemember::Reset();
        KaDevices::Reset();
        Stats::Reset();
        GooglePlayData::CloudDataLoaded.Clear();
        GooglePlayData::LoginSucceeded.Clear();
        ResetEngine();
        GooglePlayData::ResetSingleton();
    }

    // `serviceFolder` empty: the shared `serviceDir`.
    void StartDevice(const std::string& id, const std::string& folder,
                     const std::string& serviceFolder = "") {
        EndRun();
        device = std::make_unique<TestDevice>(id, folder);
        Platform::Install(device.get());
        service = std::make_unique<LocalOnlineService>(serviceFolder.empty() ? serviceDir.path()
                                                                              : serviceFolder);
        Online::Install(service.get());
        Engine::AddInputStage([this] { service->Pump(); });
        ASSERT_TRUE(Preferences::Open(folder + "/" + Preferences::kFileName));
        GameObject::Create("GooglePlayData")->AddComponent<GooglePlayData>();
        KaRemember::Load();
        KaDevices::Initialize();
    }

    // Signs in (the first time interactively, creating the service account) and lets the
    // cloud load finish.
    void SignInAndLoad() {
        GooglePlayData::I()->Initialize();
        RunFrames(8);
    }
    GooglePlayCloudSave& cloud() { return *GooglePlayData::I()->cloudSave; }

    TempDir dataA, dataB, serviceDir;
    std::unique_ptr<TestDevice> device;
    std::unique_ptr<LocalOnlineService> service;
};

}  // namespace pellix::test
