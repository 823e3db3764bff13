/*
 * Objects and components are taken through creation, switching, copying, moving and destruction,
 * and the hooks called along the way are compared with an expected list. Recorder components
 * append their tag and the hook's name to one global list, which SetUp empties for each test.
 * Awake and OnEnable come at once when a component becomes active, whereas Start and the updates
 * wait for a frame, and destruction waits for a frame's end. A randomised test checks the cached
 * active flag against a plain walk up the parents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// All recorders write here, so the list also shows the order of calls between different objects.
std::vector<std::string> g_calls;

class Recorder : public Cloneable<Recorder> {
public:
    // The tag is read when a hook runs. One set after AddComponent on an active object comes too
    // late for Awake and OnEnable, which are recorded under "r".
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override {
        g_calls.push_back(tag + (p ? ".Pause" : ".Resume"));
    }
    void OnApplicationQuit() override { g_calls.push_back(tag + ".Quit"); }
};

class SceneLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        // Clearing comes after the reset, so hooks that the reset may trigger leave no entries for
        // the test.
        g_calls.clear();
    }
    void TearDown() override { test::ResetEngine(); }
};

TEST_F(SceneLifecycle, HooksRunInOrderOverAWholeLife) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    test::RunFrames(1);
    o->SetActive(false);
    // Switching the object off and on gives OnDisable and OnEnable again, but Awake and Start are
    // not repeated, as the expected list shows.
    o->SetActive(true);
    Engine::Pause(true);
    Engine::Pause(false);
    Engine::Quit();
    GameObject::Destroy(o);
    EXPECT_EQ(g_calls.back(), "r.Quit") << "destruction waits for the end of the frame";
    // A destroyed object gets no more updates; its hooks run at the end of the next frame.
    test::RunFrames(1);
    const std::vector<std::string> expected = {
        "r.Awake",    "r.OnEnable", "r.Start",  "r.Update", "r.LateUpdate", "r.OnDisable",
        "r.OnEnable", "r.Pause",    "r.Resume", "r.Quit",   "r.OnDisable",  "r.OnDestroy"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(SceneLifecycle, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("parent");
    // The parent is off before the recorder is added, so the child is never active in the
    // hierarchy until line by line its parent is switched on.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>();
    test::RunFrames(2);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // No frame has run since the activation, so Start is still missing from the list.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(SceneLifecycle, ChildWithItsOwnFlagOffStaysAsleepWhenParentActivates) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->SetActive(false);
    child->AddComponent<Recorder>();
    parent->SetActive(false);
    // Turning the parent on must not override the child's own flag, which is still off; both have
    // to be on before the child wakes.
    parent->SetActive(true);
    test::RunFrames(1);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SceneLifecycle, ExecutionOrderDecidesUpdateOrderThenCreation) {
    struct Case {
        const char* tag;
        int order;
    };
    // The creation order differs from the expected one, so the numbers have to decide: -5 before 0
    // before 10. a and b tie at 0 and keep the order in which they were created.
    const Case cases[] = {{"late", 10}, {"first", -5}, {"a", 0}, {"b", 0}};
    for (const Case& c : cases) {
        auto* r = GameObject::Create(c.tag)->AddComponent<Recorder>();
        r->tag = c.tag;
        r->executionOrder = c.order;
    }
    test::RunFrames(1);
    std::vector<std::string> updates;
    // The dot in the suffix matters: "a.LateUpdate" ends with "Update" but not with ".Update", so
    // late updates are filtered out.
    for (const auto& s : g_calls)
        if (s.ends_with(".Update")) updates.push_back(s);
    EXPECT_EQ(updates,
              (std::vector<std::string>{"first.Update", "a.Update", "b.Update", "late.Update"}));
}

TEST_F(SceneLifecycle, DisablingAComponentSkipsItsUpdates) {
    auto* r = GameObject::Create("o")->AddComponent<Recorder>();
    test::RunFrames(1);
    r->SetEnabled(false);
    // The list is cleared after the component is disabled, which also drops its OnDisable entry
    // and leaves only what the next two frames add.
    g_calls.clear();
    test::RunFrames(2);
    EXPECT_TRUE(g_calls.empty());
    r->SetEnabled(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable"}));
}

TEST_F(SceneLifecycle, TemplateCopyKeepsTreeValuesAndWakesCopies) {
    GameObject* tmpl = GameObject::Create("card");
    tmpl->transform.localPosition = {3, 4, 5};
    tmpl->AddComponent<Recorder>()->tag = "tmpl";
    GameObject* face = GameObject::Create("face", tmpl);
    face->transform.localScale = {2, 2, 1};
    tmpl->SetActive(false);
    // The template was active while it was built, so its own hooks are dropped here and only the
    // copy's remain to be checked.
    g_calls.clear();

    GameObject* copy = GameObject::Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf()) << "an inactive template gives an inactive copy";
    copy->SetActive(true);
    EXPECT_EQ(copy->transform.localPosition, Vec3(3, 4, 5));
    ASSERT_NE(copy->FindChild("face"), nullptr);
    EXPECT_EQ(copy->FindChild("face")->transform.localScale, Vec3(2, 2, 1));
    auto* rec = copy->GetComponent<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->tag, "tmpl");
    // The copied tag is already in place when the copy wakes. Just two entries means that making
    // the inactive copy called no hook and that the template itself stayed asleep.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}));
}

TEST_F(SceneLifecycle, WorldTransformFollowsParentsAndReparenting) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localScale = {2, 2, 1};
    parent->transform.localRotation = 90;
    GameObject* child = GameObject::Create("child", parent);
    child->transform.localPosition = {1, 0, 1};
    const Vec3 w = child->transform.position();
    // The child's offset (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved
    // by (10, 0), which gives (10, 2).
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(w.z, 1, 1e-4);
    // The second argument keeps the world position, so with no parent left the local position
    // becomes (10, 2).
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform.localPosition.x, 10, 1e-4);
    EXPECT_NEAR(child->transform.localPosition.y, 2, 1e-4);
    EXPECT_EQ(Scene::Get().roots().size(), 2u);
}

// The flag is cached on each object; after any mix of switches, moves, new children and
// destructions it must equal the walk up the parents.
TEST_F(SceneLifecycle, ActiveInHierarchyFollowsEveryChangeAboveIt) {
    // The fixed seed repeats the same sequence in every run, so a failure at some step can be
    // reproduced.
    std::mt19937 rng(11);
    std::vector<GameObject*> objects{GameObject::Create("root")};
    // This is the reference answer: an object is active only if neither it nor any parent above it
    // is switched off or destroyed.
    const auto walked = [](const GameObject* o) {
        for (; o; o = o->parent())
            if (!o->activeSelf() || o->destroyed()) return false;
        return true;
    };
    for (int step = 0; step < 2000; ++step) {
        GameObject* o = objects[rng() % objects.size()];
        GameObject* other = objects[rng() % objects.size()];
        switch (rng() % 6) {
            case 0:
            case 1: o->SetActive(!o->activeSelf()); break;
            // The other object may be o itself or one of its descendants. SetParent must not form
            // a loop from that, or the walk up the parents would never end.
            case 2: o->SetParent(rng() % 4 == 0 ? nullptr : other); break;
            case 3: objects.push_back(GameObject::Create("c" + std::to_string(step), o)); break;
            case 4:
                if (rng() % 8 == 0) GameObject::Destroy(o);
                break;
            default:
                // The frame's end frees what was destroyed.
                std::erase_if(objects, [](GameObject* x) { return x->destroyed(); });
                // Destroyed objects were taken off the list just before, because this frame frees
                // them and the pointers could not be read afterwards.
                Engine::RunFrame(1.0 / 60);
                // The list must never be empty, since each step picks an object by a remainder of
                // its size.
                if (objects.empty()) objects.push_back(GameObject::Create("root"));
                break;
        }
        for (const GameObject* x : objects)
            ASSERT_EQ(x->activeInHierarchy(), walked(x)) << x->name << " at step " << step;
    }
}

TEST_F(SceneLifecycle, SceneSearchFindsFirstActiveInCreationOrder) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>()->tag = "a";
    GameObject::Create("b")->AddComponent<Recorder>()->tag = "b";
    EXPECT_EQ(Scene::Get().FindObjectOfType<Recorder>()->tag, "a");
    a->SetActive(false);
    EXPECT_EQ(Scene::Get().FindObjectOfType<Recorder>()->tag, "b");
    // Passing true includes inactive objects, so a is found again, being the older of the two.
    EXPECT_EQ(Scene::Get().FindObjectOfType<Recorder>(true)->tag, "a");
}

class SelfDestroyer : public Component {
public:
    void Awake() override { GameObject::Destroy(gameObject()); }
};

TEST_F(SceneLifecycle, DestroyingInAwakeIsSafeAndFreesTheObject) {
    GameObject* o = GameObject::Create("doomed");
    o->AddComponent<SelfDestroyer>();
    // Awake has already run by now and marked the object for destruction. It must still accept
    // another component, because it is only freed at the end of the frame.
    o->AddComponent<Recorder>();
    test::RunFrames(1);
    EXPECT_EQ(Scene::Get().objectCount(), 0u);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 0);
}

}  // namespace
}  // namespace pellix
