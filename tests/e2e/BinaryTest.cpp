// End-to-end checks of the game binary: options, scripts, screenshots and state queries.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ImageIO.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using test::GameBinary;
using test::RunProcess;
using test::TempDir;

// Builds the command line shared by the tests here. The seed is fixed and both storage folders lie
// inside the test's own temporary directory, so runs given the same TempDir see the same stored
// data.
std::vector<std::string> Headless(const TempDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> args = {
        GameBinary(),    "--headless", "--tutorial-done",        "--data-dir", dir.File("data"),
        "--service-dir", dir.File("service"), "--seed",     "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The temporary stream closes at the end of the statement, so the text is on disk before a test
// starts the binary. A failed open is not reported.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(Binary, HelpAndVersionGoToStdout) {
    auto help = RunProcess({GameBinary(), "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
    auto version = RunProcess({GameBinary(), "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "pellix 1.2.3.4.6\n") << "the version stored data is marked with";
}

TEST(Binary, BadOptionsAndScriptsExitNonZeroWithAMessage) {
    TempDir dir;
    // The first line is a valid query and only the second is bad. As stdout must stay empty below,
    // the script has to be refused before frame 0 prints its state.
    WriteFile(dir.File("bad.txt"), "@0 state\n@1 key down NoSuchKey\n");
    const std::vector<std::vector<std::string>> runs = {
        {GameBinary(), "--frobnicate"},
        {GameBinary(), "--headless", "--tutorial-done", "--frames", "-3"},
        Headless(dir, {"--script", dir.File("bad.txt")}),
        Headless(dir, {"--script", dir.File("missing.txt")}),
    };
    for (const auto& argv : runs) {
        auto r = RunProcess(argv);
        EXPECT_NE(r.exitCode, 0) << argv.back();
        // By shell convention a death by signal N reads as 128 + N, for example 134 for an abort
        // (signal 6), so a deliberate error exit stays below 128.
        EXPECT_LT(r.exitCode, 128) << "a bad input must not crash the game: " << argv.back();
        EXPECT_NE(r.err.find("pellix: "), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Binary, HeadlessScreenshotIsAPngOfTheRequestedSize) {
    TempDir dir;
    auto r = RunProcess(
        Headless(dir, {"--frames", "20", "--size", "360x640", "--screenshot", dir.File("a.png")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dir.File("a.png"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), rgba, w, h));
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
}

TEST(Binary, ScriptStateQueriesPrintOneJsonObjectPerLine) {
    TempDir dir;
    // Only the two state lines may print: the screenshot and quit commands must leave stdout
    // alone, hence exactly frames 2 and 5 below.
    WriteFile(dir.File("s.txt"),
              "@2 state\n@5 state\n@5 screenshot " + dir.File("s.png") + "\n@6 quit\n");
    auto r = RunProcess(Headless(dir, {"--script", dir.File("s.txt")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<int> frames;
    while (std::getline(lines, line)) {
        // With exceptions off, a malformed line comes back as a discarded value, so the assertion
        // can show the offending text.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "stdout holds only JSON lines: " << line;
        // An object without a frame number adds -1, which fails the comparison after the loop.
        frames.push_back(j.value("frame", -1));
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 5}));
    EXPECT_TRUE(std::ifstream(dir.File("s.png")).good());
}

TEST(Binary, AScreenshotOfAFrameTheRunNeverReachesIsAFailure) {
    TempDir dir;
    // The @50 suffix asks for frame 50, but the run ends after 5 frames.
    auto r = RunProcess(Headless(dir, {"--frames", "5", "--screenshot", dir.File("late.png@50")}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no screenshot"), std::string::npos) << r.err;
}

TEST(Binary, AnUnwritableScreenshotIsAFailure) {
    TempDir dir;
    auto r = RunProcess(
        Headless(dir, {"--frames", "2", "--screenshot", dir.File("no/such/folder/x.png")}));
    EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
}  // namespace pellix
