#pragma once
// A board with the game's card views: the controller's cells, the face layout table, the palette
// colours and card views built from the authored card tree, on a fixed frame step.
#include <gtest/gtest.h>

#include <string>

#include "content/FaceLayoutTable.h"
#include "content/PaletteTables.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "presentation/AnimTile.h"
#include "presentation/EmotionCore.h"
#include "presentation/FaceLayout.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TileHooks.h"
#include "presentation/TileShadow.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"
#include "support/TestSupport.h"

namespace pellix::test {

inline const Vec2 kUp{0, 1}, kLeft{-1, 0}, kDown{0, -1}, kRight{1, 0};

class CardsTest : public ::testing::Test {
protected:
    Pellix* p = nullptr;
    GameObject* board = nullptr;
    int made = 0;

    void SetUp() override {
        ResetEngine();
        Resources::SetAssetRoot(AssetDir());
        TwoDeeManager::Reset();
        PaletteSwapper::Reset();
        FaceLayout::ResetAtlas();
        Pellix::ResetStatics();
        GameSeams::Reset();  // the card views' sockets too
        Pellix::state = GameState::PLAYING;
        EmotionCore::mergeDir = 1;
        EmotionCore::previewP = 0;
        GameObject* root = GameObject::Create("Cards");
        AddPaletteColors(root);
        AddFaceLayout(root);
        p = root->AddComponent<Pellix>();
        board = GameObject::Create("Board", root);
    }

    void TearDown() override {
        Scene::Get().Clear();
        GameSeams::Reset();  // a test's recorders go with it
    }

    // A card of `value` on cell (x, y) of the controller's board.
    AnimTile* Card(int value, int x, int y) {
        AnimTile* t = BuildCardView(board, "Tile " + std::to_string(made));
        t->Initialize(made++);
        t->Reuse();
        Slot& s = p->GetSlot(x, y);
        s.value = value;
        s.type = SlotType::NUMBER;
        t->SetSlot(&s, 0, SlotType::EMPTY);
        t->GotoCoords(Vec3(static_cast<float>(x), static_cast<float>(y), 0));
        return t;
    }

    static Vec3 Cell(int x, int y) { return Pellix::CoordsToWorld(x, y); }
    static Vec2 At(const Tile* t) { return t->trans->localPosition.xy(); }
    static int Texture(const TwoDeeSprite* s) { return s->textureIndex(); }
    static int Index(const std::string& name) {
        return TwoDeeSpriteInternal::GetTextureIndex(name, FaceLayout::GetAtlasIndex());
    }
};

#define EXPECT_VEC2_NEAR(a, b, eps)    \
    do {                               \
        const Vec2 a_ = (a), b_ = (b); \
        EXPECT_NEAR(a_.x, b_.x, eps);  \
        EXPECT_NEAR(a_.y, b_.y, eps);  \
    } while (0)

}  // namespace pellix::test
