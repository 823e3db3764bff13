#pragma once
// Builds the scene the application starts with.
#include <string>
#include <vector>

namespace pellix {

struct MainSceneOptions {
    std::string serviceFolder;         // the local online service's folder
    std::vector<std::string> gallery;  // --gallery arguments; empty: the game
    std::string palette;               // "day", "night" or empty for the stored choice
};

// False with a message when the options ask for something that does not exist.
bool BuildMainScene(const MainSceneOptions& options, std::string& error);

}  // namespace pellix
