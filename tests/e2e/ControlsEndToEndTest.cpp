// The controls page through the headless binary, played by a program: rebinding "Confirm" to K
// and "Back" to the pad's Y, a clash refused with its message, the hints following; after a
// restart K starts a game from the title and Enter no longer does; "Reset" brings Enter back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ScriptPlayer.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::PipedProcess;
using test::TempDir;

class Driver {
public:
    explicit Driver(const TempDir& dir, const std::string& errName)
        : game_({GameBinary(), "--headless", "--tutorial-done", "--size", "720x1280", "--seed",
                 "5", "--lang", "en", "--script", "-", "--data-dir", dir.File("data"),
                 "--service-dir", dir.File("service")},
                dir.File(errName)) {}
    json Send(const std::string& lines) { return player_.Send(lines); }
    json Key(const std::string& key, int wait) { return player_.Key(key, wait); }
    json Tap(const json& state, const std::string& button, int wait) {
        return player_.Tap(state, button, wait);
    }
    // From the title or a game (M pauses it): the carousel, paged right to the controls page.
    json OpenControls() {
        json s = Send("@110 state\n");
        EXPECT_TRUE(s["menu"] == "MainMenu" || s["menu"] == "MidgameMenu") << s["menu"];
        s = Key("M", 90);
        EXPECT_EQ(s["menu"], "MoreMasterMenu");
        for (int i = 0; i < 6 && !HasButton(s, "ControlKey_Select"); ++i) s = Key("E", 40);
        EXPECT_TRUE(HasButton(s, "ControlKey_Select")) << "the controls page is in the carousel";
        return s;
    }
    // A button of the page in view (the pages beside it are awake too, off the window).
    static bool HasButton(const json& s, const std::string& name) {
        for (const json& b : s["buttons"]) {
            const float x = b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2;
            if (b["name"] == name && b["touchable"].get<bool>() && x > 0 && x < kWidth)
                return true;
        }
        return false;
    }
    static constexpr float kWidth = 720;
    static std::string Focused(const json& s) {
        for (const json& b : s["buttons"])
            if (b["focused"].get<bool>()) return b["name"];
        return "";
    }
    int Quit() { return player_.Quit(); }

private:
    PipedProcess game_;
    test::ScriptPlayer player_{game_};
};

json Keys(const json& s, const char* control) {
    return s["controls"]["bindings"][control]["keys"];
}

TEST(ControlsEndToEnd, AReboundKeyPlaysAfterARestartAndResetBringsBackTheDefault) {
    TempDir dir;
    {
        Driver d(dir, "first.txt");
        json s = d.OpenControls();
        EXPECT_EQ(Keys(s, "Select"), json({"Return", "Keypad Enter", "Space"}));

        s = d.Tap(s, "ControlKey_Select", 3);
        EXPECT_EQ(s["controls"]["waiting"], "Select");
        s = d.Key("K", 3);
        EXPECT_TRUE(s["controls"]["waiting"].is_null());
        EXPECT_EQ(Keys(s, "Select"), json({"K"}));
        EXPECT_EQ(s["controls"]["message"], "Confirm: K");
        const int page = s["more"]["index"];
        EXPECT_TRUE(Driver::HasButton(s, "ControlKey_Select"));

        // Left moves the cards: the menu key may not have it.
        s = d.Tap(s, "ControlKey_Menu", 3);
        s = d.Key("Left", 3);
        EXPECT_EQ(Keys(s, "Menu"), json({"M"}));
        EXPECT_EQ(s["controls"]["message"], "Left - already used by Move left");
        EXPECT_EQ(s["more"]["index"], page) << "neither K nor Left paged the carousel";

        // A pad button, from the scripted pad.
        s = d.Tap(s, "ControlPad_Back", 3);
        EXPECT_EQ(s["controls"]["waitingFor"], "pad");
        s = d.Send("@+1 pad button down y\n@+1 pad button up y\n@+3 state\n");
        EXPECT_EQ(s["controls"]["bindings"]["Back"]["pads"], json({"y"}));
        EXPECT_EQ(d.Quit(), 0);
    }
    {
        Driver d(dir, "second.txt");
        json s = d.Send("@110 state\n");
        ASSERT_EQ(s["menu"], "MainMenu");
        EXPECT_EQ(s["input"]["glyphs"]["select"], "glyph_kb_K") << "the hint shows the new key";
        s = d.Key("Return", 60);
        EXPECT_EQ(s["menu"], "MainMenu") << "Enter no longer confirms";
        s = d.Key("K", 60);
        EXPECT_EQ(s["menu"], "MidgameMenu") << "K starts the game";
        EXPECT_EQ(s["game"]["state"], "PLAYING");
        EXPECT_EQ(d.Quit(), 0);
    }
    {
        Driver d(dir, "third.txt");
        json s = d.OpenControls();
        EXPECT_EQ(Keys(s, "Select"), json({"K"})) << "kept on the device";
        s = d.Tap(s, "ResetControls", 3);
        EXPECT_EQ(Keys(s, "Select"), json({"Return", "Keypad Enter", "Space"}));
        EXPECT_EQ(s["controls"]["bindings"]["Back"]["pads"], json({"b"}));
        EXPECT_EQ(s["input"]["glyphs"]["select"], "glyph_kb_enter");
        // By keys alone: a first push puts the focus on the first row, Down and Right move it,
        // Enter asks for a button, Escape keeps the old one; the strip stays on the page.
        const int page = s["more"]["index"];
        s = d.Key("Down", 3);
        EXPECT_EQ(Driver::Focused(s), "ControlKey_Up");
        s = d.Key("Down", 3);
        EXPECT_EQ(Driver::Focused(s), "ControlKey_Down");
        s = d.Key("Right", 3);
        EXPECT_EQ(Driver::Focused(s), "ControlPad_Down");
        s = d.Key("Return", 3);
        EXPECT_EQ(s["controls"]["waiting"], "Down");
        EXPECT_EQ(s["controls"]["waitingFor"], "pad");
        s = d.Key("Escape", 3);
        EXPECT_TRUE(s["controls"]["waiting"].is_null());
        EXPECT_EQ(s["controls"]["bindings"]["Down"]["pads"], json({"dpdown"}));
        EXPECT_EQ(s["more"]["index"], page);
        EXPECT_EQ(s["menu"], "MoreMasterMenu") << "Escape while waiting does not ask to quit";
        EXPECT_EQ(d.Quit(), 0);
    }
}

}  // namespace
}  // namespace pellix
