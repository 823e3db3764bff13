// The game's own sounds wait for nobody: the background decoder has the move's whiff, the new
// card's entry, the bounce and the button click ready before the first move, though the card
// voices were queued before them; the game's thread decodes none of them on first play.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TestSupport.h"

namespace pellix {
namespace {

TEST(FirstMoveSound, TheMoveSoundsAreDecodedBeforeTheFirstMove) {
    test::TempDir dir;
    // Play, then move at once and often: the board takes moves from a little after frame 110.
    std::string script = "@110 key down Return\n@111 key up Return\n";
    for (int f = 140; f < 200; f += 6)
        script += "@" + std::to_string(f) + " key down Left\n@" + std::to_string(f + 1) +
                  " key up Left\n";
    std::ofstream(dir.File("s.txt")) << script << "@210 state\n";
    const auto r = test::RunProcess({test::GameBinary(), "--headless", "--tutorial-done", "--seed",
                                     "4", "--log-level", "debug", "--data-dir", dir.File("data"),
                                     "--service-dir", dir.File("service"), "--script",
                                     dir.File("s.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.out.find("\"numMoves\":"), std::string::npos);
    EXPECT_EQ(r.out.find("\"numMoves\":0,"), std::string::npos) << "the moves were made";
    for (const char* clip : {"Audio/whiff", "Audio/spawn", "Audio/bip", "Audio/click"})
        EXPECT_EQ(r.err.find(std::string("'") + clip + ".ogg' decoded on first play"),
                  std::string::npos)
            << clip;
}

}  // namespace
}  // namespace pellix
