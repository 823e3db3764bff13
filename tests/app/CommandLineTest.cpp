/*
 * Checks that argument lists become options or an error text, that the help text and the manual
 * page carry the options, and that scripts of timed input are read and played. ParseCommandLine
 * hands back options together with an error, empty on success, so tests look at the error first. A
 * ScriptPlayer is filled at once by Parse or line by line after BeginStream; then, for a frame,
 * ApplyInput carries out its input and QueriesFor collects its state and screenshot lines. Keys
 * and pads land in the one shared RawInput, so tests that play them reset it before and after, and
 * call BeginFrame ahead of ApplyInput.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "engine/RawInput.h"

namespace pellix {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    const auto r =
        ParseCommandLine({"--headless", "--size",       "640x960",       "--frames", "12",
                          "--dt",       "0.02",         "--seed",        "99",       "--screenshot",
                          "a.png@5",    "--screenshot", "b.png",         "--script", "s.txt",
                          "--data-dir", "/tmp/x",       "--lang",        "pt-BR",    "--dpi",
                          "160",        "--fullscreen", "--service-dir", "/tmp/s",
                          "--player",   "Zoë",          "--sign-in-screen",
                          "--renderer", "software"});
    // A refused list ends the test here and prints its message; the options below count only after
    // a clean parse.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.player, "Zoë");
    EXPECT_TRUE(o.signInScreen);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.frames, 12);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 99u);
    // Stops the test on a wrong count, because the next lines index both entries.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_EQ(o.screenshots[0].frame, 5);
    // "a.png@5" splits into a file and frame 5; "b.png" names no frame and gets -1, which stands
    // for the default.
    EXPECT_EQ(o.screenshots[1].frame, -1);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.lang, "pt-BR");
    EXPECT_FLOAT_EQ(o.dpi, 160);
    EXPECT_EQ(o.serviceDir, "/tmp/s");
    EXPECT_EQ(o.renderer, RendererSetting::Software);
    EXPECT_FALSE(o.rendererProbe);
    EXPECT_EQ(ParseCommandLine({}).options.renderer, RendererSetting::Auto);
    EXPECT_TRUE(ParseCommandLine({"--renderer-probe"}).options.rendererProbe);
}

TEST(CommandLine, RefusesBadInputWithAMessage) {
    // Each list breaks one rule: an unknown name, a missing value, a malformed or out-of-range
    // number, or two options that exclude each other. 99999999999 does not fit a 32-bit int, "nan"
    // is false in every ordered comparison and so needs its own refusal, and "@3" leaves no file
    // name.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--size", "100"},
        {"--size", "10x10"},
        {"--frames", "0"},
        {"--frames", "abc"},
        {"--dt", "-1"},
        {"--seed"},
        {"--screenshot", "x.png@99999999999"},
        {"--dpi", "nan"},
        {"--screenshot", "@3"},
        {"--realtime", "--dt", "0.02"},
        {"--renderer", "vulkan"},
        {"--renderer"},
    };
    for (const auto& args : bad) {
        const auto r = ParseCommandLine(args);
        // Some lists hold only the option, so its value is printed only when there is one.
        EXPECT_NE(r.error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

TEST(CommandLine, AScreenshotNameMayHoldAnAt) {
    const auto r = ParseCommandLine({"--screenshot", "shot@2x.png", "--screenshot", "a@b.png@12"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.screenshots[0].file, "shot@2x.png");
    EXPECT_EQ(r.options.screenshots[0].frame, -1);
    EXPECT_EQ(r.options.screenshots[1].file, "a@b.png");
    EXPECT_EQ(r.options.screenshots[1].frame, 12);
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = HelpText();
    // This list is kept by hand: a new option is checked here only once its name is added.
    for (const char* opt : {"--help", "--version", "--size", "--fullscreen", "--dpi", "--lang",
                            "--data-dir", "--service-dir", "--headless", "--frames", "--dt",
                            "--seed", "--screenshot", "--script", "--gallery", "--realtime",
                            "--player", "--sign-in-screen", "--renderer", "--renderer-probe"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

// The manual page is the help text in roff: every option line becomes a tagged paragraph with
// its hyphens escaped, the sections become subsections, and nothing is lost on the way.
TEST(CommandLine, ManPageCarriesEveryHelpOption) {
    EXPECT_TRUE(ParseCommandLine({"--man"}).options.man);
    const std::string man = ManPage("1.2.3");
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(man.rfind(".TH PELLIX 6 \"\" \"Pellix 1.2.3\"", 0), 0u) << man.substr(0, 60);
    // Several pieces run across line ends, so they also fix the order of macro, option and
    // description.
    for (const char* line :
         {".SS Window\n", ".SS Automation (also without \\-\\-headless)\n",
          ".TP\n.B \\-\\-frames N\nrun N frames, then quit\n",
          ".TP\n.B \\-\\-screenshot FILE[@FRAME]\n",
          "write a PNG of the frame (default: the last one); repeatable\n",
          ".TP\n.B \\-\\-gallery atlas NAME [day|night] [TEXT]\nevery picture of an atlas",
          ".TP\n.B \\-\\-man\n"})
        EXPECT_NE(man.find(line), std::string::npos) << line;
    // Every option of the help is in the page.
    std::istringstream help(HelpText());
    std::string helpLine;
    int options = 0;
    while (std::getline(help, helpLine)) {
        // Option lines are indented by two spaces and start with two hyphens; headings and
        // continued descriptions are passed over.
        if (helpLine.rfind("  --", 0) != 0) continue;
        std::string escaped;
        // Takes the option's name alone: in "  --frames N" the next space is at 10, so 8
        // characters from position 2. With no space after the name, the count is huge and substr
        // stops at the line's end.
        for (char c : helpLine.substr(2, helpLine.find(' ', 2) - 2))
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find(".B " + escaped), std::string::npos) << escaped;
        ++options;
    }
    // Without this count, a change in the help's indentation would skip every line and the loop
    // would pass having checked nothing.
    EXPECT_GT(options, 15);
    // A bare hyphen never reaches roff, where it would break lines and searches.
    EXPECT_EQ(man.find(" --"), std::string::npos);
}

TEST(Script, ParsesEveryLineKindInFrameOrder) {
    ScriptPlayer p;
    std::string err;
    ASSERT_TRUE(
        p.Parse("# a comment\n"
                "@3 key down Left Shift\n"
                "@1 touch down 7 10.5 20\n"
                "@2 mouse move 5 6   # trailing comment\n"
                "@4 pad button down dpleft\n"
                "@4 pad axis leftx -0.75\n"
                "@5 state\n"
                "@5 screenshot out.png\n"
                "@9 quit\n",
                "s", err))
        << err;
    const auto& lines = p.lines();
    // The comment line leaves nothing behind, while quit counts as a line like the others. Sorted
    // by frame, touch (1) comes first, the mouse (2) second and the key (3) third, although the
    // key was written first.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].kind, ScriptLine::Kind::TouchDown);
    EXPECT_EQ(lines[0].id, 7);
    EXPECT_FLOAT_EQ(lines[0].x, 10.5f);
    EXPECT_EQ(lines[2].kind, ScriptLine::Kind::KeyDown);
    EXPECT_EQ(Key(lines[2].key), Key::LeftShift);
    // Lines of one frame keep their written order: the button is at 3, the axis after it at 4.
    EXPECT_EQ(lines[4].kind, ScriptLine::Kind::PadAxis);
    EXPECT_FLOAT_EQ(lines[4].x, -0.75f);
    EXPECT_EQ(p.quitFrame(), 9);
    std::vector<const ScriptLine*> q;
    p.QueriesFor(5, q);
    // Frame 5 has two queries, state and then screenshot, so the file name is in the second.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1]->text, "out.png");
}

TEST(Script, RelativeFramesCountFromThePreviousLine) {
    ScriptPlayer p;
    std::string err;
    ASSERT_TRUE(
        p.Parse("@+3 key down Left\n@+1 key up Left\n@20 state\n@+0 screenshot a.png\n"
                "@+5 quit\n",
                "s", err))
        << err;
    std::vector<int> frames;
    for (const auto& l : p.lines()) frames.push_back(l.frame);
    // The first +3 counts from 0, +1 gives 4, @20 is absolute, +0 stays at 20 and +5 gives 25.
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 20, 20, 25}));
    EXPECT_EQ(p.quitFrame(), 25);
}

// A stream may play a frame once nothing more can come for it: a later frame has begun, its
// state or quit line has arrived, or the input has ended. What it plays never depends on timing.
TEST(Script, AStreamKnowsWhichFramesAreComplete) {
    ScriptPlayer p;
    p.BeginStream("stdin");
    std::string err;
    EXPECT_FALSE(p.Ready(0)) << "nothing has arrived yet";
    ASSERT_TRUE(p.AddLine("@10 key down Left", err));
    // A line for frame 10 shows that frames up to 9 are over.
    EXPECT_TRUE(p.Ready(9));
    EXPECT_FALSE(p.Ready(10)) << "more lines of frame 10 may come";
    ASSERT_TRUE(p.AddLine("@+0 key up Left", err));
    ASSERT_TRUE(p.AddLine("@+0 screenshot a.png", err));
    EXPECT_FALSE(p.Ready(10));
    ASSERT_TRUE(p.AddLine("@+0 state", err));
    EXPECT_TRUE(p.Ready(10)) << "a state line ends its frame";
    EXPECT_FALSE(p.Ready(11));
    ASSERT_TRUE(p.AddLine("# a comment, and a blank line:", err));
    ASSERT_TRUE(p.AddLine("", err));
    // Comments and blank lines do not move the base of relative frames: +5 still counts from 10
    // and gives 15.
    ASSERT_TRUE(p.AddLine("@+5 key down Down", err));
    EXPECT_TRUE(p.Ready(14));
    EXPECT_FALSE(p.Ready(15));
    EXPECT_EQ(p.lastFrame(), 15);
    p.EndStream();
    EXPECT_TRUE(p.Ready(15)) << "the end of input completes every frame";
    EXPECT_FALSE(p.streaming());
}

// A bot's stream runs for hours: what has been played is let go, and what is to come still plays.
TEST(Script, AStreamLetsGoOfThePlayedLines) {
    RawInput::Get().Reset();
    ScriptPlayer p;
    p.BeginStream("stdin");
    std::string err;
    std::vector<const ScriptLine*> queries;
    constexpr int kFrames = 3000;
    for (int f = 0; f < kFrames; ++f) {
        const char* key = f % 2 ? "Left" : "Right";
        ASSERT_TRUE(p.AddLine("@" + std::to_string(f) + " key down " + key, err));
        // The state line closes the frame, so Ready holds at once without a line of a later frame.
        ASSERT_TRUE(p.AddLine("@+0 state", err));
        ASSERT_TRUE(p.Ready(f));
        RawInput::Get().BeginFrame();
        p.ApplyInput(f);
        EXPECT_TRUE(RawInput::Get().GetKeyDown(f % 2 ? Key::Left : Key::Right)) << f;
        p.QueriesFor(f, queries);
        ASSERT_EQ(queries.size(), 1u) << f;
        EXPECT_EQ(queries[0]->frame, f);
        // The script only presses keys. Letting go by hand allows the same key to go down afresh
        // two frames later.
        RawInput::Get().KeyUp(f % 2 ? Key::Left : Key::Right);
    }
    // 6000 lines went in. The bound is twice the number kept, so old lines may be dropped in
    // batches rather than every frame.
    EXPECT_LE(p.lines().size(), 2 * ScriptPlayer::kPlayedLinesKept);
    RawInput::Get().Reset();
}

TEST(Script, AStreamRefusesALineForACompleteFrame) {
    // The same frame by number, the same frame by +0, and an earlier one: all are too late once
    // state or quit has closed frame 10.
    const char* late[] = {"@10 key down Right", "@+0 key down Right", "@4 state"};
    for (const char* end : {"@10 state", "@10 quit"})
        for (const char* line : late) {
            // A fresh player for each pair makes the late line the second of its stream, hence
            // "stdin:2" in the message.
            ScriptPlayer p;
            p.BeginStream("stdin");
            std::string err;
            ASSERT_TRUE(p.AddLine(end, err));
            EXPECT_FALSE(p.AddLine(line, err)) << line;
            EXPECT_NE(err.find("stdin:2: frame"), std::string::npos) << err;
        }
}

TEST(Script, ReportsTheLineOfTheFirstError) {
    struct Case {
        const char* text;
        // A fragment of the message, so the rest of its wording may change.
        const char* mustContain;
    };
    // The first case shows that lines count from 1. The sizes 63 and 16385 lie just outside the
    // allowed range. In the last case 99999999 is accepted alone, but the relative line would
    // reach 199999998, past the limit on frames.
    const Case cases[] = {
        {"@1 state\nkey down Left\n", "s:2:"},
        {"@x state\n", "not a frame"},
        {"@1 key down Hyperspace\n", "unknown key"},
        {"@1 touch down 1 2\n", "ID X Y"},
        {"@1 pad button down zz\n", "unknown pad button"},
        {"@1 pad axis leftx 3\n", "-1 to 1"},
        {"@1 dance\n", "cannot read"},
        {"@1 board 3 6 12\n", "16 cells"},
        {"@1 board 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 x\n", "'x' is not a card value"},
        {"@1 board 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 3 next -2\n", "next card '-2'"},
        {"@1 resize 800\n", "resize wants W H"},
        {"@1 resize 63 800\n", "64 to 16384"},
        {"@1 resize 800 16385\n", "64 to 16384"},
        {"@1 resize 800 6x\n", "resize wants W H"},
        {"@-4 state\n", "not a frame"},
        {"@+-4 state\n", "not a frame"},
        {"@99999999 state\n@+99999999 state\n", "s:2: '@+99999999' goes past"},
    };
    for (const Case& c : cases) {
        ScriptPlayer p;
        std::string err;
        EXPECT_FALSE(p.Parse(c.text, "s", err)) << c.text;
        EXPECT_NE(err.find(c.mustContain), std::string::npos) << err;
    }
}

TEST(Script, AResizeLineAsksTheWindowForItsSizeInItsFrame) {
    ScriptPlayer p;
    std::string err;
    ASSERT_TRUE(p.Parse("@2 resize 1100 800\n", "s", err)) << err;
    std::vector<std::pair<int, int>> asked;
    // Resize lines go out through this callback, so it is set before the frame is played.
    p.onResize = [&](int w, int h) { asked.emplace_back(w, h); };
    p.ApplyInput(1);
    EXPECT_TRUE(asked.empty());
    p.ApplyInput(2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1100, 800}}));
}

TEST(Script, FeedsInputThroughRawInput) {
    RawInput::Get().Reset();
    ScriptPlayer p;
    std::string err;
    ASSERT_TRUE(p.Parse("@0 key down Space\n@0 pad button down a\n@1 key up Space\n", "s", err));
    RawInput::Get().BeginFrame();
    p.ApplyInput(0);
    EXPECT_TRUE(RawInput::Get().GetKeyDown(Key::Space));
    // The script's pad line alone is enough for RawInput to list a pad.
    ASSERT_EQ(RawInput::Get().pads().size(), 1u);
    EXPECT_TRUE(RawInput::Get().pads()[0].buttons[size_t(PadButton::A)]);
    // Starts the next frame, so that the release is seen as an event of frame 1.
    RawInput::Get().BeginFrame();
    p.ApplyInput(1);
    EXPECT_TRUE(RawInput::Get().GetKeyUp(Key::Space));
    EXPECT_FALSE(RawInput::Get().GetKey(Key::Space));
    RawInput::Get().Reset();
}

}  // namespace
}  // namespace pellix

namespace pellix {
namespace {
TEST(Script, APadPressAndReleaseInOneFrameIsStillSeen) {
    RawInput::Get().Reset();
    ScriptPlayer p;
    std::string err;
    ASSERT_TRUE(p.Parse("@0 pad button down a\n@0 pad button up a\n", "s", err));
    RawInput::Get().BeginFrame();
    p.ApplyInput(0);
    const PadState& pad = RawInput::Get().pads()[0];
    // The button's state is what the frame ends with, while pressed remembers that it went down at
    // all; a game looking once a frame would otherwise miss a quick tap. BeginFrame clears that
    // memory.
    EXPECT_FALSE(pad.buttons[size_t(PadButton::A)]);
    EXPECT_TRUE(pad.pressed[size_t(PadButton::A)]);
    RawInput::Get().BeginFrame();
    EXPECT_FALSE(RawInput::Get().pads()[0].pressed[size_t(PadButton::A)]);
    RawInput::Get().Reset();
}
}  // namespace
}  // namespace pellix
