/*
 * Switches the hollow board on and off and checks the colour of the sixteen cell sprites: the two
 * middle rows turn transparent black while it is on, and white again when it is off.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix::test {
namespace {

TEST_F(RulesTest, HollowBoardFadesTheMiddleRowsOut) {
    // Inactive objects: the sprites hold their colour without building any geometry.
    GameObject* holder = GameObject::Create("Backgrounds");
    holder->SetActive(false);
    for (int i = 0; i < 16; ++i) {
        GameObject* o = GameObject::Create("Slot " + std::to_string(i), holder);
        p->grid[i].twodee = o->AddComponent<TwoDeeSprite>();
    }
    p->DisableCenter(true);
    EXPECT_TRUE(Pellix::disableCenter);
    for (int i = 0; i < 16; ++i) {
        // Groups the indices by four: 4 to 11 count as middle, 0 to 3 and 12 to 15 as outer.
        const bool middle = i / 4 == 1 || i / 4 == 2;
        EXPECT_EQ(p->grid[i].twodee->color, middle ? Color(0, 0, 0, 0) : Color::White()) << i;
    }
    p->DisableCenter(false);
    EXPECT_FALSE(Pellix::disableCenter);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p->grid[i].twodee->color, Color::White()) << i;
    Scene::Get().Clear();
}

}  // namespace
}  // namespace pellix::test
