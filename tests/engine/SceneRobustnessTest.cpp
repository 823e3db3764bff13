// Hooks that change the scene while the scene walks it, and other outside mistakes the engine
// must survive: destruction from destroy hooks, activity changes from activation hooks, stages
// and loads started from inside stages and loads, malformed meshes, odd audio settings.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// The engine, scene and mixer are reached through static calls, so whatever one test leaves behind
// would still be there for the next. Resetting on both sides means a test neither inherits such
// state nor hands its own on.
class Robustness : public ::testing::Test {
protected:
    void SetUp() override { test::ResetEngine(); }
    void TearDown() override { test::ResetEngine(); }
};

// Kept outside the component because the victim is gone by the time the test reads the count.
int g_hooks = 0;
class Counter : public Component {
public:
    void OnDisable() override { ++g_hooks; }
    void OnDestroy() override { ++g_hooks; }
};
class Killer : public Component {
public:
    GameObject* victim = nullptr;
    // Runs while the scene is already carrying out a destruction, so the request arrives in the
    // middle of that work and not between frames.
    void OnDestroy() override { GameObject::Destroy(victim); }
};

// The victim comes first in scene order, so a single pass over the objects has already gone by it
// when the hook asks for its destruction. The same frame must still finish the job: two hook
// calls, no objects left and no renderer in the active list.
TEST_F(Robustness, AnObjectDestroyedByAnotherDestroyHookStillGetsItsHooksAndLeavesTheDrawList) {
    g_hooks = 0;
    GameObject* early = GameObject::Create("early");  // before the killer in scene order
    early->AddComponent<Counter>();
    early->AddComponent<MeshRenderer>();
    GameObject* killer = GameObject::Create("killer");
    killer->AddComponent<Killer>()->victim = early;
    test::RunFrames(1);
    GameObject::Destroy(killer);
    test::RunFrames(1);
    EXPECT_EQ(g_hooks, 2) << "OnDisable and OnDestroy of the victim";
    EXPECT_EQ(Scene::Get().objectCount(), 0u);
    EXPECT_TRUE(MeshRenderer::Active().empty());
}

TEST_F(Robustness, AChildMadeUnderAParentThatIsGoingAwayGoesWithIt) {
    GameObject* parent = GameObject::Create("parent");
    GameObject::Destroy(parent);
    // The parent stays usable until the frame runs. One child arrives through Create, the other
    // through SetParent, so a list of descendants taken at the Destroy call would miss both.
    GameObject::Create("late child", parent);
    GameObject* moved = GameObject::Create("moved");
    moved->SetParent(parent);
    test::RunFrames(1);
    EXPECT_EQ(Scene::Get().objectCount(), 0u);
}

class HideInAwake : public Component {
public:
    int updates = 0;
    void Awake() override { gameObject()->SetActive(false); }
    void Update() override { ++updates; }
};

TEST_F(Robustness, SwitchingAnObjectOffFromItsOwnAwakeSticks) {
    GameObject* o = GameObject::Create("o");
    // Switched off first so that Awake waits for SetActive(true) below. Awake then calls
    // SetActive(false) inside that outer call, which must not finish by marking the object active
    // again.
    o->SetActive(false);
    auto* h = o->AddComponent<HideInAwake>();
    o->SetActive(true);
    EXPECT_FALSE(o->activeSelf());
    test::RunFrames(2);
    EXPECT_EQ(h->updates, 0);
}

TEST_F(Robustness, StagesAddedAndRemovedFromInsideAStageAreSafe) {
    int added = 0, removedRan = 0;
    int second = 0;
    Engine::AddInputStage([&] {
        // Only the first run adds the fifty empty stages. They make the engine's stage storage
        // grow while this very stage is executing, and it still has to read its captured variables
        // afterwards.
        if (added++ == 0)
            for (int i = 0; i < 50; ++i) Engine::AddInputStage([] {});
        // From the second frame on this id is already removed, so asking again must do no harm.
        Engine::RemoveStage(second);
    });
    // The first stage captures second by reference, and it gets its id here before any frame runs,
    // so the real stage is removed.
    second = Engine::AddInputStage([&] { ++removedRan; });
    test::RunFrames(3);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(removedRan, 0) << "removed before its turn in the first frame";
}

TEST_F(Robustness, ASceneBuilderMayStartAnotherLoad) {
    Resources::RegisterBuilder("second", [] { return GameObject::Create("second"); });
    AsyncLoad* inner = nullptr;
    Resources::RegisterBuilder("first", [&] {
        // Starts a load from inside the outer load's builder. inner stays null if the builder
        // never ran, hence the ASSERT before it is read.
        inner = Resources::LoadSceneAsync("second");
        return GameObject::Create("first");
    });
    AsyncLoad* outer = Resources::LoadSceneAsync("first");
    test::RunFrames(3);
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(outer->isDone);
    EXPECT_TRUE(inner->isDone);
    Resources::ClearCaches();
}

// Records the indices it is asked to draw.
class IndexDevice : public DrawDevice {
public:
    std::vector<int> indices;
    int OutputWidth() const override { return 100; }
    int OutputHeight() const override { return 100; }
    int MaxTextureSize() const override { return 1024; }
    void Clear(Color) override { indices.clear(); }
    void DrawTriangles(const Texture*, BlendMode, const DrawVertex*, int, const int* idx, int n,
                       const Rect*) override {
        indices.insert(indices.end(), idx, idx + n);
    }
    void Present() override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void ForgetTexture(const Texture*) override {}
};

TEST_F(Robustness, ATriangleWithABadIndexIsSkippedWholeAndTheRestStayInStep) {
    GameObject::Create("cam")->AddComponent<Camera>();
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Four vertices make 0 to 3 the valid indices, so 9 spoils the first triangle. Dropping only
    // the 9 would leave 0, 1, 1, 3, 2 and pull the next triangle out of step; dropping all three
    // keeps 1, 3, 2 together.
    mesh.triangles = {0, 1, 9, 1, 3, 2};
    auto* r = GameObject::Create("m")->AddComponent<MeshRenderer>();
    r->mesh = &mesh;
    Material m;
    r->material = &m;
    IndexDevice device;
    Renderer renderer;
    renderer.Render(device);
    EXPECT_EQ(device.indices, (std::vector<int>{1, 3, 2}));
}

TEST_F(Robustness, OddAudioSettingsNeitherCrashNorPlayBackwardsAndTheMeterFallsSilent) {
    AudioClip clip;
    clip.frequency = 100;
    clip.SetSamples(std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f});
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip = &clip;
    // Room for two channels of the longest mix below, 2000 frames.
    std::vector<float> out(2 * 2000);
    // NaN fails both pitch < 0 and pitch > 0, so a plain sign test does not catch it. With each of
    // these pitches the position must stay at 0, even after negative seeks and eight mixed frames.
    for (float pitch : {-1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        s->pitch = pitch;
        s->Play();
        s->SetTime(-3);
        s->SetTimeSamples(-5);
        AudioMixer::Get().Mix(out.data(), 8, 100);
        EXPECT_EQ(s->timeSamples(), 0);
    }
    s->pitch = 1;
    s->Play();
    // Four frames at 100 per second reach the clip's samples at pitch 1, so the meter has
    // something to show. The next mix covers 20 seconds, and the level must then fall to 0 and not
    // stay at the last loud value.
    AudioMixer::Get().Mix(out.data(), 4, 100);
    EXPECT_GT(s->OutputLevel(), 0.0f);
    AudioMixer::Get().Mix(out.data(), 2000, 100);  // the clip ended long ago
    EXPECT_FLOAT_EQ(s->OutputLevel(), 0.0f);
}

}  // namespace
}  // namespace pellix
