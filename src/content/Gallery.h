#pragma once
// Scenes for looking at the art: `--gallery atlas NAME [day|night] [TEXT]` lays every picture of
// an atlas (or those whose names contain TEXT) out in a grid in name order, on the palette's
// background, and lists each picture's cell and its centre in window pixels on stderr.
#include <string>
#include <vector>

namespace pellix {

// False with a message when the words name no gallery.
bool BuildGallery(const std::vector<std::string>& words, std::string& error);

}  // namespace pellix
