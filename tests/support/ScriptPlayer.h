#pragma once
// A program's side of `--script -`: script lines written to the running game and the state line
// it answers read back as JSON; keys pressed, and taps on the buttons a state lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/TestSupport.h"

namespace pellix::test {

class ScriptPlayer {
public:
    explicit ScriptPlayer(PipedProcess& game) : game_(game) {}

    // Writes script lines ending with a state line; returns that state (null once the game is
    // gone or silent).
    nlohmann::json Send(const std::string& lines) {
        if (!game_.Write(lines)) return nlohmann::json();
        const auto line = game_.ReadLine();
        return line ? nlohmann::json::parse(*line, nullptr, false) : nlohmann::json();
    }
    // A key down and up on the next two frames, then `wait` frames.
    nlohmann::json Key(const std::string& key, int wait) {
        return Send("@+1 key down " + key + "\n@+1 key up " + key + "\n@+" +
                    std::to_string(wait) + " state\n");
    }
    // A click at the centre of the button named `button` in `state`, then `wait` frames; without
    // such a button the test fails and `state` comes back.
    nlohmann::json Tap(const nlohmann::json& state, const std::string& button, int wait) {
        for (const nlohmann::json& b : state["buttons"])
            if (b["name"] == button) {
                const auto& r = b["rect"];
                const std::string at =
                    " " + std::to_string(int(r[0].get<float>() + r[2].get<float>() / 2)) + " " +
                    std::to_string(int(r[1].get<float>() + r[3].get<float>() / 2)) + "\n";
                return Send("@+1 mouse down" + at + "@+1 mouse up" + at + "@+" +
                            std::to_string(wait) + " state\n");
            }
        ADD_FAILURE() << "no button " << button << " on " << state["menu"];
        return state;
    }
    // Asks the game to end and returns its exit code.
    int Quit() {
        game_.Write("@+1 quit\n");
        game_.CloseInput();
        return game_.Wait();
    }

private:
    PipedProcess& game_;
};

}  // namespace pellix::test
