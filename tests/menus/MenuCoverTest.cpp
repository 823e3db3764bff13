// What a player sees of the menus in the real main scene: a question hides whatever lies where
// it comes to rest (the board with its cards, asked from the carousel) in the palette in force,
// and a carousel page at rest shows nothing of the pages beside it, in windows of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/MenuParts.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "menus/ConfirmDeleteMenu.h"
#include "menus/ConfirmMenu.h"
#include "menus/ConfirmQuitAppMenu.h"
#include "menus/MoreMasterMenu.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/SolidRect.h"
#include "support/SceneHarness.h"
#include "support/WorldBounds.h"
#include "text/LetterSpacer.h"
#include "tutorial/TutorialSkipMenu.h"

namespace pellix::test {
namespace {

// The rectangle the camera shows, in world units: half the view's width and height to each side of
// the camera's position, given in the order left, bottom, right, top. It is worked out anew at
// each call, so take it after the camera has come to rest.
WorldRect View() {
    const Vec3 c = Camera::main()->transform().position();
    const float halfW = GameCamera::GetWidth() / 2, halfH = GameCamera::GetHeight() / 2;
    return {c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
}

// Walks from the object itself up to the root, so an object counts as under its own name. Matching
// by name lets a test pick out "FocusArrow" without holding a pointer to it.
bool IsUnder(const GameObject* go, const std::string& ancestor) {
    for (const Transform* t = &go->transform; t; t = t->parent())
        if (t->gameObject()->name == ancestor) return true;
    return false;
}
// Matches the very object, not its name, so two pages that happened to share a name would still be
// told apart.
bool IsUnder(const GameObject* go, const GameObject* ancestor) {
    for (const Transform* t = &go->transform; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Puts each parent's name in front on the way up, so a label in a panel of a menu reads
// "Menu/Panel/Label" in a failure message.
std::string PathOf(const GameObject* go) {
    std::string path = go->name;
    for (const Transform* t = go->transform.parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

class MenuCoverTest : public ::testing::Test, protected SceneHarness {
protected:
    void SetUp() override {
        BuildScene(dir.File("prefs.db"), true);
        Frames(112);
    }
    // The scene closes while its screen is still installed. The platform holds only a raw pointer
    // to that screen, so it is taken back here, before the fixture's members are destroyed.
    void TearDown() override {
        CloseScene();
        Platform::Install(nullptr);
    }
    // A fresh device with a window of this shape.
    void OpenAt(int width, int height) {
        CloseScene();
        screen_ = std::make_unique<FolderScreen>(dir.path(), "cover", width, height);
        Platform::Install(screen_.get());
        // The counter gives each device its own file, prefs1.db, then prefs2.db, so nothing saved
        // at one window shape carries over to the next.
        BuildScene(dir.File("prefs" + std::to_string(++device_) + ".db"), true, width, height);
        Frames(112);
    }
    // Waits out the camera's travel, however long it takes, then 40 frames more for whatever still
    // settles after it.
    static void Rest() {
        while (GameCamera::moving) Frames(1);
        Frames(40);
    }
    // A game with cards on the board, paused into the carousel: a question asked from there
    // comes to rest over the board.
    MoreMasterMenu* PlayAndPause() {
        Press(Key::Return, 1);
        Frames(60);
        Press(Key::Left, 1);
        Frames(30);
        Press(Key::Escape, 1);
        Rest();
        MoreMasterMenu* more = MoreMasterMenu::Load();
        // Null when the pause did not end in the carousel, so callers assert on the result before
        // they use it.
        return more && more->activated ? more : nullptr;
    }

    TempDir dir;

private:
    std::unique_ptr<FolderScreen> screen_;
    int device_ = 0;
};

TEST_F(MenuCoverTest, EveryQuestionHidesTheBoardItComesToRestOver) {
    MoreMasterMenu* more = PlayAndPause();
    ASSERT_NE(more, nullptr);
    struct Case {
        const char* name;
        Menu* dialog;
    };
    // All four questions are loaded while this list is built, before the first of them is shown.
    for (const Case c : {Case{"ConfirmMenu", ConfirmMenu::Load()},
                         Case{"ConfirmQuitAppMenu", ConfirmQuitAppMenu::Load()},
                         Case{"ConfirmDeleteMenu", ConfirmDeleteMenu::Load()},
                         Case{"TutorialSkipMenu", TutorialSkipMenu::Load()}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.dialog, nullptr);
        // The carousel is handed over as the menu to return to, which GoBack relies on at the end
        // of the case.
        c.dialog->Activate(more);
        Rest();
        ASSERT_TRUE(c.dialog->activated);
        GameObject* back = c.dialog->gameObject()->FindChild("Backdrop");
        ASSERT_NE(back, nullptr);
        const SolidRect* backdrop = back->GetComponent<SolidRect>();
        const Vec3 at = back->transform.position();
        const WorldRect view = View();
        // Opaque, and over the whole view (this window is lower than the distance between
        // stacked menus).
        EXPECT_EQ(backdrop->color.a, 1.0f);
        // The position is the rectangle's centre: a backdrop 400 wide at x = 10 reaches from -190
        // to 210. The sides must cover the view exactly; top and bottom may fall short by half a
        // unit.
        EXPECT_LE(at.x - backdrop->size.x / 2, view.left);
        EXPECT_GE(at.x + backdrop->size.x / 2, view.right);
        EXPECT_LE(at.y - backdrop->size.y / 2, view.bottom + 0.5f);
        EXPECT_GE(at.y + backdrop->size.y / 2, view.top - 0.5f);
        // Everything else in view sorts behind it; the question's own parts in front.
        int behind = 0;
        for (const MeshRenderer* r : MeshRenderer::Active()) {
            if (!r->mesh || r->mesh->vertices.empty() || !Bounds(*r).Overlaps(view)) continue;
            const GameObject* go = r->gameObject();
            // Smaller depth is nearer the camera. With the backdrop at 10, a part of the question
            // at 9.5 passes and a card at 12 lies hidden; equal depth fails either way.
            const float depth = r->transform().position().z + r->depthOffset;
            if (go == back) continue;
            // The focus arrow is no child of the question but points at its buttons, so it too
            // must be in front.
            if (IsUnder(go, c.dialog->gameObject()->name) || IsUnder(go, "FocusArrow")) {
                EXPECT_LT(depth, at.z) << PathOf(go);
                continue;
            }
            EXPECT_GT(depth, at.z) << PathOf(go) << " draws over the question";
            ++behind;
        }
        // Without this count, a view with nothing behind the backdrop would pass the loop above
        // unnoticed.
        EXPECT_GT(behind, 0) << "the board's cards lie behind the question";
        // Each case ends back in the carousel, so the next question is asked from the same place.
        c.dialog->GoBack();
        Rest();
        ASSERT_TRUE(more->activated);
    }
}

// The question is loaded before the palette changes, so the colours checked below are right only
// if showing it picks them up afresh.
TEST_F(MenuCoverTest, AQuestionWearsThePaletteInForceWhenItShows) {
    MoreMasterMenu* more = PlayAndPause();
    ASSERT_NE(more, nullptr);
    ConfirmQuitAppMenu* q = ConfirmQuitAppMenu::Load();
    ASSERT_NE(q, nullptr);
    // Built by day, asked at night.
    PaletteSwapper::SetPalette(PaletteType::Night, false);
    q->Activate(more);
    Rest();
    GameObject* root = q->gameObject();
    // Looks for the rectangle on the named part or below it. A missing part gives the clear
    // colour, which shows up as a failed comparison instead of a null access.
    const auto colorOf = [&](const char* part) {
        GameObject* go = root->FindDescendant(part);
        const SolidRect* r = go ? go->GetComponentInChildren<SolidRect>(true) : nullptr;
        return r ? r->color : Color::Clear();
    };
    EXPECT_EQ(colorOf("Backdrop"), PaletteColors::GetColor(PellixColor::COLOR_BG));
    EXPECT_EQ(colorOf("Panel"), MenuParts::BarColor());
    const LetterSpacer* question = root->FindDescendant("Question")->GetComponent<LetterSpacer>();
    EXPECT_EQ(question->originalColor, PaletteColors::GetColor(PellixColor::TEXT_LIGHT));
}

TEST_F(MenuCoverTest, ACarouselPageAtRestShowsNothingOfThePagesBesideIt) {
    struct Case {
        int width, height;
    };
    // Width to height runs from 1:2 through 9:16 and 3:4 to 16:9; the wider the view, the nearer
    // its sides come to the neighbouring pages.
    for (const Case c : {Case{720, 1280}, Case{1920, 1080}, Case{480, 640}, Case{1080, 2160}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        OpenAt(c.width, c.height);
        Press(Key::M, 1);
        Rest();
        MoreMasterMenu* more = MoreMasterMenu::Load();
        ASSERT_TRUE(more && more->activated);
        for (int page = 0; page < more->numMenus(); ++page) {
            // The carousel is expected to open on page 0, so that page needs no key; with three
            // pages E is pressed twice. The index check below keeps the loop and the strip in
            // step.
            if (page > 0) Press(Key::E, 1);  // the next page
            Frames(40);                       // the strip settles
            ASSERT_EQ(more->onIndex(), page);
            const WorldRect view = View();
            const Menu* shown = more->subMenus[size_t(page)];
            for (const MeshRenderer* r : MeshRenderer::Active()) {
                if (!r->mesh || r->mesh->vertices.empty()) continue;
                const GameObject* go = r->gameObject();
                for (const Menu* m : more->subMenus) {
                    // Renderers that belong to no page, or to the page shown, are not judged.
                    if (m == shown || !IsUnder(go, m->gameObject())) continue;
                    EXPECT_FALSE(Bounds(*r).Overlaps(view)) << PathOf(go) << " shows on page "
                                                            << page;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pellix::test
