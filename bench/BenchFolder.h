// A fresh data folder for one benchmark process: named by the process so that two benchmark
// runs side by side (a build and its reference) never share or delete each other's store.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::string BenchDataFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}
