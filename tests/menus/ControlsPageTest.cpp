// The controls page in the real main scene: the keyboard's focus arrow, on any of the page's
// binding buttons, covers none of the page's writing (row names, bindings) in any language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "input/MenuNavigation.h"
#include "menus/ControlsMenu.h"
#include "menus/MoreMasterMenu.h"
#include "presentation/GameCamera.h"
#include "support/SceneHarness.h"
#include "support/WorldBounds.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix::test {
namespace {

// The text a renderer draws a glyph of, or null when it is no text's.
const LetterSpacer* TextOf(const GameObject* go) {
    for (const Transform* t = &go->transform; t; t = t->parent())
        if (const auto* text = t->gameObject()->GetComponent<LetterSpacer>()) return text;
    return nullptr;
}

bool IsUnder(const GameObject* go, const GameObject* ancestor) {
    for (const Transform* t = &go->transform; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

class ControlsPageTest : public ::testing::Test, protected SceneHarness {
protected:
    void SetUp() override {
        BuildScene(dir.File("prefs.db"), true);
        Frames(112);
    }
    void TearDown() override { CloseScene(); }
    static void Rest() {
        while (GameCamera::moving) Frames(1);
        Frames(40);
    }
    // What the focus arrow overlaps of the page's texts, named for the failure message.
    static std::string CoveredText(const ControlsMenu& page) {
        const MenuNavigation* nav = MenuNavigation::I();
        const MeshRenderer* arrow =
            nav && nav->pointSide ? nav->pointSide->GetComponent<MeshRenderer>() : nullptr;
        if (!arrow || !arrow->gameObject()->activeInHierarchy()) return "(no arrow shown)";
        const WorldRect a = Bounds(*arrow);
        for (const MeshRenderer* r : MeshRenderer::Active()) {
            if (!r->mesh || r->mesh->vertices.empty() || !IsUnder(r->gameObject(), page.gameObject()))
                continue;
            const LetterSpacer* text = TextOf(r->gameObject());
            if (text && Bounds(*r).Overlaps(a)) return text->gameObject()->transform.parent()->gameObject()->name + "/" + text->gameObject()->name + " \"" + text->text + "\"";
        }
        return "";
    }

    TempDir dir;
};

TEST_F(ControlsPageTest, TheFocusArrowCoversNoWritingInAnyLanguage) {
    Press(Key::M, 1);
    Rest();
    MoreMasterMenu* more = MoreMasterMenu::Load();
    ASSERT_TRUE(more && more->activated);
    ControlsMenu* page = nullptr;
    for (int i = 0; i < more->numMenus() && !page; ++i) {
        if (auto* c = dynamic_cast<ControlsMenu*>(more->subMenus[size_t(more->onIndex())]))
            page = c;
        else
            Press(Key::E, 1), Frames(40);
    }
    ASSERT_TRUE(page) << "the controls page is in the carousel";
    for (int l = 0; l <= int(Language::Swedish); ++l) {
        Localizer::I()->SetLanguage(Language(l));
        Frames(2);
        SCOPED_TRACE("language " + std::to_string(l));
        // A player on keys finds the focus on the first row's key; down the key column, over
        // to the pad column, and up it again.
        for (int row = 0; row < kControlCount; ++row) {
            ASSERT_EQ(page->focusedButton(), page->rows[size_t(row)].keyButton) << "row " << row;
            EXPECT_EQ(CoveredText(*page), "") << "row " << row << ", keys";
            if (row + 1 < kControlCount) Press(Key::Down, 1);
        }
        Press(Key::Right, 1);
        for (int row = kControlCount - 1; row >= 0; --row) {
            ASSERT_EQ(page->focusedButton(), page->rows[size_t(row)].padButton) << "row " << row;
            EXPECT_EQ(CoveredText(*page), "") << "row " << row << ", pad";
            if (row > 0) Press(Key::Up, 1);
        }
        Press(Key::Left, 1);  // back to the key column's first row for the next language
        Press(Key::Up, 1);
    }
}

}  // namespace
}  // namespace pellix::test
