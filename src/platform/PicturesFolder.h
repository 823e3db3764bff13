#pragma once
// The player's pictures folder on a freedesktop system: XDG_PICTURES_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else ~/Pictures.
#include <string>

namespace pellix {

// The folder named by the text of a user-dirs.dirs file, for the home folder `home`; empty when
// the text names none usable (a relative path, a control character, a variable other than
// $HOME, a ".." step).
std::string PicturesFolderFrom(const std::string& userDirs, const std::string& home);
// Reads the player's file through the game's safe reader; falls back on ~/Pictures (empty
// without a home folder).
std::string XdgPicturesFolder();

}  // namespace pellix
