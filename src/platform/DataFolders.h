#pragma once
// Where player data lives: $XDG_DATA_HOME/pellix (default ~/.local/share/pellix), and the local
// online service's folder beside it.
#include <string>

namespace pellix {

std::string DefaultDataFolder();
std::string DefaultServiceFolder();
// Creates the folder and its parents; false when it cannot.
bool EnsureFolder(const std::string& path);

}  // namespace pellix
