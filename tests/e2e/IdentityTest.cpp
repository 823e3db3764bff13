// A damaged identity: the device's identifier and the player's profile in the service folder
// replaced by garbage between two runs. A clear line is logged, the damaged file is kept beside the new one,
// and the former identity comes back from what the saved data still holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e/TwoGames.h"
#include "engine/AtomicFile.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::RunProcess;
using test::TempDir;

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(IdentityTest, ADamagedDeviceIdOrProfileKeepsTheFormerIdentity) {
    TempDir dir;
    auto run = [&](const std::string& script) {
        const std::string file = dir.File("script.txt");
        std::ofstream(file) << script;
        auto r = RunProcess({GameBinary(), "--headless", "--tutorial-done", "--size", "720x1280",
                             "--seed", "21", "--lang", "en", "--data-dir", dir.File("data"),
                             "--service-dir", dir.File("service"), "--script", file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        json last;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (json j = json::parse(line, nullptr, false); j.is_object()) last = j;
        return std::pair{last, r.err};
    };
    const auto [played, _] = run(test::TwoGamesScript());
    ASSERT_EQ(played["records"]["localScores"], 2);
    const std::string deviceId = Slurp(dir.File("data/device-id"));
    // The one profile the run signed in with.
    std::string profile;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("service/players")))
        profile = e.path().string();
    ASSERT_FALSE(profile.empty());
    const std::string account = Slurp(profile);
    const std::string player = json::parse(account)["id"];
    EXPECT_EQ(std::filesystem::path(profile).stem(), player);

    std::ofstream(dir.File("data/device-id")) << "not an identifier\n";
    // Cut short before its end, as a full disk or a sync tool may leave it.
    std::ofstream(profile) << account.substr(0, account.rfind('}'));
    const auto [after, log] = run("@200 state\n@201 quit\n");
    EXPECT_NE(log.find("[warning] Device identifier:"), std::string::npos) << log;
    EXPECT_NE(log.find("is recovered from the saved data"), std::string::npos) << log;
    EXPECT_EQ(Slurp(dir.File("data/device-id")), deviceId);
    EXPECT_TRUE(AtomicFile::Exists(dir.File("data/device-id.corrupt")));
    EXPECT_EQ(after["records"]["localScores"], 2) << "the device finds its own records again";
    EXPECT_EQ(after["records"]["games"], 2);

    EXPECT_NE(log.find("[warning] Online service: " + profile), std::string::npos) << log;
    EXPECT_NE(log.find("player " + player + " is kept in a new profile"), std::string::npos)
        << log;
    EXPECT_TRUE(AtomicFile::Exists(profile + ".corrupt"));
    const json mended = json::parse(Slurp(profile));
    EXPECT_EQ(mended["id"], player);
    EXPECT_EQ(mended["displayName"], "Player") << "the name the device remembers for it";
    EXPECT_EQ(after["online"]["player"], "Player");
}

}  // namespace
}  // namespace pellix
