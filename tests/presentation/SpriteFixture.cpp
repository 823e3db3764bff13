/*
 * Gives each sprite test a clean engine, a fake device and a private asset folder, and fills that
 * folder with small atlases. SetUp redirects resource loading first, so atlases are written after
 * it and before the sprites that draw from them. WriteAtlas turns a list of pictures into one JSON
 * description and two plain white images, and MakeSprite then places a sprite that uses them. The
 * rectangles in the standard atlases are repeated as expected numbers in the tests, so changing
 * one means changing both.
 */
#include "presentation/SpriteFixture.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ImageIO.h"
#include "engine/Resources.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

void SpriteTest::SetUp() {
    test::ResetEngine();
    Platform::Install(&device);
    Resources::SetAssetRoot(assets.path());
    Resources::ClearCaches();
    TwoDeeManager::Reset();
    PaletteSwapper::Reset();
    // Opening an output file does not create missing folders, so this has to exist before
    // WriteAtlas runs.
    std::filesystem::create_directories(assets.File("Atlases"));
}

void SpriteTest::TearDown() {
    test::ResetEngine();
    TwoDeeManager::Reset();
    PaletteSwapper::Reset();
    // The device is a member of the fixture, so the platform must let go of its address before the
    // fixture is destroyed.
    Platform::Install(nullptr);
    Resources::SetAssetRoot(test::AssetDir());
    Resources::ClearCaches();
}

void SpriteTest::WriteAtlas(const std::string& atlas, int w, int h,
                            const std::vector<TestPicture>& pictures) {
    nlohmann::json j;
    j["atlas"] = atlas;
    j["names"] = nlohmann::json::array();
    j["sizes"] = {{w, h}, {2 * w, 2 * h}};
    nlohmann::json r0 = nlohmann::json::array(), r1 = nlohmann::json::array();
    for (const TestPicture& p : pictures) {
        j["names"].push_back(p.name);
        // Rectangles are stored flat, four numbers per picture in the order of names, so picture i
        // starts at 4 * i.
        for (int v : {p.x, p.y, p.w, p.h}) r0.push_back(v);
        for (int v : {p.x2, p.y2, p.w2, p.h2}) r1.push_back(v);
    }
    j["rects"] = {r0, r1};
    std::ofstream(assets.File("Atlases/" + atlas + ".json")) << j.dump();
    for (int s = 1; s <= 2; ++s) {
        // Opaque white, four bytes per pixel. The cast comes first so that the whole product is
        // computed as size_t.
        std::vector<uint8_t> px(static_cast<size_t>(w * s) * h * s * 4, 255);
        const std::string file = assets.File("Atlases/" + atlas + (s == 2 ? "_2x" : "") + ".png");
        ASSERT_TRUE(WritePng(file, px.data(), w * s, h * s));
    }
}

void SpriteTest::WriteStandardAtlases() {
    const std::vector<TestPicture> day = {
        {"pellix_bg_audio_off", 974, 81, 44, 44, 1315, 527, 88, 88},
        {"pellix_bg_audio_on", 10, 20, 20, 30, 20, 40, 40, 60},
        {"pellix_bg_circle", 100, 100, 40, 40, 200, 200, 80, 80},
        {"pellix_btn_menu", 200, 200, 60, 40, 400, 400, 120, 80},
        {"pellix_white", 0, 0, 34, 34, 0, 0, 68, 68},
    };
    WriteAtlas("PellixAtlas", 1024, 320, day);
    // pellix_bg_circle and pellix_bg_audio_on are left out, which gives the tests pictures without
    // a night version.
    WriteAtlas("PellixAtlasNight", 256, 128,
               {{"pellix_bg_audio_off", 1, 1, 44, 44, 2, 2, 88, 88},
                {"pellix_btn_menu", 50, 60, 60, 40, 100, 120, 120, 80},
                {"pellix_white", 100, 100, 34, 34, 200, 200, 68, 68}});
    WriteAtlas("PellixAtlasPre", 512, 128,
               {{"end_3Card", 0, 0, 100, 120, 0, 0, 200, 240},
                {"pellix_white", 464, 1, 34, 34, 924, 1, 68, 67}});
}

TwoDeeSprite* SpriteTest::MakeSprite(const std::string& atlas, const std::string& texture,
                                     Vec3 position, GameObject* parent) {
    GameObject* go = GameObject::Create(texture, parent);
    go->transform.localPosition = position;
    auto* s = go->AddComponent<TwoDeeSprite>();
    s->SetTexture(atlas, texture);
    // This queues the rebuild; the mesh is ready after the next frame.
    s->Commit();
    return s;
}

}  // namespace pellix
