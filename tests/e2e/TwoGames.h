#pragma once
// A scripted run of the headless game (with --seed 21) that plays two games to their end and
// records both.
#include <string>

namespace pellix::test {

constexpr int kRunFrames = 1500;  // the simple player below has recorded two games by then

// Play on the title, then left, down, right, down with a tap on the board and Return after every
// tenth move: the tap counts a lost game and then leaves it, Return signs the name entry (which
// records the game), and a tap where the "more" menu's "Retry" stands, once the camera is there,
// deals the next game, so games follow one another.
inline std::string TwoGamesScript() {
    std::string s = "@110 mouse down 360 1195\n@111 mouse up 360 1195\n";
    const char* keys[] = {"Left", "Down", "Right", "Down"};
    int f = 160;
    for (int i = 0; f < kRunFrames - 10;) {
        s += "@" + std::to_string(f) + " key down " + keys[i % 4] + "\n";
        s += "@" + std::to_string(f + 1) + " key up " + keys[i % 4] + "\n";
        f += 8;
        if (++i % 10 == 0) {
            s += "@" + std::to_string(f) + " mouse down 360 700\n@" + std::to_string(f + 1) +
                 " mouse up 360 700\n@" + std::to_string(f + 4) + " key down Return\n@" +
                 std::to_string(f + 5) + " key up Return\n@" + std::to_string(f + 70) +
                 " mouse down 240 1205\n@" + std::to_string(f + 71) + " mouse up 240 1205\n";
            f += 8;
        }
    }
    return s + "@" + std::to_string(kRunFrames) + " state\n@" + std::to_string(kRunFrames + 1) +
           " quit\n";
}

}  // namespace pellix::test
