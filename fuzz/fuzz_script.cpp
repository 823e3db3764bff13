// Scripts are outside input: any text must parse or be refused with a message, never crash,
// whether it comes as a file or line by line from standard input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ScriptPlayer.h"
#include "engine/RawInput.h"

namespace {
constexpr int kFramesPlayed = 5;

// Plays the frames from `next` on, as far as the script has made them complete.
void PlayReadyFrames(pellix::ScriptPlayer& player, int& next) {
    for (; next < kFramesPlayed && player.Ready(next); ++next) {
        pellix::RawInput::Get().BeginFrame();
        player.ApplyInput(next);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    pellix::ScriptPlayer file;
    int next = 0;
    if (file.Parse(text, "fuzz", error)) PlayReadyFrames(file, next);
    pellix::RawInput::Get().Reset();

    // The same text as a stream, played between its lines as the frame loop would.
    pellix::ScriptPlayer stream;
    stream.BeginStream("stdin");
    std::istringstream lines(text);
    next = 0;
    bool ok = true;
    for (std::string line; ok && std::getline(lines, line);) {
        ok = stream.AddLine(line, error);
        PlayReadyFrames(stream, next);
    }
    stream.EndStream();
    if (ok) PlayReadyFrames(stream, next);
    pellix::RawInput::Get().Reset();
    return 0;
}
