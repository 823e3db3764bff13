#pragma once
// Scenes for looking at the cards:
//   `--gallery cards`            every card (the 1, the 2 and ranks 3 to 6144) in a row, with
//                                one column per expression playing in a loop: blinking, smile,
//                                glance right, glance left, glance up, talking, dead, flip.
//   `--gallery cards board`      three boards of every card: normal, gold and dead.
//   add `night` for the night look.
// Each card's cell and its centre in window pixels are listed on stderr.
#include <string>
#include <vector>

namespace pellix {

// False with a message when the words name no card gallery.
bool BuildCardGallery(const std::vector<std::string>& words, std::string& error);

}  // namespace pellix
