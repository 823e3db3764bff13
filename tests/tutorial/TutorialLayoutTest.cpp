// The tutorial's texts in the real game scene: at every window shape and in the languages with
// the longest or unbreakable lines, every letter of every page stands inside the window and off
// the board and the next card's tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/PlatformServices.h"
#include "engine/TextMesh.h"
#include "game/Pellix.h"
#include "presentation/GameCamera.h"
#include "support/SceneHarness.h"
#include "support/TestSupport.h"
#include "text/InlineGlyphPicture.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"
#include "tutorial/Tutorial.h"

namespace pellix::test {
namespace {

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    bool Inside(const Box& o, float slack) const {
        return left >= o.left - slack && right <= o.right + slack && bottom >= o.bottom - slack &&
               top <= o.top + slack;
    }
};

struct Shape {
    int width, height;
};

class TutorialLayoutTest : public ::testing::TestWithParam<Shape>, protected SceneHarness {
protected:
    void SetUp() override {
        // A screen of the case's shape, with its own storage folder.
        screen = std::make_unique<FolderScreen>(dir.path(), "layout-device", GetParam().width,
                                                GetParam().height);
        Platform::Install(screen.get());
        Font::ClearAll();  // fonts an earlier test made without the assets load again
        BuildScene(dir.File("prefs.db"), false, GetParam().width, GetParam().height);
        Frames(120);  // a fresh device: the tutorial starts
    }
    void TearDown() override {
        CloseScene();
        Platform::Install(nullptr);
    }
    // A rectangle of the board's units in world units.
    static Box OnBoard(const Transform& board, float left, float bottom, float right, float top) {
        const Vec3 a = board.TransformPoint({left, bottom, 0});
        const Vec3 b = board.TransformPoint({right, top, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The ink of every drawn letter under `holder`, and the box of every button glyph.
    static std::vector<Box> Letters(GameObject* holder, std::vector<Box>* glyphs = nullptr) {
        std::vector<Box> boxes;
        std::vector<GameObject*> todo = {holder};
        while (!todo.empty()) {
            GameObject* go = todo.back();
            todo.pop_back();
            for (GameObject* c : go->children())
                if (c->activeSelf()) todo.push_back(c);
            if (const auto* picture = go->GetComponent<InlineGlyphPicture>();
                picture && glyphs && !picture->mesh().vertices.empty()) {
                Box g{1e9f, 1e9f, -1e9f, -1e9f};
                for (const Vec3& v : picture->mesh().vertices) {
                    const Vec3 p = go->transform.TransformPoint(v);
                    g = {std::min(g.left, p.x), std::min(g.bottom, p.y), std::max(g.right, p.x),
                         std::max(g.top, p.y)};
                }
                glyphs->push_back(g);
            }
            const auto* text = go->GetComponent<TextMesh>();
            // A space's placeholder is never seen.
            if (!text || text->character() == 0 || text->character() == U' ' ||
                text->character() == LetterSpacer::kSpacePlaceholder || text->renderedWidth() <= 0)
                continue;
            const Vec2 c = text->boundsCenter();
            const float hw = text->renderedWidth() / 2, hh = text->renderedHeight() / 2;
            const Vec3 a = go->transform.TransformPoint({c.x - hw, c.y - hh, 0});
            const Vec3 b = go->transform.TransformPoint({c.x + hw, c.y + hh, 0});
            boxes.push_back(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        }
        return boxes;
    }
    TempDir dir;
    std::unique_ptr<FolderScreen> screen;
};

TEST_P(TutorialLayoutTest, EveryPageStandsInTheWindowAndOffTheCards) {
    Tutorial* tutorial = Tutorial::I();
    Pellix* game = Pellix::I();
    ASSERT_TRUE(tutorial);
    ASSERT_TRUE(game && tutorial->tutorials);
    ASSERT_TRUE(tutorial->IsActive());
    const Transform& board = game->ui.board->transform;
    // The board with its backing, and the next card's tab above it.
    const Box cards = OnBoard(board, -180, -252, 180, 252);
    const Box tab = OnBoard(board, -70, 286, 70, 414);
    const Vec3 cam = Camera::main()->transform().position();
    const float w = GameCamera::GetWidth(), h = GameCamera::GetHeight();
    const Box window = {cam.x - w / 2, cam.y - h / 2, cam.x + w / 2, cam.y + h / 2};
    for (Language language : {Language::English, Language::German, Language::Russian,
                              Language::Japanese, Language::Arabic, Language::ChineseSimplified}) {
        Localizer::I()->SetLanguage(language);
        for (GameObject* page : tutorial->tutorials->children()) {
            for (GameObject* other : tutorial->tutorials->children())
                other->SetActive(other == page);
            Frames(2);
            std::vector<Box> glyphs;
            std::vector<Box> letters = Letters(page, &glyphs);
            EXPECT_FALSE(letters.empty()) << page->name;
            // The first two pages show the move control; a button glyph takes its own room in
            // the line: no letter runs into it.
            if (page->name == "010Welcome" || page->name == "020OneTwo") {
                EXPECT_FALSE(glyphs.empty()) << page->name;
            }
            for (const Box& g : glyphs)
                for (const Box& b : letters)
                    EXPECT_FALSE(b.Overlaps(g)) << page->name << " has a letter on a glyph";
            letters.insert(letters.end(), glyphs.begin(), glyphs.end());
            for (const Box& b : letters) {
                EXPECT_FALSE(b.Overlaps(cards)) << page->name << " covers the board";
                EXPECT_FALSE(b.Overlaps(tab))
                    << page->name << " covers the next card in " << int(language) << " at "
                    << b.left << "," << b.bottom << "," << b.right << "," << b.top << " tab "
                    << tab.left << "," << tab.bottom << "," << tab.right << "," << tab.top;
                EXPECT_TRUE(b.Inside(window, 0.5f)) << page->name << " leaves the window";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialLayoutTest,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 2160}, Shape{1920, 1080},
                                           Shape{480, 640}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace pellix::test
