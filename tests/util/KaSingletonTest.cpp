/*
 * Checks which instance of a singleton component is kept as game objects carrying it are created,
 * destroyed and looked up. The first instance found stays and a later one takes its game object
 * down. Engine and singleton state outlive a single test, so both are reset before each one.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/TestSupport.h"
#include "util/KaSingleton.h"

namespace pellix {
namespace {

class Solo : public KaSingleton<Solo> {
public:
    int awakeWork = 0;
    void Awake() override {
        KaSingleton<Solo>::Awake();
        // The base Awake may already have destroyed this object as a duplicate; stopping here
        // keeps awakeWork at 0 for the losing instance.
        if (gameObject()->destroyed()) return;
        ++awakeWork;
    }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        Solo::ResetSingleton();
    }
    void TearDown() override { Scene::Get().Clear(); }
};

TEST_F(SingletonTest, NoneInSceneYieldsNone) {
    EXPECT_EQ(Solo::I(), nullptr);
}

TEST_F(SingletonTest, FirstFoundSurvivesTheSecondIsDestroyed) {
    GameObject* a = GameObject::Create("A");
    Solo* first = a->AddComponent<Solo>();
    GameObject* b = GameObject::Create("B");
    Solo* second = b->AddComponent<Solo>();
    EXPECT_EQ(Solo::I(), first);
    EXPECT_EQ(first->awakeWork, 1);
    EXPECT_EQ(second->awakeWork, 0);
    EXPECT_TRUE(b->destroyed());
    EXPECT_FALSE(a->destroyed());
    Scene::Get().FlushDestroyed();
    EXPECT_EQ(Solo::I(), first);
}

TEST_F(SingletonTest, DestroyedInstanceIsSearchedAgain) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Solo>();
    ASSERT_NE(Solo::I(), nullptr);
    GameObject::Destroy(a);
    Scene::Get().FlushDestroyed();
    EXPECT_EQ(Solo::I(), nullptr);
    Solo* next = GameObject::Create("C")->AddComponent<Solo>();
    EXPECT_EQ(Solo::I(), next);
}

TEST_F(SingletonTest, SurvivingInstanceBecomesARoot) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    // Built by hand because dontDestroy has to be set before the component is attached, which
    // AddComponent<Solo>() leaves no chance to do.
    auto solo = std::make_unique<Solo>();
    solo->dontDestroy = true;
    child->AddComponent(std::move(solo));
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(child->dontDestroyOnLoad);
}

}  // namespace
}  // namespace pellix
