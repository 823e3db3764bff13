// End to end: scripted mouse, touch, keys and pad reach the gesture records and the action
// states through the same raw input path as real devices, read back from the "input" state.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TestSupport.h"

namespace pellix::test {
namespace {
using json = nlohmann::json;

// Each test feeds a text script to the game binary in a process of its own and judges the run by
// the JSON lines it prints. RunScript collects those lines by frame number, so a test can look
// only at frames where its script asked for "state". REQUIRE_INPUT_STATE guards the first such
// frame before the test reads into it. Totals and counters run on from the start of the process,
// while lists such as taps and flicks belong to one frame. kDt has to equal the --dt argument,
// 0.015625, or frame counts no longer convert to seconds.
constexpr double kDt = 1.0 / 64.0;

// Runs a script headless in a 1000 x 600 window at 96 dpi and a fixed step; returns the state
// lines by frame.
std::map<int, json> RunScript(const std::string& script) {
    TempDir dir;
    // The temporary stream closes, and so flushes, at the end of this statement, before the game
    // opens the script.
    std::ofstream(dir.File("script.txt")) << script;
    const auto r =
        RunProcess({GameBinary(), "--headless", "--tutorial-done", "--data-dir", dir.File("data"), "--service-dir",
                    dir.File("service"), "--seed", "7", "--size", "1000x600", "--dpi", "96", "--dt",
                    "0.015625", "--script", dir.File("script.txt")});
    // An ASSERT cannot be used in a function that returns a value, so after a failed run the lines
    // that did arrive are still parsed and returned.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<int, json> states;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that is not JSON gives a discarded value, which fails
        // is_object and is skipped, so log output may mix with the state lines.
        json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("frame")) states[j["frame"].get<int>()] = j;
    }
    return states;
}

// A macro rather than a function, because ASSERT returns only from the function it stands in and
// here that must be the test. Without the check, s[frame] would quietly insert a null for a frame
// that printed nothing.
#define REQUIRE_INPUT_STATE(states, frame)                                   \
    ASSERT_TRUE(states.count(frame)) << "no state line for frame " << frame; \
    ASSERT_TRUE(states.at(frame).contains("input")) << "the main scene carries the input layer"

TEST(InputEndToEnd, MouseClicksTapAndMouseDragsFlick) {
    auto s = RunScript(
        "@1 mouse down 500 300\n@2 mouse up 500 300\n@3 state\n"
        "@10 mouse down 300 320\n@11 mouse move 340 320\n@12 mouse move 380 320\n"
        "@13 mouse move 420 320\n@14 mouse up 420 320\n@14 state\n@20 state\n@21 quit\n");
    REQUIRE_INPUT_STATE(s, 3);
    const json& t = s[3]["input"]["touch"];
    EXPECT_EQ(t["totals"]["taps"], 1);
    EXPECT_EQ(t["lastTap"]["count"], 1);
    EXPECT_LT(t["lastTap"]["id"].get<int>(), 0);                  // a mouse-driven finger
    EXPECT_DOUBLE_EQ(t["lastTap"]["pos"][1].get<double>(), 300);  // y counts from the bottom

    const json& f = s[14]["input"]["touch"];
    ASSERT_EQ(f["flicks"].size(), 1u);  // on the release frame itself
    EXPECT_TRUE(f["flicks"][0]["onRelease"].get<bool>());
    EXPECT_NEAR(f["flicks"][0]["dir"][0].get<double>(), 1, 1e-4);
    // Window y 320 in a height of 600 is 280 from the bottom. The tap at 300 reads the same from
    // either side, so only this line proves the flip.
    EXPECT_NEAR(f["flicks"][0]["startPos"][1].get<double>(), 280, 1e-4);
    // Six frames after the release the total is still one: the drag was not counted a second time.
    EXPECT_EQ(s[20]["input"]["touch"]["totals"]["flicks"], 1);
    EXPECT_TRUE(s[20]["input"]["device"]["usingMouse"].get<bool>());
}

TEST(InputEndToEnd, TouchesTapTwiceHoldFlickAndIgnoreTheEdge) {
    auto s = RunScript(
        // A double tap.
        "@1 touch down 1 500 300\n@2 touch up 1 500 300\n"
        "@5 touch down 2 510 300\n@6 touch up 2 510 300\n@6 state\n"
        // A finger resting a third of a second.
        "@10 touch down 3 500 300\n@32 state\n@33 touch up 3 500 300\n"
        // From the left edge into the screen: nothing at all.
        "@40 state\n@41 touch down 4 8 300\n@42 touch move 4 100 300\n@43 touch move 4 300 300\n"
        "@44 touch up 4 300 300\n@45 state\n"
        // A quick stroke to the left.
        "@50 touch down 5 600 300\n@51 touch move 5 560 300\n@52 touch move 5 520 300\n"
        "@53 touch up 5 500 300\n@53 state\n@54 quit\n");
    REQUIRE_INPUT_STATE(s, 6);
    EXPECT_EQ(s[6]["input"]["touch"]["taps"].size(), 1u);
    // The second tap comes from another finger id, 10 px away and four frames later, and still
    // continues the count of the first.
    EXPECT_EQ(s[6]["input"]["touch"]["taps"][0]["count"], 2);
    EXPECT_EQ(s[6]["input"]["touch"]["taps"][0]["id"], 2);

    // Down at frame 10 and read at frame 32 makes 22 / 64 = 0.34 s of rest.
    const json& h = s[32]["input"]["touch"]["holds"];
    ASSERT_EQ(h.size(), 1u);
    EXPECT_TRUE(h[0]["firstHold"].get<bool>());
    EXPECT_GT(h[0]["lifetime"].get<double>(), 0.2);
    EXPECT_EQ(s[32]["input"]["touch"]["slides"][0]["state"], "HELD");

    // Finger 3 lifts at frame 33, so its effects are already in the totals of frame 40. Comparing
    // totals instead of one frame's records also catches a gesture reported anywhere between
    // frames 41 and 45.
    const json& before = s[40]["input"]["touch"]["totals"];
    const json& after = s[45]["input"]["touch"]["totals"];
    EXPECT_EQ(before, after);

    const json& f = s[53]["input"]["touch"]["flicks"];
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0]["dir"][0].get<double>(), -1, 1e-4);
    EXPECT_EQ(f[0]["id"], 5);
    EXPECT_TRUE(s[53]["input"]["device"]["usingTouch"].get<bool>());
}

TEST(InputEndToEnd, KeysDriveActionsAndHeldNavigationRepeats) {
    std::string script =
        "@1 key down Right\n@66 key up Right\n@72 state\n"
        "@80 key down Return\n@81 key up Return\n@82 key down Left Shift\n@84 state\n"
        "@85 key up Left Shift\n@86 key down Escape\n@87 key up Escape\n@88 key down M\n"
        "@89 key up M\n@90 key down Tab\n@91 key up Tab\n@92 state\n@93 quit\n";
    auto s = RunScript(script);
    REQUIRE_INPUT_STATE(s, 72);
    const json& nav = s[72]["input"]["actions"]["Menu/Navigate"];
    EXPECT_EQ(nav["downs"], 1);
    EXPECT_EQ(nav["ups"], 1);
    const int down = nav["downFrame"];
    const json& repeats = nav["repeatFrames"];
    ASSERT_EQ(repeats.size(), 6u);  // 0.45 s to 0.95 s while held for 65 frames (1.0 s)
    for (size_t i = 0; i < repeats.size(); ++i) {
        // Repeats can only fall on frames, so each may come up to two frames late but not early.
        // The first is due at 0.45 s: frame 28 after the press is 0.4375 s, too soon, and frame 29
        // is 0.453 s, inside the window.
        const double after = (repeats[i].get<int>() - down) * kDt;
        EXPECT_GE(after, 0.45 + 0.1 * i - 1e-9) << i;
        EXPECT_LE(after, 0.45 + 0.1 * i + 2 * kDt + 1e-9) << i;
    }
    const json& move = s[72]["input"]["actions"]["Game/Move"];
    // The same held key that repeats Menu/Navigate triggers Game/Move just once.
    EXPECT_EQ(move["triggers"], 1);
    EXPECT_EQ(move["lastTriggeredValue"], json::array({1.0, 0.0}));

    const json& a84 = s[84]["input"]["actions"];
    EXPECT_EQ(a84["Menu/Select"]["downs"], 1);
    // Shift went down at frame 82 and is released only at 85, so the action is still On here; its
    // "ups" is checked in the state of frame 92.
    EXPECT_EQ(a84["Game/Toggle Preview"]["state"], "On");
    EXPECT_EQ(s[84]["input"]["glyphs"]["preview"], "glyph_kb_shift");

    const json& a92 = s[92]["input"]["actions"];
    EXPECT_EQ(a92["Menu/Back"]["downs"], 1);
    EXPECT_EQ(a92["Menu/Cancel"]["triggers"], 1);
    EXPECT_EQ(a92["Game/Toggle Preview"]["ups"], 1);
    EXPECT_EQ(a92["Game/Goto Menu"]["triggers"], 1);
    EXPECT_EQ(a92["Game/Goto Stats"]["triggers"], 1);
    EXPECT_TRUE(s[92]["input"]["device"]["usingKeyboard"].get<bool>());
}

TEST(InputEndToEnd, PadIsPairedAndItsButtonsAndStickDriveActions) {
    auto s = RunScript(
        "@1 pad connect Xbox Wireless Controller\n@2 pad button down a\n@3 pad button up a\n"
        "@5 pad axis leftx 1\n@6 pad axis leftx 0\n@8 pad button down dpright\n"
        "@9 pad button up dpright\n@10 pad button down start\n@11 pad button up start\n"
        "@12 state\n@13 quit\n");
    REQUIRE_INPUT_STATE(s, 12);
    const json& in = s[12]["input"];
    EXPECT_EQ(in["device"]["gamepadType"], "Xbox");
    EXPECT_TRUE(in["device"]["usingGamepad"].get<bool>());
    EXPECT_EQ(in["device"]["pairedPads"].size(), 1u);
    EXPECT_EQ(in["actions"]["Menu/Select"]["downs"], 1);
    EXPECT_EQ(in["actions"]["Game/Move Stick"]["triggers"], 1);
    EXPECT_NEAR(in["actions"]["Game/Move Stick"]["lastTriggeredValue"][0].get<double>(), 1, 1e-5);
    // Stick and d-pad were both pushed right, yet Game/Move triggers once and Game/Move Stick
    // once, while Menu/Navigate below counts both pushes.
    EXPECT_EQ(in["actions"]["Game/Move"]["triggers"], 1);
    EXPECT_EQ(in["actions"]["Game/Move"]["lastTriggeredValue"], json::array({1.0, 0.0}));
    // The stick and the d-pad both steer menus.
    EXPECT_EQ(in["actions"]["Menu/Navigate"]["downs"], 2);
    EXPECT_EQ(in["actions"]["Game/Goto Menu"]["triggers"], 1);
    EXPECT_EQ(in["glyphs"]["select"], "glyph_xbox_a");
}

}  // namespace
}  // namespace pellix::test
