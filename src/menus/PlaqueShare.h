#pragma once
// Sharing a plaque on the desktop: its picture is saved as a PNG in the player's pictures
// folder, the message with the score goes on the clipboard, and, when the build names a share
// page, that page opens in the browser with the message in its query.
#include <cstdint>
#include <string>
#include <vector>

namespace pellix {

struct PlaqueShare {
    struct Result {
        bool saved = false;
        std::string picture;  // the file written
        std::string message;  // the text put on the clipboard
    };
    // The message for a score: "Twitter_PreFilledMsg" with the score, thousands separated.
    static std::string Message(int score);
    // Writes the picture under a name of the game's own choosing (never from the player's
    // name), never over an earlier file.
    static Result Share(int score, const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace pellix
